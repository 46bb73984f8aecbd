// The program entry: the application, its title, the splash screen, the desktop's Ui, the printer,
// the main window and the event loop.
#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QPixmap>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTimer>
#include <exception>
#include <filesystem>
#include <memory>

#include "main/qt_dialog_runner.h"
#include "main/qt_text.h"
#include "main/qt_translations.h"
#include "main/qt_ui.h"
#include "main/tf1.h"
#include "platform/process_start.h"
#include "platform/window_messages.h"
#include "view/print_device.h"

int main(int argc, char** argv) {
  quorvi::prepare_process();
  // Qt's own dialogs, buttons, calendars and file lists in Korean, whatever the desktop's language.
  const std::unique_ptr<QApplication> app = quorvi::MakeKoreanApplication(argc, argv);
  // The application's name makes the user's configuration folder (~/.config/Quorvi); the title is
  // what windows show.
  QApplication::setApplicationName(QStringLiteral("Quorvi"));
  QApplication::setApplicationDisplayName(quorvi::ProgramTitle());
  const std::filesystem::path program_dir(QCoreApplication::applicationDirPath().toStdString());
  const std::filesystem::path config_dir(
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString());

  // The splash screen closes itself after three seconds.
  QPixmap picture(420, 180);
  picture.fill(QColor(0x1F, 0x4E, 0x79));
  auto* splash = new QSplashScreen(picture);
  QFont font = splash->font();
  font.setPointSize(font.pointSize() + 8);
  font.setBold(true);
  splash->setFont(font);
  splash->showMessage(quorvi::ProgramTitle(), Qt::AlignCenter, Qt::white);
  splash->show();
  QTimer::singleShot(3000, splash, [splash] {
    splash->close();
    splash->deleteLater();
  });

  try {
    quorvi::TQPrinterDevice printer;
    quorvi::QtUi ui(&printer);
    quorvi::QtDialogRunner dialogs(ui, program_dir);
    quorvi::TF1 window(program_dir, config_dir, ui, printer, dialogs);
    ui.SetParent(&window);
    dialogs.SetOwner(&window);
    window.show();
    app->exec();
  } catch (const std::exception& e) {
    quorvi::QtUi ui;
    ui.message_box(quorvi::window_message_caption(quorvi::WindowMessage::StartFailed),
                   quorvi::window_message_text(quorvi::WindowMessage::StartFailed, {}, quorvi::failure_reason(&e)));
  }
  return 0;
}

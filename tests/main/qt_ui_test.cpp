#include "main/qt_ui.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>
#include <clocale>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>

#include "main/qt_translations.h"

#include "main_test_support.h"
#include "platform/codepage.h"
#include "view/print_device.h"

extern char** environ;

namespace quorvi {
namespace {

TEST(QtUi, FiltersBecomeQtNameFiltersThatAlsoAcceptLowerCase) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"측정 파일(*.ELT)|*.ELT|RAW 파일(*.RAW)|*.RAW",
       {QString::fromUtf8("측정 파일(*.ELT) (*.ELT *.elt)"), QString::fromUtf8("RAW 파일(*.RAW) (*.RAW *.raw)")}},
      {"DXF 파일(*.DXF)|*.DXF", {QString::fromUtf8("DXF 파일(*.DXF) (*.DXF *.dxf)")}},
      {"지적 데이터 파일(*.ZQJ)|*.ZQJ", {QString::fromUtf8("지적 데이터 파일(*.ZQJ) (*.ZQJ *.zqj)")}},
      // Several patterns of one entry, a pattern already in lower case, and a lone description.
      {"모두|*.ELT;*.RAW|작은|*.txt|끝", {QString::fromUtf8("모두 (*.ELT *.elt *.RAW *.raw)"), QString::fromUtf8("작은 (*.txt)")}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QtNameFilters(cp949(c.filter)), c.expected) << c.filter;
  }
}

TEST(QtUi, TheDefaultExtensionIsAppendedOnlyToANameWithoutOne) {
  struct Case {
    const char* chosen;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"/tmp/a", "ELT", "/tmp/a.ELT"},
      {"/tmp/a.elt", "ELT", "/tmp/a.elt"},
      {"/tmp/a.txt", "XLS", "/tmp/a.txt"},
      {"/tmp/a", "", "/tmp/a"},
      {"/tmp/dir.d/a", "DXF", "/tmp/dir.d/a.DXF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithDefaultExtension(c.chosen, c.extension), std::filesystem::path(c.expected)) << c.chosen;
  }
}

// Cancels the modal dialogs still open (a file dialog, a warning over it), one after the other.
void CancelLeftDialogs() {
  if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
    dialog->reject();
    QTimer::singleShot(100, CancelLeftDialogs);
  }
}

// Qt's own buttons and dialogs speak Korean whatever the locale, as the program does.
TEST(QtUi, QtsOwnTextsAreKorean) {
  QTranslator* korean = InstallQtTranslations(*QCoreApplication::instance());
  ASSERT_NE(korean, nullptr) << "Qt's Korean translation (qt6-translations-l10n) is not installed";
  QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
  const QString yes = box.button(QMessageBox::Yes)->text();
  const QString no = box.button(QMessageBox::No)->text();
  QCoreApplication::removeTranslator(korean);
  delete korean;
  EXPECT_TRUE(yes.contains(QString::fromUtf8("예"))) << yes.toStdString();
  EXPECT_TRUE(no.contains(QString::fromUtf8("아니요"))) << no.toStdString();
}

// A question the user may step back from shows 예, 아니요 and 취소 under those names, which its
// text names; each button is its answer, and Escape (closing the box) steps back.
TEST(QtUi, AQuestionWithCancelNamesItsThreeButtons) {
  QtUi ui;
  struct Case {
    QMessageBox::StandardButton press;  // NoButton: Escape
    Ui::Answer answer;
  };
  const Case cases[] = {{QMessageBox::Yes, Ui::Answer::Yes},
                        {QMessageBox::No, Ui::Answer::No},
                        {QMessageBox::Cancel, Ui::Answer::Cancel},
                        {QMessageBox::NoButton, Ui::Answer::Cancel}};
  for (const Case& c : cases) {
    QStringList labels;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QAbstractButton* b : box->buttons()) labels << b->text();
      if (c.press == QMessageBox::NoButton) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
      } else {
        box->button(c.press)->click();
      }
    });
    QTimer::singleShot(2000, CancelLeftDialogs);
    EXPECT_EQ(ui.ask_yes_no_cancel(warning_caption(), cp949("적용하고 저장하시겠습니까?")), c.answer);
    QStringList expected{QString::fromUtf8("예(&Y)"), QString::fromUtf8("아니요(&N)"), QString::fromUtf8("취소")};
    labels.sort();
    expected.sort();
    EXPECT_EQ(labels, expected) << labels.join(QLatin1Char(',')).toStdString();
  }
}

// The date pickers' calendars and the file dialogs' lists speak Korean under any desktop locale:
// the locale of a desktop set to C stands in here for LANG=C or en_US.
TEST(QtUi, QtsWidgetsUseKoreanFormatsWhateverTheDesktopsLocale) {
  QLocale::setDefault(QLocale::c());
  UseKoreanLocale();
  QCalendarWidget calendar;
  EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Sunday);
  EXPECT_EQ(calendar.locale().standaloneMonthName(12), QString::fromUtf8("12월"));
  EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QString::fromUtf8("월"));
  const QString date = QLocale().toString(QDate(2026, 12, 14), QLocale::ShortFormat);
  EXPECT_TRUE(date.startsWith(QStringLiteral("26. 12. 14"))) << date.toStdString();

  test::TempDir dir;
  std::ofstream(dir.path() / "a.txt", std::ios::binary) << "x";
  const QString type = QAbstractFileIconProvider().type(QFileInfo(QString::fromStdString((dir.path() / "a.txt").string())));
  EXPECT_TRUE(type.contains(QString::fromUtf8("텍스트"))) << type.toStdString();
}

// The program's start changes neither the environment nor the C library's locale: from the moment
// the application exists Qt's threads run, and a change of either under running threads is
// undefined. So the start neither sets nor unsets a variable, not even for a moment.
TEST(QtUi, TheStartLeavesTheEnvironmentAndTheCLibrarysLocale) {
  EXPECT_TRUE(test::TakeEnvironment() == test::EnvironmentBeforeStart());
  const char* time = std::setlocale(LC_TIME, nullptr);
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(std::string(time).find("ko_KR"), std::string::npos) << time;
}

// The file dialogs' list says dates, folder types and sizes in Korean whatever locales the machine
// has (this test also runs under LANG=C on a machine without any Korean locale).
TEST(QtUi, TheFileListSaysDatesTypesAndSizesInKorean) {
  test::TempDir dir;
  const QString root = QString::fromStdString(dir.path().string());
  std::filesystem::create_directory(dir.path() / "sub");
  std::ofstream(dir.path() / "small.ELT", std::ios::binary) << std::string(100, 'x');
  std::ofstream(dir.path() / "large.ELT", std::ios::binary) << std::string(5000, 'x');
  const QDateTime stamp(QDate(2025, 3, 4), QTime(15, 7));
  for (const char* name : {"sub", "small.ELT", "large.ELT"}) {
    const timespec times[2] = {{stamp.toSecsSinceEpoch(), 0}, {stamp.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / name).c_str(), times, 0), 0) << name;
  }
  struct Row {
    std::string name, size, type, date;  // UTF-8
  };
  std::vector<Row> rows;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // What the dialog's detail view shows, filled by Qt's own thread: wait for it.
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QElapsedTimer waited;
    waited.start();
    const auto shown = [&] { return view->model()->rowCount(view->rootIndex()); };
    while (waited.elapsed() < 10000 &&
           (shown() != 3 || view->model()->index(0, 3, view->rootIndex()).data().toString().isEmpty())) {
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    for (int r = 0; r < shown(); ++r) {
      auto text = [&](int column) {
        return view->model()->index(r, column, view->rootIndex()).data().toString().toStdString();
      };
      rows.push_back({text(0), text(1), text(2), text(3)});
    }
    dialog->reject();
  });
  QTimer::singleShot(15000, CancelLeftDialogs);
  QtUi ui;
  FileDialogRequest request;
  request.filter = cp949("모든 파일|*");
  request.initial_dir = dir.path();
  EXPECT_EQ(ui.open_file_dialog(request), std::nullopt);
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
  ASSERT_EQ(rows.size(), 3u);
  const std::string date = "25. 3. 4. 오후 3:07";
  EXPECT_EQ(rows[0].name, "large.ELT");
  EXPECT_EQ(rows[0].size, "4.88 KiB");
  EXPECT_EQ(rows[0].date, date);
  EXPECT_EQ(rows[1].name, "small.ELT");
  EXPECT_EQ(rows[1].size, "100 바이트");
  EXPECT_EQ(rows[1].date, date);
  EXPECT_EQ(rows[2].name, "sub");
  EXPECT_EQ(rows[2].size, "");
  EXPECT_EQ(rows[2].type, "폴더");
  EXPECT_EQ(rows[2].date, date);
}

// An open dialog returns the file the user chose as it is called: "data" is not "data.ELT",
// which does not exist. A save dialog still adds the default extension to a typed name.
TEST(QtUi, OpenDialogsReturnTheChosenFile) {
  test::TempDir dir;
  std::ofstream(dir.path() / "data", std::ios::binary) << "x";
  QtUi ui;
  FileDialogRequest request;
  request.filter = cp949("측정 파일(*.ELT)|*.ELT|모든 파일|*");
  request.filter_index = 2;
  request.default_extension = "ELT";
  request.initial_dir = dir.path();
  // Types the name into the dialog and accepts it, as the user does; a dialog still open a moment
  // later is cancelled, so a refused name ends the test instead of hanging it.
  const auto answer = [](const QString& name) {
    QTimer::singleShot(0, [name] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(name);
      static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
    });
    QTimer::singleShot(2000, CancelLeftDialogs);
  };
  answer(QStringLiteral("data"));
  EXPECT_EQ(ui.open_file_dialog(request), std::optional<std::filesystem::path>(dir.path() / "data"));
  answer(QStringLiteral("new"));
  EXPECT_EQ(ui.save_file_dialog(request), std::optional<std::filesystem::path>(dir.path() / "new.ELT"));
}

// A save dialog opens in the folder asked for with the proposed name filled in: accepted as it
// opens, it gives that file.
TEST(QtUi, ASaveDialogProposesTheNameInTheFolder) {
  test::TempDir dir;
  QtUi ui;
  FileDialogRequest request;
  request.filter = cp949("PDF 파일(*.pdf)|*.pdf");
  request.default_extension = "pdf";
  request.initial_dir = dir.path();
  request.initial_name = "VRS 위성측량 관측기록부 2면.pdf";
  QString shown_dir;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown_dir = dialog->directory().absolutePath();
    static_cast<QDialog*>(dialog)->accept();
  });
  QTimer::singleShot(2000, CancelLeftDialogs);
  EXPECT_EQ(ui.save_file_dialog(request), std::optional<std::filesystem::path>(dir.path() / "VRS 위성측량 관측기록부 2면.pdf"));
  EXPECT_EQ(shown_dir.toStdString(), dir.path().string());
}

// Without a printer on the machine the printer setup opens with printing into a PDF file chosen.
TEST(QtUi, WithoutAPrinterTheSetupOpensWithTheFileOutputChosen) {
  TQPrinterDevice device([] { return false; });
  device.SetTitle(cp949("위성측량부"));
  QtUi ui(&device);
  QString chosen;
  QPrinter::OutputFormat format = QPrinter::NativeFormat;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    format = dialog->printer()->outputFormat();
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
      if (box->findText(QStringLiteral("PDF"), Qt::MatchContains) >= 0) chosen = box->currentText();
    }
    dialog->reject();
  });
  QTimer::singleShot(5000, CancelLeftDialogs);
  EXPECT_FALSE(ui.printer_setup_dialog());
  EXPECT_EQ(format, QPrinter::PdfFormat);
  EXPECT_TRUE(chosen.contains(QStringLiteral("PDF"))) << chosen.toStdString();
}

// The printer setup prints nothing: it is named for what it does, its button says "확인" and no
// button offers to print. Its OK keeps the settings.
TEST(QtUi, ThePrinterSetupHasNoPrintButton) {
  TQPrinterDevice device([] { return false; });
  QtUi ui(&device);
  QString title;
  QStringList buttons;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      if (button->isVisible()) buttons << button->text();
    }
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
      if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->click();
    }
  });
  QTimer::singleShot(5000, CancelLeftDialogs);
  EXPECT_TRUE(ui.printer_setup_dialog());
  EXPECT_EQ(title, QString::fromUtf8("프린터 설정"));
  EXPECT_TRUE(buttons.contains(QString::fromUtf8("확인"))) << buttons.join(QLatin1Char('|')).toStdString();
  for (const QString& text : buttons) {
    EXPECT_FALSE(text.contains(QString::fromUtf8("인쇄")) || text.contains(QStringLiteral("Print"))) << text.toStdString();
  }
}

}  // namespace
}  // namespace quorvi

#include "main/qt_ui.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <clocale>
#include <fstream>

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

// The file dialogs' lists date their files from the system locale's time category, which Qt
// reads as the application is made: Korean whatever the test run's environment says, and the
// environment and the C library's locale afterwards as they were.
TEST(QtUi, TheFileListsDateTheirFilesInKorean) {
  const QString date = QLocale::system().toString(QDate(2026, 12, 14), QLocale::ShortFormat);
  EXPECT_TRUE(date.startsWith(QStringLiteral("26. 12. 14"))) << date.toStdString();
  std::vector<std::string> now;
  for (char** v = environ; *v != nullptr; ++v) now.emplace_back(*v);
  std::vector<std::string> before = test::EnvironmentBeforeStart();
  std::sort(now.begin(), now.end());  // a variable set again moves to the end
  std::sort(before.begin(), before.end());
  EXPECT_EQ(now, before);
  const char* time = std::setlocale(LC_TIME, nullptr);
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(std::string(time).find("ko_KR"), std::string::npos) << time;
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

}  // namespace
}  // namespace quorvi

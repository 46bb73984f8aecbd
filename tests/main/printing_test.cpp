// Printing the document pages.
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "platform/codepage.h"

namespace quorvi::test {
namespace {

class PrintingTest : public MainWindowTest {
 protected:
  // Drawn pixels of a page in a column or a row: a line on the sheet's edge covers half of the
  // last pixel, which the smoothed drawing paints grey.
  static bool Drawn(QRgb c) { return qGray(c) < 200; }
  static int DarkInColumn(const QImage& page, int x) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y) n += Drawn(page.pixel(x, y)) ? 1 : 0;
    return n;
  }
  static int DarkInRow(const QImage& page, int y) {
    int n = 0;
    for (int x = 0; x < page.width(); ++x) n += Drawn(page.pixel(x, y)) ? 1 : 0;
    return n;
  }
  // Pixels differing between two pages.
  static int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); y += 2) {
      for (int x = 0; x < a.width(); x += 2) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(PrintingTest, TheSurveyBookPrintsOnePortraitPageWithItsBorderOnTheSheetEdge) {
  F().AdvGlowButton11Click();
  ASSERT_EQ(printer_.JobsEnded(), 1);
  ASSERT_EQ(printer_.Pages().size(), 1u);
  const QImage& page = printer_.Pages()[0];
  EXPECT_EQ(page.width(), 2100);
  EXPECT_EQ(page.height(), 2970);
  EXPECT_EQ(printer_.EndedTitles().back(), K("위성측량부"));
  // The border lines of 210 × 297 mm lie on the sheet's edges.
  EXPECT_GT(DarkInColumn(page, 0), 2900);
  EXPECT_GT(DarkInColumn(page, 2099), 2900);
  EXPECT_GT(DarkInRow(page, 0), 2000);
  EXPECT_GT(DarkInRow(page, 2969), 2000);
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(PrintingTest, TheElevationBookPrintsPortrait) {
  F().AdvGlowButton19Click();
  ASSERT_EQ(printer_.Pages().size(), 1u);
  EXPECT_EQ(printer_.Pages()[0].width(), 2100);
  EXPECT_EQ(printer_.EndedTitles().back(), K("표고계산부"));
}

TEST_F(PrintingTest, AllPagesOfARecordAndPageOneShownAfterwards) {
  OpenCadastralObservations(8);
  F().btnSJClick();
  F().aPager1->setCurrentIndex(pgNetworkRtk);
  F().btnGoNP6Click();
  ASSERT_EQ(F().NetworkRtkPage, 2);
  F().AdvGlowButton10Click();
  ASSERT_EQ(printer_.JobsEnded(), 1);
  ASSERT_EQ(printer_.Pages().size(), 2u);
  for (const QImage& page : printer_.Pages()) {
    EXPECT_EQ(page.width(), 2970);  // landscape
    EXPECT_EQ(page.height(), 2100);
  }
  EXPECT_GT(Differing(printer_.Pages()[0], printer_.Pages()[1]), 1000);
  EXPECT_EQ(printer_.EndedTitles().back(), K("VRS 위성측량 관측기록부"));
  EXPECT_EQ(F().NetworkRtkPage, 1);
  EXPECT_EQ(TF1::Text(F().lblPnoP6), "1");
  EXPECT_FALSE(F().PnlMsg->isVisible());
  EXPECT_TRUE(F().PanelDraw6->isVisible());
  // Each page at 1:1: the border of page 2 lies on the sheet's edge as on page 1.
  for (const QImage& page : printer_.Pages()) {
    EXPECT_GT(DarkInColumn(page, 0), 2000);
    EXPECT_GT(DarkInColumn(page, 2969), 2000);
  }
}

TEST_F(PrintingTest, ThePageShownPrintsAlone) {
  OpenCadastralObservations(8);
  F().btnSJClick();
  F().aPager1->setCurrentIndex(pgSingleBaseRtk);
  F().AdvGlowButton28Click();
  ASSERT_EQ(printer_.Pages().size(), 2u);
  const QImage page2 = printer_.Pages()[1];
  F().AdvGlowButton22Click();
  F().AdvGlowButton29Click();
  ASSERT_EQ(printer_.JobsEnded(), 2);
  ASSERT_EQ(printer_.Pages().size(), 1u);
  EXPECT_EQ(Differing(printer_.Pages()[0], page2), 0);
  EXPECT_EQ(printer_.EndedTitles().back(), K("RTK 위성측량 관측기록부"));
}

TEST_F(PrintingTest, APrinterThatCannotBeginReportsAndRestores) {
  OpenCadastralObservations(8);
  F().btnSJClick();
  F().aPager1->setCurrentIndex(pgNetworkRtk);
  printer_.SetFailBegin(true);
  F().AdvGlowButton10Click();
  // What failed and why, in Korean, as a warning.
  const std::string cannot_begin = K("프린터가 인쇄 작업을 처리하지 못했습니다. (The printer cannot start the print job)");
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            std::vector<std::string>{K("VRS 위성측량 관측기록부 인쇄 실패 [A0041]\n") + cannot_begin});
  EXPECT_EQ(ui_.records.back().caption, K("주의"));
  EXPECT_TRUE(Texts(ScriptedUi::Kind::PlainMessage).empty());
  EXPECT_EQ(printer_.JobsEnded(), 0);
  EXPECT_FALSE(F().PnlMsg->isVisible());
  EXPECT_TRUE(F().PanelDraw6->isVisible());
  const struct {
    void (TF1::*command)();
    const char* error;
  } one_page[] = {{&TF1::AdvGlowButton11Click, "위성측량부 인쇄 실패 [A0040]"},
                  {&TF1::AdvGlowButton19Click, "표고계산부 인쇄 실패 [A0042]"},
                  {&TF1::AdvGlowButton12Click, "VRS 위성측량 관측기록부 현재면 인쇄 실패 [A0044]"},
                  {&TF1::AdvGlowButton29Click, "RTK 위성측량 관측기록부 현재면 인쇄 실패 [A0049]"},
                  {&TF1::AdvGlowButton28Click, "RTK 위성측량 관측기록부 인쇄 실패 [A0048]"}};
  for (const auto& c : one_page) {
    ui_.records.clear();
    (F().*c.command)();
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{K(c.error) + "\n" + cannot_begin});
    EXPECT_EQ(ui_.records.back().caption, K("주의"));
  }
  EXPECT_EQ(printer_.JobsEnded(), 0);
}

// Without observations "인쇄" of a record prints what "현재면 인쇄" prints: the one page the record
// shows, its empty form; it never ends without a page or a word.
TEST_F(PrintingTest, NoObservationsPrintTheEmptyFormAsThePageShown) {
  F().btnSJClick();
  const struct {
    void (TF1::*all)();
    void (TF1::*shown)();
  } records[] = {{&TF1::AdvGlowButton10Click, &TF1::AdvGlowButton12Click},
                 {&TF1::AdvGlowButton28Click, &TF1::AdvGlowButton29Click}};
  for (const auto& r : records) {
    (F().*r.shown)();
    ASSERT_EQ(printer_.Pages().size(), 1u);
    const QImage form = printer_.Pages().front();
    const int ended = printer_.JobsEnded();
    (F().*r.all)();
    EXPECT_EQ(printer_.JobsEnded(), ended + 1);
    ASSERT_EQ(printer_.Pages().size(), 1u);
    EXPECT_EQ(printer_.Pages().front(), form);
  }
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(PrintingTest, PrinterSetupGoesThroughTheUi) {
  F().btn_PrtSettingClick();
  EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::PrinterSetup).size(), 1u);
}

// The window over the program's own printer on a machine without a printer, as a Linux desktop
// without a print server is: every print goes into a PDF file the user chooses.
class PdfPrintingTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    if (QProcess::execute(QStringLiteral("pdfinfo"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "pdfinfo is not installed";
    window_.reset();
    window_ = std::make_unique<TF1>(ProgramFolder(), ConfigFolder(), ui_, pdf_, dialogs_);
    window_->resize(1272, 823);
    window_->show();
    ProcessEvents();
    std::filesystem::create_directory(Work("prints"));
  }

  std::filesystem::path Prints(const char* name) const { return Work("prints") / name; }
  std::vector<std::string> PrintsFolder() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Work("prints"))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string StatusMessage() { return F().statusBar()->currentMessage().toStdString(); }

  // The page count pdfinfo reads, or why it reads none.
  static std::string PdfPages(const std::filesystem::path& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    if (!info.waitForFinished(30000) || info.exitCode() != 0) return "unreadable";
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return match.hasMatch() ? match.captured(1).toStdString() : std::string("no page count");
  }
  static std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool installed_ = false;
  TQPrinterDevice pdf_{[this] { return installed_; }};
};

// Each print asks for its file, proposing the document's name (with the page for the page shown)
// in the folder of the last print; prints one after the other keep every file.
TEST_F(PdfPrintingTest, EachPrintAsksForItsFileAndKeepsTheFilesBefore) {
  OpenCadastralObservations(8);
  ui_.records.clear();
  ui_.file_requests.clear();
  const struct {
    void (TF1::*before)();  // a page turned before the print
    void (TF1::*command)();
    const char* name;
    const char* pages;
  } cases[] = {
      {nullptr, &TF1::AdvGlowButton11Click, "위성측량부.pdf", "1"},
      {nullptr, &TF1::AdvGlowButton19Click, "표고계산부.pdf", "1"},
      {nullptr, &TF1::AdvGlowButton10Click, "VRS 위성측량 관측기록부.pdf", "2"},
      {nullptr, &TF1::AdvGlowButton28Click, "RTK 위성측량 관측기록부.pdf", "2"},
      {nullptr, &TF1::AdvGlowButton12Click, "VRS 위성측량 관측기록부 1면.pdf", "1"},
      {&TF1::AdvGlowButton22Click, &TF1::AdvGlowButton29Click, "RTK 위성측량 관측기록부 2면.pdf", "1"},
  };
  std::filesystem::path folder = QDir::homePath().toStdString();  // before any print
  std::vector<std::string> written;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before != nullptr) (F().*c.before)();
    ui_.save_file_answers.push_back(Prints(c.name));
    (F().*c.command)();
    ASSERT_EQ(ui_.file_requests.size(), 1u);
    const FileDialogRequest& request = ui_.file_requests.back();
    EXPECT_EQ(request.initial_name, std::filesystem::path(c.name));
    EXPECT_EQ(request.initial_dir, folder);
    EXPECT_EQ(request.filter, K("PDF 파일(*.pdf)|*.pdf"));
    EXPECT_EQ(request.default_extension, "pdf");
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{});
    EXPECT_EQ(PdfPages(Prints(c.name)), c.pages);
    EXPECT_EQ(StatusMessage(), "인쇄 완료: " + Prints(c.name).string());
    written.push_back(c.name);
    std::sort(written.begin(), written.end());
    EXPECT_EQ(PrintsFolder(), written);
    folder = Work("prints");
    ui_.records.clear();
    ui_.file_requests.clear();
  }
  EXPECT_FALSE(F().PnlMsg->isVisible());
}

// A file that exists is replaced only when the user says so; otherwise the dialog comes again
// where the user was, and cancelling it prints nothing and says nothing.
TEST_F(PdfPrintingTest, AFileThatExistsIsReplacedOnlyWhenConfirmed) {
  const auto target = Prints("위성측량부.pdf");
  std::ofstream(target, std::ios::binary) << "the survey book printed before";
  ui_.save_file_answers = {target, std::nullopt};
  ui_.yes_no_answers = {false};
  F().AdvGlowButton11Click();
  ASSERT_EQ(ui_.records.size(), 3u);
  EXPECT_EQ(ui_.records[0].kind, ScriptedUi::Kind::SaveFile);
  EXPECT_EQ(ui_.records[1].kind, ScriptedUi::Kind::Question);
  EXPECT_EQ(ui_.records[1].caption, K("주의"));
  EXPECT_EQ(ui_.records[1].text, K("위성측량부.pdf이(가) 이미 존재합니다.\n바꾸시겠습니까?"));
  EXPECT_EQ(ui_.records[2].kind, ScriptedUi::Kind::SaveFile);
  EXPECT_EQ(ui_.file_requests[1].initial_dir, Work("prints"));
  EXPECT_EQ(ui_.file_requests[1].initial_name, std::filesystem::path("위성측량부.pdf"));
  EXPECT_EQ(Bytes(target), "the survey book printed before");
  EXPECT_EQ(PrintsFolder(), std::vector<std::string>{"위성측량부.pdf"});
  EXPECT_EQ(StatusMessage(), "");

  ui_.records.clear();
  ui_.save_file_answers = {target};
  ui_.yes_no_answers = {true};
  F().AdvGlowButton11Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::Question).size(), 1u);
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{});
  EXPECT_EQ(PdfPages(target), "1");
  EXPECT_EQ(PrintsFolder(), std::vector<std::string>{"위성측량부.pdf"});
}

// What is no file is refused in the dialog with its reason and the dialog comes again, asking
// nothing about a replace: a folder, or a link to one. A link whose target is not there yet replaces
// nothing: the print makes the file it points to, and the link stays. Where that file cannot be
// made, the print fails saying why and naming the file.
TEST_F(PdfPrintingTest, APrintOntoWhatIsNoFile) {
  const auto folder = Prints("위성측량부.pdf");
  std::filesystem::create_directory(folder);
  std::ofstream(folder / "inside", std::ios::binary) << "kept";
  std::filesystem::create_directory_symlink(folder, Prints("to_folder.pdf"));
  for (const auto& target : {folder, Prints("to_folder.pdf")}) {
    SCOPED_TRACE(target.string());
    ui_.records.clear();
    ui_.file_requests.clear();
    ui_.save_file_answers = {target, std::nullopt};
    ui_.yes_no_answers = {true};
    F().AdvGlowButton11Click();
    EXPECT_EQ(Texts(ScriptedUi::Kind::Question), std::vector<std::string>{});
    EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
              std::vector<std::string>{from_utf8(target.string()) +
                                       K("\n\n같은 이름의 폴더가 있어 파일로 저장할 수 없습니다.\n다른 파일 이름을 정해 주세요.")});
    EXPECT_EQ(ui_.file_requests.size(), 2u);
    EXPECT_EQ(Texts(ScriptedUi::Kind::PlainMessage), std::vector<std::string>{});
    EXPECT_EQ(Bytes(folder / "inside"), "kept");
    EXPECT_EQ(StatusMessage(), "");
  }

  std::filesystem::create_directory(Work("elsewhere"));
  const auto link = Prints("link.pdf");
  std::filesystem::create_symlink(Work("elsewhere") / "book.pdf", link);
  ui_.records.clear();
  ui_.save_file_answers = {link};
  F().AdvGlowButton11Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::Question), std::vector<std::string>{});
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{});
  EXPECT_EQ(PdfPages(Work("elsewhere") / "book.pdf"), "1");
  EXPECT_TRUE(std::filesystem::is_symlink(link));

  const auto dangling = Prints("dangling.pdf");
  std::filesystem::create_symlink(Work("gone") / "book.pdf", dangling);
  ui_.records.clear();
  ui_.save_file_answers = {dangling};
  F().AdvGlowButton11Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::Question), std::vector<std::string>{});
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            std::vector<std::string>{from_utf8(dangling.string()) + "\n\n" +
                                     K("위성측량부 인쇄 실패 [A0040]\n저장할 폴더가 없습니다.")});
  EXPECT_FALSE(std::filesystem::exists(Work("gone")));
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
}

// The folder of the last print written is where the next print's dialog starts, from one start of
// the program to the next; a print that could not be written (its name a link into a folder that
// is not there) is not remembered.
TEST_F(PdfPrintingTest, TheFolderOfTheLastPrintWrittenOutlivesTheSession) {
  const auto start_folder = [&] {
    ui_.file_requests.clear();
    ui_.save_file_answers.clear();
    F().AdvGlowButton11Click();  // cancelled
    return ui_.file_requests.empty() ? std::filesystem::path() : ui_.file_requests.back().initial_dir;
  };
  ui_.save_file_answers = {Prints("위성측량부.pdf")};
  F().AdvGlowButton11Click();
  ASSERT_EQ(PdfPages(Prints("위성측량부.pdf")), "1");
  EXPECT_EQ(start_folder(), Work("prints"));

  std::filesystem::create_directory(Work("failing"));
  std::filesystem::create_symlink(Work("gone") / "book.pdf", Work("failing") / "book.pdf");
  ui_.records.clear();
  ui_.save_file_answers = {Work("failing") / "book.pdf"};
  F().AdvGlowButton11Click();
  ASSERT_EQ(Texts(ScriptedUi::Kind::MessageBox).size(), 1u);
  EXPECT_EQ(start_folder(), Work("prints"));

  // The next start: a new window and a printer that has printed nothing.
  TQPrinterDevice fresh{[] { return false; }};
  window_.reset();
  window_ = std::make_unique<TF1>(ProgramFolder(), ConfigFolder(), ui_, fresh, dialogs_);
  EXPECT_EQ(start_folder(), Work("prints"));
  window_.reset();
}

// A job that cannot be written (in a process with a file-size limit, which makes the writes fail
// half-way for root too) fails with the command's message naming the file and why, and the record
// printed before stays, byte for byte.
TEST_F(PdfPrintingTest, AJobThatFailsLeavesWhatWasThere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  OpenCadastralObservations(30);
  F().aPager1->setCurrentIndex(pgNetworkRtk);
  // The size of the whole record, so that the limit cuts its job half-way.
  ui_.save_file_answers = {Work("whole.pdf")};
  F().AdvGlowButton10Click();
  const auto half = static_cast<rlim_t>(std::filesystem::file_size(Work("whole.pdf")) / 2);
  const auto record = Prints("VRS 위성측량 관측기록부.pdf");
  const std::string before = "%PDF-1.4 the record printed before";
  std::ofstream(record, std::ios::binary) << before;
  ui_.records.clear();
  ui_.save_file_answers = {record};
  ui_.yes_no_answers = {true};
  // Run in a process of its own, which tells what it found by its exit code.
  const auto child = [&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{half, half};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    F().AdvGlowButton10Click();
    int code = 0;
    const auto messages = Texts(ScriptedUi::Kind::MessageBox);
    if (messages != std::vector<std::string>{from_utf8(record.string()) + "\n\n" +
                                             K("VRS 위성측량 관측기록부 인쇄 실패 [A0041]\n파일이 허용된 크기를 넘습니다.")}) {
      code = 1;
    }
    if (code == 0 && Bytes(record) != before) code = 2;
    if (code == 0 && PrintsFolder() != std::vector<std::string>{"VRS 위성측량 관측기록부.pdf"}) code = 3;
    if (code == 0 && (F().PnlMsg->isVisible() || !F().PanelDraw6->isVisible())) code = 4;
    if (code == 0 && !StatusMessage().empty()) code = 5;
    std::fprintf(stderr, "code %d\n", code);
    // The process ends without its destructors: its folders go here.
    std::error_code ec;
    std::filesystem::remove_all(Work(""), ec);
    std::filesystem::remove_all(ProgramFolder(), ec);
    std::filesystem::remove_all(ConfigFolder(), ec);
    return code;
  };
  EXPECT_EXIT(std::_Exit(child()), ::testing::ExitedWithCode(0), "code 0");
}

TEST_F(PdfPrintingTest, AllPagesAreA4LandscapeAtOneToOne) {
  OpenCadastralObservations(30);
  const auto path = Prints("record.pdf");
  ui_.save_file_answers = {path};
  F().AdvGlowButton10Click();
  ASSERT_TRUE(std::filesystem::exists(path));
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path.string())});
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << out.toStdString();
  EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841.89 x 595.276|842 x 595) pts")))) << out.toStdString();
  EXPECT_TRUE(out.contains(QRegularExpression(QString::fromUtf8("Title:\\s+VRS 위성측량 관측기록부")))) << out.toStdString();
  // The first page carries the drawing, its border on the sheet's edges.
  QProcess raster;
  const auto png = Work("record");
  raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                            QString::fromStdString(path.string()), QString::fromStdString(png.string())});
  ASSERT_TRUE(raster.waitForFinished(30000));
  const QImage first(QString::fromStdString(png.string() + ".png"));
  ASSERT_FALSE(first.isNull());
  EXPECT_NEAR(first.width(), 2970, 1);
  EXPECT_NEAR(first.height(), 2100, 1);
  EXPECT_GT(DarkInColumn(first, 0), 1500);
  EXPECT_GT(std::max(DarkInColumn(first, first.width() - 1), DarkInColumn(first, first.width() - 2)), 1500);
}

// After a print that fails, the program's one printer takes the next job: a print into a folder
// that does not exist, then one into a file that can be written.
TEST_F(PdfPrintingTest, AFailedPrintLeavesThePrinterReadyForTheNext) {
  const auto missing = Work("missing/folder/book.pdf");
  ui_.save_file_answers = {missing};
  F().AdvGlowButton11Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            std::vector<std::string>{from_utf8(missing.string()) + "\n\n" + K("위성측량부 인쇄 실패 [A0040]\n저장할 폴더가 없습니다.")});
  EXPECT_EQ(ui_.records.back().caption, K("주의"));
  EXPECT_FALSE(pdf_.Printing());
  EXPECT_FALSE(std::filesystem::exists(Work("missing")));

  ui_.records.clear();
  const auto pdf = Prints("book.pdf");
  ui_.save_file_answers = {pdf};
  F().AdvGlowButton11Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{});
  EXPECT_EQ(PdfPages(pdf), "1");
  EXPECT_EQ(pdf_.Printer().docName(), QString::fromUtf8("위성측량부"));
}

// Without a drawing there is nothing to print and no file is asked for; with a printer (the
// image printer stands for one) no file is asked for either: the job goes to the printer.
TEST_F(PdfPrintingTest, NoFileIsAskedForWhereNothingGoesIntoOne) {
  try {
    F().NetworkRtkFrame->LoadDrawing(Work("none.dwg").string());
  } catch (...) {
  }
  ASSERT_EQ(F().NetworkRtkFrame->GetCadImage(), nullptr);
  ui_.records.clear();
  F().AdvGlowButton12Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox),
            std::vector<std::string>{K("VRS 위성측량 관측기록부 현재면 인쇄 실패 [A0044]\n이 페이지에는 인쇄할 도면이 없습니다.")});
  EXPECT_TRUE(ui_.of_kind(ScriptedUi::Kind::SaveFile).empty());
}

}  // namespace
}  // namespace quorvi::test

// Printing the document pages.
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QWidget>

#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"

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
  EXPECT_EQ(Texts(ScriptedUi::Kind::PlainMessage), std::vector<std::string>{"Error - [A0041]"});
  EXPECT_EQ(printer_.JobsEnded(), 0);
  EXPECT_FALSE(F().PnlMsg->isVisible());
  EXPECT_TRUE(F().PanelDraw6->isVisible());
  const struct {
    void (TF1::*command)();
    const char* error;
  } one_page[] = {{&TF1::AdvGlowButton11Click, "Error - [A0040]"},
                  {&TF1::AdvGlowButton19Click, "Error - [A0042]"},
                  {&TF1::AdvGlowButton12Click, "Error - [A0044]"},
                  {&TF1::AdvGlowButton29Click, "Error - [A0049]"},
                  {&TF1::AdvGlowButton28Click, "Error - [A0048]"}};
  for (const auto& c : one_page) {
    ui_.records.clear();
    (F().*c.command)();
    EXPECT_EQ(Texts(ScriptedUi::Kind::PlainMessage), std::vector<std::string>{c.error});
  }
  EXPECT_EQ(printer_.JobsEnded(), 0);
}

TEST_F(PrintingTest, NoObservationsBeginNoJob) {
  F().AdvGlowButton10Click();
  F().AdvGlowButton28Click();
  EXPECT_EQ(printer_.JobsBegun(), 0);
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(PrintingTest, PrinterSetupGoesThroughTheUi) {
  F().btn_PrtSettingClick();
  EXPECT_EQ(ui_.of_kind(ScriptedUi::Kind::PrinterSetup).size(), 1u);
}

TEST_F(PrintingTest, AllPagesToPdfAreA4Landscape) {
  if (QProcess::execute(QStringLiteral("pdfinfo"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "pdfinfo is not installed";
  OpenCadastralObservations(30);
  TQPrinterDevice pdf;
  const auto path = Work("record.pdf");
  pdf.SetOutputFileName(path.string());
  TF1 window(ProgramFolder(), ui_, pdf, dialogs_);
  window.resize(1272, 823);
  window.show();
  ProcessEvents();
  window.btnSJClick();
  window.FillSurveyGrid();
  window.AdvGlowButton10Click();
  ASSERT_TRUE(std::filesystem::exists(path));
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path.string())});
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << out.toStdString();
  // The first page carries the drawing.
  QProcess raster;
  const auto png = Work("record");
  raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                            QString::fromStdString(path.string()), QString::fromStdString(png.string())});
  ASSERT_TRUE(raster.waitForFinished(30000));
  const QImage first(QString::fromStdString(png.string() + ".png"));
  ASSERT_FALSE(first.isNull());
  int dark = 0;
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) dark += qGray(first.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 500);
  EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841.89 x 595.276|842 x 595) pts")))) << out.toStdString();
}

// After a print that fails or is refused, the program's one printer takes the next job: a print
// before any printer was chosen, then one to a PDF in a folder that does not exist, each followed
// by a print to a PDF the user chose in the printer setup.
TEST_F(PrintingTest, AFailedPrintLeavesThePrinterReadyForTheNext) {
  if (QProcess::execute(QStringLiteral("pdfinfo"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "pdfinfo is not installed";
  TQPrinterDevice device;
  TF1 window(ProgramFolder(), ui_, device, dialogs_);
  window.resize(1272, 823);
  window.show();
  ProcessEvents();
  window.btnSJClick();
  const auto pages = [](const std::filesystem::path& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    if (!info.waitForFinished(30000) || info.exitCode() != 0) return std::string("unreadable");
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return match.hasMatch() ? match.captured(1).toStdString() : std::string("no page count");
  };
  struct Case {
    const char* failing;  // the output of the print that fails: none is the printer never chosen
    const char* then;
  };
  std::vector<Case> cases = {{"missing/folder/book.pdf", "after_missing.pdf"}};
  // With no printer on the machine Qt would write to no file: the path that breaks. Where a real
  // printer is set up the job would reach it, so that case is left out there.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) cases.insert(cases.begin(), {nullptr, "after_none.pdf"});
  for (const Case& c : cases) {
    ui_.records.clear();
    device.SetOutputFileName(c.failing != nullptr ? Work(c.failing).string() : std::string());
    window.AdvGlowButton11Click();
    EXPECT_EQ(Texts(ScriptedUi::Kind::PlainMessage), std::vector<std::string>{"Error - [A0040]"});
    EXPECT_FALSE(device.Printing());

    ui_.records.clear();
    const auto pdf = Work(c.then);
    device.SetOutputFileName(pdf.string());  // as "Print to File (PDF)" in the printer setup
    window.AdvGlowButton11Click();
    EXPECT_TRUE(ui_.records.empty()) << ui_.last_text();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << c.then;
    EXPECT_EQ(pages(pdf), "1") << c.then;
    EXPECT_EQ(device.Printer().docName(), QString::fromUtf8("위성측량부"));
  }
}

}  // namespace
}  // namespace quorvi::test

// The sheet border and printing at 1:1: the printed rectangle, where the drawing lands on the
// page, orientation and title, failures, and a real PDF checked by outside tools.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cad/formats/dxf_test_util.h"
#include "frame/frame_test_support.h"

namespace quorvi {
namespace {

using frametest::FrameFixture;

// Columns (or rows) of the page that hold at least `share` of dark pixels along them.
std::vector<int> DarkLines(const QImage& img, double share, bool columns) {
  const int across = columns ? img.width() : img.height(), along = columns ? img.height() : img.width();
  std::vector<int> found;
  for (int i = 0; i < across; ++i) {
    int dark = 0;
    for (int k = 0; k < along; ++k) dark += viewtest::IsDark(columns ? img.pixel(i, k) : img.pixel(k, i)) ? 1 : 0;
    if (dark >= share * along) found.push_back(i);
  }
  return found;
}
std::vector<int> DarkColumns(const QImage& img, double share) { return DarkLines(img, share, true); }
std::vector<int> DarkRows(const QImage& img, double share) { return DarkLines(img, share, false); }
bool Near(const std::vector<int>& v, int at) {
  for (int x : v)
    if (std::abs(x - at) <= 1) return true;
  return false;
}

TEST(Printing, A4TemplateCoversTheSheet) {
  FrameFixture fx;
  fx.Load("f4d001.dll");
  fx.frame->AddPageBorder(1);
  fx.frame->FitDrawing();
  TImagePrintDevice printer(254);
  EXPECT_EQ(fx.frame->GetPrintRect(printer, 1), QRect(0, 0, 2100, 2970));
  fx.frame->PrintDrawing(printer, 1, "survey book");
  ASSERT_EQ(printer.Pages().size(), 1u);
  const QImage& page = printer.Pages()[0];
  ASSERT_EQ(page.size(), QSize(2100, 2970));
  const auto cols = DarkColumns(page, 0.9), rows = DarkRows(page, 0.9);
  EXPECT_TRUE(Near(cols, 0) && Near(cols, 2099)) << "border columns";
  EXPECT_TRUE(Near(rows, 0) && Near(rows, 2969)) << "border rows";
  EXPECT_EQ(printer.EndedTitles().back(), "survey book");
}

TEST(Printing, ADrawingLandsCentredAtOneToOne) {
  struct Case {
    const char* what;
    double w, h;
    int left, right, top, bottom;  // where the outline lands
  };
  const Case cases[] = {
      {"100 x 100 mm", 100, 100, 550, 1550, 985, 1985},
      // Fractions of millimetres print as they are, not cut to whole millimetres.
      {"209.9 x 297 mm", 209.9, 297, 0, 2099, 0, 2970},
  };
  for (const Case& c : cases) {
    FrameFixture fx;
    for (auto [x1, y1, x2, y2] : {std::array<double, 4>{0, 0, c.w, 0}, {c.w, 0, c.w, c.h}, {c.w, c.h, 0, c.h},
                                  {0, c.h, 0, 0}})
      fx.frame->AddLine(0, 1, x1, y1, 0, x2, y2, 0, "0");
    fx.frame->FitDrawing();
    TImagePrintDevice printer(254);
    const QRect r = fx.frame->GetPrintRect(printer, 1);
    EXPECT_EQ(r.left(), c.left) << c.what;
    EXPECT_EQ(r.left() + r.width(), c.right) << c.what;
    fx.frame->PrintDrawing(printer, 1, "x");
    const QImage& page = printer.Pages().at(0);
    const auto cols = DarkColumns(page, c.h * 10 * 0.9 / 2970), rows = DarkRows(page, c.w * 10 * 0.9 / 2100);
    EXPECT_TRUE(Near(cols, c.left)) << c.what;
    EXPECT_TRUE(Near(cols, std::min(c.right, 2099))) << c.what;
    EXPECT_TRUE(Near(rows, c.top)) << c.what;
    EXPECT_TRUE(Near(rows, std::min(c.bottom, 2969))) << c.what;
    // The printed width: 209.9 mm is 2099 pixels, not 2090.
    EXPECT_NEAR(cols.back() - cols.front(), c.w * 10, 1.5) << c.what;
  }
}

TEST(Printing, LandscapeTemplateOnAPortraitPageIsCut) {
  FrameFixture fx;
  fx.Load("f6d001.dll");
  fx.frame->AddPageBorder(0);
  fx.frame->FitDrawing();
  TImagePrintDevice printer(254);
  const QRect r = fx.frame->GetPrintRect(printer, 1);
  EXPECT_EQ(r, QRect(-435, 435, 2970, 2100));
  fx.frame->PrintDrawing(printer, 1, "x");
  const QImage& page = printer.Pages().at(0);
  EXPECT_EQ(page.size(), QSize(2100, 2970));
  const auto rows = DarkRows(page, 0.95);
  EXPECT_TRUE(Near(rows, 435) && Near(rows, 2535)) << "top and bottom border run across the whole page";
  EXPECT_FALSE(Near(DarkColumns(page, 0.5), 0)) << "the side borders are cut off";
  // Printed landscape, it fits.
  EXPECT_EQ(fx.frame->GetPrintRect(printer, 0), QRect(0, 0, 2970, 2100));
  EXPECT_EQ(printer.Orientation(), poLandscape);
  printer.BeginDoc();
  EXPECT_EQ(printer.Pages().at(0).size(), QSize(2970, 2100));
  printer.Abort();
}

TEST(Printing, TitlesAndFailures) {
  FrameFixture fx;
  fx.Load("f4d001.dll");
  TImagePrintDevice printer(50);
  fx.frame->PrintDrawing(printer, 1, "first");
  fx.frame->PrintDrawing(printer, 1, " ");
  fx.frame->PrintDrawing(printer, 1, "");
  fx.frame->PrintDrawing(printer, 1, "  A");
  EXPECT_EQ(printer.EndedTitles(), (std::vector<std::string>{"first", "first", "first", "  A"}));
  // A printer that cannot start: raised, never a job.
  printer.SetFailBegin(true);
  EXPECT_THROW(fx.frame->PrintDrawing(printer, 1, "x"), EPrintError);
  EXPECT_EQ(printer.JobsBegun(), 4);
  printer.SetFailBegin(false);
  // Without a drawing: raised before any job.
  EXPECT_THROW(fx.Load("missing.dll"), std::exception);
  EXPECT_THROW(fx.frame->GetPrintRect(printer, 1), EPrintError);
  EXPECT_THROW(fx.frame->PrintDrawing(printer, 1, "x"), EPrintError);
  EXPECT_EQ(printer.JobsBegun(), 4);
  // A page painted outside a job is refused.
  fx.Load("f4d001.dll");
  EXPECT_THROW(fx.frame->DrawPrintPage(printer), EPrintError);
}

TEST(Printing, MultiPageJobOnePageAtATime) {
  FrameFixture fx;
  TImagePrintDevice printer(25);
  fx.Load("f6d001.dll");
  fx.frame->GetPrintRect(printer, 0);
  printer.SetTitle("record");
  printer.BeginDoc();
  fx.frame->DrawPrintPage(printer);
  printer.NewPage();
  fx.Load("f6d002.dll");
  fx.frame->DrawPrintPage(printer);
  printer.EndDoc();
  EXPECT_EQ(printer.Pages().size(), 2u);
  EXPECT_EQ(printer.JobsEnded(), 1);
}

std::string Output(const std::vector<std::string>& args) { return dxftest::RunProgram(args).output; }

TEST(Printing, PdfOfARecordPageIsOneA4LandscapePage) {
  if (!std::filesystem::exists("/usr/bin/pdfinfo") || !std::filesystem::exists("/usr/bin/pdftoppm"))
    GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed";
  FrameFixture fx;
  fx.Load("f6d001.dll");
  fx.frame->AddPageBorder(0);
  fx.frame->FitDrawing();
  const std::string pdf = (fx.folder.dir.path() / "record.pdf").string();
  TQPrinterDevice printer;
  printer.SetOutputFile(pdf);
  fx.frame->PrintDrawing(printer, 0, "VRS");
  const std::string info = Output({"/usr/bin/pdfinfo", pdf});
  EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
  // A4 landscape is 841.89 x 595.276 pt; the PDF writer gives its pages whole points.
  double w = 0, h = 0;
  const auto at = info.find("Page size:");
  ASSERT_NE(at, std::string::npos) << info;
  std::istringstream(info.substr(at + 10)) >> w;
  std::istringstream(info.substr(info.find(" x ", at) + 3)) >> h;
  EXPECT_NEAR(w, 841.89, 1.0) << info;
  EXPECT_NEAR(h, 595.276, 1.0) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const std::string png = (fx.folder.dir.path() / "page").string();
  Output({"/usr/bin/pdftoppm", "-r", "254", "-png", "-singlefile", pdf, png});
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_NEAR(page.width(), 2970, 1);
  EXPECT_NEAR(page.height(), 2100, 1);
  const auto cols = DarkColumns(page, 0.9), rows = DarkRows(page, 0.9);
  EXPECT_TRUE(Near(cols, 0) && Near(cols, page.width() - 1)) << "the border lies on the page edge";
  // The sheet is 0.28 pt taller than the whole-point page, so the border on its top and bottom
  // edge lies half a pixel beyond them; the form's lines show the drawing at 1:1 and centred: the
  // box of the observation environment at 176 mm and the table head at 140 and 126 mm.
  for (double mm : {176.0, 140.0, 126.0})
    EXPECT_TRUE(Near(DarkRows(page, 0.8), static_cast<int>((210.0 - mm) * 10.0 - 0.5))) << mm;
}

}  // namespace
}  // namespace quorvi

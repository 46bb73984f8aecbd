// What the frame's view shows and prints, painted the quick way (the view keeps its picture,
// texts are blended from kept glyph coverage) and the plain way (every paint anew, every text's
// outlines filled as a path): the same pages within antialiasing, for the document forms and for
// a survey drawing of points with their crosses and names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <functional>
#include <string>
#include <utility>

#include "frame/frame_test_support.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {
namespace {

using frametest::FrameFixture;

QImage Shown(TframePaintBox& frame) {
  QImage img(frame.View()->size(), QImage::Format_RGB32);
  img.fill(Qt::gray);
  QPainter p(&img);
  frame.View()->render(&p);
  return img;
}

void PaintPlainly(TframePaintBox& frame, bool plain) {
  frame.View()->KeepPicture = !plain;
  frame.GetCadImage()->SetCachedGlyphs(!plain);
}

// The point pages' drawing: points with a cross over each and their names above them, 9 view
// pixels high, Latin and Hangul.
void DrawPoints(TframePaintBox& frame) {
  frame.LoadDrawing(frame.ProgramDir() + "/Init.dll");
  auto at = [](int i) { return std::pair{200000.0 + (i % 30) * 20.0, 450000.0 + (i / 30) * 20.0}; };
  for (int i = 0; i < 600; ++i) {
    frame.AddPoint(0, 1, at(i).first, at(i).second, 0, "_MeasPts");
    frame.AddPointOverlay(18, 0, at(i).first, at(i).second, 18, "_MeasPts", "_MeasPts");
  }
  frame.FitDrawing();
  const double h = frame.DrawingLength(9);
  for (int i = 0; i < 600; ++i)
    frame.AddText((i % 3 == 0 ? cp949("경계") : std::string("P")) + format_int(i + 1), 1, at(i).first,
                  at(i).second + h, 0, h, 0, 0, cp949("굴림"), 0, 1, "_PtNo");
  frame.FitDrawing();
}

TEST(PaintedPages, QuickAndPlainPaintingsAgree) {
  FrameFixture fx;
  fx.frame->resize(1272, 823);
  QCoreApplication::processEvents();
  struct Page {
    const char* what;
    std::function<void()> make;
  };
  const auto form = [&](const char* file, int orientation) {
    return [&fx, file, orientation] {
      fx.Load(file);
      fx.frame->AddPageBorder(orientation);
      fx.frame->FitDrawing();
    };
  };
  const Page pages[] = {
      {"f4d001 (portrait form)", form("f4d001.dll", 1)},
      {"f6d001 (landscape record)", form("f6d001.dll", 0)},
      {"f14d001 (portrait form)", form("f14d001.dll", 1)},
      {"points with crosses and names", [&fx] { DrawPoints(*fx.frame); }},
  };
  for (const Page& page : pages) {
    page.make();
    TsgCADImage* image = fx.frame->GetCadImage();
    ASSERT_NE(image, nullptr) << page.what;
    // On screen.
    PaintPlainly(*fx.frame, false);
    const QImage quick = Shown(*fx.frame);
    PaintPlainly(*fx.frame, true);
    const QImage plain = Shown(*fx.frame);
    EXPECT_GT(viewtest::InkPixels(plain), 2000) << page.what;
    viewtest::PaintDifference d = viewtest::Compare(plain, quick);
    EXPECT_LE(d.Largest, viewtest::kAntialiasingTolerance) << page.what << ", on screen";
    EXPECT_EQ(d.AwayFromEdges, 0) << page.what << ", on screen";
    // Printed at 1:1 on a page image of 5 pixels a millimetre, printer pens.
    QImage printed[2];
    for (int plainly = 0; plainly < 2; ++plainly) {
      image->SetCachedGlyphs(plainly == 0);
      printed[plainly] = QImage(1500, 1500, QImage::Format_RGB32);
      printed[plainly].fill(Qt::white);
      QPainter p(&printed[plainly]);
      image->DrawAt1to1(p, QPointF(0, 0), 5.0, 5.0);
    }
    d = viewtest::Compare(printed[1], printed[0]);
    EXPECT_LE(d.Largest, viewtest::kAntialiasingTolerance) << page.what << ", printed";
    EXPECT_EQ(d.AwayFromEdges, 0) << page.what << ", printed";
    PaintPlainly(*fx.frame, false);
  }
}

}  // namespace
}  // namespace quorvi

// Overlay markers: their pixel geometry, their list, and painting them over a drawing only.
#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "frame/frame_test_support.h"
#include "frame/point_symbol.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

using frametest::FrameFixture;

TEST(PointSymbol, GeometryTable) {
  struct Case {
    int shape, size;
    double cx, cy;
    bool circle;
    int l, t, r, b;
    std::vector<TPointSymbolStroke> strokes;
  };
  const Case cases[] = {
      {18, 18, 100.7, 50.2, false, 0, 0, 0, 0, {{91, 41, 109, 59}, {109, 41, 91, 59}}},
      {9, 25, 100.7, 50.2, false, 0, 0, 0, 0, {{100, 38, 100, 62}, {88, 50, 112, 50}}},
      {6, 15, 100.7, 50.2, true, 93, 43, 107, 57, {{100, 50, 101, 50}}},
      {18, 1, 10, 10, false, 0, 0, 0, 0, {{10, 10, 10, 10}, {10, 10, 10, 10}}},
      {6, 1, 10.5, 10.5, true, 10, 10, 10, 10, {{10, 10, 11, 10}}},
      {-7, 18, 10, 10, false, 0, 0, 0, 0, {}},
      // A marker far off the view keeps to the int range.
      {18, 18, 1e300, -1e300, false, 0, 0, 0, 0,
       {{2147483647, -2147483648, 2147483647, -2147483648}, {2147483647, -2147483648, 2147483647, -2147483648}}},
  };
  for (const Case& c : cases) {
    const TPointSymbolGeometry g = PointSymbolGeometry(c.shape, c.size, c.cx, c.cy);
    EXPECT_EQ(g.HasCircle, c.circle) << c.shape << "/" << c.size;
    if (c.circle) {
      EXPECT_EQ(g.CircleLeft, c.l);
      EXPECT_EQ(g.CircleTop, c.t);
      EXPECT_EQ(g.CircleRight, c.r);
      EXPECT_EQ(g.CircleBottom, c.b);
    }
    EXPECT_EQ(std::vector<TPointSymbolStroke>(g.Strokes, g.Strokes + g.StrokeCount), c.strokes) << c.shape << "/" << c.size;
  }
}

TEST(Overlays, ListAndGroups) {
  FrameFixture fx;
  TframePaintBox& f = *fx.frame;
  f.DeleteOverlays("ALL");  // nothing to delete: nothing happens
  f.AddPointOverlay(18, 0, 1, 1, 18, "P1", "_Pts");
  f.AddPointOverlay(18, 0, 2, 2, 18, "P2", "_Pts");
  f.AddPointOverlay(6, 0x0000FF, 3, 3, 15, "SEL", "_SelectedPt");
  f.AddPointOverlay(9, 0x0000FF, 3, 3, 25, "SEL", "_SelectedPt");
  f.AddPointOverlay(18, 0, 4, 4, 18, "P3", "_Pts");
  f.AddPointOverlay(18, 0, 5, 5, 18, "lonely", "");
  f.AddPointOverlay(18, 0, 6, 6, 18, "x", "all");
  const TTmpEntity& o = *f.Overlays()[2];
  EXPECT_EQ(o.Kind, "PT");
  EXPECT_EQ(o.Text, "6");
  EXPECT_EQ(o.N, 1);
  EXPECT_EQ(o.X.size(), 1u);
  EXPECT_EQ(o.X2.size(), 1u);
  EXPECT_EQ(o.X2[0], 0.0);
  EXPECT_EQ(f.Overlays()[5]->Group, "lonely");

  f.DeleteOverlays("_SelectedPt");
  ASSERT_EQ(f.Overlays().size(), 5u);
  EXPECT_EQ(f.Overlays()[0]->Name, "P1");
  EXPECT_EQ(f.Overlays()[1]->Name, "P2");
  EXPECT_EQ(f.Overlays()[2]->Name, "P3");
  f.DeleteOverlays("all");
  EXPECT_EQ(f.Overlays().size(), 4u);
  f.DeleteOverlays("lonely");
  EXPECT_EQ(f.Overlays().size(), 3u);
  f.DeleteOverlays("ALL");
  EXPECT_TRUE(f.Overlays().empty());
  f.AddPointOverlay(18, 0, 1, 1, 18, "P1", "_Pts");
  f.ClearOverlays();
  EXPECT_TRUE(f.Overlays().empty());
}

// The box of the pixels of a colour in the view's picture: left, top, right, bottom.
QRect ColourBox(const QImage& img, QRgb colour) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(Overlays, MarkersKeepTheirPixelSizeAcrossAZoom) {
  FrameFixture fx;
  TframePaintBox& f = *fx.frame;
  f.View()->SetTransform(TsgViewTransform{2, 2, 100, 300});
  f.AddPointOverlay(18, 0x0000FF, 50, 40, 18, "P", "");  // pure red
  const QImage before = f.View()->grab().toImage();
  const QRect a = ColourBox(before, qRgb(255, 0, 0));
  // Centre (200, 220); strokes from 9 before to 9 after it, the last pixel left out.
  EXPECT_EQ(a, QRect(QPoint(191, 211), QPoint(208, 228)));
  f.View()->SetScale(5);
  const QImage after = f.View()->grab().toImage();
  const QRect b = ColourBox(after, qRgb(255, 0, 0));
  EXPECT_EQ(b.size(), a.size());
  double sx = 0, sy = 0;
  f.DrawingToScreen(50, 40, sx, sy);
  EXPECT_EQ(b.topLeft(), QPoint(static_cast<int>(sx) - 9, static_cast<int>(sy) - 9));

  // A circle of size 15 spans 93..106 around a centre at 100: 14 pixels across.
  f.DeleteOverlays("ALL");
  f.View()->SetTransform(TsgViewTransform{1, 1, 0, 0});
  f.AddPointOverlay(6, 0x0000FF, 100, -50, 15, "C", "");
  const QRect c = ColourBox(f.View()->grab().toImage(), qRgb(255, 0, 0));
  EXPECT_EQ(c, QRect(QPoint(93, 43), QPoint(106, 56)));
}

// A survey drawing as the point pages make it, points with their names and markers of each shape
// and several sizes (the chosen point's circle and plus among them), moved as a user moves it:
// after each pan, what the view shows, the kept picture moved and the part uncovered painted with
// the markers that reach it, is the whole view painted anew at that place.
TEST(Overlays, PansShowWhatAWholeRepaintShows) {
  FrameFixture fx;
  TframePaintBox& f = *fx.frame;
  fx.Load("Init.dll");
  f.AddPageBorder(0);
  const std::string font = cp949("맑은 고딕");
  for (int i = 0; i < 60; ++i) {
    const double x = 12.0 + (i % 10) * 29.0 + (i / 10) * 0.37, y = 9.0 + (i / 10) * 33.0 + (i % 7) * 0.61;
    f.AddPoint(0, 0, x, y, 0, "_MeasPts");
    f.AddText("P" + std::to_string(i + 1), 0, x + 1.0, y + 1.0, 0, 2.5, (i % 4) * 30.0, 0, font, 0, 0, "_PtNo");
    const int shapes[] = {18, 9, 6};
    f.AddPointOverlay(shapes[i % 3], (i % 5) == 0 ? 0x0000FF : 0, x, y, 6 + (i % 6) * 5, "P", "_MeasPts");
  }
  f.FitDrawing();
  const QSize view = f.View()->size();
  const double w = view.width(), h = view.height();
  const std::vector<viewtest::ViewMove> moves = {
      {1, 0},    {0, -1},  {-3, 2},  {12, 7},     {0.5, 0},    {w + 1, 0}, {-(w + 1), 0}, {0, 0, 2.5},
      {1, 0},    {0, 1},   {-9, -4}, {20, -15},   {-1, 0},     {0, 0, 3.0}, {2, 2},       {-40, 31},
      {0, -h},   {0, h},   {5, 0},   {0, 0, 0.2}, {-2, 1},     {1, -1}};
  const int parts = viewtest::ExpectMovesShowWholeRepaints(*f.View(), moves);
  EXPECT_GT(parts, 0) << "no pan painted a part of the view alone";
}

TEST(Overlays, NoMarkersWithoutADrawing) {
  viewtest::App();
  viewtest::TempDir empty;
  ScriptedUi ui;
  TframePaintBox frame(empty.path().string(), ui);
  frame.resize(320, 240);
  frame.show();
  frame.AddPointOverlay(18, 0x0000FF, 0, 0, 18, "P", "");
  const QRect box = ColourBox(frame.View()->grab().toImage(), qRgb(255, 0, 0));
  EXPECT_TRUE(box.isNull());
  EXPECT_EQ(frame.Overlays().size(), 1u);
}

}  // namespace
}  // namespace quorvi

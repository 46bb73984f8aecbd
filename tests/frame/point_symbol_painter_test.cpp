// Overlay markers painted in one pass give the pixels of painting each marker alone, with its own
// painter state and one QPainter call per stroke.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <vector>

#include "frame/frame_test_support.h"
#include "frame/point_symbol.h"
#include "frame/point_symbol_painter.h"

namespace quorvi {
namespace {

using frametest::FrameFixture;

struct Marker {
  QRgb colour;
  int shape, size;
  double cx, cy;
};

// One marker as a painter alone would paint it: its own state, its own pen, a call per stroke.
void PaintAlone(QPainter& p, const Marker& m) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen{QColor(m.colour)};
  pen.setWidth(1);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const TPointSymbolGeometry g = PointSymbolGeometry(m.shape, m.size, m.cx, m.cy);
  if (g.HasCircle && g.CircleRight - g.CircleLeft >= 1 && g.CircleBottom - g.CircleTop >= 1)
    p.drawEllipse(QRect(g.CircleLeft, g.CircleTop, g.CircleRight - g.CircleLeft - 1, g.CircleBottom - g.CircleTop - 1));
  for (int i = 0; i < g.StrokeCount; ++i) {
    const TPointSymbolStroke& s = g.Strokes[i];
    if (s.X1 == s.X2 && s.Y1 == s.Y2) continue;
    const TPointSymbolPixel last = StrokeLastDrawn(s);
    if (last == TPointSymbolPixel{s.X1, s.Y1})
      p.drawPoint(s.X1, s.Y1);
    else
      p.drawLine(s.X1, s.Y1, last.X, last.Y);
  }
  p.restore();
}

// Every shape and size at fractional, negative, edge and far-off centres, in two colours taking
// turns over each other, and a third colour coming back after the others.
std::vector<Marker> Markers() {
  const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 160, 0);
  const double centres[][2] = {{40.3, 30.7},  {41.0, 31.0}, {-0.5, 12.5},  {7.9, -0.5},   {-5.2, -3.9},
                               {118.6, 88.4}, {60, 95.5},   {-30, -40},    {1e7, -1e7},   {1e300, 5},
                               {-2147483000.0, 40}, {75.5, 45.5}, {76.25, 44.75}, {0, 0}, {119, 89}};
  std::vector<Marker> out;
  int k = 0;
  for (const auto& c : centres)
    for (const int shape : {18, 6, 9, 3})
      for (const int size : {0, 1, 2, 17, 18, 19}) out.push_back({(k++ % 2) != 0 ? red : blue, shape, size, c[0], c[1]});
  // A crowd inside the picture at every kind of fraction, where strokes go out in batches.
  const int shapes[] = {18, 9, 6, 18};
  for (int i = 0; i < 160; ++i)
    out.push_back({(i % 3) != 0 ? red : blue, shapes[i % 4], 16 + i % 5, 6 + (i * 7.37) - 108 * (i / 15),
                   5 + (i % 13) * 6.1 + (i % 4) * 0.25 - (i % 2) * 0.5});
  for (const int size : {15, 25}) out.push_back({green, 6, size, 40.3, 30.7});
  out.push_back({blue, 18, 18, 40.3, 30.7});
  return out;
}

QImage Canvas(QImage::Format format, double ratio = 1) {
  QImage img(120, 90, format);
  img.setDevicePixelRatio(ratio);
  img.fill(Qt::white);
  QPainter p(&img);
  p.fillRect(QRect(20, 20, 60, 40), QColor(200, 220, 240));
  return img;
}

// The painter starts in a state of its own (smoothing on, a wide pen, a brush, a clip); painting
// the markers leaves it so, which the closing rectangle shows.
void Begin(QPainter& p, const QRect& clip) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(10, 120, 10), 3));
  p.setBrush(QColor(250, 200, 0));
  if (!clip.isNull()) p.setClipRect(clip);
}
void End(QPainter& p) { p.drawRect(QRect(90, 5, 20, 10)); }

QImage Alone(QImage::Format format, const std::vector<Marker>& markers, const QRect& clip, double ratio = 1) {
  QImage img = Canvas(format, ratio);
  QPainter p(&img);
  Begin(p, clip);
  for (const Marker& m : markers) PaintAlone(p, m);
  End(p);
  return img;
}

QImage Batched(QImage::Format format, const std::vector<Marker>& markers, const QRect& clip, const QRect& visible,
               double ratio = 1) {
  QImage img = Canvas(format, ratio);
  QPainter p(&img);
  Begin(p, clip);
  {
    TPointSymbolPainter symbols(p, visible);
    for (const Marker& m : markers) symbols.Add(m.colour, PointSymbolGeometry(m.shape, m.size, m.cx, m.cy));
  }
  End(p);
  return img;
}

TEST(PointSymbolPainter, SamePixelsAsEachMarkerAlone) {
  viewtest::App();
  const std::vector<Marker> markers = Markers();
  const QRect whole(0, 0, 120, 90), part(10, 8, 50, 37);
  struct Case {
    const char* what;
    QRect clip, visible;
    double ratio = 1;
  };
  const Case cases[] = {
      {"every marker painted", QRect(), QRect()},
      {"markers outside the picture left out", QRect(), whole},
      {"markers outside the clip left out", part, part},
      {"two device pixels a view pixel", QRect(), QRect(0, 0, 60, 45), 2},
  };
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    for (const Case& c : cases) {
      const QImage alone = Alone(format, markers, c.clip, c.ratio);
      EXPECT_TRUE(Batched(format, markers, c.clip, c.visible, c.ratio) == alone) << c.what << ", format " << format;
    }
    // The comparison sees what it must: the markers paint, and over each other in their order.
    const std::vector<Marker> reversed(markers.rbegin(), markers.rend());
    EXPECT_FALSE(Alone(format, markers, QRect()) == Canvas(format));
    EXPECT_FALSE(Batched(format, reversed, QRect(), whole) == Alone(format, markers, QRect()));
  }
}

TEST(PointSymbolPainter, OneMarkerAndNone) {
  viewtest::App();
  for (const Marker& m : Markers()) {
    EXPECT_TRUE(Batched(QImage::Format_RGB32, {m}, QRect(), QRect(0, 0, 120, 90)) ==
                Alone(QImage::Format_RGB32, {m}, QRect()))
        << m.shape << "/" << m.size << " at " << m.cx << "," << m.cy;
  }
  EXPECT_TRUE(Batched(QImage::Format_RGB32, {}, QRect(), QRect()) == Alone(QImage::Format_RGB32, {}, QRect()));
}

// The frame paints its overlays over the view as each marker alone would, those far off it too.
TEST(PointSymbolPainter, FrameOverlaysAsEachMarkerAlone) {
  FrameFixture fx;
  TframePaintBox& f = *fx.frame;
  f.View()->SetTransform(TsgViewTransform{2, 2, 100, 300});
  const QImage bare = f.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const TColor colours[] = {0x000000, 0x0000FF, 0xFF0000};
  std::vector<Marker> alone;
  int k = 0;
  for (double x = -60; x <= 300; x += 17.5) {
    for (double y = -150; y <= 160; y += 23.25) {
      const TColor c = colours[k++ % 3];
      const int shape = k % 7 == 0 ? 6 : k % 5 == 0 ? 9 : 18;
      const int size = k % 7 == 0 ? 15 : k % 5 == 0 ? 25 : 18;
      f.AddPointOverlay(shape, c, x, y, size, "P", "_Pts");
      double sx = 0, sy = 0;
      f.DrawingToScreen(x, y, sx, sy);
      alone.push_back({qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), shape, size, sx, sy});
    }
  }
  const QImage painted = f.View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QImage expected = bare;
  {
    QPainter p(&expected);
    for (const Marker& m : alone) PaintAlone(p, m);
  }
  EXPECT_TRUE(painted == expected);
  EXPECT_FALSE(painted == bare);
}

}  // namespace
}  // namespace quorvi

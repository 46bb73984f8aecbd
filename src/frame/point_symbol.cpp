/*
 * Turns a point marker's shape number, pixel size and screen centre into integer pixel geometry,
 * and finds the pixel one step short of a stroke's end. Shape 6 gives a circle box with a
 * one-pixel centre stroke, 9 an upright cross and 18 a diagonal cross; any other shape gives
 * nothing. Coordinates are truncated and clamped to the int range, so markers far off the view
 * cannot overflow.
 */
#include "frame/point_symbol.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace quorvi {

namespace {

// Truncation toward zero, held within the int range (a marker far off the view never overflows).
int Trunc(double v) {
  if (!std::isfinite(v)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  if (v >= kMax) return std::numeric_limits<int>::max();
  if (v <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(std::trunc(v));
}

void AddStroke(TPointSymbolGeometry& g, int x1, int y1, int x2, int y2) {
  g.Strokes[g.StrokeCount++] = TPointSymbolStroke{x1, y1, x2, y2};
}

}  // namespace

TPointSymbolGeometry PointSymbolGeometry(int shape, int size, double cx, double cy) {
  TPointSymbolGeometry g;
  // Integer halving: size 7 gives r 3, so a cross spans 6 pixels.
  const int r = size / 2;
  switch (shape) {
    case 6:
      g.HasCircle = true;
      g.CircleLeft = Trunc(cx - r);
      g.CircleTop = Trunc(cy - r);
      g.CircleRight = Trunc(cx + r);
      g.CircleBottom = Trunc(cy + r);
      AddStroke(g, Trunc(cx), Trunc(cy), Trunc(cx + 1), Trunc(cy));
      break;
    case 9:
      AddStroke(g, Trunc(cx), Trunc(cy - r), Trunc(cx), Trunc(cy + r));
      AddStroke(g, Trunc(cx - r), Trunc(cy), Trunc(cx + r), Trunc(cy));
      break;
    case 18:
      AddStroke(g, Trunc(cx - r), Trunc(cy - r), Trunc(cx + r), Trunc(cy + r));
      AddStroke(g, Trunc(cx + r), Trunc(cy - r), Trunc(cx - r), Trunc(cy + r));
      break;
    default:
      break;
  }
  return g;
}

// Steps back one pixel from (X2, Y2) along the longer axis and rounds the other coordinate on the
// line. For (0,0)-(10,5), x is 9 and y is llround(4.5), which is 5. A zero-length stroke returns
// its start.
TPointSymbolPixel StrokeLastDrawn(const TPointSymbolStroke& s) {
  // In 64 bits: the ends of a marker far off the view may lie across the whole int range.
  const std::int64_t dx = std::int64_t{s.X2} - s.X1, dy = std::int64_t{s.Y2} - s.Y1;
  auto sgn = [](std::int64_t v) { return static_cast<int>((v > 0) - (v < 0)); };
  if (std::llabs(dx) >= std::llabs(dy)) {
    if (dx == 0) return TPointSymbolPixel{s.X1, s.Y1};
    const int x = static_cast<int>(s.X2 - sgn(dx));
    const int y = static_cast<int>(std::llround(s.Y1 + static_cast<double>(std::int64_t{x} - s.X1) * dy / dx));
    return TPointSymbolPixel{x, y};
  }
  const int y = static_cast<int>(s.Y2 - sgn(dy));
  const int x = static_cast<int>(std::llround(s.X1 + static_cast<double>(std::int64_t{y} - s.Y1) * dx / dy));
  return TPointSymbolPixel{x, y};
}

}  // namespace quorvi

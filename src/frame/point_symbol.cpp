#include "frame/point_symbol.h"

#include <cmath>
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

}  // namespace

TPointSymbolGeometry PointSymbolGeometry(int shape, int size, double cx, double cy) {
  TPointSymbolGeometry g;
  const int r = size / 2;
  switch (shape) {
    case 6:
      g.HasCircle = true;
      g.CircleLeft = Trunc(cx - r);
      g.CircleTop = Trunc(cy - r);
      g.CircleRight = Trunc(cx + r);
      g.CircleBottom = Trunc(cy + r);
      g.Strokes.push_back({Trunc(cx), Trunc(cy), Trunc(cx + 1), Trunc(cy)});
      break;
    case 9:
      g.Strokes.push_back({Trunc(cx), Trunc(cy - r), Trunc(cx), Trunc(cy + r)});
      g.Strokes.push_back({Trunc(cx - r), Trunc(cy), Trunc(cx + r), Trunc(cy)});
      break;
    case 18:
      g.Strokes.push_back({Trunc(cx - r), Trunc(cy - r), Trunc(cx + r), Trunc(cy + r)});
      g.Strokes.push_back({Trunc(cx + r), Trunc(cy - r), Trunc(cx - r), Trunc(cy + r)});
      break;
    default:
      break;
  }
  return g;
}

}  // namespace quorvi

// Axis-aligned boxes. The first corner holds the smallest X, the largest Y and the smallest Z;
// the empty box BadRect is inverted so that extending it by a point gives exactly that point.
#pragma once

#include "cad/geom/point.h"

namespace quorvi {

struct TFRect {
  TFPoint TopLeft;
  TFPoint BottomRight;

  constexpr double Left() const { return TopLeft.X; }
  constexpr double Top() const { return TopLeft.Y; }
  constexpr double Right() const { return BottomRight.X; }
  constexpr double Bottom() const { return BottomRight.Y; }
  constexpr double Z1() const { return TopLeft.Z; }
  constexpr double Z2() const { return BottomRight.Z; }
};

inline constexpr TFRect BadRect{{1e20, -1e20, 1e20}, {-1e20, 1e20, -1e20}};

constexpr bool operator==(const TFRect& a, const TFRect& b) {
  return a.TopLeft == b.TopLeft && a.BottomRight == b.BottomRight;
}

constexpr TFRect MakeFRect(const TFPoint& top_left, const TFPoint& bottom_right) { return {top_left, bottom_right}; }
// The box from (0, 1, 0) to (1, 0, 0).
constexpr TFRect UnitRect() { return {{0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}}; }

// True for the empty box (no point was ever added: left above right).
constexpr bool IsBadRect(const TFRect& r) { return r.TopLeft.X > r.BottomRight.X; }

// Extends the box so that it holds the point.
void ExpandFRect(TFRect& r, const TFPoint& p);
// Extends the box by both corners of `other`, unless `other` is empty.
void UnionFRect(TFRect& r, const TFRect& other);

constexpr TFPoint RectCenter(const TFRect& r) {
  return {(r.TopLeft.X + r.BottomRight.X) / 2, (r.TopLeft.Y + r.BottomRight.Y) / 2,
          (r.TopLeft.Z + r.BottomRight.Z) / 2};
}

}  // namespace quorvi

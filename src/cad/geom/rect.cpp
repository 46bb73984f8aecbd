/*
 * Grows boxes point by point, keeping the X and Z minima and the Y maximum in TopLeft, so BadRect
 * grown by one point becomes that point.
 */
#include "cad/geom/rect.h"

namespace quorvi {

void ExpandFRect(TFRect& r, const TFPoint& p) {
  if (p.X < r.TopLeft.X) r.TopLeft.X = p.X;
  if (p.Y > r.TopLeft.Y) r.TopLeft.Y = p.Y;
  if (p.Z < r.TopLeft.Z) r.TopLeft.Z = p.Z;
  if (p.X > r.BottomRight.X) r.BottomRight.X = p.X;
  if (p.Y < r.BottomRight.Y) r.BottomRight.Y = p.Y;
  if (p.Z > r.BottomRight.Z) r.BottomRight.Z = p.Z;
}

void UnionFRect(TFRect& r, const TFRect& other) {
  if (IsBadRect(other)) return;
  ExpandFRect(r, other.TopLeft);
  ExpandFRect(r, other.BottomRight);
}

}  // namespace quorvi

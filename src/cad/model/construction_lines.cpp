/*
 * Gives rays and infinite lines a finite display list. On load, each line is clipped in X and Y to
 * the drawing's extents with a slab test, and the piece inside is built into displayList_. GetBox
 * and GetBoxPoints report that list together with the base point. The two classes differ only in
 * Infinite(), which starts the clip parameter at minus infinity instead of 0.
 */
#include "cad/model/construction_lines.h"

#include <cmath>
#include <limits>

#include "cad/model/converter.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFRay);
SG_REGISTER_CLASS(TsgDXFXline);

namespace {

TFPoint Along(const TFPoint& p, const TFPoint& d, double t) { return TFPoint{p.X + d.X * t, p.Y + d.Y * t, p.Z + d.Z * t}; }

bool Finite(const TFPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

}  // namespace

TFRect TsgDXFRay::GetBox() {
  TFRect box{point_, point_};
  for (const TFPoint& p : displayList_) ExpandFRect(box, p);
  return box;
}

void TsgDXFRay::GetBoxPoints(const TsgPointProc& proc, bool allCorners) {
  (void)allCorners;
  // allCorners is ignored, and a null proc reports nothing.
  if (!proc) return;
  proc(point_);
  for (const TFPoint& p : displayList_) proc(p);
}

void TsgDXFRay::SetDirection(const TFPoint& value) {
  const double length = std::sqrt(value.X * value.X + value.Y * value.Y + value.Z * value.Z);
  // E.g. (3, 4, 0) becomes (0.6, 0.8, 0); a length at or below 1e-10, or not finite, gives (1, 0,
  // 0).
  direction_ = length > 1e-10 && std::isfinite(length) ? TFPoint{value.X / length, value.Y / length, value.Z / length}
                                                       : TFPoint{1.0, 0.0, 0.0};
}

bool TsgDXFRay::ClipTo(const TFRect& box, TFPoint& from, TFPoint& to) const {
  if (IsBadRect(box)) return false;
  // The parameter t runs along the unit direction from the base point, and a ray may not go below
  // 0.
  double low = Infinite() ? -std::numeric_limits<double>::infinity() : 0.0;
  double high = std::numeric_limits<double>::infinity();
  // One slab per axis: the parameters at which the line is between the box's two sides.
  const auto slab = [&](double p, double d, double lo, double hi) {
    // The line runs parallel to this pair of sides, so it lies wholly between them or misses the
    // box, and t is not narrowed.
    if (std::fabs(d) < 1e-12) return p >= lo && p <= hi;
    double t1 = (lo - p) / d;
    double t2 = (hi - p) / d;
    if (t1 > t2) std::swap(t1, t2);
    // Each slab narrows [low, high]. E.g. a ray from (0, 0) along (1, 0) with X from 2 to 5 gives
    // t from 2 to 5. Y is parallel and 0 lies within it, so the part is (2, 0) to (5, 0).
    low = std::max(low, t1);
    high = std::min(high, t2);
    return low <= high;
  };
  if (!slab(point_.X, direction_.X, box.Left(), box.Right())) return false;
  if (!slab(point_.Y, direction_.Y, box.Bottom(), box.Top())) return false;
  // A line along Z alone meets the box in its base point.
  if (!std::isfinite(low)) low = 0.0;
  if (!std::isfinite(high)) high = low;
  from = Along(point_, direction_, low);
  to = Along(point_, direction_, high);
  return true;
}

void TsgDXFRay::Loaded(TsgDXFConverter* converter) {
  ChangeHandle(converter);
  if (layer_ == nullptr && converter != nullptr) layer_ = converter->LayerByName("0");
  // The second point is set even when nothing of the line is drawn in the end.
  point1_ = Along(point_, direction_, 1.0);
  TFPoint from = Infinite() ? Along(point_, direction_, -1.0) : point_;
  TFPoint to = point1_;
  if (converter != nullptr) {
    const TFPoint lo = converter->HeadVar().ExtMin;
    const TFPoint hi = converter->HeadVar().ExtMax;
    // Extents are used only when they are finite, ordered in X and Y, and have X below 1e19 in
    // size; otherwise the one-unit defaults stay.
    if (Finite(lo) && Finite(hi) && lo.X <= hi.X && lo.Y <= hi.Y && std::fabs(lo.X) < 1e19 && std::fabs(hi.X) < 1e19) {
      const TFRect extents{{lo.X, hi.Y, lo.Z}, {hi.X, lo.Y, hi.Z}};
      TFPoint a, b;
      if (!ClipTo(extents, a, b)) {
        displayList_.clear();  // it passes the drawing by: nothing of it to draw
        return;
      }
      from = a;
      to = b;
    }
  }
  // A non-finite end, e.g. from a base point that is not finite, leaves the list empty rather than
  // building it.
  if (Finite(from) && Finite(to)) {
    BuildDisplayList(converter, from, to);
  } else {
    displayList_.clear();
  }
}

void TsgDXFRay::AssignEntity(TsgDXFEntity* source) {
  TsgDXFLine::AssignEntity(source);
  // The direction is copied only when As finds a TsgDXFRay in source, which an infinite line also
  // is.
  if (auto* src = As<TsgDXFRay>(source)) direction_ = src->direction_;
}

}  // namespace quorvi

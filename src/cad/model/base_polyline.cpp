/*
 * Keeps a polyline's display data and rebuilds it in Loaded, which runs the virtual steps in a
 * fixed order. ReloadPolyPoints empties the points and drops the dotted list, CreateDottedList
 * decides whether dashes are drawn from the points list itself, DoZThick appends copies raised by
 * the thickness, and ApplyBox bounds the result. The dotted list is a view in one of three states,
 * read through DottedList: none, points_ itself, or dottedPoints_. GetPoint and GetDottedPoint
 * return a default point for a bad index rather than failing.
 */
#include "cad/model/base_polyline.h"

#include "cad/geom/lines.h"
#include "cad/geom/matrix.h"
#include "cad/model/converter.h"
#include "cad/model/curve_math.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgCADBasePolyline);

// Only the kClosed bit changes; the other flag bits are kept.
void TsgCADBasePolyline::SetClosed(bool value) { flags_ = value ? (flags_ | kClosed) : (flags_ & ~kClosed); }

TFPoint TsgCADBasePolyline::GetPoint(int index) const {
  // A negative or past-the-end index gives a default-constructed point.
  if (index < 0 || static_cast<std::size_t>(index) >= points_.size()) return {};
  return points_[static_cast<std::size_t>(index)];
}

const std::vector<TFPoint>* TsgCADBasePolyline::DottedList() const {
  switch (dotted_) {
    case Dotted::Shared:
      // The shared state hands out points_ itself, so anything that changes the points list
      // changes the dotted list with it.
      return &points_;
    case Dotted::Separate:
      return &dottedPoints_;
    case Dotted::None:
      break;
  }
  return nullptr;
}

int TsgCADBasePolyline::DottedCount() const {
  const std::vector<TFPoint>* list = DottedList();
  return list != nullptr ? static_cast<int>(list->size()) : 0;
}

TFPoint TsgCADBasePolyline::GetDottedPoint(int index) const {
  const std::vector<TFPoint>* list = DottedList();
  if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->size()) return {};
  return (*list)[static_cast<std::size_t>(index)];
}

std::vector<TFPoint>& TsgCADBasePolyline::SeparateDotted() {
  // The list is cleared before the switch so the caller fills a fresh one, and a shared view is
  // left behind.
  dottedPoints_.clear();
  dotted_ = Dotted::Separate;
  return dottedPoints_;
}

void TsgCADBasePolyline::DropDotted() {
  dottedPoints_.clear();
  dotted_ = Dotted::None;
}

int TsgCADBasePolyline::CircleParts() const {
  // Without a converter 0 is passed, which leaves SafeParts to pick cnstDefaultCircleParts.
  return SafeParts(converter_ != nullptr ? converter_->GetNumberOfPartsInCircle() : 0, cnstDefaultCircleParts);
}

int TsgCADBasePolyline::SplineParts() const {
  return SafeParts(converter_ != nullptr ? converter_->GetNumberOfPartsInSpline() : 0, cnstDefaultSplineParts);
}

void TsgCADBasePolyline::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenLine::AssignEntity(source);
  // Flags are copied only from another point-list entity; the points themselves are not copied and
  // come from the next Loaded.
  if (auto* src = As<TsgCADBasePolyline>(source)) flags_ = src->flags_;
}

void TsgCADBasePolyline::ApplyBox() {
  box_ = BadRect;
  if (points_.empty()) return;
  // As ExpandFRect point by point (a coordinate that is not a number changes nothing), in locals.
  double left = box_.TopLeft.X, top = box_.TopLeft.Y, low = box_.TopLeft.Z;
  double right = box_.BottomRight.X, bottom = box_.BottomRight.Y, high = box_.BottomRight.Z;
  for (const TFPoint& p : points_) {
    left = p.X < left ? p.X : left;
    right = p.X > right ? p.X : right;
    // Y grows upward here: top keeps the largest Y and bottom the smallest.
    top = p.Y > top ? p.Y : top;
    bottom = p.Y < bottom ? p.Y : bottom;
    low = p.Z < low ? p.Z : low;
    high = p.Z > high ? p.Z : high;
  }
  box_ = TFRect{{left, top, low}, {right, bottom, high}};
}

void TsgCADBasePolyline::CreateDottedList() {
  TsgLines* lines = GetLines();
  // For a dashed pattern the state stays as ReloadPolyPoints left it (None) unless an override
  // builds a list of its own.
  if (lines == nullptr || lines->IsSolid() || GetIsPolygonMesh()) {
    dottedPoints_.clear();
    dotted_ = Dotted::Shared;
  }
}

void TsgCADBasePolyline::ReloadPolyPoints() {
  points_.clear();
  DropDotted();
}

void TsgCADBasePolyline::DoExtrusions() {
  if (!extrusion_) return;
  for (TFPoint& p : points_) p = DoExtrusion(p, *extrusion_);
}

TFPoint TsgCADBasePolyline::ThicknessVector() const {
  // The thickness lies along object Z before extrusion; for example, thickness 2 with no extrusion
  // gives (0, 0, 2).
  const TFPoint v{0.0, 0.0, static_cast<double>(zThick_)};
  return extrusion_ ? DoExtrusion(v, *extrusion_) : v;
}

void TsgCADBasePolyline::DoZThick() {
  if (zThick_ == 0.0f || GetIsPolygonMesh()) return;
  const TFPoint t = ThicknessVector();
  auto raise = [&t](std::vector<TFPoint>& list) {
    // Each list doubles in place: with 4 points, entries 4 to 7 become copies of 0 to 3 moved by
    // t. n is read first so the loop stops at the originals, and reserve keeps the list from
    // reallocating while it grows.
    const std::size_t n = list.size();
    list.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) list.push_back(AddFPoint(list[i], t));
  };
  if (dotted_ == Dotted::Separate) raise(dottedPoints_);
  // This must run after CreateDottedList, because the state it chose decides whether one list or
  // two are raised.
  raise(points_);  // the dotted list itself when it is shared
}

void TsgCADBasePolyline::Loaded(TsgDXFConverter* converter) {
  ChangeHandle(converter);
  converter_ = converter;
  box_ = BadRect;
  if (layer_ == nullptr && converter != nullptr) layer_ = converter->LayerByName("0");
  TsgLines* pattern = GetLines();
  // The stored pattern scale comes back when the scope ends, even if a rebuild step throws. For
  // example, a global scale of 2, a stored scale of 0.5 and a line type scale of 3 give 3.0 during
  // the rebuild and 0.5 afterwards.
  struct Restore {
    TsgLines* p;
    double s;
    ~Restore() {
      if (p != nullptr) p->SetScale(s);
    }
  } restore{pattern, pattern != nullptr ? pattern->GetScale() : 1.0};
  if (pattern != nullptr) {
    const double global = converter != nullptr ? converter->GetLScale() : 1.0;
    pattern->SetScale(global * restore.s * GetLineTypeScale());
  }
  ReloadPolyPoints();
  // A closed entity with thickness is drawn as a band closed in the N direction; the stored flags
  // are not touched, so that saving keeps it closed. Asked once the points are rebuilt: whether a
  // polyline is a mesh depends on its point count, which is 0 before the first announcement.
  thickClosed_ = zThick_ != 0.0f && !GetIsPolygonMesh() && GetClosed();
  // The dotted state is chosen only after the points are rebuilt and before DoZThick, which reads
  // it.
  CreateDottedList();
  DoZThick();
  ApplyBox();
}

bool TsgCADBasePolyline::BoxPointsFromDotted(const TsgPointProc& proc, bool allCorners) {
  const std::vector<TFPoint>* dotted = DottedList();
  // The dotted points stand in for the box corners only when the box is valid and they are few,
  // for example the 2 to 8 points of a short solid line. Otherwise the base class reports the box
  // corners.
  if (allCorners && !IsBadRect(box_) && dotted != nullptr && dotted->size() <= 8) {
    if (proc)
      for (const TFPoint& p : *dotted) proc(p);
    return true;
  }
  TsgDXFEntity::GetBoxPoints(proc, allCorners);
  return false;
}

void TsgCADBasePolyline::GetBoxPoints(const TsgPointProc& proc, bool allCorners) {
  // Only the points handed to proc matter here, so the returned flag is dropped.
  BoxPointsFromDotted(proc, allCorners);
}

}  // namespace quorvi

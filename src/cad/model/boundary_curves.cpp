/*
 * Computes the outline points of two-dimensional boundary edges. Each edge keeps its defining
 * data, and its Loaded fills points_, which GetPoints and GetCount then read; Assign copies only
 * the defining data, so Loaded must follow it. Arcs sample cnst2DArcPoints points, and ellipses
 * reuse that sampling through their own Params and GetParamByAngle. Polylines expand each bulged
 * segment through ApplyBulge, and splines are stepped by StepCubicBSpline.
 */
#include "cad/model/boundary_curves.h"

#include <cmath>
#include <numbers>

#include "cad/model/curve_math.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Reduces an angle in degrees into 0 … 360.
double Mod360(double a) {
  double r = std::fmod(a, 360.0);
  // fmod keeps the sign of its input, so a negative result is moved up into range: -90 gives 270,
  // and 720 gives 0.
  if (r < 0.0) r += 360.0;
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tsg2DCurve

TF2DPoint Tsg2DCurve::GetPoints(int) const { return {}; }

void Tsg2DCurve::Assign(const Tsg2DCurve*) {}

void Tsg2DCurve::Reverse(bool) {}

bool Tsg2DCurve::IsEdgeEqual(const Tsg2DCurve* other) const {
  // Edges are equal only when their type, count and every outline point match exactly, with no
  // tolerance.
  if (other == nullptr || other->GetEdgeType() != GetEdgeType() || other->GetCount() != GetCount()) return false;
  for (int i = 0; i < GetCount(); ++i)
    if (!(other->GetPoints(i) == GetPoints(i))) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Tsg2DLine

void Tsg2DLine::Assign(const Tsg2DCurve* other) {
  if (const auto* line = dynamic_cast<const Tsg2DLine*>(other)) {
    startPoint_ = line->startPoint_;
    endPoint_ = line->endPoint_;
  }
}

void Tsg2DLine::Reverse(bool reload) {
  // A line keeps no outline points, so reloading it after the swap changes nothing further.
  std::swap(startPoint_, endPoint_);
  if (reload) Loaded();
}

// ---------------------------------------------------------------------------------------------
// Tsg2DPointsCurve

TF2DPoint Tsg2DPointsCurve::GetPoints(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= points_.size()) return {};
  return points_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// Tsg2DArc

TF2DPoint Tsg2DArc::GetStartPoint() const { return points_.empty() ? TF2DPoint{} : points_.front(); }

TF2DPoint Tsg2DArc::GetEndPoint() const { return points_.empty() ? TF2DPoint{} : points_.back(); }

void Tsg2DArc::SetCounterClockWise(bool value) {
  flags_ = value ? static_cast<std::uint8_t>(flags_ | kCounterClockWise)
                 : static_cast<std::uint8_t>(flags_ & ~kCounterClockWise);
}

void Tsg2DArc::Params(double& rx, double& ry, double& cosR, double& sinR) const {
  // A circle has one radius on both axes and no rotation.
  rx = radius_;
  ry = radius_;
  cosR = 1.0;
  sinR = 0.0;
}

void Tsg2DArc::Assign(const Tsg2DCurve* other) {
  if (const auto* arc = dynamic_cast<const Tsg2DArc*>(other)) {
    centre_ = arc->centre_;
    flags_ = arc->flags_;
    endAngle_ = arc->endAngle_;
    radius_ = arc->radius_;
    startAngle_ = arc->startAngle_;
  }
}

void Tsg2DArc::Reverse(bool reload) {
  // Both the direction and the angles are mirrored so that Loaded walks the same arc backwards.
  // For example, counter-clockwise 30 to 90 becomes clockwise 270 to 330; Loaded negates that back
  // to 30 to 90 and then steps from 90 down to 30.
  flags_ ^= kCounterClockWise;
  const double start = startAngle_;
  startAngle_ = 360.0 - endAngle_;
  endAngle_ = 360.0 - start;
  if (reload) Loaded();
}

void Tsg2DArc::Loaded() {
  points_.clear();
  double s = startAngle_;
  double e = endAngle_;
  const bool ccw = GetCounterClockWise();
  if (!ccw) {
    // A clockwise arc's angles are mirrored across the X axis and swapped, so that s to e always
    // runs counter-clockwise.
    s = -endAngle_;
    e = -startAngle_;
  }
  s = Mod360(s);
  e = Mod360(e);
  double rx = 0.0, ry = 0.0, cosR = 1.0, sinR = 0.0;
  Params(rx, ry, cosR, sinR);
  s = GetParamByAngle(s);
  e = GetParamByAngle(e);
  // A sweep that wraps past 0 is unrolled: s = 300 and e = 60 give e = 420, a 120-degree sweep.
  // Equal angles such as 0 and 0 give a full 360-degree circle.
  if (!(e > s)) e += 360.0;
  s *= kDegToRad;
  e *= kDegToRad;
  // Dividing by the point count minus 1 makes the first and last samples land exactly on the two
  // ends.
  const double step = (e - s) / (cnst2DArcPoints - 1);
  // A counter-clockwise edge is walked from s upward and a clockwise one from e downward, so the
  // points follow the edge's direction.
  double t = ccw ? s : e;
  const double dt = ccw ? step : -step;
  points_.reserve(cnst2DArcPoints);
  for (int i = 0; i < cnst2DArcPoints; ++i, t += dt) {
    const double ct = std::cos(t), st = std::sin(t);
    // Each point on the axis-aligned curve is rotated by (cosR, sinR) and then moved to the
    // centre.
    points_.push_back({rx * ct * cosR - ry * st * sinR + centre_.X, rx * ct * sinR + ry * st * cosR + centre_.Y});
  }
}

// ---------------------------------------------------------------------------------------------
// Tsg2DEllipse

void Tsg2DEllipse::SetIsAngleInParam(bool value) {
  flags_ = value ? static_cast<std::uint8_t>(flags_ | kAngleInParam)
                 : static_cast<std::uint8_t>(flags_ & ~kAngleInParam);
}

void Tsg2DEllipse::Params(double& rx, double& ry, double& cosR, double& sinR) const {
  // For example, a major point of (3, 4) with ratio 0.5 gives rx = 5, ry = 2.5, cosR = 0.6 and
  // sinR = 0.8.
  rx = std::hypot(majorPoint_.X, majorPoint_.Y);
  ry = rx * radius_;
  const double angle = std::atan2(majorPoint_.Y, majorPoint_.X);
  cosR = std::cos(angle);
  sinR = std::sin(angle);
}

double Tsg2DEllipse::GetParamByAngle(double angle) const {
  const double a = angle * kDegToRad;
  const double c = std::cos(a);
  // A flat ellipse (ratio 0) has no parameter for a geometric angle: the angle stands as it is.
  if (!GetIsAngleInParam() || std::fabs(c) <= 1e-6 || radius_ == 0.0) return angle;
  // The parameter t satisfies tan t = tan a / ratio. With ratio 0.5, an angle of 45 degrees gives
  // atan(2), about 63.43 degrees.
  double result = std::atan(std::tan(a) / radius_) / kDegToRad;
  // atan only returns values between -90 and 90, so angles in the left half are moved across. For
  // example, 135 degrees gives -63.43, which becomes 116.57.
  if (c < 0.0) result = Mod360(result + 180.0);
  return result;
}

void Tsg2DEllipse::Assign(const Tsg2DCurve* other) {
  // The base copy brings the centre, flags, angles and ratio, and the major point is added here.
  Tsg2DArc::Assign(other);
  if (const auto* ellipse = dynamic_cast<const Tsg2DEllipse*>(other)) majorPoint_ = ellipse->majorPoint_;
}

// ---------------------------------------------------------------------------------------------
// Tsg2DPolyline

void Tsg2DPolyline::SetVertex(int index, const TF2DPoint& p) {
  if (index >= 0 && static_cast<std::size_t>(index) < vertices_.size()) vertices_[static_cast<std::size_t>(index)] = p;
}

TF2DPoint Tsg2DPolyline::GetVertex(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) return {};
  return vertices_[static_cast<std::size_t>(index)];
}

TF2DPoint Tsg2DPolyline::GetStartPoint() const { return vertices_.empty() ? TF2DPoint{} : vertices_.front(); }

TF2DPoint Tsg2DPolyline::GetEndPoint() const { return vertices_.empty() ? TF2DPoint{} : vertices_.back(); }

void Tsg2DPolyline::AddBulge(double b) {
  // The bulge list is created on first use; until then, GetBulge reports 0 for every vertex.
  if (!bulges_) bulges_ = std::make_unique<std::vector<float>>();
  while (bulges_->size() + 1 < vertices_.size()) bulges_->push_back(0.0f);
  // Bulges are kept as singles; a value beyond their range (a damaged file) is held at the limit.
  bulges_->push_back(ConvertDoubleToSingle(b));
}

double Tsg2DPolyline::GetBulge(int index) const {
  // A missing list or an index past it counts as a straight segment.
  if (!bulges_ || index < 0 || static_cast<std::size_t>(index) >= bulges_->size()) return 0.0;
  return (*bulges_)[static_cast<std::size_t>(index)];
}

void Tsg2DPolyline::SetBulge(int index, double b) {
  // Only existing entries change; this never grows the list.
  if (bulges_ && index >= 0 && static_cast<std::size_t>(index) < bulges_->size())
    (*bulges_)[static_cast<std::size_t>(index)] = ConvertDoubleToSingle(b);
}

void Tsg2DPolyline::SetClosed(bool value) {
  flags_ = value ? static_cast<std::uint8_t>(flags_ | kClosed) : static_cast<std::uint8_t>(flags_ & ~kClosed);
}

void Tsg2DPolyline::SetHasBulge(bool value) {
  flags_ = value ? static_cast<std::uint8_t>(flags_ | kHasBulge) : static_cast<std::uint8_t>(flags_ & ~kHasBulge);
}

void Tsg2DPolyline::Assign(const Tsg2DCurve* other) {
  const auto* poly = dynamic_cast<const Tsg2DPolyline*>(other);
  // Self-assignment is skipped, and the bulge list is deep-copied so that the two polylines never
  // share one.
  if (poly == nullptr || poly == this) return;
  flags_ = poly->flags_;
  bulges_ = poly->bulges_ ? std::make_unique<std::vector<float>>(*poly->bulges_) : nullptr;
  vertices_ = poly->vertices_;
}

void Tsg2DPolyline::Loaded() {
  points_.clear();
  std::vector<TFPoint> arc;
  const std::size_t count = vertices_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const TF2DPoint& v = vertices_[i];
    const float bulge = static_cast<float>(GetBulge(static_cast<int>(i)));
    // A straight segment contributes only its start vertex.
    if (bulge == 0.0f) {
      points_.push_back(v);
      continue;
    }
    // The segment after the last vertex goes back to the first, closed or not.
    const TF2DPoint& next = vertices_[(i + 1) % count];
    arc.clear();
    // A bulged vertex is replaced by the ApplyBulge points of the arc from it to the next vertex.
    ApplyBulge(MakeFPoint(v.X, v.Y), MakeFPoint(next.X, next.Y), bulge, &arc, cnst2DArcPoints, {}, nullptr);
    for (const TFPoint& p : arc) points_.push_back({p.X, p.Y});
  }
}

// ---------------------------------------------------------------------------------------------
// Tsg2DSpline

TF2DPoint Tsg2DSpline::GetControl(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= controls_.size()) return {};
  return controls_[static_cast<std::size_t>(index)];
}

void Tsg2DSpline::SetControl(int index, const TF2DPoint& p) {
  if (index >= 0 && static_cast<std::size_t>(index) < controls_.size()) controls_[static_cast<std::size_t>(index)] = p;
}

float Tsg2DSpline::GetKnot(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= knots_.size()) return 0.0f;
  return knots_[static_cast<std::size_t>(index)];
}

void Tsg2DSpline::SetKnot(int index, float k) {
  if (index >= 0 && static_cast<std::size_t>(index) < knots_.size()) knots_[static_cast<std::size_t>(index)] = k;
}

void Tsg2DSpline::Assign(const Tsg2DCurve* other) {
  const auto* spline = dynamic_cast<const Tsg2DSpline*>(other);
  if (spline == nullptr || spline == this) return;
  controls_ = spline->controls_;
  knots_ = spline->knots_;
}

void Tsg2DSpline::Loaded() {
  points_.clear();
  if (knots_.empty()) {
    // Without knots the control points themselves form the outline.
    points_ = controls_;
    return;
  }
  // Two equal control points in the middle of a long frame mark a sharp corner: it needs a finer
  // step to be followed closely.
  double step = 1.0 / cnstDefaultSplineParts;
  // At least five control points are needed for this test, and the finer step replaces the one
  // derived from cnstDefaultSplineParts.
  if (controls_.size() > 4 && controls_[3] == controls_[4]) step = 0.01;
  std::vector<TFPoint> controls;
  controls.reserve(controls_.size());
  for (const TF2DPoint& c : controls_) controls.push_back(MakeFPoint(c.X, c.Y));
  std::vector<TFPoint> out;
  // The stepping works on three-dimensional points, so the controls are lifted here and Z is
  // dropped again from the results.
  StepCubicBSpline(controls, knots_, {}, step, out);
  points_.reserve(out.size());
  for (const TFPoint& p : out) points_.push_back({p.X, p.Y});
}

// ---------------------------------------------------------------------------------------------
// Tsg2DBoundaryList

Tsg2DCurve* Tsg2DBoundaryList::Items(int index) const {
  // An index outside the path gives no edge, not an error.
  if (index < 0 || static_cast<std::size_t>(index) >= edges_.size()) return nullptr;
  return edges_[static_cast<std::size_t>(index)];
}

}  // namespace quorvi

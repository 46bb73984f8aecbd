/*
 * Computes a spline's points either from its fit points or from its control points, knots and
 * weights, and keeps those lists. Loaded clears the previous points and chooses the path by
 * comparing the fit and control counts. It then hands over to the base polyline's announcement,
 * which works from the filled points. Knots and weights are stored as float, clamped to float's
 * range on the way in.
 */
#include "cad/model/splines.h"

#include "cad/geom/lines.h"
#include "cad/model/converter.h"
#include "cad/model/curve_math.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFSpline);

namespace {

float ToSingle(double v) {
  // Values beyond float's range are held at its limits rather than converted out of range.
  if (v >= 3.4e38) return 3.4e38f;
  if (v <= -3.4e38) return -3.4e38f;
  return static_cast<float>(v);
}

}  // namespace

TFPoint TsgDXFSpline::GetControlPoint(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= controls_.size()) return {};
  return controls_[static_cast<std::size_t>(index)];
}

TFPoint TsgDXFSpline::GetFitPoint(int index) const {
  if (GetClosed() && index == FitCount() && !fits_.empty()) return fits_.front();
  if (index < 0 || static_cast<std::size_t>(index) >= fits_.size()) return {};
  return fits_[static_cast<std::size_t>(index)];
}

double TsgDXFSpline::GetWeight(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return 0.0;
  return weights_[static_cast<std::size_t>(index)];
}

double TsgDXFSpline::GetKnot(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= knots_.size()) return 0.0;
  return knots_[static_cast<std::size_t>(index)];
}

void TsgDXFSpline::AddKnot(double value) { knots_.push_back(ToSingle(value)); }

void TsgDXFSpline::AddWeight(double value) { weights_.push_back(ToSingle(value)); }

void TsgDXFSpline::AssignEntity(TsgDXFEntity* source) {
  TsgCADBasePolyline::AssignEntity(source);
  auto* src = As<TsgDXFSpline>(source);
  if (src == nullptr || src == this) return;
  degree_ = src->degree_;
  beginTangent_ = src->beginTangent_;
  endTangent_ = src->endTangent_;
  controls_ = src->controls_;
  fits_ = src->fits_;
  knots_ = src->knots_;
  weights_ = src->weights_;
}

void TsgDXFSpline::Loaded(TsgDXFConverter* converter) {
  converter_ = converter;
  // Cleared before each build so a repeated announcement does not append to old points; either
  // builder may leave it empty.
  points_.clear();
  // A spline's points are world coordinates already.
  SetExtrusion(cnstExtrusion);
  const int parts = SplineParts();
  if (GetIsByAngles())
    BuildSplineByAngles(parts);
  else
    GetSpline(parts);
  TsgCADBasePolyline::Loaded(converter);
}

void TsgDXFSpline::BuildSplineByAngles(int parts) {
  fitLength_ = RemoveRepeatedFitPoints(fits_);
  // Fewer than two distinct fit points leave no curve; ReloadPolyPoints can then show the one that
  // is left.
  if (fits_.size() < 2) return;
  InterpolateFitPoints(fits_, fitLength_, beginTangent_, endTangent_, parts, points_);
}

void TsgDXFSpline::GetSpline(int parts) {
  if (controls_.size() < fits_.size()) return;
  if (knots_.empty()) {
    // Without knots, the control points themselves become the points, passed through DoExtrusions
    // as ReloadPolyPoints does.
    points_ = controls_;
    DoExtrusions();
    return;
  }
  const std::vector<double> weights = EffectiveWeights(IsRational(), weights_, controls_.size());
  // Degree 3 and degrees from 10 up take the cubic stepping; every other degree goes to the
  // general builder with the part count.
  if (degree_ == 3 || degree_ >= 10) {
    // With the default 24 parts the step is 1/24, about 0.042; the corner case below takes 0.01,
    // more than four times finer.
    double step = 1.0 / SafeParts(parts, cnstDefaultSplineParts);
    // Two control points at one place in the middle of a long frame mark a sharp corner, which
    // needs a finer step to be followed closely.
    if (fits_.size() < 2 && controls_.size() > 4 && controls_[3].X == controls_[4].X &&
        controls_[3].Y == controls_[4].Y)
      step = 0.01;
    StepCubicBSpline(controls_, knots_, weights, step, points_);
  } else {
    BuildBSpline(degree_, controls_, knots_, weights, parts, points_);
  }
}

void TsgDXFSpline::ReloadPolyPoints() {
  if (fits_.size() > controls_.size() && points_.empty()) {
    for (const TFPoint& f : fits_) points_.push_back({f.X, f.Y, 0.0});
    DoExtrusions();
  }
}

void TsgDXFSpline::CreateDottedList() {
  TsgCADBasePolyline::CreateDottedList();
  TsgLines* pattern = GetLines();
  if (pattern == nullptr || pattern->IsSolid()) return;
  // The dashes are laid along points_, which Loaded has already filled by the time the base
  // announcement gets here.
  pattern->Curve(points_, SeparateDotted(), GetClosed());
}

}  // namespace quorvi

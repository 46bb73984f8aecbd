/*
 * Builds the point lists of circles and arcs. Loaded asks the virtual Params for radii, rotation
 * and angle range, turns the degrees into radians and samples the curve into points_ before the
 * base polyline's Loaded runs. The arc reuses the circle's Loaded and overrides only Params, to
 * give its own angles, and the closed flag. Its start and end points and its sagitta are computed
 * directly from the centre, radius and angles.
 */
#include "cad/model/circles_arcs.h"

#include <cmath>
#include <numbers>

#include "cad/geom/lines.h"
#include "cad/geom/matrix.h"
#include "cad/model/converter.h"
#include "cad/model/curve_math.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFCircle);
SG_REGISTER_CLASS(TsgDXFArc);

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
}  // namespace

// ---------------------------------------------------------------------------------------------
// TsgDXFCircle

void TsgDXFCircle::Params(double& rx, double& ry, double& cosR, double& sinR, double& endAngle, double& startAngle) {
  rx = ry = radius_;
  cosR = 1.0;
  sinR = 0.0;
  startAngle = 0.0;
  endAngle = 360.0;
}

void TsgDXFCircle::Loaded(TsgDXFConverter* converter) {
  converter_ = converter;
  points_.clear();
  // The entity type decides this, not the class: an arc reaches this line with ceArc and stays
  // open.
  if (GetEntType() == ceCircle) flags_ |= kClosed;
  double rx = 0.0, ry = 0.0, c = 1.0, s = 0.0, end = 360.0, start = 0.0;
  // These defaults are placeholders, since Params sets every one of them; the arc's override
  // supplies its own angles.
  Params(rx, ry, c, s, end, start);
  SampleConic(point_, rx, ry, c, s, start * kDegToRad, end * kDegToRad, CircleParts(), points_);
  TsgCADBasePolyline::Loaded(converter);
}

void TsgDXFCircle::AssignEntity(TsgDXFEntity* source) {
  TsgCADBasePolyline::AssignEntity(source);
  // The radius is copied only when As finds a TsgDXFCircle in source, which an arc also is; other
  // sources leave it unchanged.
  if (auto* src = As<TsgDXFCircle>(source)) radius_ = src->radius_;
}

void TsgDXFCircle::CreateDottedList() {
  TsgCADBasePolyline::CreateDottedList();
  TsgLines* pattern = GetLines();
  // Without a pattern, or with a solid one, the base's result stands unchanged.
  if (pattern == nullptr || pattern->IsSolid()) return;
  pattern->Curve(points_, SeparateDotted(), GetClosed());
}

void TsgDXFCircle::ReloadPolyPoints() { DoExtrusions(); }

// ---------------------------------------------------------------------------------------------
// TsgDXFArc

void TsgDXFArc::Params(double& rx, double& ry, double& cosR, double& sinR, double& endAngle, double& startAngle) {
  TsgDXFCircle::Params(rx, ry, cosR, sinR, endAngle, startAngle);
  startAngle = startAngle_;
  endAngle = endAngle_;
  NormalizeArcAngles(startAngle, endAngle);
}

void TsgDXFArc::Loaded(TsgDXFConverter* converter) {
  // This is cleared before the circle's Loaded, which sets the flag only for ceCircle.
  SetClosed(false);
  TsgDXFCircle::Loaded(converter);
}

void TsgDXFArc::AssignEntity(TsgDXFEntity* source) {
  TsgDXFCircle::AssignEntity(source);
  if (auto* src = As<TsgDXFArc>(source)) {
    startAngle_ = src->startAngle_;
    endAngle_ = src->endAngle_;
  }
}

TFPoint TsgDXFArc::PointAtAngle(double degrees) const {
  const double a = degrees * kDegToRad;
  // Uses the stored angles as they are, not the ones Params normalizes, and keeps the centre's Z.
  return ToWorld({point_.X + radius_ * std::cos(a), point_.Y + radius_ * std::sin(a), point_.Z});
}

TFPoint TsgDXFArc::GetStartingPoint() const { return PointAtAngle(startAngle_); }

TFPoint TsgDXFArc::GetEndingPoint() const { return PointAtAngle(endAngle_); }

double TsgDXFArc::GetHeight() {
  double rx = 0.0, ry = 0.0, c = 1.0, s = 0.0, end = 360.0, start = 0.0;
  Params(rx, ry, c, s, end, start);
  // E.g. rx = ry = 1 with Params giving start 0 and end 90: am is 45 degrees, the chord's middle
  // is (0.5, 0.5) and the arc point is (0.707, 0.707). The height is 0.293, that is r(1 - cos
  // 45°).
  const double a1 = start * kDegToRad, a2 = end * kDegToRad, am = (a1 + a2) / 2.0;
  const double midX = (std::cos(a1) + std::cos(a2)) / 2.0 * rx;
  const double midY = (std::sin(a1) + std::sin(a2)) / 2.0 * ry;
  return std::hypot(rx * std::cos(am) - midX, ry * std::sin(am) - midY);
}

}  // namespace quorvi

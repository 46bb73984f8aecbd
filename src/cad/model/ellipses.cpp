/*
 * Derives an ellipse's sampling parameters from its major-axis vector and ratio, on top of the
 * circle's values. On first announcement it moves the centre and axis into object coordinates
 * once, and assignment copies the ellipse-only state.
 */
#include "cad/model/ellipses.h"

#include <cmath>

#include "cad/geom/matrix.h"
#include "cad/model/curve_math.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFEllipse);

void TsgDXFEllipse::Params(double& rx, double& ry, double& cosR, double& sinR, double& endAngle,
                           double& startAngle) {
  TsgDXFCircle::Params(rx, ry, cosR, sinR, endAngle, startAngle);
  startAngle = startAngle_;
  endAngle = endAngle_;
  NormalizeEllipseAngles(startAngle, endAngle);
  ry = rx * ratio_;
  // A zero-length axis would divide by zero, so the direction falls back to cos 0, sin 1.
  if (std::fabs(rx) <= fRadiusAccuracy) {
    cosR = 0.0;
    sinR = 1.0;
  } else {
    cosR = radPt_.X / rx;
    sinR = radPt_.Y / rx;
  }
}

void TsgDXFEllipse::Loaded(TsgDXFConverter* converter) {
  if (pendingOCS_ != 0 && extrusion_) {
    // Cleared before transforming so a second Loaded does not transform again.
    pendingOCS_ = 0;
    point_ = DoPreExtrusion(point_, *extrusion_);
    radPt_ = DoPreExtrusion(radPt_, *extrusion_);
  }
  // Computed before the arc's Loaded samples the curve. For example, radPt (3,4) gives radius 5
  // and an angle of about 0.927 rad.
  radius_ = std::hypot(radPt_.X, radPt_.Y);
  majorAngle_ = std::atan2(radPt_.Y, radPt_.X);
  TsgDXFArc::Loaded(converter);
}

void TsgDXFEllipse::AssignEntity(TsgDXFEntity* source) {
  TsgDXFArc::AssignEntity(source);
  if (auto* src = As<TsgDXFEllipse>(source)) {
    majorAngle_ = src->majorAngle_;
    pendingOCS_ = src->pendingOCS_;
    radPt_ = src->radPt_;
    ratio_ = src->ratio_;
  }
}

}  // namespace quorvi

#include "cad/model/helices.h"

#include <cmath>
#include <numbers>

namespace quorvi {

SG_REGISTER_CLASS(TsgCADHelix);

void TsgCADHelix::AssignEntity(TsgDXFEntity* source) {
  TsgDXFSpline::AssignEntity(source);
  auto* o = As<TsgCADHelix>(source);
  if (o == nullptr || o == this) return;
  startPoint_ = o->startPoint_;
  topRadius_ = o->topRadius_;
  turns_ = o->turns_;
  turnHeight_ = o->turnHeight_;
  handedness_ = o->handedness_;
}

void TsgCADHelix::Loaded(TsgDXFConverter* converter) {
  controls_.clear();
  fits_.clear();
  knots_.clear();

  const TFPoint& a = point_;
  const TFPoint& s = startPoint_;
  double r = std::hypot(s.X - a.X, s.Y - a.Y);
  double theta = std::atan2(s.Y - a.Y, s.X - a.X);
  double z = s.Z;

  // A helix without turns has no steps to divide by; one with a size that is no number, or with
  // so many turns that the points could not be held, keeps an empty curve as well.
  const double steps = std::ceil(turns_ * 16.0);
  const bool drawable = std::isfinite(steps) && steps >= 1.0 && steps <= kMaxSteps && std::isfinite(r) &&
                        std::isfinite(topRadius_) && std::isfinite(turnHeight_) && std::isfinite(z);
  if (drawable) {
    const int m = static_cast<int>(steps);
    const double dr = (topRadius_ - r) / m;
    const double dz = turns_ * turnHeight_ / m;
    double dTheta = turns_ * 2.0 * std::numbers::pi / m;
    if (handedness_ != 0) dTheta = -dTheta;
    fits_.reserve(static_cast<std::size_t>(m) + 1);
    for (int i = 0; i <= m; ++i) {
      fits_.push_back({a.X + r * std::cos(theta), a.Y + r * std::sin(theta), z});
      theta += dTheta;
      r += dr;
      z += dz;
    }
  }
  TsgDXFSpline::Loaded(converter);
}

}  // namespace quorvi

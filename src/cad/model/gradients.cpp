#include "cad/model/gradients.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFGradient);

void TsgDXFGradient::SetAbsParams(bool value) {
  flags_ = static_cast<std::uint8_t>(value ? (flags_ | kAbsParams) : (flags_ & ~kAbsParams));
}

void TsgDXFGradient::SetTransform(const TFMatrix& m) {
  if (m == cnstIdentityMat)
    transform_.reset();
  else if (transform_)
    *transform_ = m;
  else
    transform_ = std::make_unique<TFMatrix>(m);
}

void TsgDXFGradient::AssignEntity(TsgDXFEntity* source) {
  TsgCADCurvePolygon::AssignEntity(source);
  auto* src = As<TsgDXFGradient>(source);
  if (src == nullptr || src == this) return;
  point1_ = src->point1_;
  point2_ = src->point2_;
  radius_ = src->radius_;
  flags_ = src->flags_;
  colors_ = src->colors_;
  positions_ = src->positions_;
  SetTransform(src->GetTransform());
}

}  // namespace quorvi

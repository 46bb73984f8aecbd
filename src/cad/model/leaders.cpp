/*
 * Leaders take their arrow direction from the first vertex lying at least fAccuracy from the first
 * one, rebuild spline knots from the vertex distances when pathType_ is set, load the curve, and
 * then place the owned arrow insert through LoadInsert. The arrow's block is one of the named
 * arrow blocks, looked up in the converter and made and added to BLOCKS when missing. Invoke
 * reports the curve through the base entity and then the arrow insert with insert entering forced
 * on. Color and visibility setters pass their value on to the arrow insert, so the two stay in
 * step.
 */
#include "cad/model/leaders.h"

#include <cmath>
#include <numbers>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFLeader);

namespace {
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
}  // namespace

// The arrow insert exists from construction, so arrow_ is never null.
TsgDXFLeader::TsgDXFLeader() : arrow_(std::make_unique<TsgDXFInsert>()) {}

TsgDXFLeader::~TsgDXFLeader() = default;

void TsgDXFLeader::SetArrowSize(double value) {
  // A scale of 1 keeps LoadInsert from replacing it with the dimension style's scale, so the size
  // is used as given.
  arrowSize_ = ConvertDoubleToSingle(value);
  scale_ = 1.0f;
}

void TsgDXFLeader::SetArrowType(std::uint8_t value) {
  // For example 25 becomes 0; clearing the block makes LoadInsert look up the block for the new
  // kind.
  arrowType_ = value > 20 ? 0 : value;
  arrow_->SetBlock(nullptr);
}

void TsgDXFLeader::SetDimScaleOverall(double v) { scale_ = ConvertDoubleToSingle(v); }

void TsgDXFLeader::SetHook(const TFPoint& end, const TFPoint& back) {
  hook_ = std::make_unique<std::array<TFPoint, 2>>(std::array<TFPoint, 2>{end, back});
}

void TsgDXFLeader::ReloadPolyPoints() {
  TsgDXFSpline::ReloadPolyPoints();
  // A hook is ignored when the curve produced no points.
  if (hook_ == nullptr || points_.empty()) return;
  // Points A, B, C with hook (E, F) become A, B, E, F: the last point is replaced and the far end
  // appended.
  points_.back() = (*hook_)[0];
  points_.push_back((*hook_)[1]);
}

void TsgDXFLeader::SetColor(TColor value) {
  TsgDXFSpline::SetColor(value);
  arrow_->SetColor(value);
}

void TsgDXFLeader::SetVisibility(bool visible) {
  TsgDXFSpline::SetVisibility(visible);
  arrow_->SetVisibility(visible);
}

void TsgDXFLeader::AssignEntity(TsgDXFEntity* source) {
  TsgDXFSpline::AssignEntity(source);
  auto* o = As<TsgDXFLeader>(source);
  if (o == nullptr || o == this) return;
  scale_ = o->scale_;
  arrowSize_ = o->arrowSize_;
  arrowFlag_ = o->arrowFlag_;
  // Going through SetArrowType clears this leader's arrow block, so it is looked up again for the
  // copied kind.
  SetArrowType(o->arrowType_);
  dimStyle_ = o->dimStyle_;
  arrowAngle_ = o->arrowAngle_;
  pathType_ = o->pathType_;
  if (o->hook_ != nullptr) {
    // The hook is copied into a new array, so each leader owns its own.
    hook_ = std::make_unique<std::array<TFPoint, 2>>(*o->hook_);
  } else {
    hook_.reset();
  }
}

int TsgDXFLeader::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  const int result = TsgDXFEntity::Invoke(converter, procs);
  // An arrow that was switched off or never got its block is not shown: an insert without a
  // block would reach the callbacks as an empty insert.
  if (converter == nullptr || arrowFlag_ == 0 || arrow_->GetBlock() == nullptr) return result;
  if (GetVisible() && arrow_->GetVisible()) {
    // Insert entering is forced on for the arrow so its block's content is reported, then set back
    // to what it was.
    const std::uint8_t saved = converter->GetEnterInserts();
    converter->SetEnterInserts(1);
    arrow_->Invoke(converter, procs);
    converter->SetEnterInserts(saved);
  }
  return result;
}

void TsgDXFLeader::Loaded(TsgDXFConverter* converter) {
  if (dimStyle_ == nullptr && converter != nullptr) dimStyle_ = converter->DimensionStyleByName("STANDARD");
  // n is the index of the last control point; with fewer than two points there is no direction and
  // no arrow.
  const int n = ControlCount() - 1;
  if (n <= 0) {
    TsgDXFSpline::Loaded(converter);
    return;
  }
  firstPoint_ = controls_[0];
  lastPoint_ = controls_[static_cast<std::size_t>(n)];

  // When every vertex lies within fAccuracy of the first, k stays 1 and arrowAngle_ keeps its old
  // value.
  int k = 1;
  for (int i = 1; i <= n; ++i) {
    const TFPoint& v = controls_[static_cast<std::size_t>(i)];
    const double d = DistanceFPoint(firstPoint_, v);
    if (d >= fAccuracy) {
      // The angle is that of the vector from v back to the first point: first (0,0), v (10,0)
      // gives arccos(-1) = 180; v (0,10) gives arccos(0) = 90, negated to -90 because v lies
      // above.
      double angle = SGArcCos((firstPoint_.X - v.X) / d) * kRadToDeg;
      if (firstPoint_.Y - v.Y < 0.0) angle = -angle;
      arrowAngle_ = ConvertDoubleToSingle(angle);
      k = i;
      break;
    }
  }

  if (pathType_ != 0) {
    // The knots are made from the vertices each time, so that announcing again gives the same
    // curve instead of a knot list that grows with every announcement.
    knots_.clear();
    // Points (0,0), (3,0), (3,4) give knots 0, 0, 3, 7, 7, 7, 7: two leading zeros, the running
    // lengths, then the total three more times.
    AddKnot(0.0);
    AddKnot(0.0);
    double total = 0.0;
    for (int i = 1; i <= n; ++i) {
      total += DistanceFPoint(controls_[static_cast<std::size_t>(i - 1)], controls_[static_cast<std::size_t>(i)]);
      AddKnot(total);
    }
    for (int i = 0; i < 3; ++i) AddKnot(total);
  }

  TsgDXFSpline::Loaded(converter);
  LoadInsert(converter, k);
}

void TsgDXFLeader::LoadInsert(TsgDXFConverter* converter, int k) {
  arrow_->SetLayer(layer_);
  if (arrowFlag_ == 0) return;
  if (arrowSize_ == 0.0f && dimStyle_ != nullptr) arrowSize_ = ConvertDoubleToSingle(dimStyle_->GetArrowSize());
  if (scale_ == 0.0f && dimStyle_ != nullptr) scale_ = ConvertDoubleToSingle(dimStyle_->GetScale());

  // For example a scale of 2 and an arrow size of 0.18 give a size of 0.36.
  const double s = static_cast<double>(scale_) * static_cast<double>(arrowSize_);
  // The arrow may take at most half the distance to the direction vertex; a distance of 0.5 leaves
  // 0.25, so an arrow of 0.36 is hidden.
  const double room = DistanceFPoint(controls_[0], controls_[static_cast<std::size_t>(k)]) / 2.0;
  const bool fits = s <= room;
  arrow_->SetVisibility(fits);
  if (!fits) return;

  if (arrow_->GetBlock() == nullptr && arrowType_ <= 20 && converter != nullptr) {
    const std::string name = sgDimensionArrowTypeNames[arrowType_];
    TsgDXFBlock* block = converter->BlockByName(name);
    if (block == nullptr) {
      TsgDXFGroup* blocks = converter->GetSection(csBlocks);
      if (blocks != nullptr) {
        // A made block that BLOCKS refuses is deleted and the arrow keeps a null block, which
        // Invoke then skips.
        auto* made = new TsgDXFBlock();
        made->SetLayer(layer_);
        FillArrowBlock(converter, made, arrowType_);
        made->SetName(name);
        made->Loaded(converter);
        if (blocks->AddEntity(made))
          block = made;
        else
          delete made;
      }
    }
    arrow_->SetBlock(block);
  }

  // The fields are set directly so that no attributes are turned or scaled; the arrow gets the
  // same scale on all three axes.
  arrow_->SetAngleField(arrowAngle_);
  arrow_->SetScaleField({s, s, s});
  arrow_->SetColor(pen_.Color);
  arrow_->SetPoint(firstPoint_);
  arrow_->Loaded(converter);
  UnionFRect(box_, arrow_->GetBox());
}

}  // namespace quorvi

#include "cad/model/hatches.h"

#include <algorithm>
#include <cmath>

#include "cad/model/converter.h"
#include "cad/model/table_items.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgCADHatch);

std::string TsgCADHatch::GetHatchName() {
  return patternName_.empty() ? TsgCADGradientPolygon::GetHatchName() : patternName_;
}

TsgLines* TsgCADHatch::GetLines() {
  TsgLines* lines = lineType_ != nullptr ? lineType_->GetLines() : nullptr;
  return lines != nullptr ? lines : sgSolidLines();
}

TsgHatchPatternLine& TsgCADHatch::AddPatternLine(const TsgHatchPatternLine& line) {
  patterns_.push_back(line);
  return patterns_.back();
}

void TsgCADHatch::SetPatternAngle(double angle) {
  const double delta = angle - patternAngle_;
  if (std::fabs(delta) > 1e-6) {
    for (TsgHatchPatternLine& line : patterns_) {
      line.Angle += delta;
      line.BasePoint = RotateFPoint(line.BasePoint, delta);
      line.Offset = RotateFPoint(line.Offset, delta);
    }
  }
  patternAngle_ = angle;
}

void TsgCADHatch::SetPatternScale(double scale) {
  if (!(scale >= 1e-6) || !std::isfinite(scale)) return;
  const double factor = patternScale_ > 1e-6 ? scale / patternScale_ : scale;
  if (std::fabs(factor - 1.0) > 1e-6) {
    for (TsgHatchPatternLine& line : patterns_) {
      line.BasePoint = TFPoint{line.BasePoint.X * factor, line.BasePoint.Y * factor, 0.0};
      line.Offset = TFPoint{line.Offset.X * factor, line.Offset.Y * factor, 0.0};
      if (line.HasDashes != 0)
        for (double& d : line.Dashes) d *= factor;
    }
  }
  patternScale_ = scale;
}

void TsgCADHatch::ParseLines() {
  // The hatches of one drawing load share the load's budget; a hatch made or changed outside a
  // load (a drawing edited after it was read, or no drawing at all) has one of its own, so that
  // what a load left over neither bounds nor counts it. Segments made before are given back when
  // they are made again.
  TsgHatchBudget own;
  TsgHatchBudget& budget = converter_ != nullptr && converter_->IsLoading() ? converter_->HatchBudget() : own;
  budget.Points = std::min(kHatchPointsPerLoad, budget.Points + segments_.size());
  segments_.clear();
  familyMarker_ = 0;
  const std::size_t pointsBefore = budget.Points;
  bool over = false;
  for (const TsgHatchPatternLine& line : patterns_) {
    const bool dashed = line.IsDashed() && line.Dashes.size() >= 2;
    const std::uint8_t kind = ClipHatchFamily(
        line, box_, borders_,
        [&](const TFPoint& anchor, const TFPoint& p1, const TFPoint& p2) {
          if (dashed) {
            over = !HatchLine(line.Dashes, p1, segments_, anchor, p2, &budget);
          } else if (budget.TakePoints(2)) {
            segments_.push_back(p1);
            segments_.push_back(p2);
          } else {
            over = true;
          }
          return !over;
        },
        budget);
    if (over || kind == cnstHatchOverBudget) {
      // Beyond what the load has left: no pattern lines rather than some of them. Its points go
      // back to the budget; the work spent does not.
      segments_.clear();
      segments_.shrink_to_fit();
      budget.Points = pointsBefore;
      familyMarker_ = 0;
      ++budget.LeftOut;
      return;
    }
    switch (kind) {
      case cnstHatchVertical:
        familyMarker_ = familyMarker_ == cnstHatchHorizontal || familyMarker_ == cnstHatchCross ? cnstHatchCross
                                                                                               : cnstHatchVertical;
        break;
      case cnstHatchHorizontal:
        familyMarker_ = familyMarker_ == cnstHatchVertical || familyMarker_ == cnstHatchCross ? cnstHatchCross
                                                                                             : cnstHatchHorizontal;
        break;
      case cnstHatchRising:
      case cnstHatchFalling: {
        const std::uint8_t other = kind == cnstHatchRising ? cnstHatchFalling : cnstHatchRising;
        familyMarker_ = familyMarker_ == other || familyMarker_ == cnstHatchDiagonalCross ? cnstHatchDiagonalCross : kind;
        break;
      }
      default:
        break;
    }
  }
}

void TsgCADHatch::AssignEntity(TsgDXFEntity* source) {
  TsgCADCurvePolygon::AssignEntity(source);
  auto* src = As<TsgCADHatch>(source);
  if (src == nullptr || src == this) return;
  lineType_ = src->lineType_;
  patterns_ = src->patterns_;
  patternName_ = src->patternName_;
  familyMarker_ = src->familyMarker_;
  patternAngle_ = src->patternAngle_;
  patternScale_ = src->patternScale_;
  segments_.clear();
}

}  // namespace quorvi

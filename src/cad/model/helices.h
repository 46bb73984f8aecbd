// Helices: a spline whose fit points wind around an axis from a start point, the radius changing
// evenly to the top radius over the turns.
#pragma once

#include <cstdint>

#include "cad/geom/point.h"
#include "cad/model/splines.h"

namespace quorvi {

// The pen line's point is the axis base point.
class TsgCADHelix : public TsgDXFSpline {
  SG_CLASS(TsgCADHelix, TsgDXFSpline)
 public:
  TsgCADEnities GetEntType() override { return ceHelix; }
  // The fit points are made again from the axis, radii and turns (16 steps a turn), then the curve
  // through them. A helix without turns, or with a non-finite size, draws nothing.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;

  const TFPoint& GetStartPoint() const { return startPoint_; }
  void SetStartPoint(const TFPoint& p) { startPoint_ = p; }
  double GetTopRadius() const { return topRadius_; }
  void SetTopRadius(double v) { topRadius_ = v; }
  double GetTurns() const { return turns_; }
  void SetTurns(double v) { turns_ = v; }
  double GetTurnHeight() const { return turnHeight_; }
  void SetTurnHeight(double v) { turnHeight_ = v; }
  // Non-zero: clockwise.
  std::uint8_t GetHandedness() const { return handedness_; }
  void SetHandedness(std::uint8_t v) { handedness_ = v; }

  // The most steps (16 a turn) a helix is drawn with; one with more turns keeps an empty curve
  // rather than millions of points.
  static constexpr double kMaxSteps = 1 << 16;

 private:
  TFPoint startPoint_;
  double topRadius_ = 0.0;
  double turns_ = 0.0;
  double turnHeight_ = 0.0;
  std::uint8_t handedness_ = 0;
};

}  // namespace quorvi

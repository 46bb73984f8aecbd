// Ellipses and elliptic arcs: sampled in equal parameter steps between their start and end
// parameters, in the object coordinate system of their extrusion.
#pragma once

#include <cstdint>

#include "cad/model/circles_arcs.h"

namespace quorvi {

class TsgDXFEllipse : public TsgDXFArc {
  SG_CLASS(TsgDXFEllipse, TsgDXFArc)
 public:
  TsgCADEnities GetEntType() override { return ceEllipse; }
  // Centre and major axis are read in world coordinates; the first announcement of an ellipse with
  // an extrusion takes them into its object coordinate system (once), then the arc's announcement
  // samples it there.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // Major radius, minor radius (major × ratio), the major axis direction and the parameters.
  void Params(double& rx, double& ry, double& cosR, double& sinR, double& endAngle, double& startAngle) override;

  // The end of the major axis relative to the centre.
  const TFPoint& GetRadPt() const { return radPt_; }
  void SetRadPt(const TFPoint& p) { radPt_ = p; }
  double GetRatio() const { return ratio_; }
  void SetRatio(double value) { ratio_ = value; }
  // The angle of the major axis in radians (computed by Loaded).
  double GetMajorAngle() const { return majorAngle_; }
  // Set while centre and major axis are still world coordinates.
  bool GetPendingObjectCoords() const { return pendingOCS_ != 0; }
  void SetPendingObjectCoords(bool value) { pendingOCS_ = value ? 1 : 0; }

 private:
  double majorAngle_ = 0.0;  // radians
  TFPoint radPt_;
  double ratio_ = 0.0;
  std::uint8_t pendingOCS_ = 1;
};

}  // namespace quorvi

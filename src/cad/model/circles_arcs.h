// Circles and circular arcs: point-list entities sampled in equal angle steps (the drawing's
// number of parts in a circle) in their object coordinate system and announced in world
// coordinates.
#pragma once

#include "cad/model/base_polyline.h"

namespace quorvi {

class TsgDXFCircle : public TsgCADBasePolyline {
  SG_CLASS(TsgDXFCircle, TsgCADBasePolyline)
 public:
  TsgCADEnities GetEntType() override { return ceCircle; }
  // Samples the curve (parts + 1 points from the start to the end angle of Params), then the
  // point-list announcement. A circle is flagged closed.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // The solid rule of the base; a dashed pattern gives dash pairs along the points.
  void CreateDottedList() override;
  // The sampled points go from object to world coordinates.
  void ReloadPolyPoints() override;

  // Radii, cosine and sine of the rotation, and the end and start angles (degrees) the curve is
  // drawn between.
  virtual void Params(double& rx, double& ry, double& cosR, double& sinR, double& endAngle, double& startAngle);

  double GetRadius() const { return radius_; }
  void SetRadius(double value) { radius_ = value; }

 protected:
  double radius_ = 0.0;
};

class TsgDXFArc : public TsgDXFCircle {
  SG_CLASS(TsgDXFArc, TsgDXFCircle)
 public:
  TsgCADEnities GetEntType() override { return ceArc; }
  // An arc is never flagged closed.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  void Params(double& rx, double& ry, double& cosR, double& sinR, double& endAngle, double& startAngle) override;
  // The sagitta: from the middle of the chord to the arc's point at the middle angle.
  virtual double GetHeight();

  double GetStartAngle() const { return startAngle_; }
  void SetStartAngle(double value) { startAngle_ = value; }
  double GetEndAngle() const { return endAngle_; }
  void SetEndAngle(double value) { endAngle_ = value; }
  // The points at the start and end angle, in world coordinates.
  TFPoint GetStartingPoint() const;
  TFPoint GetEndingPoint() const;

 protected:
  double endAngle_ = 360.0;  // degrees
  double startAngle_ = 0.0;  // degrees

 private:
  TFPoint PointAtAngle(double degrees) const;
};

}  // namespace quorvi

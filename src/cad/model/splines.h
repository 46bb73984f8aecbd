// TsgDXFSpline: a spline given by fit points (an interpolating cubic through them) or by control
// points, knots and weights (B-spline or NURBS). Announcing it computes its points in world
// coordinates, then the point-list announcement builds the dashes, thickness copy and box.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/model/base_polyline.h"

namespace quorvi {

class TsgDXFSpline : public TsgCADBasePolyline {
  SG_CLASS(TsgDXFSpline, TsgCADBasePolyline)
 public:
  TsgCADEnities GetEntType() override { return ceSpline; }
  // Points through the fit points when there are more fit points than control points, else from
  // the control points; parts per span from the drawing (24 by default).
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // The solid rule of the base; a dashed pattern gives dash pairs along the points.
  void CreateDottedList() override;
  // Only a spline left without points by its fit points (all of them at one place) shows its
  // remaining fit point (Z 0); otherwise the computed points stay.
  void ReloadPolyPoints() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  int FitCount() const { return static_cast<int>(fits_.size()); }
  int WeightCount() const { return static_cast<int>(weights_.size()); }
  int KnotCount() const { return static_cast<int>(knots_.size()); }
  TFPoint GetControlPoint(int index) const;
  // Fit point i; for a closed spline i = FitCount() gives fit point 0.
  TFPoint GetFitPoint(int index) const;
  // 0 outside the list.
  double GetWeight(int index) const;
  double GetKnot(int index) const;
  void AddControlPoint(const TFPoint& p) { controls_.push_back(p); }
  void AddFitPoint(const TFPoint& p) { fits_.push_back(p); }
  void AddKnot(double value);
  void AddWeight(double value);
  std::uint8_t GetDegree() const { return degree_; }
  void SetDegree(std::uint8_t value) { degree_ = value; }
  const TFPoint& GetBeginningTangent() const { return beginTangent_; }
  void SetBeginningTangent(const TFPoint& p) { beginTangent_ = p; }
  const TFPoint& GetEndingTangent() const { return endTangent_; }
  void SetEndingTangent(const TFPoint& p) { endTangent_ = p; }
  double GetFitLength() const { return fitLength_; }
  // Defined by its fit points: more fit points than control points.
  bool GetIsByAngles() const { return fits_.size() > controls_.size(); }

  std::vector<TFPoint>& Controls() { return controls_; }
  std::vector<TFPoint>& Fits() { return fits_; }
  std::vector<float>& Knots() { return knots_; }
  std::vector<float>& Weights() { return weights_; }

 protected:
  // The interpolating cubic through the fit points (repeated fit points are removed first).
  void BuildSplineByAngles(int parts);
  // The curve of the control points, knots and weights.
  void GetSpline(int parts);

  TFPoint beginTangent_;  // (0, 0, 0): none
  std::vector<TFPoint> controls_;
  std::uint8_t degree_ = 3;
  TFPoint endTangent_;
  std::vector<TFPoint> fits_;
  std::vector<float> knots_;
  double fitLength_ = 0.0;
  std::vector<float> weights_;
};

}  // namespace quorvi

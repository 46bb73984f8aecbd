// The explicit gradient area: a curve polygon filled by a two-point or radial colour gradient.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/model/polygons.h"

namespace quorvi {

class TsgDXFGradient : public TsgCADCurvePolygon {
  SG_CLASS(TsgDXFGradient, TsgCADCurvePolygon)
 public:
  static constexpr std::uint8_t kAbsParams = 0x01;

  TsgCADEnities GetEntType() override { return ceGradient; }
  std::string GetHatchName() override { return "GRADIENT"; }
  // The curve-polygon copy; from another gradient also its axis, radius, flags, colours and
  // positions and its transform.
  void AssignEntity(TsgDXFEntity* source) override;

  // The axis points with Z 0; setting keeps X and Y.
  TFPoint GetPData1() const { return TFPoint{point1_.X, point1_.Y, 0.0}; }
  void SetPData1(const TFPoint& p) { point1_ = TF2DPoint{p.X, p.Y}; }
  TFPoint GetPData2() const { return TFPoint{point2_.X, point2_.Y, 0.0}; }
  void SetPData2(const TFPoint& p) { point2_ = TF2DPoint{p.X, p.Y}; }
  double GetRadius() const { return radius_; }
  void SetRadius(double value) { radius_ = value; }
  bool GetAbsParam() const { return (flags_ & kAbsParams) != 0; }
  void SetAbsParams(bool value);

  bool IsHorizontal() const { return point1_.Y == point2_.Y; }
  bool IsVertical() const { return point1_.X == point2_.X; }
  bool IsSpheric() const { return radius_ > 0.0; }

  // The transform, or the identity when none is held.
  TFMatrix GetTransform() const { return transform_ ? *transform_ : cnstIdentityMat; }
  // The identity releases the held transform; any other matrix is copied.
  void SetTransform(const TFMatrix& m);
  bool HasMatrix() const { return transform_ != nullptr; }

  // Colours and their positions, in parallel.
  std::vector<std::uint32_t>& Colors() { return colors_; }
  const std::vector<std::uint32_t>& Colors() const { return colors_; }
  std::vector<float>& Positions() { return positions_; }
  const std::vector<float>& Positions() const { return positions_; }

 private:
  TF2DPoint point1_;
  TF2DPoint point2_;
  double radius_ = 0.0;
  std::uint8_t flags_ = 0;
  std::vector<std::uint32_t> colors_;
  std::vector<float> positions_;
  std::unique_ptr<TFMatrix> transform_;
};

}  // namespace quorvi

// The edges of hatch and fill boundaries: two-dimensional line segments, circular and elliptic arcs,
// polylines with bulges and cubic B-splines, each computing its outline points when announced, and
// the boundary path that lists them in order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/geom/point.h"

namespace quorvi {

// Edge types: the hatch edge types of the drawing exchange format.
inline constexpr std::uint8_t cnst2DEdgePolyline = 0;
inline constexpr std::uint8_t cnst2DEdgeLine = 1;
inline constexpr std::uint8_t cnst2DEdgeArc = 2;
inline constexpr std::uint8_t cnst2DEdgeEllipse = 3;
inline constexpr std::uint8_t cnst2DEdgeSpline = 4;
inline constexpr std::uint8_t cnst2DEdgeNone = 255;

// Number of outline points of an arc or elliptic arc edge.
inline constexpr int cnst2DArcPoints = 47;

class Tsg2DCurve {
 public:
  Tsg2DCurve() = default;
  virtual ~Tsg2DCurve() = default;
  Tsg2DCurve(const Tsg2DCurve&) = delete;
  Tsg2DCurve& operator=(const Tsg2DCurve&) = delete;

  virtual int GetCount() const { return 0; }
  virtual TF2DPoint GetEndPoint() const { return {}; }
  virtual std::uint8_t GetEdgeType() const { return cnst2DEdgeNone; }
  virtual TF2DPoint GetPoints(int index) const;
  virtual TF2DPoint GetStartPoint() const { return {}; }
  virtual void Assign(const Tsg2DCurve* other);
  virtual void ClearPoints() {}
  virtual void Loaded() {}
  virtual void Reverse(bool reload);
  // Same type and the same outline points.
  virtual bool IsEdgeEqual(const Tsg2DCurve* other) const;
};

class Tsg2DLine : public Tsg2DCurve {
 public:
  int GetCount() const override { return 2; }
  TF2DPoint GetEndPoint() const override { return endPoint_; }
  std::uint8_t GetEdgeType() const override { return cnst2DEdgeLine; }
  TF2DPoint GetPoints(int index) const override { return index == 0 ? startPoint_ : endPoint_; }
  TF2DPoint GetStartPoint() const override { return startPoint_; }
  void Assign(const Tsg2DCurve* other) override;
  void Reverse(bool reload) override;

  void SetStartPoint(const TF2DPoint& p) { startPoint_ = p; }
  void SetEndPoint(const TF2DPoint& p) { endPoint_ = p; }

 private:
  TF2DPoint endPoint_;
  TF2DPoint startPoint_;
};

// Base of the edges that keep computed outline points.
class Tsg2DPointsCurve : public Tsg2DCurve {
 public:
  TF2DPoint GetPoints(int index) const override;
  void ClearPoints() override { points_.clear(); }
  // The outline points computed by the last Loaded.
  const std::vector<TF2DPoint>& OutlinePoints() const { return points_; }

 protected:
  std::vector<TF2DPoint> points_;
};

class Tsg2DArc : public Tsg2DPointsCurve {
 public:
  static constexpr std::uint8_t kCounterClockWise = 0x01;
  static constexpr std::uint8_t kAngleInParam = 0x02;

  int GetCount() const override { return cnst2DArcPoints; }
  TF2DPoint GetEndPoint() const override;
  std::uint8_t GetEdgeType() const override { return cnst2DEdgeArc; }
  TF2DPoint GetStartPoint() const override;
  void Assign(const Tsg2DCurve* other) override;
  void Loaded() override;
  void Reverse(bool reload) override;

  // The parameter that belongs to a geometric angle (degrees); an arc's angles are parameters.
  virtual double GetParamByAngle(double angle) const { return angle; }
  // Radii and the cosine and sine of the rotation of the curve.
  virtual void Params(double& rx, double& ry, double& cosR, double& sinR) const;

  bool GetCounterClockWise() const { return (flags_ & kCounterClockWise) != 0; }
  void SetCounterClockWise(bool value);
  TF2DPoint GetCenterPoint() const { return centre_; }
  void SetCenterPoint(const TF2DPoint& p) { centre_ = p; }
  double GetStartParam() const { return startAngle_; }
  void SetStartParam(double value) { startAngle_ = value; }
  double GetEndParam() const { return endAngle_; }
  void SetEndParam(double value) { endAngle_ = value; }
  double GetRadius() const { return radius_; }
  void SetRadius(double value) { radius_ = value; }
  std::uint8_t GetFlags() const { return flags_; }
  void SetFlags(std::uint8_t value) { flags_ = value; }

 protected:
  TF2DPoint centre_;
  double endAngle_ = 0.0;    // degrees
  std::uint8_t flags_ = 0;
  double radius_ = 0.0;      // for an ellipse: the ratio of minor to major axis
  double startAngle_ = 0.0;  // degrees
};

class Tsg2DEllipse : public Tsg2DArc {
 public:
  Tsg2DEllipse() { flags_ |= kAngleInParam; }

  std::uint8_t GetEdgeType() const override { return cnst2DEdgeEllipse; }
  void Assign(const Tsg2DCurve* other) override;
  void Reverse(bool) override {}
  double GetParamByAngle(double angle) const override;
  void Params(double& rx, double& ry, double& cosR, double& sinR) const override;

  bool GetIsAngleInParam() const { return (flags_ & kAngleInParam) != 0; }
  void SetIsAngleInParam(bool value);
  // The end of the major axis relative to the centre.
  TF2DPoint GetMajorPoint() const { return majorPoint_; }
  void SetMajorPoint(const TF2DPoint& p) { majorPoint_ = p; }
  double GetRatio() const { return radius_; }
  void SetRatio(double value) { radius_ = value; }

 private:
  TF2DPoint majorPoint_;
};

class Tsg2DPolyline : public Tsg2DPointsCurve {
 public:
  static constexpr std::uint8_t kClosed = 0x01;
  static constexpr std::uint8_t kHasBulge = 0x02;

  int GetCount() const override { return static_cast<int>(points_.size()); }
  TF2DPoint GetEndPoint() const override;
  std::uint8_t GetEdgeType() const override { return cnst2DEdgePolyline; }
  TF2DPoint GetStartPoint() const override;
  void Assign(const Tsg2DCurve* other) override;
  void Loaded() override;

  void AddVertex(const TF2DPoint& p) { vertices_.push_back(p); }
  void SetVertex(int index, const TF2DPoint& p);
  TF2DPoint GetVertex(int index) const;
  int GetVertexesCount() const { return static_cast<int>(vertices_.size()); }
  // The last vertex, none when there is none.
  const TF2DPoint* GetLastVertex() const { return vertices_.empty() ? nullptr : &vertices_.back(); }
  // Appends b as the bulge of the vertex added last (earlier vertices without one get 0).
  void AddBulge(double b);
  double GetBulge(int index) const;
  int GetBulgesCount() const { return bulges_ ? static_cast<int>(bulges_->size()) : 0; }
  void SetBulge(int index, double b);
  bool GetClosed() const { return (flags_ & kClosed) != 0; }
  void SetClosed(bool value);
  bool GetHasBulge() const { return (flags_ & kHasBulge) != 0; }
  void SetHasBulge(bool value);

 private:
  std::unique_ptr<std::vector<float>> bulges_;  // none until the first AddBulge: all bulges 0
  std::uint8_t flags_ = 0;
  std::vector<TF2DPoint> vertices_;
};

class Tsg2DSpline : public Tsg2DPointsCurve {
 public:
  int GetCount() const override { return static_cast<int>(points_.size()); }
  TF2DPoint GetEndPoint() const override { return points_.empty() ? TF2DPoint{} : points_.back(); }
  std::uint8_t GetEdgeType() const override { return cnst2DEdgeSpline; }
  TF2DPoint GetStartPoint() const override { return points_.empty() ? TF2DPoint{} : points_.front(); }
  void Assign(const Tsg2DCurve* other) override;
  void Loaded() override;

  void AddControl(const TF2DPoint& p) { controls_.push_back(p); }
  void AddKnot(float k) { knots_.push_back(k); }
  TF2DPoint GetControl(int index) const;
  void SetControl(int index, const TF2DPoint& p);
  float GetKnot(int index) const;
  void SetKnot(int index, float k);
  int GetControlsCount() const { return static_cast<int>(controls_.size()); }
  int GetKnotsCount() const { return static_cast<int>(knots_.size()); }
  const TF2DPoint* GetLastVertex() const { return controls_.empty() ? nullptr : &controls_.back(); }

 private:
  std::vector<TF2DPoint> controls_;
  std::vector<float> knots_;
};

// One boundary path: its edges in order and the path type flags (bit 0 external, bit 1 polyline,
// bit 3 text box, bit 7 not to be used). The edges are owned by whoever owns the path (the hatch).
class Tsg2DBoundaryList {
 public:
  static constexpr std::uint32_t kExternal = 0x01;
  static constexpr std::uint32_t kPolyline = 0x02;
  static constexpr std::uint32_t kTextBox = 0x08;
  static constexpr std::uint32_t kNotUse = 0x80;

  int Count() const { return static_cast<int>(edges_.size()); }
  Tsg2DCurve* Items(int index) const;
  void Add(Tsg2DCurve* edge) { edges_.push_back(edge); }
  void Clear() { edges_.clear(); }
  std::vector<Tsg2DCurve*>& Edges() { return edges_; }
  const std::vector<Tsg2DCurve*>& Edges() const { return edges_; }

  std::uint32_t GetFlags() const { return flags_; }
  void SetFlags(std::uint32_t value) { flags_ = value; }
  bool IsNotUse() const { return (flags_ & kNotUse) != 0; }
  bool IsTextBox() const { return (flags_ & kTextBox) != 0; }

 private:
  std::vector<Tsg2DCurve*> edges_;  // not owned
  std::uint32_t flags_ = kExternal;
};

}  // namespace quorvi

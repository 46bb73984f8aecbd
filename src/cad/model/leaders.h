// Leaders: a spline (or straight segments) through the vertices with an arrow block placed at the
// first vertex, pointing back along the first usable segment.
#pragma once

#include <array>

#include <cstdint>
#include <memory>

#include "cad/geom/point.h"
#include "cad/model/inserts.h"
#include "cad/model/splines.h"

namespace quorvi {

class TsgDXFLeader : public TsgDXFSpline {
  SG_CLASS(TsgDXFLeader, TsgDXFSpline)
 public:
  TsgDXFLeader();
  ~TsgDXFLeader() override;

  TsgCADEnities GetEntType() override { return ceLeader; }
  // The curve as any entity; then the arrow insert's block, entered for the time it is shown.
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  // Arrow direction, the knots of a spline path, the curve, then the arrow (LoadInsert).
  void Loaded(TsgDXFConverter* converter) override;
  void SetVisibility(bool visible) override;
  void AssignEntity(TsgDXFEntity* source) override;
  void SetColor(TColor value) override;

  // Arrow size and the overall scale 1.0 (the size is then taken as given).
  void SetArrowSize(double value);
  float GetArrowSize() const { return arrowSize_; }
  // Kinds above 20 become 0; the arrow block is looked up again at the next announcement.
  void SetArrowType(std::uint8_t value);
  std::uint8_t GetArrowType() const { return arrowType_; }
  TsgDXFDimensionStyle* GetDimStyle() const { return dimStyle_; }
  void SetDimStyle(TsgDXFDimensionStyle* style) { dimStyle_ = style; }
  std::uint8_t GetArrowFlag() const { return arrowFlag_; }
  void SetArrowFlag(std::uint8_t v) { arrowFlag_ = v; }
  std::uint8_t GetPathType() const { return pathType_; }
  void SetPathType(std::uint8_t v) { pathType_ = v; }
  float GetDimScaleOverall() const { return scale_; }
  void SetDimScaleOverall(double v);
  float GetArrowAngle() const { return arrowAngle_; }
  // The hook line drawn where the leader meets its annotation: the drawn path ends at `end`
  // instead of the last vertex and goes on to `back`. The vertices stay as they are, so that the
  // leader is saved as it was read. Takes effect at the next announcement.
  void SetHook(const TFPoint& end, const TFPoint& back);
  bool HasHook() const { return hook_ != nullptr; }
  // The curve of the vertices, with the hook line at its end when the leader has one.
  void ReloadPolyPoints() override;

  const TFPoint& GetFirstPoint() const { return firstPoint_; }
  const TFPoint& GetLastPoint() const { return lastPoint_; }
  TsgDXFInsert* GetArrowInsert() const { return arrow_.get(); }

 private:
  // Places the arrow insert at the first point; k is the vertex that gave the direction.
  void LoadInsert(TsgDXFConverter* converter, int k);

  std::uint8_t arrowFlag_ = 1;
  TFPoint firstPoint_;
  float scale_ = 0.0f;      // 0: the dimension style's overall scale
  float arrowSize_ = 0.0f;  // 0: the dimension style's arrow size
  std::uint8_t arrowType_ = 0;
  TsgDXFDimensionStyle* dimStyle_ = nullptr;  // not owned (the DIMSTYLE table owns styles)
  float arrowAngle_ = 0.0f;                   // degrees
  std::unique_ptr<TsgDXFInsert> arrow_;
  std::uint8_t pathType_ = 0;
  TFPoint lastPoint_;
  std::unique_ptr<std::array<TFPoint, 2>> hook_;  // drawn end, then the hook's far end
};

}  // namespace quorvi

// Flat entities: many polylines or hatch boundaries of one colour packed into one object with
// single-precision X and Y coordinates. They keep no handle.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/entity.h"

namespace quorvi {

class TsgFlatEntity : public TsgDXFObjectEntity {
  SG_CLASS(TsgFlatEntity, TsgDXFObjectEntity)
 public:
  TFRect GetBox() override { return box_; }
  TColor GetColor() override { return color_; }
  void SetColor(TColor value) override { color_ = value; }
  // Flat entities keep handle 0.
  void SetHandle(std::uint64_t) override {}
  void AssignEntity(TsgDXFEntity* source) override;

  // Number of points (half the coordinate list).
  int PCount() const { return static_cast<int>(points_.size() / 2); }
  // (X, Y, 0) of point i; (0, 0, 0) outside the list.
  TFPoint GetXY(int index) const;
  // Stores X and Y of point i as singles; nothing outside the list.
  void SetXY(int index, const TFPoint& p);

  const std::vector<float>& Points() const { return points_; }
  const std::vector<std::int32_t>& Parts() const { return parts_; }
  bool IsEmpty() const { return points_.empty() && parts_.empty(); }

 protected:
  void AppendPoint(const TFPoint& p);

  TFRect box_ = BadRect;
  std::vector<float> points_;  // X, Y alternating
  std::vector<std::int32_t> parts_;
  TColor color_ = clByLayer;
};

// Polylines: the part list holds the number of points of each packed polyline.
class TsgFlatPoly : public TsgFlatEntity {
  SG_CLASS(TsgFlatPoly, TsgFlatEntity)
 public:
  // The points stay below this count.
  static constexpr int kMaxPoints = 0x4000;

  TsgCADEnities GetEntType() override { return ceFlatPoly; }
  double GetLineWeight() override { return lineWeight_; }
  void SetLineWeight(double value) override { lineWeight_ = value; }
  double GetThickness() override { return lineWeight_; }
  void AssignEntity(TsgDXFEntity* source) override;

  // True when the polyline's points fit (the count stays below kMaxPoints) and it is the first one
  // or has the flat colour and line weight.
  bool Accepts(TsgCADBasePolyline* polyline) const;
  // Appends the polyline's flattened points (and its first point again when it is closed).
  void Add(TsgCADBasePolyline* polyline);

 private:
  double lineWeight_ = fLineWeightByLayer;
};

// Hatch boundaries: per packed area the number of its non-empty boundaries, each boundary's point
// count, then the number of points the area added.
class TsgFlatHatch : public TsgFlatEntity {
  SG_CLASS(TsgFlatHatch, TsgFlatEntity)
 public:
  // The part list stays below this length.
  static constexpr std::size_t kMaxParts = 4097;

  TsgCADEnities GetEntType() override { return ceFlatHatch; }

  // True when the area has the flat colour (any colour while nothing is packed) and its boundaries
  // keep the part list below kMaxParts.
  bool Accepts(TColor color, std::size_t boundaryCount) const;
  // Packs one filled area: its colour, boundaries and box.
  void Add(TColor color, const std::vector<std::vector<TFPoint>>& boundaries, const TFRect& box);
  // The same for a filled polygon set (its border polylines and box).
  bool Accepts(TsgCADPolyPolygon* polygons) const;
  void Add(TsgCADPolyPolygon* polygons);
};

}  // namespace quorvi

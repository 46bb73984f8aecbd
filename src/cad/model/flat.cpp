/*
 * Packs many polylines or hatch areas into one flat entity. Points go into a single float list of
 * alternating X and Y through AppendPoint, and a parallel part list records how those points split
 * up. Callers ask Accepts before Add. Accepts checks the size limit and that the colour matches,
 * plus the line weight for polylines. The first Add into an empty entity fixes those values for
 * the whole entity.
 */
#include "cad/model/flat.h"

#include "cad/model/base_polyline.h"
#include "cad/model/polygons.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgFlatEntity);
SG_REGISTER_CLASS(TsgFlatPoly);
SG_REGISTER_CLASS(TsgFlatHatch);

void TsgFlatEntity::AssignEntity(TsgDXFEntity* source) {
  TsgDXFObjectEntity::AssignEntity(source);
  // Cleared after the base copy, so a copy ends with handle 0, matching the no-op SetHandle.
  handle_ = 0;
  auto* o = As<TsgFlatEntity>(source);
  if (o == nullptr || o == this) return;
  color_ = o->color_;
  box_ = o->box_;
  points_ = o->points_;
  parts_ = o->parts_;
}

TFPoint TsgFlatEntity::GetXY(int index) const {
  if (index < 0 || index >= PCount()) return cnstFPointZero;
  // Point i sits at list positions 2i and 2i + 1.
  const std::size_t i = static_cast<std::size_t>(index) * 2;
  return {points_[i], points_[i + 1], 0.0};
}

void TsgFlatEntity::SetXY(int index, const TFPoint& p) {
  if (index < 0 || index >= PCount()) return;
  const std::size_t i = static_cast<std::size_t>(index) * 2;
  points_[i] = ConvertDoubleToSingle(p.X);
  points_[i + 1] = ConvertDoubleToSingle(p.Y);
}

void TsgFlatEntity::AppendPoint(const TFPoint& p) {
  points_.push_back(ConvertDoubleToSingle(p.X));
  points_.push_back(ConvertDoubleToSingle(p.Y));
}

// ---------------------------------------------------------------------------------------------

void TsgFlatPoly::AssignEntity(TsgDXFEntity* source) {
  TsgFlatEntity::AssignEntity(source);
  if (auto* o = As<TsgFlatPoly>(source); o != nullptr && o != this) lineWeight_ = o->lineWeight_;
}

namespace {
// The points Add appends for a polyline: its points, and the first once more when it is closed.
std::size_t AppendedPoints(TsgCADBasePolyline* p) {
  // Example: a closed triangle of 3 points appends 4.
  const std::size_t n = p->Points().size();
  return n + (p->GetClosed() && n > 0 ? 1 : 0);
}
}  // namespace

bool TsgFlatPoly::Accepts(TsgCADBasePolyline* polyline) const {
  if (polyline == nullptr) return false;
  // The size test comes first, so even a first polyline is refused when its points alone reach
  // kMaxPoints. For example, 16380 packed points plus 4 make 16384 and fail.
  if (static_cast<std::size_t>(PCount()) + AppendedPoints(polyline) >= static_cast<std::size_t>(kMaxPoints))
    return false;
  if (IsEmpty()) return true;
  return polyline->GetColor() == color_ && polyline->GetLineWeight() == lineWeight_;
}

void TsgFlatPoly::Add(TsgCADBasePolyline* polyline) {
  if (polyline == nullptr) return;
  if (IsEmpty()) {
    // The first polyline fixes the colour and line weight that Accepts compares later; the layer
    // is recorded but not compared.
    color_ = polyline->GetColor();
    lineWeight_ = polyline->GetLineWeight();
    layer_ = polyline->GetLayer();
  }
  UnionFRect(box_, polyline->GetBox());
  const std::vector<TFPoint>& pts = polyline->Points();
  for (const TFPoint& p : pts) AppendPoint(p);
  if (polyline->GetClosed() && !pts.empty()) AppendPoint(pts.front());
  // The part entry is the same count the loop above appended, so the polyline parts sum to PCount.
  parts_.push_back(static_cast<std::int32_t>(AppendedPoints(polyline)));
}

// ---------------------------------------------------------------------------------------------

bool TsgFlatHatch::Accepts(TColor color, std::size_t boundaryCount) const {
  if (!IsEmpty() && color != color_) return false;
  return parts_.size() + boundaryCount < kMaxParts;
}

void TsgFlatHatch::Add(TColor color, const std::vector<std::vector<TFPoint>>& boundaries, const TFRect& box) {
  if (IsEmpty()) color_ = color;
  std::int32_t nonEmpty = 0;
  for (const auto& b : boundaries)
    if (!b.empty()) ++nonEmpty;
  // Example: boundaries of 4, 0 and 3 points push 2, then 4 and 3, then 7; an empty boundary
  // leaves no entry and no points.
  parts_.push_back(nonEmpty);
  std::int32_t total = 0;
  for (const auto& b : boundaries) {
    if (b.empty()) continue;
    parts_.push_back(static_cast<std::int32_t>(b.size()));
    for (const TFPoint& p : b) AppendPoint(p);
    total += static_cast<std::int32_t>(b.size());
  }
  parts_.push_back(total);
  UnionFRect(box_, box);
}

bool TsgFlatHatch::Accepts(TsgCADPolyPolygon* polygons) const {
  return polygons != nullptr && Accepts(polygons->GetColor(), polygons->Boundaries().size());
}

void TsgFlatHatch::Add(TsgCADPolyPolygon* polygons) {
  if (polygons == nullptr) return;
  std::vector<std::vector<TFPoint>> boundaries;
  boundaries.reserve(polygons->Boundaries().size());
  for (const TsgBorderPolyline& border : polygons->Boundaries()) {
    std::vector<TFPoint>& b = boundaries.emplace_back();
    b.reserve(border.size());
    // Border points are 2-D and Z becomes 0; empty borders are kept here and skipped by Add.
    for (const TF2DPoint& p : border) b.push_back({p.X, p.Y, 0.0});
  }
  Add(polygons->GetColor(), boundaries, polygons->GetBox());
}

}  // namespace quorvi

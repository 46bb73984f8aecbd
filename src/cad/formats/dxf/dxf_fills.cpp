// Hatches and solid fills, the flat entities and modeler geometry.
#include <algorithm>

#include "cad/formats/dxf/dxf_writer.h"

#include "cad/model/acis.h"
#include "cad/model/base_polyline.h"
#include "cad/model/boundary_curves.h"
#include "cad/model/flat.h"
#include "cad/model/hatch_patterns.h"
#include "cad/model/hatches.h"
#include "cad/model/polygons.h"
#include "cad/model/proxy.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

// The edge kinds a boundary path of edges can hold.
bool IsWritableEdge(const Tsg2DCurve* edge) {
  // A missing edge is not writable, so it is neither counted nor written.
  if (edge == nullptr) return false;
  const std::uint8_t t = edge->GetEdgeType();
  return t == cnst2DEdgeLine || t == cnst2DEdgeArc || t == cnst2DEdgeEllipse || t == cnst2DEdgeSpline;
}

}  // namespace

// Needs a polygon entity. When the entity is also a curve polygon, its boundary paths are written;
// otherwise its point rings are written as line edges. Pattern lines are written only for a
// ceHatch with lines; anything else is written as SOLID.
void TsgCADtoDXF::ExportHatch(TsgDXFEntity* entity) {
  auto* polygons = As<TsgCADPolyPolygon>(entity);
  if (polygons == nullptr) return;
  auto* curves = As<TsgCADCurvePolygon>(entity);
  auto* hatch = entity->GetEntType() == ceHatch ? As<TsgCADHatch>(entity) : nullptr;
  // A hatch without pattern lines whose pattern has no name (a gradient) or is "SOLID" fills its
  // area: it is written as the solid fill it shows, not as an empty pattern.
  if (hatch != nullptr && hatch->PatternLines().empty() &&
      (hatch->GetPatternName().empty() || ascii_iequal(hatch->GetPatternName(), "SOLID")))
    hatch = nullptr;
  AddCommonEntityGroupEx(entity, "HATCH", "Hatch");
  // Without a curve polygon, the elevation is the origin and the extrusion is +Z.
  Add3DPoint(10, curves != nullptr ? curves->GetElevation() : TFPoint{});
  Add3DPoint(210, curves != nullptr ? curves->GetExtrusion() : TFPoint{0.0, 0.0, 1.0});
  if (hatch != nullptr) {
    AddString(2, hatch->GetPatternName());
    AddInt(70, 0);
  } else {
    AddString(2, "SOLID");
    AddInt(70, 1);
  }
  AddInt(71, 0);

  bool polylinePaths = false;
  if (curves != nullptr) {
    const int paths = curves->GetBoundaryPathsCount();
    AddInt(91, paths);
    for (int i = 0; i < paths; ++i) {
      Tsg2DBoundaryList* path = curves->GetBoundaryPath(i);
      // A missing path is written with flags 0 and no edges.
      const std::uint32_t flags = path != nullptr ? path->GetFlags() : 0;
      // Either of bits 2 or 4 in any path adds group 47 at the end.
      if ((flags & 6) != 0) polylinePaths = true;
      AddInt(92, flags);
      // A polyline path is taken from its first item. If that item is not a Tsg2DPolyline, the
      // path is written with zero vertices.
      auto* poly = (flags & Tsg2DBoundaryList::kPolyline) != 0 && path->Count() > 0
                       ? dynamic_cast<Tsg2DPolyline*>(path->Items(0))
                       : nullptr;
      if ((flags & Tsg2DBoundaryList::kPolyline) != 0) {
        const bool bulges = poly != nullptr && poly->GetHasBulge();
        const int n = poly != nullptr ? poly->GetVertexesCount() : 0;
        AddInt(72, bulges ? 1 : 0);
        AddInt(73, poly != nullptr && poly->GetClosed() ? 1 : 0);
        AddInt(93, n);
        for (int v = 0; v < n; ++v) {
          Add2DPoint(10, poly->GetVertex(v));
          // Each vertex's bulge follows that vertex, but only when the polyline has bulges.
          if (bulges) AddFloat(42, poly->GetBulge(v));
        }
        // Group 97 is always 0: no source boundary objects are linked.
        AddInt(97, 0);
        continue;
      }
      // Only edges a file can hold are counted and written.
      int count = 0;
      // The writable edges are counted in a first pass, because group 93 must come before the
      // edges.
      for (int e = 0; path != nullptr && e < path->Count(); ++e) count += IsWritableEdge(path->Items(e)) ? 1 : 0;
      AddInt(93, count);
      for (int e = 0; path != nullptr && e < path->Count(); ++e) {
        Tsg2DCurve* edge = path->Items(e);
        if (!IsWritableEdge(edge)) continue;
        const std::uint8_t type = edge->GetEdgeType();
        AddInt(72, type);
        if (type == cnst2DEdgeLine) {
          Add2DPoint(10, edge->GetStartPoint());
          Add2DPoint(11, edge->GetEndPoint());
        } else if (type == cnst2DEdgeEllipse) {
          auto* el = static_cast<Tsg2DEllipse*>(edge);
          Add2DPoint(10, el->GetCenterPoint());
          Add2DPoint(11, el->GetMajorPoint());
          AddFloat(40, el->GetRatio());
          AddFloat(50, el->GetStartParam());
          AddFloat(51, el->GetEndParam());
          // Ellipse edges are always marked counterclockwise.
          AddInt(73, 1);
        } else if (type == cnst2DEdgeArc) {
          auto* arc = static_cast<Tsg2DArc*>(edge);
          Add2DPoint(10, arc->GetCenterPoint());
          AddFloat(40, arc->GetRadius());
          AddFloat(50, arc->GetStartParam());
          AddFloat(51, arc->GetEndParam());
          AddInt(73, arc->GetCounterClockWise() ? 1 : 0);
        } else {
          auto* spline = static_cast<Tsg2DSpline*>(edge);
          // Spline edges are always written as degree 3, not rational and not periodic.
          AddInt(94, 3);
          AddInt(73, 0);
          AddInt(74, 0);
          AddInt(95, spline->GetKnotsCount());
          AddInt(96, spline->GetControlsCount());
          for (int k = 0; k < spline->GetKnotsCount(); ++k) AddFloat(40, spline->GetKnot(k));
          for (int c = 0; c < spline->GetControlsCount(); ++c) Add2DPoint(10, spline->GetControl(c));
        }
      }
      AddInt(97, 0);
    }
  } else {
    // Each ring becomes a path of line edges, the last wrapping to the first. For example, n = 3
    // gives the edges 0-1, 1-2 and 2-0.
    const auto& borders = polygons->Boundaries();
    AddInt(91, static_cast<std::int64_t>(borders.size()));
    for (const TsgBorderPolyline& ring : borders) {
      const std::size_t n = ring.size();
      AddInt(92, 1);
      AddInt(93, static_cast<std::int64_t>(n));
      for (std::size_t i = 0; i < n; ++i) {
        AddInt(72, 1);
        Add2DPoint(10, ring[i]);
        Add2DPoint(11, ring[(i + 1) % n]);
      }
      AddInt(97, 0);
    }
  }
  AddInt(75, 0);
  if (hatch != nullptr && !hatch->PatternLines().empty()) {
    // A pattern named USER, in any case, is type 0; any other name is type 1.
    AddInt(76, ascii_upper(hatch->GetPatternName()) == "USER" ? 0 : 1);
    // The lines below are already turned and scaled; angle and scale say by how much, so that a
    // program that makes the pattern anew from its name draws the same density.
    AddFloat(52, hatch->GetPatternAngle());
    AddFloat(41, hatch->GetPatternScale());
    AddInt(77, 0);
    AddInt(78, static_cast<std::int64_t>(hatch->PatternLines().size()));
    for (const TsgHatchPatternLine& line : hatch->PatternLines()) {
      AddFloat(53, line.Angle);
      AddFloat(43, line.BasePoint.X);
      AddFloat(44, line.BasePoint.Y);
      AddFloat(45, line.Offset.X);
      AddFloat(46, line.Offset.Y);
      AddInt(79, static_cast<std::int64_t>(line.Dashes.size()));
      for (double dash : line.Dashes) AddFloat(49, dash);
    }
  } else {
    // A solid fill is still written as pattern type 1.
    AddInt(76, 1);
  }
  // Group 47 is written only when some path was a polyline.
  if (polylinePaths) AddFloat(47, 0.000001);
  AddInt(98, 0);
}

// Each area becomes a separate solid HATCH record. Its rings take points in order from one running
// index. For example, parts {2, 4, 3, 7, 0} write rings of points 0-3 and 4-6, then advance by 4
// to the 0 and stop.
void TsgCADtoDXF::ExportFlatHatch(TsgDXFEntity* entity) {
  auto* flat = As<TsgFlatHatch>(entity);
  if (flat == nullptr) return;
  const std::vector<std::int32_t>& parts = flat->Parts();
  std::size_t at = 0;
  int point = 0;
  // Each area: its boundary count b (0 ends the list), b point counts, then the area's total,
  // which is not needed. A part list cut short ends the areas.
  while (at < parts.size() && parts[at] > 0) {
    const auto b = static_cast<std::size_t>(parts[at]);
    // An area whose point counts run past the list end stops all further areas.
    if (at + 1 + b > parts.size()) break;
    AddCommonEntityGroupEx(entity, "HATCH", "Hatch");
    Add3DPoint(10, {0.0, 0.0, 0.0});
    Add3DPoint(210, {0.0, 0.0, 1.0});
    AddString(2, "SOLID");
    AddInt(70, 1);
    AddInt(71, 0);
    AddInt(91, static_cast<std::int64_t>(b));
    for (std::size_t k = 0; k < b; ++k) {
      // A negative point count is treated as 0, so no edges are written and the index does not
      // move.
      const int p = std::max(parts[at + 1 + k], 0);
      AddInt(92, 1);
      AddInt(93, p);
      for (int i = 0; i < p; ++i) {
        AddInt(72, 1);
        Add2DFlatPoint(10, flat->GetXY(point + i));
        // The modulo closes the ring; with p = 0 the loop does not run, so there is no division by
        // zero.
        Add2DFlatPoint(11, flat->GetXY(point + (i + 1) % p));
      }
      AddInt(97, 0);
      point += p;
    }
    AddInt(75, 0);
    AddInt(76, 1);
    AddInt(98, 0);
    at += 1 + b + 1;
  }
}

// Each part with more than two points is written as its own record with a vertex count. Two points
// become a LINE. Parts of zero or one point are skipped but still consume their points.
void TsgCADtoDXF::ExportFlatPoly(TsgDXFEntity* entity) {
  auto* flat = As<TsgFlatPoly>(entity);
  if (flat == nullptr) return;
  int point = 0;
  for (std::int32_t count : flat->Parts()) {
    if (count > 2) {
      AddCommonEntityGroup(entity);
      AddInt(90, count);
      for (int i = 0; i < count; ++i) Add2DFlatPoint(10, flat->GetXY(point + i));
    } else if (count == 2) {
      AddCommonEntityGroupEx(entity, "LINE", "Line");
      Add2DFlatPoint(10, flat->GetXY(point));
      Add2DFlatPoint(11, flat->GetXY(point + 1));
    }
    point += std::max(count, 0);
  }
}

// The children are copied before exporting. Polyline children go straight to ExportPolyLine and
// everything else goes through DoExport.
void TsgCADtoDXF::ExportACISEntity(TsgDXFEntity* entity) {
  auto* solid = As<TsgDXFACISEntity>(entity);
  if (solid == nullptr) return;
  const std::vector<TsgDXFEntity*> children = solid->Children();
  for (TsgDXFEntity* child : children) {
    if (IsA<TsgCADBasePolyline>(child) && (child->GetEntType() == cePolyline || child->GetEntType() == ceLWPolyline)) {
      ExportPolyLine(child);
    } else {
      DoExport(child);
    }
  }
}

void TsgCADtoDXF::ExportProxy(TsgDXFEntity* entity) {
  // An object of a class this program does not know: what it shows, its proxy graphics, is
  // written in its place as the entities it was read into.
  auto* proxy = As<TsgDXFProxy>(entity);
  if (proxy == nullptr) return;
  // Each entity the proxy holds is exported through DoExport, in order.
  for (std::int32_t i = 0; i < proxy->GetCount(); ++i) DoExport(proxy->GetEntity(i));
}

}  // namespace quorvi

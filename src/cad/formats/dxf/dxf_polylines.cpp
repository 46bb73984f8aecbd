// Polylines with their VERTEX and SEQEND records, lightweight polylines and splines.
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/geom/matrix.h"
#include "cad/model/polylines.h"
#include "cad/model/splines.h"

namespace quorvi {

// Writes one VERTEX record under whatever owner_ the caller set. In a polyface mesh, a vertex is a
// face record if its flags equal kPolyfaceFace or it has face indexes. Other polyface vertices get
// bits 128 and 64, so flags of 0 become 192. Mesh vertices get bit 64.
void TsgCADtoDXF::ExportVertex(TsgDXFPolyline* poly, TsgDXFVertex* vertex, bool mesh, bool polyface) {
  AddEntName(nullptr, "VERTEX");
  std::uint8_t flags = vertex->GetFlags();
  // A mesh's vertices carry the bits that say what they are, also when the model left them out
  // (meshes made from an object's proxy graphics): a reader indexes the faces by them.
  if (polyface) {
    const bool face = flags == TsgDXFVertex::kPolyfaceFace || vertex->HasFaceIndexes();
    flags = face ? TsgDXFVertex::kPolyfaceFace : static_cast<std::uint8_t>(flags | 192);
  } else if (mesh) {
    flags = static_cast<std::uint8_t>(flags | 64);
  }
  // The flags as adjusted above pick the subclass: face record, mesh vertex, polyface vertex, or
  // 3D polyline vertex.
  if (polyface && flags == TsgDXFVertex::kPolyfaceFace) {
    AddSubclassMarker("FaceRecord");
  } else {
    AddString(100, "AcDbVertex");
    if (mesh && (flags & 64) != 0) {
      AddSubclassMarker("PolygonMeshVertex");
    } else if (polyface) {
      AddSubclassMarker("PolyFaceMeshVertex");
    } else {
      AddSubclassMarker("3dPolylineVertex");
    }
  }
  AddDXFColor(poly->GetColor());
  // The point is passed through DoExtrusion with the polyline's extrusion before it is written.
  Add3DPoint(10, DoExtrusion(vertex->GetPoint(), poly->GetExtrusion()));
  // Zero widths and a zero bulge are left out.
  if (vertex->GetStartWidth() != 0.0f) AddFloat(40, vertex->GetStartWidth());
  if (vertex->GetEndWidth() != 0.0f) AddFloat(41, vertex->GetEndWidth());
  if (vertex->GetBulge() != 0.0) AddFloat(42, vertex->GetBulge());
  AddInt(70, flags);
  // Face indexes are written for any vertex that has them, not only in polyfaces.
  if (vertex->HasFaceIndexes()) {
    AddInt(71, vertex->GetPolyFaceIndex1());
    AddInt(72, vertex->GetPolyFaceIndex2());
    AddInt(73, vertex->GetPolyFaceIndex3());
    AddInt(74, vertex->GetPolyFaceIndex4());
  }
}

// Takes one of three paths: a POLYLINE with VERTEX and SEQEND records, an LWPOLYLINE, or, for any
// other point-list entity, a 3D polyline built from its points. Nothing is written when there are
// no vertices and no points.
void TsgCADtoDXF::ExportPolyLine(TsgDXFEntity* entity) {
  auto* base = As<TsgCADBasePolyline>(entity);
  if (base == nullptr) return;
  auto* poly = As<TsgDXFPolyline>(entity);
  const int vertexCount = poly != nullptr ? poly->VertexCount() : 0;
  if (vertexCount == 0 && base->PointCount() == 0) return;
  // The low seven bits of the entity type choose the path.
  const unsigned kind = entity->GetEntType() & 0x7F;

  if (kind == cePolyline && poly != nullptr) {
    const bool mesh = poly->GetIsPolygonMesh();
    const bool polyface = poly->GetIsPolyFaceMesh();
    const std::uint64_t handle =
        AddCommonEntityGroupEx(entity, "POLYLINE", mesh ? "PolygonMesh" : (polyface ? "PolyFaceMesh" : "3dPolyline"));
    // 66 set to 1 announces that VERTEX records follow.
    AddInt(66, 1);
    Add3DPoint(10, {0.0, 0.0, 0.0});
    AddThickness(poly->GetZThick());
    AddInt(70, poly->GetFlags());
    // A nonzero global width is written as both start and end width in place of the polyline's
    // own.
    if (poly->GetGlobalWidth() != 0.0f) {
      AddFloat(40, poly->GetGlobalWidth());
      AddFloat(41, poly->GetGlobalWidth());
    } else {
      AddFloat(40, poly->GetStartWidth());
      AddFloat(41, poly->GetEndWidth());
    }
    if (poly->GetMeshM() > 0) AddInt(71, poly->GetMeshM());
    if (poly->GetMeshN() > 0) AddInt(72, poly->GetMeshN());
    // owner_ is saved and set to the polyline's handle so its vertices and SEQEND name it as
    // owner. It is restored afterwards for the entities that follow.
    const std::uint64_t owner = owner_;
    owner_ = handle;
    for (int i = 0; i < vertexCount; ++i)
      if (TsgDXFVertex* v = poly->GetVertex(i)) ExportVertex(poly, v, mesh, polyface);
    AddSeqend();
    owner_ = owner;
    return;
  }

  if (kind == ceLWPolyline && poly != nullptr) {
    AddCommonEntityGroup(entity);
    AddThickness(poly->GetZThick());
    // The elevation is the first vertex's Z; the vertices below are written flat, X and Y only.
    if (vertexCount > 0) AddFloat(38, poly->GetVertex(0)->GetPoint().Z);
    AddInt(90, vertexCount);
    AddInt(70, poly->GetFlags());
    if (poly->GetGlobalWidth() != 0.0f) AddFloat(43, poly->GetGlobalWidth());
    for (int i = 0; i < vertexCount; ++i) {
      TsgDXFVertex* v = poly->GetVertex(i);
      Add2DFlatPoint(10, v->GetPoint());
      // Start and end width are written as a pair when either one is nonzero.
      if (v->GetStartWidth() != 0.0f || v->GetEndWidth() != 0.0f) {
        AddFloat(40, v->GetStartWidth());
        AddFloat(41, v->GetEndWidth());
      }
      if (v->GetBulge() != 0.0) AddFloat(42, v->GetBulge());
    }
    AddExtrusion(poly->GetExtrusion());
    return;
  }

  // Any other point-list entity: a 3D polyline through its points.
  const std::uint64_t handle = AddCommonEntityGroupEx(entity, "POLYLINE", "3dPolyline");
  AddInt(66, 1);
  Add3DPoint(10, {0.0, 0.0, 0.0});
  AddThickness(base->GetZThick());
  // Bit 8 marks a 3D polyline, whatever flags the entity carries.
  AddInt(70, base->GetFlags() | 8);
  const std::uint64_t owner = owner_;
  owner_ = handle;
  for (const TFPoint& p : base->Points()) {
    AddEntName(nullptr, "VERTEX");
    AddString(100, "AcDbVertex");
    AddSubclassMarker("3dPolylineVertex");
    Add3DPoint(10, p);
    // Flag 32 marks a 3D polyline vertex.
    AddInt(70, 32);
  }
  AddSeqend();
  owner_ = owner;
}

// Writes a SPLINE either as points alone or as knots, control points, weights, and optional fit
// data.
void TsgCADtoDXF::ExportSpline(TsgDXFEntity* entity) {
  auto* spline = As<TsgDXFSpline>(entity);
  if (spline == nullptr) return;
  AddCommonEntityGroup(entity);
  AddInt(70, spline->GetFlags());
  AddInt(71, spline->GetDegree());
  const int k = spline->KnotCount();
  const int c = spline->ControlCount();
  // With more than four knots beyond the control points, only the points are written as group 11.
  // For example, 3 control points and 8 knots gives 8 > 7, so this short form is used.
  if (k > c + 4) {
    AddInt(74, spline->PointCount());
    for (const TFPoint& p : spline->Points()) Add3DPoint(11, p);
    return;
  }
  AddInt(72, k);
  AddInt(73, c);
  const bool byFit = spline->GetIsByAngles();
  // Fit count and tangents are written only for splines made through fit points.
  if (byFit) {
    AddInt(74, spline->FitCount());
    Add3DPoint(12, spline->GetBeginningTangent());
    Add3DPoint(13, spline->GetEndingTangent());
  }
  for (int i = 0; i < k; ++i) AddFloat(40, spline->GetKnot(i));
  for (int i = 0; i < c; ++i) Add3DPoint(10, spline->GetControlPoint(i));
  for (int i = 0; i < spline->WeightCount(); ++i) AddFloat(41, spline->GetWeight(i));
  if (byFit)
    for (int i = 0; i < spline->FitCount(); ++i) Add3DPoint(11, spline->GetFitPoint(i));
}

}  // namespace quorvi

/*
 * Reads the entity data of the old-style polylines (2D, 3D, polygon mesh and polyface mesh), of
 * their vertex objects and of lightweight polylines into model objects. Each reader gets its model
 * object through DwgTarget, which throws std::logic_error when the kind table paired the reader
 * with another class. A POLYLINE header and its vertices are separate objects: the header reads
 * its owned vertex handles after the common data, and from 2004 on it reads the count of those
 * handles. An LWPOLYLINE holds its vertices inline. Its flags decide which optional fields and
 * arrays follow, and each array count is checked with DwgCheckedCount before its loop.
 */
#include "cad/formats/dwg/dwg_read_polylines.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_read_helpers.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

namespace {

// From 2004 on a polyline states how many vertex handles it owns.
void ReadOwnedVertexCount(TdwgObject& object, TdwgBitCursor& cursor) {
  // Before 2004 nothing is read, and OwnedCount keeps its previous value.
  if (object.Version >= acR2004) object.OwnedCount = ReadBitLong(cursor);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// POLYLINE kinds

void TdwgPolyline::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  // The owned vertex handles follow the common entity data, so they must be read after
  // TdwgEntity::ReadData.
  ReadOwnedHandles(cursor, *this);
}

void TdwgPolyline::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDWGPolyline& polyline = DwgTarget<TsgDWGPolyline>(Entity);
  const int flags = ReadBitShort(cursor);
  polyline.SetClosed((flags & 1) != 0);
  ReadBitShort(cursor);  // curve type
  polyline.SetStartWidth(ReadBitDouble(cursor));
  polyline.SetEndWidth(ReadBitDouble(cursor));
  // Thickness and extrusion use helpers that take the version, because their encoding depends on
  // it.
  polyline.SetZThick(ReadBitThickness(Version, cursor));
  // The elevation is stored as the Z of the polyline's point.
  polyline.SetPoint(TFPoint{0.0, 0.0, ReadBitDouble(cursor)});  // elevation
  polyline.SetExtrusion(ReadBitExtrusion(Version, cursor));
  ReadOwnedVertexCount(*this, cursor);
}

void TdwgPolyline3D::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDWGPolyline& polyline = DwgTarget<TsgDWGPolyline>(Entity);
  ReadRawChar(cursor);  // curve flags
  // The first raw char is dropped. Bit 1 of the second one gives the closed state.
  polyline.SetClosed((ReadRawChar(cursor) & 1) != 0);
  ReadOwnedVertexCount(*this, cursor);
}

void TdwgMesh::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDWGPolyline& polyline = DwgTarget<TsgDWGPolyline>(Entity);
  const int flags = ReadBitShort(cursor);
  polyline.SetFlags(static_cast<std::uint16_t>(flags));
  polyline.SetClosed((flags & 1) != 0);
  ReadBitShort(cursor);  // curve type
  polyline.SetMeshM(ReadBitShort(cursor));
  polyline.SetMeshN(ReadBitShort(cursor));
  // A surface density, when set, gives the counts of a smoothed mesh.
  const int m_density = ReadBitShort(cursor);
  if (m_density != 0) polyline.SetMeshM(m_density);
  const int n_density = ReadBitShort(cursor);
  if (n_density != 0) polyline.SetMeshN(n_density);
  ReadOwnedVertexCount(*this, cursor);
}

void TdwgPFace::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDWGPolyline& polyline = DwgTarget<TsgDWGPolyline>(Entity);
  // The flags are set to a polyface mesh rather than read. MeshM and MeshN hold the vertex and
  // face counts.
  polyline.SetFlags(TsgDXFPolyline::kPolyfaceMesh);
  polyline.SetMeshM(ReadBitShort(cursor));  // vertices
  polyline.SetMeshN(ReadBitShort(cursor));  // faces
  ReadOwnedVertexCount(*this, cursor);
}

// ---------------------------------------------------------------------------------------------
// VERTEX kinds

void TdwgVertex::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFVertex& vertex = DwgTarget<TsgDXFVertex>(Entity);
  vertex.SetFlags(ReadRawChar(cursor));
  vertex.SetPoint(Read3BitDouble(cursor));
}

void TdwgVertex2D::ReadEntityData(TdwgBitCursor& cursor) {
  // The base reader first reads the flags and the point. The widths, bulge and tangent follow.
  TdwgVertex::ReadEntityData(cursor);
  TsgDXFVertex& vertex = DwgTarget<TsgDXFVertex>(Entity);
  // A negative start width stands for equal start and end widths; no end width is stored then.
  const float start = ConvertDoubleToSingle(ReadBitDouble(cursor));
  vertex.SetStartWidth(std::fabs(start));
  if (start < 0.0f) {
    vertex.SetEndWidth(std::fabs(start));
  } else {
    vertex.SetEndWidth(ConvertDoubleToSingle(ReadBitDouble(cursor)));
  }
  vertex.SetBulge(ReadBitDouble(cursor));
  ReadBitDouble(cursor);  // tangent direction
}

void TdwgVertexFace::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFVertex& vertex = DwgTarget<TsgDXFVertex>(Entity);
  // The flags are fixed to a polyface face, and the four vertex indices follow.
  vertex.SetFlags(TsgDXFVertex::kPolyfaceFace);
  vertex.SetPolyFaceIndex1(ReadBitShort(cursor));
  vertex.SetPolyFaceIndex2(ReadBitShort(cursor));
  vertex.SetPolyFaceIndex3(ReadBitShort(cursor));
  vertex.SetPolyFaceIndex4(ReadBitShort(cursor));
}

// ---------------------------------------------------------------------------------------------
// LWPOLYLINE

void TdwgLWPline::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFLWPolyline& polyline = DwgTarget<TsgDXFLWPolyline>(Entity);
  const int flags = ReadBitShort(cursor);
  // Bits 4, 8, 2 and 1 decide, in this order, whether a global width, an elevation, a thickness
  // and an extrusion follow.
  polyline.SetClosed((flags & 512) != 0);
  if ((flags & 4) != 0) polyline.SetGlobalWidth(ReadBitDouble(cursor));
  const double elevation = (flags & 8) != 0 ? ReadBitDouble(cursor) : 0.0;
  if ((flags & 2) != 0) polyline.SetZThick(ReadBitDouble(cursor));
  if ((flags & 1) != 0) polyline.SetExtrusion(Read3BitDouble(cursor));
  const std::int64_t point_count = ReadBitLong(cursor);
  const std::int64_t bulge_count = (flags & 16) != 0 ? ReadBitLong(cursor) : 0;
  // From 2010 on a polyline may keep vertex identifiers, counted before the widths.
  const std::int64_t id_count = (Version >= acR2010 && (flags & 1024) != 0) ? ReadBitLong(cursor) : 0;
  const std::int64_t width_count = (flags & 32) != 0 ? ReadBitLong(cursor) : 0;

  // A point takes at least 128 bits as two raw doubles, from 2000 on at least 4 bits as two
  // defaulted doubles after the first.
  DwgCheckedCount(cursor, point_count, Version >= acR2000 ? 4 : 128);
  TFPoint previous;
  // From 2000 on, each point after the first defaults to the previous point's X and Y. For
  // example, a previous point (3, 4) lets an unchanged X cost only its default code.
  for (std::int64_t i = 0; i < point_count; ++i) {
    TFPoint p;
    if (i == 0 || Version < acR2000) {
      p = Read2RawDouble(cursor);
    } else {
      p.X = ReadDefaultDouble(cursor, previous.X);
      p.Y = ReadDefaultDouble(cursor, previous.Y);
    }
    previous = p;
    // Z is set after the point is kept as previous, so the default values only ever come from X
    // and Y.
    p.Z = elevation;
    auto vertex = std::make_unique<TsgDXFVertex>();
    vertex->SetPoint(p);
    // The polyline takes ownership only when AddEntity succeeds. Otherwise the unique_ptr frees
    // the vertex.
    if (polyline.AddEntity(vertex.get())) vertex.release();
  }
  DwgCheckedCount(cursor, bulge_count, 2);
  for (std::int64_t i = 0; i < bulge_count; ++i) {
    const double bulge = ReadBitDouble(cursor);
    // Bulges beyond the point count are read and dropped.
    if (TsgDXFVertex* v = i < point_count ? polyline.GetVertex(static_cast<int>(i)) : nullptr) v->SetBulge(bulge);
  }
  DwgCheckedCount(cursor, id_count, 2);
  // Vertex identifiers are read only to move the cursor past them.
  for (std::int64_t i = 0; i < id_count; ++i) ReadBitLong(cursor);
  // A width pair is two bit doubles, so it takes at least 4 bits.
  DwgCheckedCount(cursor, width_count, 4);
  for (std::int64_t i = 0; i < width_count; ++i) {
    const double start = ReadBitDouble(cursor);
    const double end = ReadBitDouble(cursor);
    if (TsgDXFVertex* v = i < point_count ? polyline.GetVertex(static_cast<int>(i)) : nullptr) {
      v->SetStartWidth(start);
      v->SetEndWidth(end);
    }
  }
}

// Kinds 10 to 14 are vertices, 15 and 16 the 2D and 3D polylines, 29 the polyface mesh, 30 the
// polygon mesh and 77 the lightweight polyline.
void RegisterDwgPolylineReaders(TdwgKindTable& table) {
  table.Register<TdwgVertex2D, TsgDXFVertex>(10);
  table.Register<TdwgVertex, TsgDXFVertex>(11);
  table.Register<TdwgVertex, TsgDXFVertex>(12);
  table.Register<TdwgVertex, TsgDXFVertex>(13);
  table.Register<TdwgVertexFace, TsgDXFVertex>(14);
  table.Register<TdwgPolyline, TsgDWGPolyline>(15);
  table.Register<TdwgPolyline3D, TsgDWGPolyline>(16);
  table.Register<TdwgPFace, TsgDWGPolyline>(29);
  table.Register<TdwgMesh, TsgDWGPolyline>(30);
  table.Register<TdwgLWPline, TsgDXFLWPolyline>(77);
}

}  // namespace quorvi

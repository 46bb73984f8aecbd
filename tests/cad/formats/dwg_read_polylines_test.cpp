// The DWG readers of polylines, vertices and lightweight polylines, on hand-built entity data.
#include <gtest/gtest.h>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_read_polylines.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"
#include "dwg_entity_bits.h"

namespace quorvi {
namespace {

using dwgtest::BitSource;
using dwgtest::EntityBits;
using dwgtest::ExpectPoint;

// The helper builds a reader of the given version over the model, reads the bits and requires the
// cursor to stop exactly at the marker, so a field read too many or too few fails the test. When
// out is given, it only receives the reader's OwnedCount.
template <class R, class M>
void Read(TsgDWGVersion version, const EntityBits& bits, M& model, R* out = nullptr) {
  R reader(version);
  reader.Entity = &model;
  BitSource src(bits);
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  if (out != nullptr) out->OwnedCount = reader.OwnedCount;
}

TEST(DwgReadPolylines, Polyline2DFieldsAndOwnedCountOf2004) {
  EntityBits bits;
  // The flags value 1 closes the polyline. The elevation 4.0 becomes the z of the polyline's
  // point. The final bl(7) is the owned count, which exists from 2004 on.
  bits.bs(1).bs(0).bd(0.5).bd(0.75).bt(0.0).bd(4.0).be(0, 0, 1).bl(7).marker();
  TsgDWGPolyline polyline;
  TdwgPolyline counts(acR2004);
  Read<TdwgPolyline>(acR2004, bits, polyline, &counts);
  EXPECT_TRUE(polyline.GetClosed());
  EXPECT_FLOAT_EQ(polyline.GetStartWidth(), 0.5f);
  EXPECT_FLOAT_EQ(polyline.GetEndWidth(), 0.75f);
  ExpectPoint(polyline.GetPoint(), 0, 0, 4);
  EXPECT_EQ(counts.OwnedCount, 7);

  // Before 2004 there is no count.
  EntityBits old;
  // The marker follows the extrusion directly, so under 2000 Read's marker check proves that no
  // owned count is read.
  old.bs(0).bs(0).bd(0.0).bd(0.0).bt(0.0).bd(0.0).be(0, 0, 1).marker();
  TsgDWGPolyline open;
  Read<TdwgPolyline>(acR2000, old, open);
  EXPECT_FALSE(open.GetClosed());
}

TEST(DwgReadPolylines, Polyline3DAndPolyfaceMesh) {
  EntityBits bits;
  // The second byte of 1 is what closes the 3D polyline.
  bits.rc(0).rc(1).marker();
  TsgDWGPolyline polyline;
  Read<TdwgPolyline3D>(acR2000, bits, polyline);
  EXPECT_TRUE(polyline.GetClosed());

  EntityBits face;
  // The two counts become MeshM (8) and MeshN (3), and the flags are set to the polyface-mesh
  // value whatever was stored.
  face.bs(8).bs(3).marker();
  TsgDWGPolyline mesh;
  Read<TdwgPFace>(acR2000, face, mesh);
  EXPECT_EQ(mesh.GetFlags(), TsgDXFPolyline::kPolyfaceMesh);
  EXPECT_EQ(mesh.GetMeshM(), 8);
  EXPECT_EQ(mesh.GetMeshN(), 3);
}

TEST(DwgReadPolylines, MeshDensityReplacesTheVertexCountOnlyWhenSet) {
  struct Case {
    int m_density, n_density, m, n;
  } const cases[] = {{0, 0, 4, 6}, {5, 0, 5, 6}, {0, 9, 4, 9}, {5, 9, 5, 9}};
  for (const Case& c : cases) {
    EntityBits bits;
    bits.bs(17).bs(0).bs(4).bs(6).bs(c.m_density).bs(c.n_density).marker();
    TsgDWGPolyline mesh;
    Read<TdwgMesh>(acR2000, bits, mesh);
    EXPECT_EQ(mesh.GetMeshM(), c.m);
    EXPECT_EQ(mesh.GetMeshN(), c.n);
    EXPECT_EQ(mesh.GetFlags(), 17u);
    EXPECT_TRUE(mesh.GetClosed());
  }
}

TEST(DwgReadPolylines, Vertex2DNegativeStartWidthStandsForBothWidths) {
  {
    EntityBits bits;
    // A start width of -2 stands for both widths at 2, so no end width is read. The next value,
    // 0.5, is taken as the bulge, and the final bd is consumed.
    bits.rc(0).bd3(1, 2, 0).bd(-2.0).bd(0.5).bd(0.0).marker();  // no end width stored
    TsgDXFVertex vertex;
    Read<TdwgVertex2D>(acR2000, bits, vertex);
    EXPECT_FLOAT_EQ(vertex.GetStartWidth(), 2.0f);
    EXPECT_FLOAT_EQ(vertex.GetEndWidth(), 2.0f);
    EXPECT_DOUBLE_EQ(vertex.GetBulge(), 0.5);
  }
  {
    EntityBits bits;
    // With a positive start width the end width is read as its own field.
    bits.rc(1).bd3(1, 2, 0).bd(1.5).bd(3.0).bd(-1.0).bd(0.0).marker();
    TsgDXFVertex vertex;
    Read<TdwgVertex2D>(acR2000, bits, vertex);
    EXPECT_FLOAT_EQ(vertex.GetStartWidth(), 1.5f);
    EXPECT_FLOAT_EQ(vertex.GetEndWidth(), 3.0f);
    EXPECT_DOUBLE_EQ(vertex.GetBulge(), -1.0);
    EXPECT_EQ(vertex.GetFlags(), 1);
  }
}

TEST(DwgReadPolylines, VertexAndFaceRecord) {
  EntityBits bits;
  bits.rc(32).bd3(1, 2, 3).marker();
  TsgDXFVertex vertex;
  Read<TdwgVertex>(acR2000, bits, vertex);
  EXPECT_EQ(vertex.GetFlags(), 32);
  ExpectPoint(vertex.GetPoint(), 1, 2, 3);

  EntityBits face;
  // The four face indices are consumed, and the record's flags are set to the polyface-face value.
  face.bs(1).bs(2).bs(-3).bs(0).marker();
  TsgDXFVertex record;
  Read<TdwgVertexFace>(acR2000, face, record);
  EXPECT_EQ(record.GetFlags(), TsgDXFVertex::kPolyfaceFace);
}

TEST(DwgReadPolylines, LWPolylineOf2000WithBulgesWidthsAndElevation) {
  EntityBits bits;
  // Flag 4 brings the constant width, 0.25, and flag 8 the elevation, 3.0, which becomes every
  // vertex's z. Flag 16 brings a bulge count and flag 32 a width count, after the vertex count of
  // 3. Flag 512 closes the polyline.
  bits.bs(512 | 16 | 32 | 8 | 4).bd(0.25).bd(3.0).bl(3).bl(4).bl(2);
  // After the first raw point, each coordinate is written against the same coordinate of the
  // vertex before. For example, the third vertex has x 10 against 10 and y 5 against 0, which
  // gives (10, 5).
  bits.rd2(0, 0).dd(10, 0).dd(0, 0).dd(10, 10).dd(5, 0);
  bits.bd(0.5).bd(0.0).bd(-0.5).bd(1.0);  // four bulges: the fourth has no vertex
  // There are two width pairs for three vertices. They go to the first two vertices in order, and
  // the third keeps 0.
  bits.bd2(1.0, 2.0).bd2(3.0, 4.0);
  bits.marker();
  TsgDXFLWPolyline polyline;
  Read<TdwgLWPline>(acR2000, bits, polyline);
  EXPECT_TRUE(polyline.GetClosed());
  EXPECT_FLOAT_EQ(polyline.GetGlobalWidth(), 0.25f);
  ASSERT_EQ(polyline.VertexCount(), 3);
  ExpectPoint(polyline.GetVertex(0)->GetPoint(), 0, 0, 3);
  ExpectPoint(polyline.GetVertex(1)->GetPoint(), 10, 0, 3);
  ExpectPoint(polyline.GetVertex(2)->GetPoint(), 10, 5, 3);
  EXPECT_DOUBLE_EQ(polyline.GetVertex(0)->GetBulge(), 0.5);
  EXPECT_DOUBLE_EQ(polyline.GetVertex(2)->GetBulge(), -0.5);
  EXPECT_FLOAT_EQ(polyline.GetVertex(1)->GetStartWidth(), 3.0f);
  EXPECT_FLOAT_EQ(polyline.GetVertex(1)->GetEndWidth(), 4.0f);
  EXPECT_FLOAT_EQ(polyline.GetVertex(2)->GetStartWidth(), 0.0f);
}

TEST(DwgReadPolylines, LWPolylineFlagOneAnnouncesTheExtrusionAndDoesNotClose) {
  EntityBits bits;
  // Flag 1 makes the reader read an extrusion right after the flags, and the polyline stays open.
  bits.bs(1).bd3(0, 0, -1).bl(2).rd2(1, 1).rd2(2, 2).marker();
  TsgDXFLWPolyline polyline;
  Read<TdwgLWPline>(acR14, bits, polyline);  // before 2000 every point is raw
  EXPECT_FALSE(polyline.GetClosed());
  ExpectPoint(polyline.GetExtrusion(), 0, 0, -1);
  ASSERT_EQ(polyline.VertexCount(), 2);
  ExpectPoint(polyline.GetVertex(1)->GetPoint(), 2, 2, 0);
}

TEST(DwgReadPolylines, LWPolylineOf2010SkipsVertexIdentifiers) {
  EntityBits bits;
  // Flag 1024 adds the vertex identifiers of 2010. Two identifiers and one width pair follow the
  // points; the identifiers are consumed and not kept.
  bits.bs(1024 | 32).bl(2).bl(2).bl(1);
  bits.rd2(0, 0).dd(1, 0).dd(0, 0);
  bits.bl(100).bl(101);       // identifiers
  bits.bd2(0.5, 0.5);         // widths of the first vertex
  bits.marker();
  TsgDXFLWPolyline polyline;
  Read<TdwgLWPline>(acR2010, bits, polyline);
  ASSERT_EQ(polyline.VertexCount(), 2);
  EXPECT_FLOAT_EQ(polyline.GetVertex(0)->GetStartWidth(), 0.5f);
}

TEST(DwgReadPolylines, LWPolylineCountsBeyondTheDataAreRefused) {
  for (const std::int64_t count : {std::int64_t{0x7FFFFFFF}, std::int64_t{-1}, std::int64_t{100000}}) {
    SCOPED_TRACE(count);
    EntityBits bits;
    // Flag 16 brings a bulge count after the vertex count of 1. Only one bulge follows, so counts
    // that are too large, or negative, must throw.
    bits.bs(16).bl(1).bl(count).rd2(0, 0).bd(1.0);
    TsgDXFLWPolyline polyline;
    TdwgLWPline reader(acR2000);
    reader.Entity = &polyline;
    BitSource src(bits);
    EXPECT_THROW(reader.ReadEntityData(src.cursor), EdwgError);
  }
}

}  // namespace
}  // namespace quorvi

// Proxy graphics: drawing commands decoded into the proxy's children, their attributes resolved
// against the drawing's layers and line types, and damaged graphics kept as far as they go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_proxy_graphics.h"
#include "cad/formats/dwg/dwg_read_special.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/polygons.h"
#include "cad/model/polylines.h"
#include "cad/model/proxy.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"
#include "platform/codepage.h"
#include "dwg_annotation_bits.h"

namespace quorvi {
namespace {

using dwgannot::Bits;
using dwgannot::Bytes;

// Graphics of the given commands: total size, count, then each command with its size and type.
struct Graphics {
  Bytes body;
  int count = 0;
  // Each record is its size, its type and its data, where the size 8 + data.size() counts its own
  // two 32-bit header fields; e.g. a two-point list (4 + 2·24 = 52 data bytes) is written with
  // size 60.
  Graphics& Command(std::int32_t type, const Bytes& data) {
    body.i32(static_cast<std::int32_t>(8 + data.size())).i32(type).append(data.get());
    ++count;
    return *this;
  }
  // Prefixes the body with a total size of 8 + body bytes (again counting the two header fields)
  // and the number of Command calls; tests that need a forged count write this header themselves
  // from body.
  std::vector<std::uint8_t> Get() const {
    Bytes all;
    all.i32(static_cast<std::int32_t>(8 + body.size())).i32(count).append(body.get());
    return all.get();
  }
};

// The point-list payload is a 32-bit count followed by three doubles per point, so n points take 4
// + 24n bytes.
Bytes Points(std::vector<TFPoint> points) {
  Bytes b;
  b.i32(static_cast<std::int32_t>(points.size()));
  for (const TFPoint& p : points) b.p3(p.X, p.Y, p.Z);
  return b;
}

// The sixteen doubles are written row by row with the offset in the fourth column; the transform
// test shows a line moved by tx in X under each one.
Bytes Translation(double tx, double ty, double tz) {
  Bytes b;
  const double m[16] = {1, 0, 0, tx, 0, 1, 0, ty, 0, 0, 1, tz, 0, 0, 0, 1};
  for (double v : m) b.f64(v);
  return b;
}

Bytes Value(std::int32_t v) { return Bytes().i32(v); }

// The bit limit is the whole buffer, data.size() * 8, so decoding may run up to its last byte.
void Decode(TsgDXFProxy& proxy, const std::vector<std::uint8_t>& data) {
  TdwgBitCursor cursor(data.data(), data.size());
  ReadProxyData(proxy, cursor, data.size() * 8);
}

TEST(DwgProxyGraphics, PolylinesPolygonsAndTheFillFlag) {
  Graphics g;
  g.Command(6, Points({{0, 0, 0}, {1, 2, 0}}));
  g.Command(6, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  g.Command(7, Points({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}));
  // The fill command creates no child; it only changes how the next polygon command is built.
  g.Command(20, Value(0));
  g.Command(7, Points({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}));
  // The same point list with one more point (0,0,1) appended; the result is still a three-vertex
  // polyline, so the extra point is not taken as a vertex.
  g.Command(32, Points({{5, 5, 0}, {6, 6, 0}, {7, 5, 0}}).p3(0, 0, 1));
  TsgDXFProxy proxy;
  Decode(proxy, g.Get());
  // Five geometric commands give five children and as many records; the fill command adds neither.
  ASSERT_EQ(proxy.GetCount(), 5);
  ASSERT_EQ(proxy.Records().size(), 5u);

  auto* line = As<TsgDXFLine>(proxy.GetEntity(0));
  ASSERT_NE(line, nullptr) << "two points make a line";
  EXPECT_EQ(line->GetPoint1().Y, 2.0);

  auto* open = As<TsgDXFPolyline>(proxy.GetEntity(1));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->VertexCount(), 3);
  EXPECT_FALSE(open->GetClosed());

  auto* filled = As<TsgCADPolyPolygon>(proxy.GetEntity(2));
  ASSERT_NE(filled, nullptr) << "a polygon under the default fill flag is a filled area";
  ASSERT_EQ(filled->Boundaries().size(), 1u);
  EXPECT_EQ(filled->Boundaries()[0].size(), 3u);
  EXPECT_EQ(filled->Boundaries()[0][2].Y, 3.0);

  auto* closed = As<TsgDXFPolyline>(proxy.GetEntity(3));
  ASSERT_NE(closed, nullptr) << "after fill 0 a polygon is a closed polyline";
  EXPECT_TRUE(closed->GetClosed());

  auto* withNormal = As<TsgDXFPolyline>(proxy.GetEntity(4));
  ASSERT_NE(withNormal, nullptr);
  EXPECT_EQ(withNormal->VertexCount(), 3);
}

// Two nested translations of 1 in X put the first line at X = 2, after one pop the second at X =
// 1, and after the second pop the third at X = 0.
TEST(DwgProxyGraphics, TransformsStackAndPop) {
  Graphics g;
  g.Command(29, Translation(1, 0, 0));
  g.Command(29, Translation(1, 0, 0));
  g.Command(6, Points({{0, 0, 0}, {0, 1, 0}}));
  g.Command(31, Bytes());
  g.Command(6, Points({{0, 0, 0}, {0, 1, 0}}));
  g.Command(31, Bytes());
  g.Command(31, Bytes());  // one pop too many changes nothing
  g.Command(6, Points({{0, 0, 0}, {0, 1, 0}}));
  TsgDXFProxy proxy;
  Decode(proxy, g.Get());
  ASSERT_EQ(proxy.GetCount(), 3);
  const double expected[] = {2.0, 1.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    auto* line = As<TsgDXFLine>(proxy.GetEntity(i));
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->GetPoint().X, expected[i]) << "line " << i;
    EXPECT_DOUBLE_EQ(line->GetPoint1().X, expected[i]) << "line " << i;
    EXPECT_DOUBLE_EQ(line->GetPoint1().Y, 1.0);
  }
}

TEST(DwgProxyGraphics, CirclesArcsMeshesAndShells) {
  Graphics g;
  // Center, radius 2 and normal; the result is a 48-vertex polyline whose first vertex satisfies
  // x² + y² = 4, i.e. lies on the circle.
  g.Command(2, Bytes().p3(0, 0, 0).f64(2.0).p3(0, 0, 1));
  // Three points on the unit circle around the origin define this circle.
  g.Command(3, Bytes().p3(1, 0, 0).p3(0, 1, 0).p3(-1, 0, 0));
  g.Command(3, Bytes().p3(0, 0, 0).p3(1, 0, 0).p3(2, 0, 0));  // collinear: no circle
  // Center, radius 1, normal, start vector (1,0,0), sweep π/2 and a trailing int; the last of the
  // 48 vertices lands at Y = 1, a quarter turn from the start.
  g.Command(4, Bytes().p3(0, 0, 0).f64(1.0).p3(0, 0, 1).p3(1, 0, 0).f64(1.5707963267948966).i32(0));
  Bytes mesh;
  // A 2 by 2 mesh followed by its four vertices.
  mesh.i32(2).i32(2).p3(0, 0, 0).p3(1, 0, 0).p3(0, 1, 0).p3(1, 1, 0);
  g.Command(8, mesh);
  Bytes shell;
  // Three vertices, then a face list four ints long holding one face: its vertex count 3 and
  // indices 0, 1, 2. The polyface face checked below stores them from 1, so 0 becomes 1 and 2
  // becomes 3.
  shell.i32(3).p3(0, 0, 0).p3(1, 0, 0).p3(0, 1, 0).i32(4).i32(3).i32(0).i32(1).i32(2);
  g.Command(9, shell);
  TsgDXFProxy proxy;
  Decode(proxy, g.Get());
  // Because the collinear circle yields nothing, the arc lands at index 2 and the mesh and shell
  // at 3 and 4.
  ASSERT_EQ(proxy.GetCount(), 5) << "the collinear circle is left out";

  auto* circle = As<TsgDXFPolyline>(proxy.GetEntity(0));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->VertexCount(), 48);
  EXPECT_NEAR(circle->GetVertex(0)->GetPoint().X * circle->GetVertex(0)->GetPoint().X +
                  circle->GetVertex(0)->GetPoint().Y * circle->GetVertex(0)->GetPoint().Y,
              4.0, 1e-9);
  auto* arc = As<TsgDXFPolyline>(proxy.GetEntity(2));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->VertexCount(), 48);
  EXPECT_NEAR(arc->GetVertex(47)->GetPoint().Y, 1.0, 1e-9);

  auto* m = As<TsgDXFPolyline>(proxy.GetEntity(3));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetMeshM(), 2);
  EXPECT_EQ(m->GetMeshN(), 2);
  EXPECT_EQ(m->VertexCount(), 4);

  auto* pf = As<TsgDXFPolyline>(proxy.GetEntity(4));
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(pf->GetFlags(), TsgDXFPolyline::kPolyfaceMesh);
  ASSERT_EQ(pf->VertexCount(), 4);
  TsgDXFVertex* face = pf->GetVertex(3);
  EXPECT_EQ(face->GetFlags(), TsgDXFVertex::kPolyfaceFace);
  EXPECT_EQ(face->GetPolyFaceIndex1(), 1);
  EXPECT_EQ(face->GetPolyFaceIndex3(), 3);
}

Bytes ByteText(const std::string& value, std::int32_t length, double height) {
  Bytes b;
  // Direction (0,1,0) is what gives the 90-degree rotation checked later.
  b.p3(1, 2, 0).p3(0, 0, 1).p3(0, 1, 0);  // position, normal, direction (90 degrees)
  b.text(value).u8(0);
  // Pads the string plus terminator to a multiple of four: "ABCDE" with its zero is 6 bytes, so
  // two zero bytes follow and the length field starts at offset 8 of the string.
  for (std::size_t n = value.size() + 1; n % 4 != 0; ++n) b.u8(0);
  b.i32(length).i32(0).f64(height).f64(0.8).f64(0.0).p3(1, 0, 0).i32(0).text("romans").u8(0);
  return b;
}

TEST(DwgProxyGraphics, TextsTakeTheirLengthHeightAndRotation) {
  Graphics g;
  // A length of -1 keeps the whole string, a length of 3 cuts it to "ABC".
  g.Command(11, ByteText("ABCDE", -1, 2.5));
  g.Command(11, ByteText("ABCDE", 3, 2.5));
  g.Command(29, Bytes().append(Translation(0, 0, 0).get()));  // scale 1 under a transform
  Bytes wide;
  // Direction (-1,0,0) gives the 180-degree rotation checked for the wide text.
  wide.p3(0, 0, 0).p3(0, 0, 1).p3(-1, 0, 0).f64(1.0).f64(1.0).f64(0.0);
  // UTF-16 units 'a', U+00E9 and U+AC00, then a zero unit ending the string.
  wide.u16('a').u16(0x00E9).u16(0xAC00).u16(0);
  g.Command(36, wide);
  TsgDXFProxy proxy;
  Decode(proxy, g.Get());
  ASSERT_EQ(proxy.GetCount(), 3);
  auto* whole = As<TsgDXFText>(proxy.GetEntity(0));
  auto* cut = As<TsgDXFText>(proxy.GetEntity(1));
  auto* unicode = As<TsgDXFText>(proxy.GetEntity(2));
  ASSERT_TRUE(whole && cut && unicode);
  EXPECT_EQ(whole->GetText(), "ABCDE");
  EXPECT_EQ(cut->GetText(), "ABC");
  EXPECT_DOUBLE_EQ(whole->GetHeight(), 2.5);
  EXPECT_FLOAT_EQ(whole->GetRotation(), 90.0f);
  EXPECT_EQ(whole->GetPoint().Y, 2.0);
  EXPECT_EQ(whole->Font().Name, "romans") << "a font name without extension is taken";
  EXPECT_EQ(unicode->GetText(), "a\\U+00E9" + cp949("가")) << "Hangul as CP949, what CP949 lacks escaped";
  EXPECT_FLOAT_EQ(unicode->GetRotation(), 180.0f);
}

TEST(DwgProxyGraphics, DirectionAnglesAndWideText) {
  struct Case {
    double dx, dy, degrees;
  };
  // Angles run from 0 to under 360, so directions with negative Y come out as 225, 270 and 315;
  // the zero vector is expected at 270.
  const Case cases[] = {{1, 0, 0},      {0, 1, 90},      {-1, 0, 180},   {0, -1, 270}, {0, 0, 270},
                        {1, 1, 45},     {-1, 1, 135},    {-1, -1, 225},  {1, -1, 315}};
  for (const Case& c : cases) EXPECT_NEAR(ProxyDirectionAngle(c.dx, c.dy), c.degrees, 1e-9) << c.dx << "," << c.dy;
  // Characters from space through '~' pass unchanged, while 0x7F becomes \U+ with four uppercase
  // hex digits.
  EXPECT_EQ(ProxyWideText(u"A~ \x7F"), "A~ \\U+007F");
  EXPECT_EQ(ProxyWideText(u"\x00E9"), "\\U+00E9");
}

// Each case writes its own header, a total size of 0 and a count of 1 + claimed, then one good
// line, then the damaged tail.
TEST(DwgProxyGraphics, DamagedGraphicsKeepWhatWasDecoded) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> tail;  // appended after one good line command
    int claimed;                     // command count claimed in addition
  };
  // A command size of 1000 beyond the remaining bytes, type 6 and a point count of 0x7FFFFFFF.
  const std::vector<std::uint8_t> hugeCount = Bytes().i32(1000).i32(6).i32(0x7FFFFFFF).get();
  // A size of 4, below the 8 bytes the size and type fields take themselves.
  const std::vector<std::uint8_t> tinySize = Bytes().i32(4).i32(6).get();
  const std::vector<std::uint8_t> pastEnd = Bytes().i32(5000).i32(6).get();
  // The size covers header, count and one point (8 + 4 + 24 = 36), while the count claims three
  // points.
  const std::vector<std::uint8_t> truncated = Bytes().i32(8 + 4 + 24).i32(6).i32(3).p3(0, 0, 0).get();
  // A 0x10000 by 0x10000 mesh would need 2^32 vertices from a command of 24 bytes.
  const std::vector<std::uint8_t> badMesh = Bytes().i32(24).i32(8).i32(0x10000).i32(0x10000).get();
  const Case cases[] = {{"count beyond the data", hugeCount, 1},
                        {"command smaller than its header", tinySize, 1},
                        {"command past the end", pastEnd, 1},
                        {"points cut off", truncated, 1},
                        {"mesh larger than the data", badMesh, 1},
                        {"command count of two billion", {}, 2000000000}};
  for (const Case& c : cases) {
    Graphics g;
    g.Command(6, Points({{0, 0, 0}, {1, 0, 0}}));
    Bytes all;
    all.i32(0).i32(1 + c.claimed).append(g.body.get()).append(c.tail);
    TsgDXFProxy proxy;
    TdwgBitCursor cursor(all.get().data(), all.get().size());
    ReadProxyData(proxy, cursor, all.size() * 8);
    // In every case only the good line survives; nothing partial is added and no child is lost.
    EXPECT_EQ(proxy.GetCount(), 1) << c.name;
    EXPECT_EQ(proxy.Records().size(), 1u) << c.name;
  }
}

TEST(DwgProxyGraphics, UnknownCommandsArePassedOverBySize) {
  Graphics g;
  // Type 99 with 12 data bytes is written with size 20, the amount the decoder must step over to
  // reach the line.
  g.Command(99, Bytes().i32(1).i32(2).i32(3));
  g.Command(6, Points({{0, 0, 0}, {1, 0, 0}}));
  TsgDXFProxy proxy;
  Decode(proxy, g.Get());
  ASSERT_EQ(proxy.GetCount(), 1);
  EXPECT_NE(As<TsgDXFLine>(proxy.GetEntity(0)), nullptr);
}

// Layers are created in the order 0, B, A, OWN but their handles order them 0 (0x10), A (0x20), B
// (0x30), OWN (0x40); the checks below follow the handle order, not the creation order.
TEST(DwgProxyGraphics, AttributesResolveAgainstLayersAndLineTypesInHandleOrder) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  TsgDXFLayer* zero = conv.LayerByName("0");
  TsgDXFLayer* b = conv.LayerByName("B");
  TsgDXFLayer* a = conv.LayerByName("A");
  TsgDXFLayer* own = conv.LayerByName("OWN");
  zero->SetHandle(0x10);
  b->SetHandle(0x30);
  a->SetHandle(0x20);
  own->SetHandle(0x40);

  Graphics g;
  g.Command(6, Points({{0, 0, 0}, {1, 0, 0}}));  // before any attribute
  // Command 14 with value 3 gives the following children color 3.
  g.Command(14, Value(3));
  // Index 2 resolves to B and index 0 to layer "0", as the checks on children 1 and 2 show.
  g.Command(16, Value(2));
  g.Command(6, Points({{0, 0, 0}, {2, 0, 0}}));
  g.Command(16, Value(0));
  g.Command(6, Points({{0, 0, 0}, {3, 0, 0}}));
  // Index 9 lies past the layer list, and color 0 leaves the child on the proxy's own color 5.
  g.Command(16, Value(9));
  g.Command(14, Value(0));
  g.Command(6, Points({{0, 0, 0}, {4, 0, 0}}));

  auto* proxy = new TsgDXFProxy();
  // The proxy's own layer and color are what children take before any attribute command and when
  // an index does not resolve.
  proxy->SetLayer(own);
  proxy->SetColor(TsgDXFConverter::IntToColor(5));
  const std::vector<std::uint8_t> data = g.Get();
  TdwgBitCursor cursor(data.data(), data.size());
  ReadProxyData(*proxy, cursor, data.size() * 8);
  ASSERT_EQ(proxy->GetCount(), 4);
  // The proxy is added to the converter's entities before LoadProxySubEntities resolves its
  // children against the converter's layers and line types.
  conv.FEntities()->AddEntity(proxy);
  LoadProxySubEntities(conv, {proxy});

  EXPECT_EQ(proxy->GetEntity(0)->GetLayer(), own);
  EXPECT_EQ(proxy->GetEntity(0)->GetColor(), TsgDXFConverter::IntToColor(5));
  EXPECT_EQ(proxy->GetEntity(1)->GetLayer(), b) << "index 2: the second non-\"0\" layer by handle";
  EXPECT_EQ(proxy->GetEntity(1)->GetColor(), TsgDXFConverter::IntToColor(3));
  EXPECT_EQ(proxy->GetEntity(2)->GetLayer(), zero);
  EXPECT_EQ(proxy->GetEntity(3)->GetLayer(), own) << "an index past the list";
  EXPECT_EQ(proxy->GetEntity(3)->GetColor(), TsgDXFConverter::IntToColor(5));
  EXPECT_FALSE(IsBadRect(proxy->GetBox())) << "the proxy is announced after its children";
}

TEST(DwgProxyGraphics, ProxyReaderStepsOverItsGraphicsWhereverDecodingStops) {
  // Graphics whose command count claims more than there is: the reader still continues after them.
  Graphics g;
  g.Command(6, Points({{0, 0, 0}, {1, 0, 0}}));
  std::vector<std::uint8_t> graphics = g.Get();
  // Rewrites the count to 7 while only one command follows.
  graphics[4] = 7;  // count 7
  // Four 0xFF bytes after the real command give the decoder garbage where the second claimed
  // command would start.
  graphics.insert(graphics.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  Bits bits;
  // The graphics are wrapped as a 32-bit byte length, the raw bytes and a marker; SkipGraphics
  // must leave the cursor at the marker whatever the decoder made of the bytes.
  bits.rl(static_cast<std::uint32_t>(graphics.size())).raw_bytes(graphics).marker();
  dwgannot::Source src(bits);
  TdwgProxy reader(acR2000);
  TsgDXFProxy proxy;
  reader.Entity = &proxy;
  reader.SkipGraphics(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  EXPECT_EQ(proxy.GetCount(), 1);

  Bits bad;
  // A length of 100000 with nothing behind it makes SkipGraphics throw EdwgError instead of
  // stepping past the data.
  bad.rl(100000).marker();
  dwgannot::Source bsrc(bad);
  EXPECT_THROW(reader.SkipGraphics(bsrc.cursor), EdwgError);
}

}  // namespace
}  // namespace quorvi

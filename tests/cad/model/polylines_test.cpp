#include "cad/model/polylines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cad/geom/lines.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/converter.h"
#include "cad/model/table_items.h"

namespace quorvi {
namespace {

constexpr double kPi = std::numbers::pi;

TsgDXFVertex* Vertex(TFPoint p, double bulge = 0.0, double ws = 0.0, double we = 0.0) {
  auto* v = new TsgDXFVertex();
  v->SetPoint(p);
  v->SetBulge(bulge);
  v->SetStartWidth(ws);
  v->SetEndWidth(we);
  return v;
}

template <class Poly = TsgDXFLWPolyline>
std::unique_ptr<Poly> MakePolyline(std::initializer_list<TFPoint> pts, bool closed = false, double width = 0.0) {
  auto pl = std::make_unique<Poly>();
  for (const TFPoint& p : pts) EXPECT_TRUE(pl->AddEntity(Vertex(p, 0.0, width, width)));
  pl->SetClosed(closed);
  return pl;
}

// Distance of p from the line through a and b (XY).
double OffLine(const TFPoint& p, const TFPoint& a, const TFPoint& b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  return std::fabs((p.X - a.X) * dy - (p.Y - a.Y) * dx) / std::hypot(dx, dy);
}

void ExpectPoint(const TFPoint& got, const TFPoint& want, double eps = 1e-9) {
  EXPECT_NEAR(got.X, want.X, eps);
  EXPECT_NEAR(got.Y, want.Y, eps);
  EXPECT_NEAR(got.Z, want.Z, eps);
}

// A dashed line type: dash 1, gap 0.5.
std::unique_ptr<TsgDXFLineType> DashedType() {
  auto lt = std::make_unique<TsgDXFLineType>();
  lt->GetLines()->AddTick(1.0);
  lt->GetLines()->AddTick(-0.5);
  return lt;
}

// ---------------------------------------------------------------------------------------------
// Points list

TEST(Polyline, ClosingPointIsNotRepeatedAndSolidLineSharesItsList) {
  for (bool closed : {false, true}) {
    auto pl = MakePolyline({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, closed);
    pl->Loaded(nullptr);
    ASSERT_EQ(pl->PointCount(), 3) << closed;
    ExpectPoint(pl->GetPoint(2), {4, 3, 0});
    EXPECT_TRUE(pl->IsDottedShared());
    EXPECT_EQ(pl->DottedCount(), pl->PointCount());
    EXPECT_EQ(pl->GetClosed(), closed);
    EXPECT_TRUE(pl->Outline().empty());
    const TFRect box = pl->GetBox();
    ExpectPoint(box.TopLeft, {0, 3, 0});
    ExpectPoint(box.BottomRight, {4, 0, 0});
  }
}

TEST(Polyline, KindsAndChildren) {
  auto lw = MakePolyline({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(lw->GetEntType(), ceLWPolyline);
  EXPECT_EQ(lw->EntName(), "LWPOLYLINE");
  EXPECT_EQ(TsgDXFPolyline().GetEntType(), cePolyline);
  EXPECT_EQ(TsgDWGPolyline().GetEntType(), cePolyline);
  // Without a drawing the children are the vertices.
  EXPECT_EQ(lw->GetCount(), 2);
  EXPECT_EQ(lw->GetEntity(1), lw->GetVertex(1));
  EXPECT_EQ(lw->GetEntity(2), nullptr);
  // Only plain vertices are taken over.
  TsgDXFLine line;
  EXPECT_FALSE(lw->AddEntity(&line));
  EXPECT_FALSE(lw->AddEntity(nullptr));
  EXPECT_EQ(lw->VertexCount(), 2);
}

TEST(Polyline, SegmentModeMakesALineOrArcOfEachSegment) {
  TsgDXFConverter conv;
  conv.SetVertexChildren(0);
  int created = 0;
  conv.OnCreate = [&created](TsgDXFEntity* e) {
    ++created;
    EXPECT_EQ(e->GetHandle(), 0u);  // handed over before it is announced
  };
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({0, 0, 0}));
  pl->AddEntity(Vertex({4, 0, 0}, -1.0));  // a half circle above, clockwise to (8, 0)
  pl->AddEntity(Vertex({8, 0, 0}));
  pl->SetZThick(1.5);
  pl->SetVisibility(false);

  // Outside segment mode there are no segment entities.
  pl->Loaded(&conv);
  EXPECT_EQ(pl->GetCount(), 0);
  EXPECT_EQ(created, 0);

  conv.SetClipTestMode(1);
  pl->Loaded(&conv);
  ASSERT_EQ(pl->GetCount(), 2);
  EXPECT_EQ(created, 2);
  auto* line = As<TsgDXFLine>(pl->GetEntity(0));
  ASSERT_NE(line, nullptr);
  ExpectPoint(line->GetPoint(), {0, 0, 0});
  ExpectPoint(line->GetPoint1(), {4, 0, 0});
  EXPECT_EQ(line->GetZThick(), 1.5f);
  EXPECT_FALSE(line->GetVisibility());
  EXPECT_NE(line->GetHandle(), 0u);
  auto* arc = As<TsgDXFArc>(pl->GetEntity(1));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->GetEntType(), ceArc);
  EXPECT_FALSE(arc->GetClosed());
  ExpectPoint(arc->GetPoint(), {6, 0, 0});
  EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-12);
  // An arc runs counter-clockwise: the clockwise bulge from (4, 0) is the arc from (8, 0) back.
  ExpectPoint(arc->GetStartingPoint(), {8, 0, 0}, 1e-12);
  ExpectPoint(arc->GetEndingPoint(), {4, 0, 0}, 1e-12);
  // The arc covers the polyline's half circle, above the X axis.
  EXPECT_GT(pl->GetPoint(2 + 24).Y, 1.9);
  ASSERT_EQ(arc->PointCount(), 2 * 48);  // with its thickness copy
  for (int i = 1; i < 47; ++i) EXPECT_GT(arc->GetPoint(i).Y, 0.0) << i;
  // Announcing again replaces them; iterating hands them over in order.
  pl->Loaded(&conv);
  EXPECT_EQ(pl->GetCount(), 2);
  std::vector<TsgCADEnities> kinds;
  TsgInvokeProcs procs;
  procs.entity = [&kinds](TsgDXFEntity* e) {
    kinds.push_back(e->GetEntType());
    return 0;
  };
  pl->Iterate(&conv, procs);
  EXPECT_EQ(kinds, (std::vector<TsgCADEnities>{ceLine, ceArc}));
  // While vertices are the children, nothing is iterated.
  conv.SetVertexChildren(1);
  kinds.clear();
  pl->Iterate(&conv, procs);
  EXPECT_TRUE(kinds.empty());
  EXPECT_EQ(pl->GetCount(), 3);
  conv.SetVertexChildren(0);

  // A segment with a dashed line type scaled by the entity gets the dashes a line of its own gets.
  auto lt = DashedType();
  auto dashed = MakePolyline({{0, 0, 0}, {10, 0, 0}});
  dashed->SetLineType(lt.get());
  dashed->SetLineTypeScale(2.0);
  dashed->Loaded(&conv);
  ASSERT_EQ(dashed->GetCount(), 1);
  auto* segment = As<TsgDXFLine>(dashed->GetEntity(0));
  ASSERT_NE(segment, nullptr);
  TsgDXFLine alone;
  alone.SetLineType(lt.get());
  alone.SetLineTypeScale(2.0);
  alone.SetPoint({0, 0, 0});
  alone.SetPoint1({10, 0, 0});
  alone.Loaded(&conv);
  ASSERT_EQ(segment->DisplayList().size(), alone.DisplayList().size());
  for (std::size_t i = 0; i < alone.DisplayList().size(); ++i)
    ExpectPoint(segment->DisplayList()[i], alone.DisplayList()[i]);
}

struct BulgeCase {
  double bulge;
};

class BulgeArc : public ::testing::TestWithParam<double> {};

// One bulged segment from (0, 0) to (4, 0): the start, 47 arc points, the end, and the last vertex
// alone. The arc has radius chord·(1 + b²)/(4|b|), sweeps 4·atan(b), counter-clockwise for b > 0.
TEST_P(BulgeArc, RadiusSweepAndDirection) {
  const double b = GetParam();
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({0, 0, 0}, b));
  pl->AddEntity(Vertex({4, 0, 0}));
  pl->Loaded(nullptr);
  ASSERT_EQ(pl->PointCount(), 50);
  const double chord = 4.0;
  const double r = chord * (1 + b * b) / (4 * std::fabs(b));
  // The arc's middle lies b·chord/2 to the right of the chord direction (below the X axis for b > 0);
  // the centre is a radius from there, towards the chord.
  const double midY = -b * chord / 2;
  const TFPoint centre{2.0, midY + (b > 0 ? r : -r), 0};
  ExpectPoint(pl->GetPoint(0), {0, 0, 0});
  ExpectPoint(pl->GetPoint(48), {4, 0, 0});
  ExpectPoint(pl->GetPoint(49), {4, 0, 0});
  double sweep = 0.0;
  for (int i = 1; i <= 47; ++i) {
    const TFPoint p = pl->GetPoint(i);
    EXPECT_NEAR(DistanceFPoint(p, centre), r, 1e-9) << i;
    const TFPoint a = SubFPoint(pl->GetPoint(i - 1), centre);
    const TFPoint c = SubFPoint(p, centre);
    sweep += std::atan2(a.X * c.Y - a.Y * c.X, a.X * c.X + a.Y * c.Y);
  }
  EXPECT_NEAR(sweep, 4 * std::atan(b), 1e-9);
  EXPECT_NEAR(pl->GetPoint(24).Y, midY, 0.1 * std::fabs(midY) + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Bulges, BulgeArc, ::testing::Values(1.0, 0.5, -0.5, 2.0, -0.2, -1.0));

TEST(Polyline, BulgedSegmentsFollowOneAnother) {
  // Two half circles: each gives 49 points, the second starting with the first's end again.
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({0, 0, 0}, 1));
  pl->AddEntity(Vertex({2, 0, 0}, 1));
  pl->AddEntity(Vertex({4, 0, 0}));
  pl->Loaded(nullptr);
  ASSERT_EQ(pl->PointCount(), 49 + 49 + 1);
  ExpectPoint(pl->GetPoint(48), {2, 0, 0});
  ExpectPoint(pl->GetPoint(49), {2, 0, 0});
}

TEST(Polyline, CoincidentVerticesGiveOnePointAndNoArc) {
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({1, 1, 0}, 1.0));
  pl->AddEntity(Vertex({1, 1 + 1e-8, 0}, 0.5));
  pl->AddEntity(Vertex({3, 1, 0}));
  pl->Loaded(nullptr);
  // (1,1) alone, then the bulged segment to (3,1): 49 points, then the last vertex.
  EXPECT_EQ(pl->PointCount(), 1 + 49 + 1);
}

TEST(Polyline, ClosedPolylineClosesThroughItsLastBulge) {
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({0, 0, 0}));
  pl->AddEntity(Vertex({2, 0, 0}, -1.0));
  pl->SetClosed(true);
  pl->Loaded(nullptr);
  ASSERT_EQ(pl->PointCount(), 1 + 49);
  ExpectPoint(pl->GetPoint(49), {0, 0, 0});
}

TEST(Polyline, DashedLineTypeFillsTheDottedListWithPairs) {
  auto lt = DashedType();
  auto pl = MakePolyline({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}});
  pl->SetLineType(lt.get());
  pl->SetLineTypeScale(1.0);
  pl->Loaded(nullptr);
  EXPECT_TRUE(pl->HasSeparateDotted());
  EXPECT_EQ(pl->PointCount(), 3);
  ASSERT_GT(pl->DottedCount(), 0);
  EXPECT_EQ(pl->DottedCount() % 2, 0);
  // The first dash runs from the start one unit along the first segment.
  ExpectPoint(pl->GetDottedPoint(0), {0, 0, 0});
  ExpectPoint(pl->GetDottedPoint(1), {1, 0, 0});
  for (int i = 0; i < pl->DottedCount(); i += 2)
    EXPECT_LE(DistanceFPoint(pl->GetDottedPoint(i), pl->GetDottedPoint(i + 1)), 1.0 + 1e-9);

  // The line type scale stretches the dashes; the pattern's own scale is left as it was.
  pl->SetLineTypeScale(2.0);
  pl->Loaded(nullptr);
  ExpectPoint(pl->GetDottedPoint(1), {2, 0, 0});
  EXPECT_EQ(lt->GetLines()->GetScale(), 1.0);
}

TEST(Polyline, ThicknessRaisesACopyAndKeepsTheClosedFlag) {
  auto pl = MakePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
  pl->SetZThick(2.0);
  pl->Loaded(nullptr);
  ASSERT_EQ(pl->PointCount(), 8);
  for (int i = 0; i < 4; ++i) {
    const TFPoint lo = pl->GetPoint(i), hi = pl->GetPoint(i + 4);
    ExpectPoint(hi, {lo.X, lo.Y, lo.Z + 2});
  }
  // Saved closed; drawn as a band closed in the N direction.
  EXPECT_TRUE(pl->GetClosed());
  EXPECT_EQ(pl->GetFlags(), 1u);
  EXPECT_TRUE(pl->GetIsThickClosed());
  EXPECT_EQ(pl->GetDrawFlags(), 32u);
  EXPECT_EQ(pl->GetBox().BottomRight.Z, 2.0);
  // A second announcement gives the same result.
  pl->Loaded(nullptr);
  EXPECT_EQ(pl->PointCount(), 8);
  EXPECT_TRUE(pl->GetClosed());

  auto open = MakePolyline({{0, 0, 0}, {1, 0, 0}});
  open->SetZThick(2.0);
  open->Loaded(nullptr);
  EXPECT_FALSE(open->GetIsThickClosed());
  EXPECT_EQ(open->GetDrawFlags(), 0u);

  // A polygon mesh closed in M keeps its mesh drawing from the first announcement on; thickness
  // makes no band of it.
  auto mesh = MakePolyline<TsgDXFPolyline>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, true);
  mesh->SetMeshM(2);
  mesh->SetMeshN(2);
  mesh->SetZThick(2.0);
  for (int pass = 0; pass < 2; ++pass) {
    mesh->Loaded(nullptr);
    EXPECT_TRUE(mesh->GetIsPolygonMesh());
    EXPECT_FALSE(mesh->GetIsThickClosed()) << "announcement " << pass + 1;
    EXPECT_EQ(mesh->GetDrawFlags(), 1u);
    EXPECT_EQ(mesh->PointCount(), 4);
  }
}

TEST(Polyline, ExtrusionTurnsPointsIntoWorldCoordinates) {
  // The mirrored object coordinate system (0, 0, −1): X runs the other way.
  auto pl = MakePolyline({{1, 2, 3}, {4, 2, 3}});
  pl->SetExtrusion({0, 0, -1});
  pl->Loaded(nullptr);
  ASSERT_EQ(pl->PointCount(), 2);
  ExpectPoint(pl->GetPoint(0), {-1, 2, -3});
  ExpectPoint(pl->GetPoint(1), {-4, 2, -3});
  // Vertices stay in object coordinates: announcing again gives the same points.
  pl->Loaded(nullptr);
  ExpectPoint(pl->GetPoint(0), {-1, 2, -3});
}

TEST(Polyline, MeshesAndFaces) {
  auto mesh = std::make_unique<TsgDXFPolyline>();
  for (int i = 0; i < 12; ++i) mesh->AddEntity(Vertex({double(i % 3), double(i / 3), 0}));
  mesh->SetMeshM(3);
  mesh->SetMeshN(4);
  mesh->SetFlags(16);
  mesh->Loaded(nullptr);
  EXPECT_EQ(mesh->PointCount(), 12);
  EXPECT_TRUE(mesh->GetIsPolygonMesh());
  EXPECT_TRUE(mesh->IsDottedShared());
  mesh->SetMeshM(1);
  EXPECT_FALSE(mesh->GetIsPolygonMesh());

  // A polyface mesh: four coordinate vertices and two face records.
  auto face = std::make_unique<TsgDXFPolyline>();
  for (TFPoint p : {TFPoint{0, 0, 0}, TFPoint{1, 0, 0}, TFPoint{1, 1, 0}, TFPoint{0, 1, 0}}) {
    TsgDXFVertex* v = Vertex(p);
    v->SetFlags(192);
    face->AddEntity(v);
  }
  for (int f = 0; f < 2; ++f) {
    TsgDXFVertex* v = Vertex({});
    v->SetFlags(128);
    v->SetPolyFaceIndex1(1 + f);
    v->SetPolyFaceIndex2(2 + f);
    v->SetPolyFaceIndex3(3);
    face->AddEntity(v);
  }
  face->SetFlags(64);
  face->SetMeshM(4);
  face->SetMeshN(2);
  face->Loaded(nullptr);
  ASSERT_NE(face->FaceIndexes(), nullptr);
  EXPECT_EQ(*face->FaceIndexes(), (std::vector<std::int32_t>{1, 2, 3, 0, 2, 3, 3, 0}));
  EXPECT_TRUE(face->GetIsPolyFaceMesh());
  // The face records are not drawn as vertices: no segment runs to (0, 0, 0) after the last corner.
  ASSERT_EQ(face->PointCount(), 4);
  ExpectPoint(face->GetPoint(3), {0, 1, 0});
}

TEST(Polyline, DwgPolylineGivesFlatVerticesItsElevation) {
  TsgDWGPolyline pl;
  pl.SetPoint({0, 0, 5});
  TsgDXFVertex* flat = Vertex({1, 1, 0});
  TsgDXFVertex* raised = Vertex({2, 2, 2});
  ASSERT_TRUE(pl.AddEntity(flat));
  ASSERT_TRUE(pl.AddEntity(raised));
  EXPECT_EQ(flat->GetPoint().Z, 5);
  EXPECT_EQ(raised->GetPoint().Z, 2);
}

TEST(Polyline, AssignCopiesVerticesAndWidths) {
  auto src = MakePolyline<TsgDXFPolyline>({{0, 0, 0}, {1, 0, 0}}, true, 0.25);
  src->SetStartWidth(0.5);
  src->SetMeshM(7);
  TsgDXFPolyline copy;
  copy.AssignEntity(src.get());
  ASSERT_EQ(copy.VertexCount(), 2);
  EXPECT_NE(copy.GetVertex(0), src->GetVertex(0));
  EXPECT_EQ(copy.GetVertex(1)->GetStartWidth(), 0.25f);
  EXPECT_EQ(copy.GetStartWidth(), 0.5f);
  EXPECT_EQ(copy.GetMeshM(), 7);
  EXPECT_TRUE(copy.GetClosed());
}

TEST(Polyline, BoxPointsFromASmallDottedList) {
  auto pl = MakePolyline({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  pl->Loaded(nullptr);
  std::vector<TFPoint> got;
  EXPECT_TRUE(pl->BoxPointsFromDotted([&](const TFPoint& p) { got.push_back(p); }, true));
  ASSERT_EQ(got.size(), 3u);
  ExpectPoint(got[1], {2, 0, 0});
  got.clear();
  EXPECT_FALSE(pl->BoxPointsFromDotted([&](const TFPoint& p) { got.push_back(p); }, false));
  EXPECT_EQ(got.size(), 2u);  // the box corners
}

TEST(Polyline, SetClosedKeepsOtherBits) {
  TsgDXFLWPolyline pl;
  pl.SetFlags(4 | 32);
  pl.SetClosed(true);
  EXPECT_EQ(pl.GetFlags(), 37u);
  pl.SetClosed(false);
  EXPECT_EQ(pl.GetFlags(), 36u);
  EXPECT_TRUE(pl.GetIsMeshNClosed());
}

// ---------------------------------------------------------------------------------------------
// Widths

// The four corners of quadrilateral q.
std::vector<TFPoint> Quad(const TsgDXFPolyline& pl, int q) {
  return {pl.Outline()[4 * q], pl.Outline()[4 * q + 1], pl.Outline()[4 * q + 2], pl.Outline()[4 * q + 3]};
}

TEST(PolylineWidths, OffsetsArePerpendicularToTheSegment) {
  struct Case {
    TFPoint s, e;
    double ws, we;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 0.5, 0.5},
      {{0, 0, 0}, {10, 0, 0}, 1.0, 3.0},  // tapered
      {{0, 0, 0}, {3, 4, 0}, 2.0, 2.0},   // diagonal
      {{1, 1, 7}, {1, -4, 7}, 1.0, 0.0},  // to a point, at an elevation
  };
  for (const Case& c : cases) {
    auto pl = std::make_unique<TsgDXFLWPolyline>();
    pl->AddEntity(Vertex(c.s, 0, c.ws, c.we));
    pl->AddEntity(Vertex(c.e));
    pl->Loaded(nullptr);
    ASSERT_EQ(pl->Outline().size(), 4u);
    const double len = DistanceFPoint(c.s, c.e);
    const TFPoint n{-(c.e.Y - c.s.Y) / len, (c.e.X - c.s.X) / len, 0};  // left normal
    const std::vector<TFPoint> q = Quad(*pl, 0);
    ExpectPoint(q[0], SubFPoint(c.s, PtXScalar(n, c.ws / 2)));  // right at S
    ExpectPoint(q[1], AddFPoint(c.s, PtXScalar(n, c.ws / 2)));  // left at S
    ExpectPoint(q[2], AddFPoint(c.e, PtXScalar(n, c.we / 2)));  // left at E
    ExpectPoint(q[3], SubFPoint(c.e, PtXScalar(n, c.we / 2)));  // right at E
  }
}

TEST(PolylineWidths, EqualWidthsBecomeTheGlobalWidth) {
  auto pl = MakePolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false, 0.5);
  pl->Loaded(nullptr);
  EXPECT_EQ(pl->GetGlobalWidth(), 0.5f);
  ASSERT_EQ(pl->Outline().size(), 3u * 4u);
  // Every corner lies 0.25 off its segment (mitred corners included).
  const TFPoint v[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  for (int q = 0; q < 3; ++q)
    for (const TFPoint& c : Quad(*pl, q)) EXPECT_NEAR(OffLine(c, v[q], v[q + 1]), 0.25, 1e-9) << q;
  // The box holds the outline.
  EXPECT_NEAR(pl->GetBox().TopLeft.Y, 10.25, 1e-9);

  // Differing widths keep the global width at 0.
  auto mixed = std::make_unique<TsgDXFLWPolyline>();
  mixed->AddEntity(Vertex({0, 0, 0}, 0, 0.5, 0.5));
  mixed->AddEntity(Vertex({1, 0, 0}, 0, 0.2, 0.2));
  mixed->AddEntity(Vertex({2, 0, 0}));
  mixed->Loaded(nullptr);
  EXPECT_EQ(mixed->GetGlobalWidth(), 0.0f);
  EXPECT_NEAR(DistanceFPoint(Quad(*mixed, 1)[0], Quad(*mixed, 1)[1]), 0.2, 1e-6);
}

TEST(PolylineWidths, ClosingSegmentOfADifferentWidthIsKept) {
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({0, 0, 0}, 0, 1, 1));
  pl->AddEntity(Vertex({10, 0, 0}, 0, 1, 1));
  pl->AddEntity(Vertex({10, 10, 0}, 0, 0.2, 0.2));
  pl->SetClosed(true);
  pl->Loaded(nullptr);
  EXPECT_EQ(pl->GetGlobalWidth(), 0.0f);
  ASSERT_EQ(pl->Outline().size(), 12u);
  // The closing segment from (10,10) to (0,0) is 0.2 wide: its corners lie 0.1 off it.
  for (const TFPoint& c : Quad(*pl, 2)) EXPECT_NEAR(OffLine(c, {10, 10, 0}, {0, 0, 0}), 0.1, 1e-6);
}

TEST(PolylineWidths, RightAngleJointsAreMitred) {
  auto pl = MakePolyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, 1.0);
  pl->Loaded(nullptr);
  ASSERT_EQ(pl->Outline().size(), 8u);
  const std::vector<TFPoint> a = Quad(*pl, 0), b = Quad(*pl, 1);
  // First segment: square start, mitred end.
  ExpectPoint(a[0], {0, -0.5, 0});
  ExpectPoint(a[1], {0, 0.5, 0});
  ExpectPoint(a[2], {9.5, 0.5, 0});
  ExpectPoint(a[3], {10.5, -0.5, 0});
  // Second segment starts on the same corners.
  ExpectPoint(b[0], a[3]);
  ExpectPoint(b[1], a[2]);
  ExpectPoint(b[2], {9.5, 10, 0});
  ExpectPoint(b[3], {10.5, 10, 0});
}

TEST(PolylineWidths, SharpAndNearlyStraightJointsEndSquare) {
  for (double angle : {20.0, 175.0}) {
    // The second segment leaves (10, 0) at `angle` degrees from the direction back to the start.
    const double a = (180.0 - angle) * kPi / 180.0;
    const TFPoint e2{10 + 10 * std::cos(a), 10 * std::sin(a), 0};
    auto pl = MakePolyline({{0, 0, 0}, {10, 0, 0}, e2}, false, 1.0);
    pl->Loaded(nullptr);
    ASSERT_EQ(pl->Outline().size(), 8u) << angle;
    const std::vector<TFPoint> q = Quad(*pl, 0);
    ExpectPoint(q[2], {10, 0.5, 0});
    ExpectPoint(q[3], {10, -0.5, 0});
  }
}

TEST(PolylineWidths, WideArcLiesAroundItsCircle) {
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({0, 0, 0}, 1.0, 0.4, 0.4));
  pl->AddEntity(Vertex({4, 0, 0}, 0.0, 0.4, 0.4));
  pl->Loaded(nullptr);
  ASSERT_FALSE(pl->Outline().empty());
  ASSERT_EQ(pl->Outline().size() % 4, 0u);
  const TFPoint centre{2, 0, 0};
  for (std::size_t i = 0; i < pl->Outline().size(); i += 4) {
    // Widths are single precision.
    EXPECT_NEAR(DistanceFPoint(pl->Outline()[i], centre), 2.2, 1e-6);      // outer at point j
    EXPECT_NEAR(DistanceFPoint(pl->Outline()[i + 1], centre), 1.8, 1e-6);  // inner at point j
    EXPECT_NEAR(DistanceFPoint(pl->Outline()[i + 2], centre), 1.8, 1e-6);
    EXPECT_NEAR(DistanceFPoint(pl->Outline()[i + 3], centre), 2.2, 1e-6);
  }
  // The band ends at the arc's end: the last quadrilateral reaches (4, 0) ± 0.2.
  const std::size_t n = pl->Outline().size();
  ExpectPoint(pl->Outline()[n - 1], {4.2, 0, 0}, 1e-6);
}

TEST(PolylineWidths, TaperedArcEndsAtItsEndWidth) {
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({0, 0, 0}, 1.0, 0.0, 1.0));
  pl->AddEntity(Vertex({4, 0, 0}));
  pl->Loaded(nullptr);
  ASSERT_FALSE(pl->Outline().empty());
  const std::size_t n = pl->Outline().size();
  EXPECT_NEAR(DistanceFPoint(pl->Outline()[0], pl->Outline()[1]), 0.0, 1e-9);
  EXPECT_NEAR(DistanceFPoint(pl->Outline()[n - 2], pl->Outline()[n - 1]), 1.0, 1e-9);
}

TEST(PolylineWidths, BulgeBetweenCoincidentVerticesDrawsNoBand) {
  // The bulged first segment has zero length; its point is met again where the closing arc ends.
  // It must neither borrow that stretch of the outline nor hide the closing arc's band.
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({0, 0, 0}, 1.0));
  pl->AddEntity(Vertex({0, 0, 0}));
  pl->AddEntity(Vertex({4, 0, 0}, 1.0));
  pl->SetClosed(true);
  pl->SetGlobalWidth(0.2);
  pl->Loaded(nullptr);
  // The straight segment, then the closing half circle of 47 quadrilaterals.
  ASSERT_EQ(pl->Outline().size(), 4u + 47u * 4u);
  const TFPoint centre{2, 0, 0};
  for (std::size_t i = 4; i < pl->Outline().size(); i += 4) {
    EXPECT_NEAR(DistanceFPoint(pl->Outline()[i], centre), 2.1, 1e-6);
    EXPECT_NEAR(DistanceFPoint(pl->Outline()[i + 1], centre), 1.9, 1e-6);
  }
}

TEST(PolylineWidths, TwoHalfCirclesWithWidthMakeAFilledDot) {
  // The dot arrow: a closed polyline of two vertices with bulge 1 each and a global width.
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({-0.25, 0, 0}, 1.0));
  pl->AddEntity(Vertex({0.25, 0, 0}, 1.0));
  pl->SetClosed(true);
  pl->SetGlobalWidth(0.5);
  pl->Loaded(nullptr);
  ASSERT_EQ(pl->PointCount(), 98);
  // Both halves are covered: 47 quadrilaterals each.
  ASSERT_EQ(pl->Outline().size(), 2u * 47u * 4u);
  for (std::size_t i = 0; i < pl->Outline().size(); i += 4) {
    EXPECT_NEAR(VectorLength(pl->Outline()[i]), 0.5, 1e-3);      // outer edge at twice the radius
    EXPECT_NEAR(VectorLength(pl->Outline()[i + 1]), 0.0, 1e-3);  // inner edge at the centre
  }
  EXPECT_NEAR(pl->GetBox().TopLeft.Y, 0.5, 1e-3);
}

TEST(PolylineWidths, WideArcUnderAMirroringExtrusion) {
  auto pl = std::make_unique<TsgDXFLWPolyline>();
  pl->AddEntity(Vertex({0, 0, 0}, 1.0, 0.4, 0.4));
  pl->AddEntity(Vertex({4, 0, 0}));
  pl->SetExtrusion({0, 0, -1});
  pl->Loaded(nullptr);
  ASSERT_FALSE(pl->Outline().empty());
  const TFPoint centre{-2, 0, 0};  // the world centre of the mirrored arc
  for (std::size_t i = 0; i < pl->Outline().size(); i += 4) {
    EXPECT_NEAR(DistanceFPoint(pl->Outline()[i], centre), 2.2, 1e-6);
    EXPECT_NEAR(DistanceFPoint(pl->Outline()[i + 1], centre), 1.8, 1e-6);
  }
}

TEST(PolylineWidths, DegenerateInputKeepsAnEmptyOutline) {
  // All vertices at one place, with width.
  auto same = MakePolyline({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, true, 2.0);
  same->Loaded(nullptr);
  EXPECT_TRUE(same->Outline().empty());
  // A single vertex with width.
  auto one = MakePolyline({{1, 1, 0}}, false, 2.0);
  one->Loaded(nullptr);
  EXPECT_TRUE(one->Outline().empty());
  EXPECT_EQ(one->PointCount(), 1);
  // A dashed wide arc whose ends are not dash ends: no outline for the arc, nothing read wrongly.
  auto lt = DashedType();
  auto dashed = std::make_unique<TsgDXFLWPolyline>();
  dashed->AddEntity(Vertex({0.3, 0, 0}, 0.7, 1, 1));
  dashed->AddEntity(Vertex({4, 0, 0}, 0, 1, 1));
  dashed->SetLineType(lt.get());
  dashed->SetLineTypeScale(0.37);
  dashed->Loaded(nullptr);
  EXPECT_EQ(dashed->Outline().size() % 4, 0u);
  // A mesh with widths: its dotted list is never built by the flattening, and is not read.
  auto mesh = std::make_unique<TsgDXFPolyline>();
  for (int i = 0; i < 4; ++i) mesh->AddEntity(Vertex({double(i % 2), double(i / 2), 0}, 0.5, 1, 1));
  mesh->SetMeshM(2);
  mesh->SetMeshN(2);
  mesh->SetLineType(lt.get());
  mesh->Loaded(nullptr);
  EXPECT_EQ(mesh->PointCount(), 4);
}

TEST(PolylineWidths, DefaultStartingWidthAppliesWithoutVertexWidths) {
  auto pl = MakePolyline<TsgDXFPolyline>({{0, 0, 0}, {5, 0, 0}});
  pl->SetStartWidth(0.8);
  pl->Loaded(nullptr);
  EXPECT_EQ(pl->GetGlobalWidth(), 0.8f);
  ASSERT_EQ(pl->Outline().size(), 4u);
  EXPECT_NEAR(DistanceFPoint(pl->Outline()[0], pl->Outline()[1]), 0.8, 1e-6);
}

}  // namespace
}  // namespace quorvi

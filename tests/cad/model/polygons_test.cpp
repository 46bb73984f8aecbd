#include "cad/model/polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/images.h"
#include "cad/model/table_items.h"

namespace quorvi {
namespace {

Tsg2DLine* AddLine(TsgCADCurvePolygon& poly, Tsg2DBoundaryList* path, TF2DPoint a, TF2DPoint b) {
  auto line = std::make_unique<Tsg2DLine>();
  line->SetStartPoint(a);
  line->SetEndPoint(b);
  Tsg2DLine* raw = line.get();
  poly.AddEdge(path, std::move(line));
  return raw;
}

// The path of a polyline through the points in order (for comparing outlines).
std::vector<TF2DPoint> Pts(std::initializer_list<TF2DPoint> l) { return std::vector<TF2DPoint>(l); }

TEST(PolyPolygon, LoadedClosesBordersComputesBoxAndTakesLayerZero) {
  TsgDXFConverter conv;
  TsgCADPolyPolygon poly;
  EXPECT_EQ(poly.GetEntType(), cePolyPolygon);
  EXPECT_EQ(poly.GetHatchName(), "SOLID");
  EXPECT_TRUE(IsBadRect(poly.GetBox()));
  // A triangle given closed-up and one given open.
  poly.AddBoundary() = Pts({{0, 0}, {4, 0}, {0, 3}, {0, 0}});
  poly.AddBoundary() = Pts({{10, 10}, {12, 10}, {10, 13}});
  poly.AddBoundary();  // an empty one stays empty
  poly.Loaded(&conv);
  ASSERT_EQ(poly.Boundaries().size(), 3u);
  EXPECT_EQ(poly.Boundaries()[0].size(), 4u);
  ASSERT_EQ(poly.Boundaries()[1].size(), 4u);
  EXPECT_EQ(poly.Boundaries()[1].back(), (TF2DPoint{10, 10}));
  EXPECT_TRUE(poly.Boundaries()[2].empty());
  const TFRect box = poly.GetBox();
  EXPECT_EQ(box.Left(), 0);
  EXPECT_EQ(box.Right(), 12);
  EXPECT_EQ(box.Top(), 13);
  EXPECT_EQ(box.Bottom(), 0);
  ASSERT_NE(poly.GetLayer(), nullptr);
  EXPECT_EQ(poly.GetLayer()->GetName(), "0");
  EXPECT_NE(poly.GetHandle(), 0u);

  // Ends that differ by less than the point tolerance count as closed.
  TsgCADPolyPolygon nearly;
  nearly.AddBoundary() = Pts({{0, 0}, {1, 0}, {0, 1e-10}});
  nearly.CloseBoundary();
  EXPECT_EQ(nearly.Boundaries()[0].size(), 3u);
}

TEST(PolyPolygon, CopyKeepsColourAndBordersAsItsOwn) {
  TsgCADPolyPolygon src;
  src.SetColor(MakeRGBColor(1, 2, 3));
  src.AddBoundary() = Pts({{0, 0}, {1, 0}, {1, 1}});
  TsgCADPolyPolygon copy;
  copy.AssignEntity(&src);
  src.Boundaries()[0][0] = TF2DPoint{9, 9};
  EXPECT_EQ(copy.GetColor(), MakeRGBColor(1, 2, 3));
  ASSERT_EQ(copy.Boundaries().size(), 1u);
  EXPECT_EQ(copy.Boundaries()[0][0], (TF2DPoint{0, 0}));
}

TEST(GradientPolygon, GradientNames) {
  TsgCADGradientPolygon g;
  EXPECT_EQ(g.GetEntType(), ceGradientPolygon);
  EXPECT_TRUE(g.GetCentred());
  EXPECT_EQ(g.GetHatchName(), "SOLID");
  struct Case {
    std::string name;
    int kind;
    std::string back;
  };
  const Case cases[] = {
      {"linear", 4, "LINEAR"},
      {"InvSpherical", 9, "INVSPHERICAL"},
      {"CURVED", 1, "CURVED"},
      {std::string("CYLINDER\0\0", 10), 2, "CYLINDER"},
      {"radial", 10, "UNKNOWN"},
      {"", 0, ""},
      {std::string("\0", 1), 0, ""},
  };
  for (const Case& c : cases) {
    g.SetGradintName(c.name);
    EXPECT_EQ(g.GetGradientKind(), c.kind) << c.name;
    EXPECT_EQ(g.GetGradintName(), c.back) << c.name;
    EXPECT_EQ(g.GetHatchName(), c.kind != 0 ? "GRADIENT" : "SOLID") << c.name;
  }
}

TEST(CurvePolygon, Defaults) {
  TsgCADCurvePolygon p;
  EXPECT_EQ(p.GetEntType(), ceCurvePolygon);
  EXPECT_EQ(p.GetSecondColor(), -1);
  EXPECT_EQ(p.GetExtrusion(), (TFPoint{0, 0, 1}));
  EXPECT_EQ(p.GetMatrix(), cnstIdentityMat);
  p.SetElevation(TFPoint{5, 6, 7});
  EXPECT_EQ(p.GetElevation(), (TFPoint{0, 0, 7}));
}

TEST(CurvePolygon, EdgesGivenBackwardsMakeOneConsistentOutline) {
  // Edge 2 before edge 1, edge 2 reversed: C→B, then A→B.
  TsgCADCurvePolygon p;
  Tsg2DBoundaryList* path = p.AddBoundaryList();
  AddLine(p, path, {2, 1}, {1, 0});
  Tsg2DLine* e1 = AddLine(p, path, {0, 0}, {1, 0});
  p.Loaded(nullptr);
  ASSERT_EQ(p.Boundaries().size(), 1u);
  const auto& b = p.Boundaries()[0];
  // C, B, B, A and the first point again to close it.
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0], (TF2DPoint{2, 1}));
  EXPECT_EQ(b[1], (TF2DPoint{1, 0}));
  EXPECT_EQ(b[2], (TF2DPoint{1, 0}));
  EXPECT_EQ(b[3], (TF2DPoint{0, 0}));
  EXPECT_EQ(b[4], (TF2DPoint{2, 1}));
  // The edge that runs backwards is turned round, so the next announcement finds the same.
  EXPECT_EQ(e1->GetStartPoint(), (TF2DPoint{1, 0}));
  p.Loaded(nullptr);
  EXPECT_EQ(p.Boundaries()[0], b);
}

TEST(CurvePolygon, EdgeJoinedInFrontByItsStartRunsTowardsIt) {
  // A→B first; A→C joins the first edge's start with its own start. The outline must run
  // C, A, B rather than jump from C back to A.
  TsgCADCurvePolygon p;
  Tsg2DBoundaryList* path = p.AddBoundaryList();
  AddLine(p, path, {0, 0}, {4, 0});
  AddLine(p, path, {0, 0}, {0, 3});
  p.Loaded(nullptr);
  ASSERT_EQ(p.Boundaries().size(), 1u);
  const auto& b = p.Boundaries()[0];
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(b[0], (TF2DPoint{0, 3}));
  EXPECT_EQ(b[1], (TF2DPoint{0, 0}));
  EXPECT_EQ(b[2], (TF2DPoint{0, 0}));
  EXPECT_EQ(b[3], (TF2DPoint{4, 0}));
}

TEST(CurvePolygon, EndsFartherThanTheJoinDistanceSplitThePath) {
  struct Case {
    double gap;
    std::size_t outlines;
  };
  for (const Case c : {Case{0.0004, 1}, Case{0.0006, 2}}) {
    TsgCADCurvePolygon p;
    Tsg2DBoundaryList* path = p.AddBoundaryList(Tsg2DBoundaryList::kExternal | 0x10);
    AddLine(p, path, {0, 0}, {1, 0});
    AddLine(p, path, {1 + c.gap, 0}, {1, 1});
    p.Loaded(nullptr);
    EXPECT_EQ(p.Boundaries().size(), c.outlines) << c.gap;
    EXPECT_EQ(p.GetBoundaryPathsCount(), static_cast<int>(c.outlines)) << c.gap;
    if (c.outlines == 2) {
      // The split-off edge is a path of its own with the same flags, right after its path.
      EXPECT_EQ(p.GetBoundaryPath(0)->Count(), 1);
      EXPECT_EQ(p.GetBoundaryPath(1)->Count(), 1);
      EXPECT_EQ(p.GetBoundaryPath(1)->GetFlags(), Tsg2DBoundaryList::kExternal | 0x10u);
    }
  }
}

TEST(CurvePolygon, PathsNotUsedOrEmptyGiveNoOutline) {
  TsgCADCurvePolygon p;
  Tsg2DBoundaryList* unused = p.AddBoundaryList(Tsg2DBoundaryList::kNotUse);
  AddLine(p, unused, {0, 0}, {1, 0});
  p.AddBoundaryList();
  Tsg2DBoundaryList* used = p.AddPlainPath();
  AddLine(p, used, {5, 5}, {6, 5});
  p.Loaded(nullptr);
  ASSERT_EQ(p.Boundaries().size(), 1u);
  EXPECT_EQ(p.Boundaries()[0].front(), (TF2DPoint{5, 5}));
}

TEST(CurvePolygon, PolylineAndArcEdgesMakeAClosedOutline) {
  // A half disc: the arc from (1, 0) counter-clockwise to (-1, 0), closed by a polyline edge.
  TsgCADCurvePolygon p;
  Tsg2DBoundaryList* path = p.AddBoundaryList();
  auto arc = std::make_unique<Tsg2DArc>();
  arc->SetCenterPoint({0, 0});
  arc->SetRadius(1);
  arc->SetStartParam(0);
  arc->SetEndParam(180);
  arc->SetCounterClockWise(true);
  p.AddEdge(path, std::move(arc));
  auto pl = std::make_unique<Tsg2DPolyline>();
  pl->AddVertex({1, 0});
  pl->AddVertex({-1, 0});
  p.AddEdge(path, std::move(pl));
  p.Loaded(nullptr);
  ASSERT_EQ(p.Boundaries().size(), 1u);
  const auto& b = p.Boundaries()[0];
  EXPECT_EQ(b.size(), 47u + 2u);
  EXPECT_NEAR(b.front().X, 1, 1e-12);
  EXPECT_NEAR(b[46].X, -1, 1e-12);
  EXPECT_NEAR(b.back().X, b.front().X, 1e-12);
  EXPECT_NEAR(p.GetBox().Top(), 1, 1e-9);
  // Computed edge points are dropped once the outline is made.
  EXPECT_TRUE(static_cast<Tsg2DArc*>(p.GetBoundaryPath(0)->Items(0))->OutlinePoints().empty());
}

TEST(CurvePolygon, ElevationAndExtrusionMoveBoxAndDrawing) {
  TsgCADCurvePolygon p;
  p.SetElevation(TFPoint{0, 0, 5});
  p.SetExtrusion(TFPoint{0, 0, -1});
  p.AddBoundary() = Pts({{1, 1}, {3, 1}, {3, 2}});
  p.ClearBoundaryData();  // keeps the outline given directly
  EXPECT_FALSE(p.HasBoundaryList());
  p.Loaded(nullptr);
  ASSERT_EQ(p.Boundaries().size(), 1u);
  // Object X turns into world -X under (0, 0, -1), and the plane lies at Z = -5.
  const TFRect box = p.GetBox();
  EXPECT_NEAR(box.Left(), -3, 1e-12);
  EXPECT_NEAR(box.Right(), -1, 1e-12);
  EXPECT_NEAR(box.Z1(), -5, 1e-12);
  // The stored corners are still those of the plane.
  std::vector<TFPoint> corners;
  p.GetBoxPoints([&](const TFPoint& c) { corners.push_back(c); }, false);
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_EQ(corners[0].X, 1);

  // During an iteration the polygon is handed over in its plane, and the transform goes back.
  TsgDXFConverter conv;
  TsgCADIterate rec;
  conv.SetIterateRecord(&rec);
  TFMatrix seen;
  p.Invoke(&conv, TsgInvokeProcs{[&](TsgDXFEntity*) {
                                   seen = rec.Matrix;
                                   return 0;
                                 },
                                 {}});
  EXPECT_EQ(seen, p.GetMatrix());
  EXPECT_EQ(rec.Matrix, cnstIdentityMat);
  conv.SetIterateRecord(nullptr);
}

TEST(CurvePolygon, CopyIsDeepAndKeepsPathKinds) {
  TsgCADCurvePolygon src;
  src.SetGradintName("LINEAR");
  src.SetSecondColor(5);
  src.SetElevation(TFPoint{0, 0, 2});
  Tsg2DBoundaryList* path = src.AddBoundaryList(0x13);
  AddLine(src, path, {0, 0}, {1, 0});
  auto ell = std::make_unique<Tsg2DEllipse>();
  ell->SetMajorPoint({2, 0});
  ell->SetRatio(0.5);
  src.AddEdge(path, std::move(ell));
  AddLine(src, src.AddPlainPath(), {3, 3}, {4, 4});

  TsgCADCurvePolygon copy;
  copy.AssignEntity(&src);
  ASSERT_EQ(copy.GetBoundaryPathsCount(), 2);
  EXPECT_EQ(copy.GetBoundaryPath(0)->GetFlags(), 0x13u);
  EXPECT_FALSE(copy.IsPlainPath(0));
  EXPECT_TRUE(copy.IsPlainPath(1));
  ASSERT_EQ(copy.GetBoundaryPath(0)->Count(), 2);
  EXPECT_NE(copy.GetBoundaryPath(0)->Items(0), src.GetBoundaryPath(0)->Items(0));
  auto* e = dynamic_cast<Tsg2DEllipse*>(copy.GetBoundaryPath(0)->Items(1));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetMajorPoint(), (TF2DPoint{2, 0}));
  EXPECT_EQ(copy.GetGradientKind(), gkLinear);
  EXPECT_EQ(copy.GetSecondColor(), 5);
  EXPECT_EQ(copy.GetElevation().Z, 2);
  // The source can go; the copy's edges are its own (ASan reports a shared edge).
  src.ClearBoundaryData();
  copy.Loaded(nullptr);
  // The line and the ellipse do not meet: three outlines.
  EXPECT_EQ(copy.Boundaries().size(), 3u);
}

TEST(WipeoutFrame, AnnouncedFrameRunsThroughPixelCentresAndStaysClosed) {
  TsgCADWipeout w;
  EXPECT_EQ(w.GetFlags(), 7u);
  w.SetSize(TFPoint{100, 50, 1});
  w.SetUVector(TFPoint{0.01, 0, 0});
  w.SetVVector(TFPoint{0, 0.01, 0});
  w.AddPoint(0, 0);
  w.AddPoint(99, 49);
  w.Loaded(nullptr);
  ASSERT_EQ(w.PointCount(), 2);
  EXPECT_NEAR(w.GetPoint(1).X, 0.995, 1e-12);
  EXPECT_NEAR(w.GetPoint(1).Y, 0.005, 1e-12);
  EXPECT_TRUE(w.GetClosed());
  w.SetHeight(0.25);
  EXPECT_NEAR(w.GetHeight(), 0.25, 1e-12);
  EXPECT_NEAR(w.GetWidth(), 0.5, 1e-12);
  w.ChangeSizes(0);
  EXPECT_NEAR(w.GetHeight(), 0.25, 1e-12);
}

TEST(WipeoutFrame, DashedLineTypeDashesTheWholeClosedFrame) {
  TsgDXFLineType lt;
  lt.GetLines()->AddTick(1.0);
  lt.GetLines()->AddTick(-1.0);
  TsgCADWipeout w;
  w.SetSize(TFPoint{4, 4, 1});
  for (const TF2DPoint c : {TF2DPoint{-0.5, -0.5}, TF2DPoint{3.5, -0.5}, TF2DPoint{3.5, 3.5}, TF2DPoint{-0.5, 3.5}})
    w.AddPoint(c.X, c.Y);
  w.Loaded(nullptr);
  EXPECT_TRUE(w.IsDottedShared());
  w.SetLineType(&lt);
  w.Loaded(nullptr);
  ASSERT_TRUE(w.HasSeparateDotted());
  // A 4 × 4 square has a perimeter of 16: eight dashes of 1, the closing side included.
  ASSERT_EQ(w.DottedCount(), 16);
  double drawn = 0;
  bool closingSide = false;
  for (int i = 0; i + 1 < w.DottedCount(); i += 2) {
    const TFPoint a = w.GetDottedPoint(i), b = w.GetDottedPoint(i + 1);
    drawn += DistanceFPoint(a, b);
    if (a.X == 0 && b.X == 0) closingSide = true;
  }
  EXPECT_NEAR(drawn, 8, 1e-9);
  EXPECT_TRUE(closingSide);
}

}  // namespace
}  // namespace quorvi

namespace quorvi {
namespace {

TEST(CurvePolygon, ManyScatteredEdgesAreAllDrawn) {
  // Edges that join nothing would each be compared with all others: a hostile file's worth of
  // them is taken as it stands once the comparisons run out.
  TsgCADCurvePolygon p;
  Tsg2DBoundaryList* path = p.AddBoundaryList();
  constexpr int kEdges = 20000;
  for (int i = 0; i < kEdges; ++i) {
    auto line = std::make_unique<Tsg2DLine>();
    line->SetStartPoint({i * 10.0, 0});
    line->SetEndPoint({i * 10.0 + 1, 1});
    p.AddEdge(path, std::move(line));
  }
  p.Loaded(nullptr);
  // Every edge is still drawn, each point once (plus the closing point of each outline).
  std::size_t points = 0;
  for (const auto& b : p.Boundaries()) points += b.size();
  EXPECT_GE(points, 2u * kEdges);
  EXPECT_GT(p.Boundaries().size(), 1u);
}

}  // namespace
}  // namespace quorvi

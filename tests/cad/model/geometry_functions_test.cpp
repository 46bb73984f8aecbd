/*
 * Checks the geometric helpers: bulge arcs between two points, arcs and circles through three
 * points or built from two vectors, an arccos that tolerates its range limits, scale and angle
 * taken from an iterate matrix, small point-list helpers, drawing parameters for an arc entity,
 * and the blocks built for each arrowhead kind. Most tests compare point lists with closed-form
 * circle maths. Where coordinates are large, the tolerances grow with the radius. RadiusSpread
 * gives the largest distance of any listed point from a given circle.
 */
#include "cad/model/geometry_functions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <numbers>
#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"

namespace quorvi {
namespace {

constexpr double kPi = std::numbers::pi;

// Bulge 1 from (-1,0) to (1,0) is a half circle of radius 1 about the origin. The list receives
// P1, the eight requested arc points and P2, and each inner point lies on the unit circle below
// the X axis.
TEST(ApplyBulge, HalfCircleBelowTheAxis) {
  std::vector<TFPoint> pts;
  TsgArcR arc;
  ApplyBulge({-1, 0, 0}, {1, 0, 0}, 1.0, &pts, 8, {}, &arc);
  EXPECT_NEAR(arc.Center.X, 0.0, 1e-12);
  EXPECT_NEAR(arc.Center.Y, 0.0, 1e-12);
  EXPECT_NEAR(arc.Radius, 1.0, 1e-12);
  ASSERT_EQ(pts.size(), 10u);  // P1, 8 arc points, P2
  EXPECT_EQ(pts.front(), (TFPoint{-1, 0, 0}));
  EXPECT_EQ(pts.back(), (TFPoint{1, 0, 0}));
  // Index 8 is left out because it lands on P2, where Y is 0.
  for (std::size_t i = 1; i + 2 < pts.size(); ++i) {
    EXPECT_LT(pts[i].Y, 0.0) << i;
    EXPECT_NEAR(std::hypot(pts[i].X, pts[i].Y), 1.0, 1e-12) << i;
  }
  // The last arc point lies at P2's angle.
  EXPECT_NEAR(pts[8].X, 1.0, 1e-12);
  EXPECT_NEAR(pts[8].Y, 0.0, 1e-12);
}

// The bulge sign picks the side: positive bulges put the arc below the chord from (-1,0) to (1,0),
// negative ones above it. With a null list only the arc record is filled, and its angles are
// ordered. For bulge 3 the radius is half the chord times (1 + 9) / (2 · 3), which is 5/3.
TEST(ApplyBulge, DirectionFollowsTheSignAndRecordWithoutList) {
  struct Case {
    double bulge;
    double side;  // sign of Y of the arc points between (−1,0) and (1,0)
    double radius;
  };
  // Bulge 1: half circle; bulge tan(22.5°): quarter arc of radius √2.
  const Case cases[] = {{1.0, -1.0, 1.0}, {-1.0, 1.0, 1.0}, {std::tan(kPi / 8), -1.0, std::sqrt(2.0)},
                        {-std::tan(kPi / 8), 1.0, std::sqrt(2.0)}, {3.0, -1.0, 5.0 / 3.0}};
  for (const Case& c : cases) {
    std::vector<TFPoint> pts;
    ApplyBulge({-1, 0, 0}, {1, 0, 0}, c.bulge, &pts, 6, {}, nullptr);
    ASSERT_EQ(pts.size(), 8u);
    // pts[3] is an inner point of the six arc points, so the sign of its Y shows the side.
    EXPECT_GT(pts[3].Y * c.side, 0.0) << c.bulge;
    TsgArcR arc;
    ApplyBulge({-1, 0, 0}, {1, 0, 0}, c.bulge, nullptr, 6, {}, &arc);
    EXPECT_NEAR(arc.Radius, c.radius, 1e-12) << c.bulge;
    EXPECT_LE(arc.Angle1, arc.Angle2);
    // The included angle is 4·atan(|bulge|).
    EXPECT_NEAR(arc.Angle2 - arc.Angle1, 4 * std::atan(std::fabs(c.bulge)) * 180 / kPi, 1e-9) << c.bulge;
  }
}

// The arc points are computed step by step; each must still be the point of its own angle, for
// small and large bulges, far from the origin and with the drawing's 47 parts.
TEST(ApplyBulge, EveryArcPointLiesAtItsOwnAngle) {
  // Coordinates near 450000 make any drift from stepping visible. Arc point k must sit at the
  // angle a1 + sweep · k / 47 to within 1e-10 times the radius.
  const TFPoint p1{453210.25, 198765.5, 0}, p2{453290.75, 198701.125, 0};
  for (const double bulge : {1e-4, 0.1, -0.4, 1.0, -2.5, 40.0}) {
    std::vector<TFPoint> pts;
    TsgArcR arc;
    ApplyBulge(p1, p2, bulge, &pts, 47, {}, &arc);
    ASSERT_EQ(pts.size(), 49u);
    const double a1 = std::atan2(p1.Y - arc.Center.Y, p1.X - arc.Center.X);
    const double sweep = 4 * std::atan(bulge);
    for (int k = 1; k <= 47; ++k) {
      const double a = a1 + sweep * k / 47;
      const TFPoint& q = pts[static_cast<std::size_t>(k)];
      EXPECT_NEAR(q.X, arc.Center.X + arc.Radius * std::cos(a), 1e-10 * std::max(1.0, arc.Radius)) << bulge << " " << k;
      EXPECT_NEAR(q.Y, arc.Center.Y + arc.Radius * std::sin(a), 1e-10 * std::max(1.0, arc.Radius)) << bulge << " " << k;
    }
    // Point 47 is the last arc point and must reach P2 to within 1e-6.
    EXPECT_NEAR(pts[47].X, p2.X, 1e-6) << bulge;
    EXPECT_NEAR(pts[47].Y, p2.Y, 1e-6) << bulge;
  }
}

// Z climbs linearly from 0 to 30 over the 30 arc points, so arc point k has height k, and the
// final P2 keeps exactly 30.
TEST(ApplyBulge, ZRunsFromFirstToSecondHeight) {
  std::vector<TFPoint> pts;
  ApplyBulge({0, 0, 0}, {2, 0, 30}, 0.5, &pts, 30, {}, nullptr);
  ASSERT_EQ(pts.size(), 32u);
  for (int k = 1; k <= 30; ++k) EXPECT_NEAR(pts[static_cast<std::size_t>(k)].Z, k, 1e-9) << k;
  EXPECT_EQ(pts.back().Z, 30.0);
}

// The point maker builds every stored point, P1 and P2 included, so both ends are shifted by 10 in
// X.
TEST(ApplyBulge, PointMakerShapesEveryPoint) {
  std::vector<TFPoint> pts;
  ApplyBulge({0, 0, 0}, {2, 0, 0}, 1.0, &pts, 4, [](double x, double y, double z) { return TFPoint{x + 10, y, z}; },
             nullptr);
  ASSERT_EQ(pts.size(), 6u);
  EXPECT_EQ(pts.front().X, 10.0);
  EXPECT_EQ(pts.back().X, 12.0);
}

double RadiusSpread(const std::vector<TFPoint>& pts, const TFPoint& c, double r) {
  double worst = 0;
  for (const TFPoint& p : pts) worst = std::max(worst, std::fabs(DistanceFPoint(p, c) - r));
  return worst;
}

// The call adds P1 and then 12 equal steps to P3 along the circle through all three points, 13
// points in all, with P1 and P3 stored exactly.
TEST(CircleFromThreePoints, ArcsEndExactlyAtTheThirdPoint) {
  struct Case {
    TFPoint p1, p2, p3;
    TFPoint center;
    double radius;
    double sweep_deg;
  };
  const double s = std::sqrt(0.5);
  const Case cases[] = {
      // A quarter, a half and three quarters of the unit circle, counter-clockwise.
      {{1, 0, 0}, {s, s, 0}, {0, 1, 0}, {0, 0, 0}, 1, 90},
      {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}, 1, 180},
      {{1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 0}, 1, 270},
      // Clockwise travel (the normal flips), more than 180°.
      {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 0}, 1, 270},
      // Off the origin, in a vertical plane (XZ), radius 2, 300°.
      {{7, 5, 3}, {3, 5, 3}, {5 + 2 * std::cos(300 * kPi / 180), 5, 3 + 2 * std::sin(300 * kPi / 180)},
       {5, 5, 3}, 2, 300},
  };
  for (const Case& c : cases) {
    std::vector<TFPoint> pts;
    ASSERT_TRUE(CircleFromThreePointsPts(c.p1, c.p2, c.p3, 12, false, pts));
    ASSERT_EQ(pts.size(), 13u);
    EXPECT_EQ(pts.front(), c.p1);
    EXPECT_EQ(pts.back(), c.p3);
    EXPECT_LT(RadiusSpread(pts, c.center, c.radius), 1e-9);
    // Equal steps: each chord subtends sweep/12.
    const double chord = 2 * c.radius * std::sin(c.sweep_deg / 12 / 2 * kPi / 180);
    for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_NEAR(DistanceFPoint(pts[i - 1], pts[i]), chord, 1e-9) << i;
    // The arc passes through P2: some vertex run brackets it at the radius.
    double nearest = 1e9;
    for (const TFPoint& p : pts) nearest = std::min(nearest, DistanceFPoint(p, c.p2));
    // A circle through P2 must come within one chord of P2 at some vertex.
    EXPECT_LE(nearest, chord);
  }
}

TEST(CircleFromThreePoints, NearlyVerticalPlanesKeepTheRadius) {
  // Arcs whose plane is tilted from XZ by less than the XY projection can carry: the points must
  // still lie on the circle, not on one solved in a sliver of a projection.
  for (const double tilt : {0.0, 1e-14, 1e-12, 1e-8, 1e-3}) {
    const TFPoint c{5, 5, 3};
    // e2 is the in-plane direction at right angles to X, tilted from Z towards -Y by the given
    // angle.
    const TFPoint e2{0, -std::sin(tilt), std::cos(tilt)};
    const auto at = [&](double t) {
      return TFPoint{c.X + 2 * std::cos(t), c.Y + 2 * std::sin(t) * e2.Y, c.Z + 2 * std::sin(t) * e2.Z};
    };
    std::vector<TFPoint> pts;
    ASSERT_TRUE(CircleFromThreePointsPts(at(0), at(1), at(2.5), 12, false, pts)) << tilt;
    EXPECT_LT(RadiusSpread(pts, c, 2), 1e-9) << tilt;
  }
}

// With the full-circle flag the 47 steps go all the way round. This gives 48 points whose last one
// equals the first, so P3 is not an end point here.
TEST(CircleFromThreePoints, FullCircleClosesOnTheFirstPoint) {
  std::vector<TFPoint> pts;
  ASSERT_TRUE(CircleFromThreePointsPts({3, 0, 0}, {0, 3, 0}, {-3, 0, 0}, 47, true, pts));
  ASSERT_EQ(pts.size(), 48u);
  EXPECT_EQ(pts.front(), pts.back());
  EXPECT_LT(RadiusSpread(pts, {0, 0, 0}, 3), 1e-9);
}

// Collinear points, a repeated point, or zero steps make the call return false and leave the
// existing point in the list untouched.
TEST(CircleFromThreePoints, DegenerateInputAddsNothing) {
  std::vector<TFPoint> pts{{9, 9, 9}};
  EXPECT_FALSE(CircleFromThreePointsPts({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 10, false, pts));
  EXPECT_FALSE(CircleFromThreePointsPts({0, 0, 0}, {0, 0, 0}, {2, 2, 2}, 10, false, pts));
  EXPECT_FALSE(CircleFromThreePointsPts({1, 0, 0}, {0, 1, 0}, {1, 0, 0}, 10, false, pts));
  EXPECT_FALSE(CircleFromThreePointsPts({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 0, false, pts));
  EXPECT_EQ(pts.size(), 1u);
}

// An arc of π/2 with radius 2 about centre (1,1), turning about Z and starting along X, runs from
// (3,1) to (1,3) in four steps, five points in all. A normal parallel to the start direction is
// refused and adds nothing.
TEST(ArcFromTwoVectors, QuarterAboutZ) {
  std::vector<TFPoint> pts;
  ASSERT_TRUE(ArcFromTwoVectorsPts(kPi / 2, 2, {1, 1, 0}, {0, 0, 1}, {1, 0, 0}, 4, pts));
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_NEAR(pts.front().X, 3, 1e-12);
  EXPECT_NEAR(pts.back().X, 1, 1e-12);
  EXPECT_NEAR(pts.back().Y, 3, 1e-12);
  EXPECT_FALSE(ArcFromTwoVectorsPts(kPi, 1, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 4, pts));  // normal ∥ start
  EXPECT_EQ(pts.size(), 5u);
}

// Values a hair beyond ±1 give the limits 0 and π.
TEST(SGArcCos, ToleratesValuesJustOutsideTheRange) {
  EXPECT_NEAR(SGArcCos(1.0), 0.0, 1e-15);
  EXPECT_NEAR(SGArcCos(-1.0), kPi, 1e-15);
  EXPECT_NEAR(SGArcCos(0.0), kPi / 2, 1e-15);
  EXPECT_NEAR(SGArcCos(0.5), kPi / 3, 1e-12);
  EXPECT_NEAR(SGArcCos(1.0 + 1e-12), 0.0, 1e-5);
  EXPECT_NEAR(SGArcCos(-1.0 - 1e-12), kPi, 1e-5);
}

// The matrix scales by (-2, 3) and then rotates by 30°. DoScale2D reads back the signed scales and
// the X-axis angle, with 210° reported as 210 − 360 = −150.
TEST(DoScale2D, ScalesMirrorAndRotation) {
  TsgCADIterate r;
  r.Matrix = MatXMat(StdMat({-2, 3, 1}, {0, 0, 0}), RotateZMat(30));
  DoScale2D(r);
  EXPECT_NEAR(r.XScale, -2.0f, 1e-6);
  EXPECT_NEAR(r.YScale, 3.0f, 1e-6);
  EXPECT_NEAR(r.Angle, 210.0f - 360.0f, 1e-4);  // the mirrored X axis points at 210°

  // A record whose XScale is already set keeps both scales instead of taking them from the matrix,
  // and its angle stays 0.
  TsgCADIterate set;
  set.XScale = 5;
  set.YScale = 0;
  set.Matrix = StdMat({2, 2, 1}, {0, 0, 0});
  DoScale2D(set);
  EXPECT_EQ(set.XScale, 5.0f);
  EXPECT_EQ(set.YScale, 0.0f);
  EXPECT_EQ(set.Angle, 0.0f);

  // A damaged insert scale beyond the single range stays finite and keeps its sign.
  TsgCADIterate huge;
  huge.Matrix = StdMat({-1e100, 1e100, 1}, {0, 0, 0});
  DoScale2D(huge);
  EXPECT_TRUE(std::isfinite(huge.XScale));
  EXPECT_LT(huge.XScale, 0.0f);
  EXPECT_TRUE(std::isfinite(huge.YScale));
}

// GetVertex returns a point with X and Y multiplied by the factor and Z unchanged, so (4,5,6)
// times 2 gives (8,10,6). Indexes outside the list give null.
TEST(PointListHelpers, GetVertexAndGetSinglePts) {
  std::vector<TFPoint> list{{1, 2, 3}, {4, 5, 6}};
  TFPoint* p = GetVertex(list, 1, 2.0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, (TFPoint{8, 10, 6}));
  EXPECT_EQ(GetVertex(list, 2, 2.0), nullptr);
  EXPECT_EQ(GetVertex(list, -1, 2.0), nullptr);

  std::vector<TFPoint> out{{0, 0, 0}};
  // GetSinglePts replaces the output with the points from 0 up to the index. Index 0 gives one
  // point, and index 9 stops at the last point, which gives two.
  GetSinglePts(list, 0, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], (TFPoint{1, 2, 3}));
  GetSinglePts(list, 9, out);  // a high index past the points stops at the last point
  EXPECT_EQ(out.size(), 2u);

  // Points count as distinct only beyond a small tolerance: 1e-7 apart they are equal, 2e-6 apart
  // they are not. With true, AddOrSubFPoint subtracts the second point from the first.
  EXPECT_FALSE(IsDistinctFPoints({0, 0, 0}, {1e-7, 0, 0}));
  EXPECT_TRUE(IsDistinctFPoints({0, 0, 0}, {0, 0, 2e-6}));
  EXPECT_EQ(AddOrSubFPoint({1, 1, 1}, {1, 2, 3}, true), (TFPoint{0, -1, -2}));
}


// EntArc gives the drawing parameters of an arc under the record's matrix, with angles in radians.
// Scale 2 and shift 10 move centre (1,1) to (12,2) and turn radius 2 into half-axes of 4.
TEST(EntArc, DescribesACircularArcUnderTheMatrix) {
  TsgDXFConverter conv;
  TsgDXFArc arc;
  arc.SetPoint({1, 1, 0});
  arc.SetRadius(2);
  arc.SetStartAngle(0);
  arc.SetEndAngle(90);
  conv.Loads(&arc);
  TsgCADIterate record;
  record.Matrix = StdMat({2, 2, 1}, {10, 0, 0});
  const TsgArcDraw d = EntArc(&arc, record);
  ASSERT_EQ(d.Valid, 1);
  EXPECT_NEAR(d.Center.X, 12, 1e-9);
  EXPECT_NEAR(d.Center.Y, 2, 1e-9);
  EXPECT_NEAR(d.HalfWidth, 4, 1e-9);
  EXPECT_NEAR(d.HalfHeight, 4, 1e-9);
  EXPECT_NEAR(d.Angle1, 0, 1e-9);
  EXPECT_NEAR(d.Angle2, kPi / 2, 1e-9);
  EXPECT_EQ(record.XScale, 0.0f);  // the caller's record is not touched

  // A mirroring matrix swaps the ends (the canvas draws counter-clockwise).
  record.Matrix = StdMat({-1, 1, 1}, {0, 0, 0});
  // Mirroring X maps the span 0..90° to 90..180°.
  const TsgArcDraw m = EntArc(&arc, record);
  ASSERT_EQ(m.Valid, 1);
  EXPECT_NEAR(m.Angle1, kPi / 2, 1e-9);
  EXPECT_NEAR(m.Angle2, kPi, 1e-9);

  TsgDXFArc turned;
  turned.SetRadius(1);
  turned.SetEndAngle(90);
  // An extrusion pointing down makes EntArc report Valid 0.
  turned.SetExtrusion({0, 0, -1});
  conv.Loads(&turned);
  EXPECT_EQ(EntArc(&turned, TsgCADIterate{}).Valid, 0);

  record.Matrix = StdMat({0, 0, 1}, {0, 0, 0});  // collapses X
  EXPECT_EQ(EntArc(&arc, record).Valid, 0);
}

// Each arrow kind 0..21 builds a block made only of lines, solids, lightweight polylines, circles
// and arcs, all with colour and weight by block and each with a handle. Kinds 20 and 21 build no
// entities, and any other entity type fails the case.
TEST(FillArrowBlock, EveryKindIsByBlockAndAnnounced) {
  struct Case {
    int kind;
    int lines, solids, polylines, circles, arcs;
  };
  const Case cases[] = {{0, 1, 1, 0, 0, 0},  {1, 3, 0, 0, 0, 0},  {2, 4, 0, 0, 0, 0},  {3, 1, 0, 1, 0, 0},
                        {4, 0, 0, 1, 0, 0},  {5, 1, 0, 0, 0, 0},  {6, 3, 0, 0, 0, 0},  {7, 1, 0, 0, 1, 0},
                        {8, 1, 0, 0, 2, 0},  {9, 3, 0, 0, 0, 0},  {10, 3, 0, 0, 0, 0}, {11, 0, 0, 1, 0, 0},
                        {12, 1, 0, 0, 1, 0}, {13, 0, 0, 0, 1, 0}, {14, 5, 0, 0, 0, 0}, {15, 1, 1, 0, 0, 0},
                        {16, 3, 0, 0, 0, 0}, {17, 0, 1, 0, 0, 0}, {18, 0, 0, 0, 0, 2}, {19, 1, 1, 0, 0, 0},
                        {20, 0, 0, 0, 0, 0}, {21, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    TsgDXFConverter conv;
    TsgDXFBlock block;
    FillArrowBlock(&conv, &block, c.kind);
    int lines = 0, solids = 0, polylines = 0, circles = 0, arcs = 0;
    for (int i = 0; i < block.GetCount(); ++i) {
      TsgDXFEntity* e = block.GetEntity(i);
      EXPECT_EQ(e->GetColor(), clByBlock) << c.kind;
      EXPECT_EQ(e->GetLineWeight(), fLineWeightByBlock) << c.kind;
      EXPECT_NE(e->GetHandle(), 0u) << c.kind;
      switch (e->GetEntType()) {
        case ceLine: ++lines; break;
        case ceSolid: ++solids; break;
        case ceLWPolyline: ++polylines; break;
        case ceCircle: ++circles; break;
        case ceArc: ++arcs; break;
        default: ADD_FAILURE() << c.kind;
      }
    }
    EXPECT_EQ(lines, c.lines) << c.kind;
    EXPECT_EQ(solids, c.solids) << c.kind;
    EXPECT_EQ(polylines, c.polylines) << c.kind;
    EXPECT_EQ(circles, c.circles) << c.kind;
    EXPECT_EQ(arcs, c.arcs) << c.kind;
  }
}

// Kind 3 builds a dot, a closed lightweight polyline of width 0.5 with two vertices of bulge 1,
// followed by a tail line starting at (-1,0).
TEST(FillArrowBlock, DotIsAClosedWidePolylineOfTwoHalfCircles) {
  TsgDXFConverter conv;
  TsgDXFBlock block;
  FillArrowBlock(&conv, &block, 3);
  ASSERT_GE(block.GetCount(), 2);
  auto* dot = As<TsgDXFLWPolyline>(block.GetEntity(0));
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->GetClosed());
  EXPECT_EQ(dot->GetGlobalWidth(), 0.5f);
  ASSERT_EQ(dot->VertexCount(), 2);
  EXPECT_EQ(dot->GetVertex(0)->GetBulge(), 1.0);
  auto* tail = As<TsgDXFLine>(block.GetEntity(1));  // the tail line comes last
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->GetPoint1(), (TFPoint{-1, 0, 0}));
}

// These forms add vertex entities without handles to the polyline: four steps give five vertices
// ending at P3. A collinear triple adds none, and a half turn in two steps through
// ArcFromTwoVectors adds three more.
TEST(CircleFromThreePoints, VerticesAreAddedToThePolyline) {
  TsgDXFPolyline pl;
  ASSERT_TRUE(CircleFromThreePoints(pl, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 4, false));
  ASSERT_EQ(pl.VertexCount(), 5);
  EXPECT_EQ(pl.GetVertex(4)->GetPoint(), (TFPoint{-1, 0, 0}));
  EXPECT_EQ(pl.GetVertex(0)->GetHandle(), 0u);  // not announced
  EXPECT_FALSE(CircleFromThreePoints(pl, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 4, false));
  EXPECT_EQ(pl.VertexCount(), 5);
  ASSERT_TRUE(ArcFromTwoVectors(pl, kPi, 1, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2));
  EXPECT_EQ(pl.VertexCount(), 8);
}

}  // namespace
}  // namespace quorvi

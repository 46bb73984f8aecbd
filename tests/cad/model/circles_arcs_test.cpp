/*
 * Checks circles and arcs as sampled outlines. It covers how many points Loaded makes and that
 * they lie on the circle in world coordinates after the extrusion. It also covers how thickness
 * doubles the list, how a line type adds dash points, and how Params normalises arc angles before
 * drawing. Loaded takes a null converter, using 47 parts, or a converter whose part count sets the
 * resolution.
 */
#include "cad/model/circles_arcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "cad/model/converter.h"
#include "cad/model/table_items.h"

namespace quorvi {
namespace {

constexpr double kPi = std::numbers::pi;

// Gives degrees in (-180, 180], which is why the checks compare with remainder or fmod rather than
// directly.
double AngleAround(const TFPoint& p, const TFPoint& c) { return std::atan2(p.Y - c.Y, p.X - c.X) * 180 / kPi; }

TEST(Circle, FortySevenPartsGiveFortyEightPointsOnTheCircle) {
  TsgDXFCircle c;
  c.SetPoint({5, -3, 2});
  c.SetRadius(4);
  c.Loaded(nullptr);
  // 47 parts give 48 points, and the last repeats the first.
  ASSERT_EQ(c.PointCount(), 48);
  EXPECT_TRUE(c.GetClosed());
  EXPECT_EQ(c.GetEntType(), ceCircle);
  for (int i = 0; i < c.PointCount(); ++i) {
    EXPECT_NEAR(DistanceFPoint(c.GetPoint(i), {5, -3, 2}), 4.0, 1e-12) << i;
  }
  EXPECT_NEAR(c.GetPoint(0).X, c.GetPoint(47).X, 1e-12);
  EXPECT_NEAR(c.GetPoint(0).Y, c.GetPoint(47).Y, 1e-12);
  // The box is the circle's square, within the sampling (47 parts miss 90°, 180° and 270°).
  const double chordGap = 4 * (1 - std::cos(kPi / 47));
  EXPECT_NEAR(c.GetBox().TopLeft.X, 1, chordGap + 1e-12);
  EXPECT_NEAR(c.GetBox().TopLeft.Y, 1, chordGap + 1e-12);
  // 0° is sampled exactly, so the right edge has no gap.
  EXPECT_NEAR(c.GetBox().BottomRight.X, 9, 1e-12);
  // A solid circle draws its points list itself.
  EXPECT_TRUE(c.IsDottedShared());
}

TEST(Circle, DrawingResolutionAndLayer) {
  TsgDXFConverter conv;
  conv.SetNumberOfPartsInCircle(12);
  TsgDXFCircle c;
  c.SetRadius(1);
  c.Loaded(&conv);
  // 12 parts give 13 points.
  EXPECT_EQ(c.PointCount(), 13);
  ASSERT_NE(c.GetLayer(), nullptr);
  EXPECT_EQ(c.GetLayer()->GetName(), "0");
  EXPECT_NE(c.GetHandle(), 0u);
}

TEST(Circle, ExtrusionAndThickness) {
  TsgDXFCircle c;
  c.SetPoint({1, 0, 0});
  c.SetRadius(1);
  c.SetExtrusion({0, 0, -1});
  c.SetZThick(3);
  c.Loaded(nullptr);
  // 48 circle points plus 48 for the thickness copy.
  ASSERT_EQ(c.PointCount(), 96);
  // World centre (−1, 0, 0); the thickness copy lies 3 units along the extrusion (down).
  for (int i = 0; i < 48; ++i) {
    // The extrusion (0, 0, -1) flips X, so the stored centre (1, 0, 0) lies at (-1, 0, 0).
    EXPECT_NEAR(DistanceFPoint(c.GetPoint(i), {-1, 0, 0}), 1.0, 1e-12);
    EXPECT_NEAR(c.GetPoint(i + 48).Z, -3.0, 1e-12);
  }
  // Closed with thickness: saved as a circle, drawn as a closed band.
  EXPECT_TRUE(c.GetClosed());
  EXPECT_EQ(c.GetDrawFlags(), 32u);
  // Announcing again does not move the circle.
  c.Loaded(nullptr);
  // Loaded recomputes from the stored values, so the extrusion is not applied a second time.
  EXPECT_NEAR(DistanceFPoint(c.GetPoint(0), {-1, 0, 0}), 1.0, 1e-12);
}

TEST(Circle, ZeroRadiusStaysAtItsCentre) {
  TsgDXFCircle c;
  c.SetPoint({2, 2, 0});
  c.Loaded(nullptr);
  ASSERT_EQ(c.PointCount(), 48);
  for (int i = 0; i < c.PointCount(); ++i) EXPECT_EQ(c.GetPoint(i).X, 2.0);
}

TEST(Circle, DashedCircleGetsDashPairs) {
  TsgDXFLineType lt;
  // A positive tick is a dash of 0.5 and a negative one a gap of 0.25. The 4π circumference holds
  // about 16 patterns, and each dash gives a pair of points.
  lt.GetLines()->AddTick(0.5);
  lt.GetLines()->AddTick(-0.25);
  TsgDXFCircle c;
  c.SetRadius(2);
  c.SetLineType(&lt);
  c.SetLineTypeScale(1);
  c.Loaded(nullptr);
  EXPECT_TRUE(c.HasSeparateDotted());
  EXPECT_GT(c.DottedCount(), 10);
  EXPECT_EQ(c.DottedCount() % 2, 0);
  for (int i = 0; i < c.DottedCount(); ++i) EXPECT_NEAR(DistanceFPoint(c.GetDottedPoint(i), {}), 2.0, 0.01);
}

struct ArcCase {
  double start, end;
  double drawnStart, drawnEnd;
};

class ArcParams : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcParams, DrawnBetweenTheNormalisedAngles) {
  const ArcCase a = GetParam();
  TsgDXFArc arc;
  arc.SetPoint({1, 2, 0});
  arc.SetRadius(3);
  arc.SetStartAngle(a.start);
  arc.SetEndAngle(a.end);
  double rx, ry, c, s, end, start;
  // Params writes end before start in its argument order.
  arc.Params(rx, ry, c, s, end, start);
  EXPECT_DOUBLE_EQ(start, a.drawnStart);
  EXPECT_DOUBLE_EQ(end, a.drawnEnd);
  arc.Loaded(nullptr);
  ASSERT_EQ(arc.PointCount(), 48);
  EXPECT_FALSE(arc.GetClosed());
  EXPECT_EQ(arc.GetEntType(), ceArc);
  for (int i = 0; i < arc.PointCount(); ++i) EXPECT_NEAR(DistanceFPoint(arc.GetPoint(i), {1, 2, 0}), 3.0, 1e-12);
  // First and last points at the stored angles; the point half way at the middle angle.
  EXPECT_NEAR(std::remainder(AngleAround(arc.GetPoint(0), {1, 2, 0}) - a.start, 360.0), 0.0, 1e-9);
  EXPECT_NEAR(std::remainder(AngleAround(arc.GetPoint(47), {1, 2, 0}) - a.end, 360.0), 0.0, 1e-9);
  // 47 parts is odd, so the midpoint of points 23 and 24 falls at the middle angle.
  const double mid = (a.drawnStart + a.drawnEnd) / 2;
  const TFPoint m = arc.GetPoint(47 / 2);
  const TFPoint m2 = arc.GetPoint(47 / 2 + 1);
  const double midGot = AngleAround({(m.X + m2.X) / 2, (m.Y + m2.Y) / 2, 0}, {1, 2, 0});
  EXPECT_NEAR(std::remainder(midGot - mid, 360.0), 0.0, 1e-9);
}

// The start is lowered below the end by whole turns: 350..10 becomes -10..10, and 540..10 becomes
// -180..10. Where the start is already lower, 170..10 raises the end to 370. Ordered pairs and
// 0..360 stay as they are.
INSTANTIATE_TEST_SUITE_P(Cases, ArcParams,
                         ::testing::Values(ArcCase{350, 10, -10, 10}, ArcCase{170, 10, 170, 370},
                                           ArcCase{540, 10, -180, 10}, ArcCase{30, 120, 30, 120},
                                           ArcCase{0, 360, 0, 360}));

TEST(Arc, StartingEndingPointsAndHeight) {
  TsgDXFArc arc;
  arc.SetPoint({10, 0, 1});
  arc.SetRadius(2);
  arc.SetStartAngle(0);
  arc.SetEndAngle(180);
  EXPECT_NEAR(arc.GetStartingPoint().X, 12, 1e-12);
  EXPECT_NEAR(arc.GetEndingPoint().X, 8, 1e-12);
  EXPECT_EQ(arc.GetEndingPoint().Z, 1);
  // The sagitta is r(1 - cos(half sweep)). A 180° sweep gives r, and 350..10 sweeps 20°, giving
  // 2(1 - cos 10°).
  EXPECT_NEAR(arc.GetHeight(), 2.0, 1e-12);  // a half circle: the sagitta is the radius
  arc.SetStartAngle(350);
  arc.SetEndAngle(10);
  EXPECT_NEAR(arc.GetHeight(), 2 * (1 - std::cos(10 * kPi / 180)), 1e-12);
  // With an extrusion the points are world coordinates.
  arc.SetExtrusion({0, 0, -1});
  // The flipped X puts the start, at -10°, at x = -(10 + 2cos(-10°)).
  EXPECT_NEAR(arc.GetStartingPoint().X, -(10 + 2 * std::cos(-10 * kPi / 180)), 1e-9);
}

TEST(Arc, AssignCopiesRadiusAndAngles) {
  TsgDXFArc src;
  src.SetRadius(7);
  src.SetStartAngle(15);
  src.SetEndAngle(75);
  src.SetClosed(true);
  TsgDXFArc copy;
  copy.AssignEntity(&src);
  EXPECT_EQ(copy.GetRadius(), 7);
  EXPECT_EQ(copy.GetStartAngle(), 15);
  EXPECT_EQ(copy.GetEndAngle(), 75);
  copy.Loaded(nullptr);
  EXPECT_FALSE(copy.GetClosed());  // an arc is never drawn closed
}

}  // namespace
}  // namespace quorvi

#include "cad/model/boundary_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace quorvi {
namespace {

constexpr double kPi = std::numbers::pi;

double AngleDeg(const TF2DPoint& p, const TF2DPoint& c) {
  double a = std::atan2(p.Y - c.Y, p.X - c.X) * 180 / kPi;
  if (a < 0) a += 360;
  return a;
}

TEST(BoundaryEdges, TypesAndBaseDefaults) {
  Tsg2DCurve base;
  EXPECT_EQ(base.GetEdgeType(), 255);
  EXPECT_EQ(base.GetCount(), 0);
  EXPECT_EQ(Tsg2DPolyline().GetEdgeType(), 0);
  EXPECT_EQ(Tsg2DLine().GetEdgeType(), 1);
  EXPECT_EQ(Tsg2DArc().GetEdgeType(), 2);
  EXPECT_EQ(Tsg2DEllipse().GetEdgeType(), 3);
  EXPECT_EQ(Tsg2DSpline().GetEdgeType(), 4);
  // A new ellipse converts its angles; an arc uses them as they stand.
  EXPECT_TRUE(Tsg2DEllipse().GetIsAngleInParam());
  Tsg2DArc arc;
  EXPECT_EQ(arc.GetParamByAngle(123.0), 123.0);
  // Outline points are asked only after Loaded; before it they are (0, 0).
  EXPECT_EQ(arc.GetCount(), 47);
  EXPECT_EQ(arc.GetStartPoint(), TF2DPoint{});
}

TEST(BoundaryEdges, LineReverseAndPoints) {
  Tsg2DLine line;
  line.SetStartPoint({1, 2});
  line.SetEndPoint({3, 4});
  EXPECT_EQ(line.GetCount(), 2);
  EXPECT_EQ(line.GetPoints(0), (TF2DPoint{1, 2}));
  EXPECT_EQ(line.GetPoints(7), (TF2DPoint{3, 4}));
  line.Reverse(true);
  EXPECT_EQ(line.GetStartPoint(), (TF2DPoint{3, 4}));
  EXPECT_EQ(line.GetEndPoint(), (TF2DPoint{1, 2}));
}

struct ArcCase {
  bool ccw;
  double start, end;
  double firstDeg, lastDeg;  // expected angles of the first and last outline points
};

class ArcEdge : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcEdge, PointsOnTheCircleFromFirstToLastAngle) {
  const ArcCase c = GetParam();
  Tsg2DArc arc;
  arc.SetCenterPoint({10, -5});
  arc.SetRadius(2);
  arc.SetStartParam(c.start);
  arc.SetEndParam(c.end);
  arc.SetCounterClockWise(c.ccw);
  arc.Loaded();
  ASSERT_EQ(arc.OutlinePoints().size(), 47u);
  for (const TF2DPoint& p : arc.OutlinePoints()) EXPECT_NEAR(std::hypot(p.X - 10, p.Y + 5), 2.0, 1e-12);
  EXPECT_NEAR(std::fmod(AngleDeg(arc.GetStartPoint(), {10, -5}) - c.firstDeg + 720.0 + 1e-9, 360.0), 0.0, 1e-6);
  EXPECT_NEAR(std::fmod(AngleDeg(arc.GetEndPoint(), {10, -5}) - c.lastDeg + 720.0 + 1e-9, 360.0), 0.0, 1e-6);
  EXPECT_EQ(arc.GetPoints(47), TF2DPoint{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcEdge,
                         ::testing::Values(ArcCase{true, 0, 90, 0, 90},
                                           // clockwise 0..90: from 360 down to 270
                                           ArcCase{false, 0, 90, 0, 270},
                                           ArcCase{true, 300, 30, 300, 30},
                                           ArcCase{true, 0, 360, 0, 0}));

TEST(BoundaryEdges, ClockwiseArcRunsDownFrom360To270) {
  Tsg2DArc arc;
  arc.SetRadius(1);
  arc.SetStartParam(0);
  arc.SetEndParam(90);
  arc.Loaded();
  ASSERT_EQ(arc.OutlinePoints().size(), 47u);
  EXPECT_NEAR(arc.GetPoints(0).X, 1, 1e-12);
  EXPECT_NEAR(arc.GetPoints(23).X, std::cos(315 * kPi / 180), 1e-12);  // halfway: 315°
  EXPECT_NEAR(arc.GetPoints(23).Y, std::sin(315 * kPi / 180), 1e-12);
  EXPECT_NEAR(arc.GetPoints(46).Y, -1, 1e-12);
}

TEST(BoundaryEdges, ArcReverseFlipsDirectionAndAngles) {
  Tsg2DArc arc;
  arc.SetCounterClockWise(true);
  arc.SetStartParam(10);
  arc.SetEndParam(80);
  arc.Reverse(false);
  EXPECT_FALSE(arc.GetCounterClockWise());
  EXPECT_EQ(arc.GetStartParam(), 280);
  EXPECT_EQ(arc.GetEndParam(), 350);
}

TEST(BoundaryEdges, EllipseOutlineSatisfiesItsEquation) {
  Tsg2DEllipse e;
  e.SetCenterPoint({1, 2});
  e.SetMajorPoint({0, 3});  // major axis along Y, length 3
  e.SetRatio(0.5);
  e.SetStartParam(0);
  e.SetEndParam(360);
  e.SetCounterClockWise(true);
  e.Loaded();
  ASSERT_EQ(e.OutlinePoints().size(), 47u);
  for (const TF2DPoint& p : e.OutlinePoints()) {
    const double u = p.Y - 2, v = -(p.X - 1);  // coordinates along the major and minor axes
    EXPECT_NEAR(u * u / 9 + v * v / 2.25, 1.0, 1e-12);
  }
  EXPECT_NEAR(e.GetStartPoint().Y, 5, 1e-12);
}

TEST(BoundaryEdges, EllipseGeometricAnglesBecomeParameters) {
  Tsg2DEllipse e;
  e.SetMajorPoint({2, 0});
  e.SetRatio(0.5);
  struct Case {
    double angle, param;
  } cases[] = {{0, 0}, {90, 90}, {180, 180}, {45, std::atan(2.0) * 180 / kPi},
               {135, 180 - std::atan(2.0) * 180 / kPi}, {225, 180 + std::atan(2.0) * 180 / kPi}};
  for (const Case& c : cases) EXPECT_NEAR(e.GetParamByAngle(c.angle), c.param, 1e-9) << c.angle;
  // The point at the parameter for 45° lies on the 45° ray.
  e.SetStartParam(45);
  e.SetEndParam(90);
  e.SetCounterClockWise(true);
  e.Loaded();
  EXPECT_NEAR(e.GetStartPoint().X, e.GetStartPoint().Y, 1e-12);
  // With the flag cleared, or a flat ellipse, angles stand as they are.
  e.SetIsAngleInParam(false);
  EXPECT_EQ(e.GetParamByAngle(45), 45);
  e.SetIsAngleInParam(true);
  e.SetRatio(0);
  EXPECT_EQ(e.GetParamByAngle(45), 45);
}

TEST(BoundaryEdges, PolylineBulgesAndClosingArc) {
  Tsg2DPolyline p;
  p.AddVertex({0, 0});
  p.AddVertex({1, 0});
  p.AddVertex({1, 1});
  p.AddBulge(0.5);
  ASSERT_EQ(p.GetBulgesCount(), 3);
  EXPECT_EQ(p.GetBulge(0), 0);
  EXPECT_EQ(p.GetBulge(1), 0);
  EXPECT_EQ(p.GetBulge(2), 0.5);
  EXPECT_EQ(p.GetBulge(9), 0);
  p.SetBulge(5, 1.0);  // no such entry: ignored
  EXPECT_EQ(p.GetBulgesCount(), 3);
  // Bulges are singles: a value beyond their range is held at the limit.
  p.SetBulge(1, -1e300);
  EXPECT_EQ(p.GetBulge(1), static_cast<double>(-3.4e38f));
  p.SetBulge(1, 0.0);
  EXPECT_FALSE(p.GetClosed());
  p.Loaded();
  // Two straight vertices, then an arc from the last vertex back to the first: 2 + 49 points.
  ASSERT_EQ(p.GetCount(), 2 + 49);
  EXPECT_EQ(p.GetPoints(2), (TF2DPoint{1, 1}));
  EXPECT_EQ(p.GetPoints(50), (TF2DPoint{0, 0}));
  EXPECT_EQ(p.GetStartPoint(), (TF2DPoint{0, 0}));
  EXPECT_EQ(p.GetEndPoint(), (TF2DPoint{1, 1}));
  EXPECT_EQ(p.GetVertex(3), TF2DPoint{});
  ASSERT_NE(p.GetLastVertex(), nullptr);

  Tsg2DPolyline copy;
  copy.Assign(&p);
  copy.Loaded();
  EXPECT_EQ(copy.GetCount(), p.GetCount());
  EXPECT_TRUE(copy.IsEdgeEqual(&p));
}

TEST(BoundaryEdges, SplineEdge) {
  Tsg2DSpline s;
  // Without knots the outline is the control frame.
  s.AddControl({0, 0});
  s.AddControl({1, 1});
  s.AddControl({2, 0});
  s.Loaded();
  EXPECT_EQ(s.GetCount(), 3);
  // With knots but only three control points: first and last control points only.
  s.AddKnot(0);
  s.AddKnot(1);
  s.Loaded();
  ASSERT_EQ(s.GetCount(), 2);
  EXPECT_EQ(s.GetStartPoint(), (TF2DPoint{0, 0}));
  EXPECT_EQ(s.GetEndPoint(), (TF2DPoint{2, 0}));
  EXPECT_EQ(s.GetKnotsCount(), 7);  // extended to controls + 4
  EXPECT_EQ(s.GetKnot(6), 1.0f);
  EXPECT_EQ(s.GetKnot(99), 0.0f);

  // A clamped cubic through four control points: starts and ends on them, 24 steps inside.
  Tsg2DSpline c;
  for (TF2DPoint p : {TF2DPoint{0, 0}, TF2DPoint{1, 2}, TF2DPoint{3, 2}, TF2DPoint{4, 0}}) c.AddControl(p);
  for (float k : {0, 0, 0, 0, 1, 1, 1, 1}) c.AddKnot(k);
  c.Loaded();
  ASSERT_EQ(c.GetCount(), 26);
  EXPECT_NEAR(c.GetPoints(13).X, 2.0, 1e-12);  // t = 0.5 (after the leading control point)
  EXPECT_NEAR(c.GetPoints(13).Y, 1.5, 1e-12);
  EXPECT_EQ(c.GetPoints(26), TF2DPoint{});

  Tsg2DSpline empty;
  empty.AddKnot(1);
  empty.Loaded();
  EXPECT_EQ(empty.GetCount(), 0);
}

TEST(BoundaryEdges, BoundaryListFlags) {
  Tsg2DBoundaryList list;
  EXPECT_EQ(list.GetFlags(), 1u);
  EXPECT_FALSE(list.IsNotUse());
  list.SetFlags(0x88);
  EXPECT_TRUE(list.IsNotUse());
  EXPECT_TRUE(list.IsTextBox());
  auto line = std::make_unique<Tsg2DLine>();
  list.Add(line.get());
  EXPECT_EQ(list.Items(0), line.get());
  EXPECT_EQ(list.Items(1), nullptr);
}

}  // namespace
}  // namespace quorvi

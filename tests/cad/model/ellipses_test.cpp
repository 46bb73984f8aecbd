#include "cad/model/ellipses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quorvi {
namespace {

constexpr double kPi = std::numbers::pi;

// Value of the ellipse equation (1 on the curve) for a world point, in the ellipse's own axes.
double EllipseEquation(const TFPoint& p, const TFPoint& centre, const TFPoint& major, double ratio) {
  const double a = std::hypot(major.X, major.Y);
  const double c = major.X / a, s = major.Y / a;
  const double u = (p.X - centre.X) * c + (p.Y - centre.Y) * s;
  const double v = -(p.X - centre.X) * s + (p.Y - centre.Y) * c;
  const double b = a * ratio;
  return u * u / (a * a) + v * v / (b * b);
}

TEST(Ellipse, FullEllipseHasHalfMinorRadiusAndIsNotFlaggedClosed) {
  TsgDXFEllipse e;
  e.SetPoint({1, 2, 0});
  e.SetRadPt({4, 0, 0});
  e.SetRatio(0.5);
  e.SetStartAngle(0);
  e.SetEndAngle(360);
  e.Loaded(nullptr);
  EXPECT_EQ(e.GetEntType(), ceEllipse);
  ASSERT_EQ(e.PointCount(), 48);
  EXPECT_FALSE(e.GetClosed());
  EXPECT_NEAR(e.GetPoint(0).X, e.GetPoint(47).X, 1e-12);
  EXPECT_NEAR(e.GetPoint(0).Y, e.GetPoint(47).Y, 1e-12);
  double rx, ry, c, s, end, start;
  e.Params(rx, ry, c, s, end, start);
  EXPECT_EQ(rx, 4);
  EXPECT_EQ(ry, 2);
  for (int i = 0; i < e.PointCount(); ++i)
    EXPECT_NEAR(EllipseEquation(e.GetPoint(i), {1, 2, 0}, {4, 0, 0}, 0.5), 1.0, 1e-12) << i;
}

TEST(Ellipse, RotatedArcStartsAndEndsAtItsParameters) {
  // Major axis along 30°, length 3; parameters 90° to 270°.
  const double r = 30 * kPi / 180;
  const TFPoint major{3 * std::cos(r), 3 * std::sin(r), 0};
  TsgDXFEllipse e;
  e.SetPoint({-2, 5, 0});
  e.SetRadPt(major);
  e.SetRatio(0.4);
  e.SetStartAngle(90);
  e.SetEndAngle(270);
  e.Loaded(nullptr);
  ASSERT_EQ(e.PointCount(), 48);
  EXPECT_NEAR(e.GetMajorAngle(), r, 1e-12);
  for (int i = 0; i < e.PointCount(); ++i)
    EXPECT_NEAR(EllipseEquation(e.GetPoint(i), {-2, 5, 0}, major, 0.4), 1.0, 1e-12) << i;
  // The parameter 90° is the end of the minor axis: centre + 1.2·(−sin r, cos r).
  EXPECT_NEAR(e.GetPoint(0).X, -2 - 1.2 * std::sin(r), 1e-12);
  EXPECT_NEAR(e.GetPoint(0).Y, 5 + 1.2 * std::cos(r), 1e-12);
  // …and 270° the other end.
  EXPECT_NEAR(e.GetPoint(47).X, -2 + 1.2 * std::sin(r), 1e-12);
  EXPECT_NEAR(e.GetPoint(47).Y, 5 - 1.2 * std::cos(r), 1e-12);
}

TEST(Ellipse, ParameterRules) {
  struct Case {
    double start, end, wantStart, wantEnd;
  } cases[] = {{350, 10, -10, 10}, {540, 10, -180, 10}, {10, 400, 10, 370}, {0, 360, 0, 360}};
  for (const Case& c : cases) {
    TsgDXFEllipse e;
    e.SetRadPt({1, 0, 0});
    e.SetRatio(1);
    e.SetStartAngle(c.start);
    e.SetEndAngle(c.end);
    double rx, ry, co, si, end, start;
    e.Params(rx, ry, co, si, end, start);
    EXPECT_DOUBLE_EQ(start, c.wantStart) << c.start << " → " << c.end;
    EXPECT_DOUBLE_EQ(end, c.wantEnd) << c.start << " → " << c.end;
  }
  // A degenerate major axis: no division, the rotation of a vertical axis.
  TsgDXFEllipse flat;
  flat.SetEndAngle(360);
  flat.Loaded(nullptr);
  double rx, ry, co, si, end, start;
  flat.Params(rx, ry, co, si, end, start);
  EXPECT_EQ(co, 0);
  EXPECT_EQ(si, 1);
  for (int i = 0; i < flat.PointCount(); ++i) EXPECT_TRUE(std::isfinite(flat.GetPoint(i).X));
}

TEST(Ellipse, WorldGeometryUnderAnExtrusionIsTakenOnce) {
  // Read in world coordinates with the mirrored extrusion (0, 0, −1).
  TsgDXFEllipse e;
  e.SetPoint({3, 1, 0});
  e.SetRadPt({2, 0, 0});
  e.SetRatio(0.5);
  e.SetEndAngle(360);
  e.SetExtrusion({0, 0, -1});
  e.Loaded(nullptr);
  EXPECT_FALSE(e.GetPendingObjectCoords());
  for (int i = 0; i < e.PointCount(); ++i)
    EXPECT_NEAR(EllipseEquation(e.GetPoint(i), {3, 1, 0}, {2, 0, 0}, 0.5), 1.0, 1e-12) << i;
  // A second announcement keeps the ellipse where it is.
  e.Loaded(nullptr);
  for (int i = 0; i < e.PointCount(); ++i)
    EXPECT_NEAR(EllipseEquation(e.GetPoint(i), {3, 1, 0}, {2, 0, 0}, 0.5), 1.0, 1e-12) << i;

  TsgDXFEllipse copy;
  copy.AssignEntity(&e);
  EXPECT_FALSE(copy.GetPendingObjectCoords());
  EXPECT_EQ(copy.GetRatio(), 0.5);
}

}  // namespace
}  // namespace quorvi

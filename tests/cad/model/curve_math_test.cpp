#include "cad/model/curve_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace quorvi {
namespace {

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------------------------------------
// Arc and ellipse angle rules

struct AngleCase {
  double start, end;
  double wantStart, wantEnd;
};

class ArcAngles : public ::testing::TestWithParam<AngleCase> {};

TEST_P(ArcAngles, DrawnCounterClockwiseFromStartToEnd) {
  const AngleCase c = GetParam();
  double s = c.start, e = c.end;
  NormalizeArcAngles(s, e);
  EXPECT_DOUBLE_EQ(s, c.wantStart);
  EXPECT_DOUBLE_EQ(e, c.wantEnd);
  EXPECT_LE(s, e);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcAngles,
                         ::testing::Values(AngleCase{350, 10, -10, 10},     // across 0
                                           AngleCase{540, 10, -180, 10},    // 1.5 turns: halves to even
                                           AngleCase{170, 10, 170, 370},    // start stays, end a turn up
                                           AngleCase{900, 10, 180, 370},    // 2.5 turns → 2
                                           AngleCase{1070, 10, -10, 10},    // many turns
                                           AngleCase{0, 90, 0, 90},         // already in order
                                           AngleCase{10, -400, 10, 320}));  // far below: whole turns

TEST(EllipseAngles, EndCutToOneTurnAboveStart) {
  struct Case {
    double start, end, wantStart, wantEnd;
  } cases[] = {
      {0, 360, 0, 360},      // a full ellipse stays full
      {10, 400, 10, 370},    // more than a turn is cut back
      {30, 380, 30, 380},    // less than a turn above the start
      {350, 10, -10, 10},    // the arc's rule when the end is below the start
      {100, 200, 100, 200},  // ordinary
  };
  for (const Case& c : cases) {
    double s = c.start, e = c.end;
    NormalizeEllipseAngles(s, e);
    EXPECT_DOUBLE_EQ(s, c.wantStart) << c.start << " → " << c.end;
    EXPECT_DOUBLE_EQ(e, c.wantEnd) << c.start << " → " << c.end;
  }
}

TEST(SampleConic, CirclePointsLieOnTheCircle) {
  std::vector<TFPoint> pts;
  SampleConic({3, -2, 7}, 2.5, 2.5, 1, 0, 0, 2 * kPi, 47, pts);
  ASSERT_EQ(pts.size(), 48u);
  for (const TFPoint& p : pts) {
    EXPECT_NEAR(std::hypot(p.X - 3, p.Y + 2), 2.5, 1e-12);
    EXPECT_EQ(p.Z, 7);
  }
  EXPECT_NEAR(pts.front().X, pts.back().X, 1e-12);
  EXPECT_NEAR(pts.front().Y, pts.back().Y, 1e-12);
}

TEST(SampleConic, RotatedEllipseSatisfiesItsEquation) {
  // Major axis along 30°, radii 4 and 1.5.
  const double r = 30 * kPi / 180;
  const double c = std::cos(r), s = std::sin(r);
  std::vector<TFPoint> pts;
  SampleConic({1, 1, 0}, 4, 1.5, c, s, 0, 2 * kPi, 47, pts);
  for (const TFPoint& p : pts) {
    // Back into the ellipse's own axes.
    const double u = (p.X - 1) * c + (p.Y - 1) * s;
    const double v = -(p.X - 1) * s + (p.Y - 1) * c;
    EXPECT_NEAR(u * u / 16 + v * v / 2.25, 1.0, 1e-12);
  }
  // The parameter 90° is the end of the minor axis: centre + 1.5·(−sin r, cos r).
  std::vector<TFPoint> quarter;
  SampleConic({1, 1, 0}, 4, 1.5, c, s, kPi / 2, kPi / 2, 1, quarter);
  EXPECT_NEAR(quarter[0].X, 1 - 1.5 * s, 1e-12);
  EXPECT_NEAR(quarter[0].Y, 1 + 1.5 * c, 1e-12);
}

TEST(SampleConic, ZeroPartsFallBackToTheDefault) {
  std::vector<TFPoint> pts;
  SampleConic({}, 1, 1, 1, 0, 0, 2 * kPi, 0, pts);
  EXPECT_EQ(pts.size(), static_cast<std::size_t>(cnstDefaultCircleParts + 1));
  for (const TFPoint& p : pts) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
}

// ---------------------------------------------------------------------------------------------
// Fit-point splines

TEST(FitPoints, RepeatedPointsAreRemovedAndLengthSummed) {
  std::vector<TFPoint> fit = {{0, 0, 0}, {0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {3, 4, 0}, {3, 4, 2}};
  EXPECT_DOUBLE_EQ(RemoveRepeatedFitPoints(fit), 7.0);
  ASSERT_EQ(fit.size(), 3u);
  EXPECT_EQ(fit[2].Z, 2);
}

TEST(FitPoints, PassesThroughEveryFitPoint) {
  const std::vector<TFPoint> fit = {{0, 0, 0}, {2, 3, 1}, {5, 1, 0}, {7, 4, -1}, {9, 0, 0}};
  std::vector<TFPoint> copy = fit;
  const double length = RemoveRepeatedFitPoints(copy);
  const int parts = 24;
  for (const TFPoint tangent : {TFPoint{}, TFPoint{1, 0, 0}}) {
    std::vector<TFPoint> out;
    InterpolateFitPoints(copy, length, tangent, tangent, parts, out);
    ASSERT_EQ(out.size(), (fit.size() - 1) * parts);
    for (std::size_t i = 0; i < fit.size(); ++i) {
      const std::size_t at = i + 1 < fit.size() ? i * parts : out.size() - 1;
      EXPECT_NEAR(out[at].X, fit[i].X, 1e-12) << i;
      EXPECT_NEAR(out[at].Y, fit[i].Y, 1e-12) << i;
      EXPECT_NEAR(out[at].Z, fit[i].Z, 1e-12) << i;
    }
  }
}

TEST(FitPoints, CollinearEvenlySpacedPointsGiveAStraightEvenCurve) {
  std::vector<TFPoint> fit = {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 6, 0}};
  const double length = RemoveRepeatedFitPoints(fit);
  const int parts = 8;
  std::vector<TFPoint> out;
  InterpolateFitPoints(fit, length, {}, {}, parts, out);
  ASSERT_EQ(out.size(), 24u);
  // Every point except the last (which is replaced by the end point) is at k/parts of its interval.
  for (std::size_t k = 0; k + 1 < out.size(); ++k) {
    const double x = static_cast<double>(k) / parts;
    EXPECT_NEAR(out[k].X, x, 1e-12) << k;
    EXPECT_NEAR(out[k].Y, 2 * x, 1e-12) << k;
  }
  EXPECT_EQ(out.back().X, 3);
  EXPECT_EQ(out.back().Y, 6);
}

TEST(FitPoints, TangentsSetTheEndSlopes) {
  // Two points with tangents along Y at both ends: the curve leaves the first point upwards.
  std::vector<TFPoint> fit = {{0, 0, 0}, {4, 0, 0}};
  const double length = RemoveRepeatedFitPoints(fit);
  std::vector<TFPoint> out;
  InterpolateFitPoints(fit, length, {0, 1, 0}, {0, -1, 0}, 10, out);
  ASSERT_EQ(out.size(), 10u);
  EXPECT_GT(out[1].Y, 0.0);
  EXPECT_GT(out[5].Y, 0.5);
  // Without tangents the same two points give the straight segment.
  out.clear();
  InterpolateFitPoints(fit, length, {}, {}, 10, out);
  for (const TFPoint& p : out) EXPECT_NEAR(p.Y, 0.0, 1e-15);
}

TEST(FitPoints, DegenerateInputGivesNoPoints) {
  std::vector<TFPoint> out;
  InterpolateFitPoints({{1, 1, 1}}, 0.0, {}, {}, 24, out);
  InterpolateFitPoints({{0, 0, 0}, {1, 0, 0}}, 1.0, {}, {}, 0, out);
  InterpolateFitPoints({{0, 0, 0}, {1, 0, 0}}, 0.0, {}, {}, 24, out);
  EXPECT_TRUE(out.empty());
}

// ---------------------------------------------------------------------------------------------
// B-splines

TEST(BSpline, DegreeTwoEqualsItsBernsteinForm) {
  const std::vector<TFPoint> ctrl = {{0, 0, 0}, {2, 5, 1}, {6, -1, 3}};
  const std::vector<float> knots = {0, 0, 0, 1, 1, 1};
  std::vector<TFPoint> out;
  BuildBSpline(2, ctrl, knots, {}, 24, out);
  ASSERT_EQ(out.size(), 25u);
  for (int f = 0; f <= 24; ++f) {
    const double t = f / 24.0, s = 1 - t;
    const double b0 = s * s, b1 = 2 * s * t, b2 = t * t;
    EXPECT_NEAR(out[f].X, b0 * ctrl[0].X + b1 * ctrl[1].X + b2 * ctrl[2].X, 1e-12) << f;
    EXPECT_NEAR(out[f].Y, b0 * ctrl[0].Y + b1 * ctrl[1].Y + b2 * ctrl[2].Y, 1e-12) << f;
    EXPECT_NEAR(out[f].Z, b0 * ctrl[0].Z + b1 * ctrl[1].Z + b2 * ctrl[2].Z, 1e-12) << f;
  }
}

TEST(BSpline, RationalQuarterCircleLiesOnTheUnitCircle) {
  const std::vector<TFPoint> ctrl = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<float> weights = {1.0f, static_cast<float>(std::sqrt(0.5)), 1.0f};
  const std::vector<double> w = EffectiveWeights(true, weights, ctrl.size());
  ASSERT_EQ(w.size(), 3u);
  std::vector<TFPoint> out;
  BuildBSpline(2, ctrl, {0, 0, 0, 1, 1, 1}, w, 24, out);
  ASSERT_EQ(out.size(), 25u);
  for (const TFPoint& p : out) EXPECT_NEAR(std::hypot(p.X, p.Y), 1.0, 1e-6);  // weights are singles
  EXPECT_NEAR(out.front().X, 1.0, 1e-12);
  EXPECT_NEAR(out.back().Y, 1.0, 1e-12);
  // The same control points without weights are a parabola that bulges outside the circle.
  out.clear();
  BuildBSpline(2, ctrl, {0, 0, 0, 1, 1, 1}, {}, 24, out);
  EXPECT_GT(std::hypot(out[12].X, out[12].Y), 1.01);
}

TEST(BSpline, RationalCubicSteppingUsesTheWeights) {
  // A quarter circle as a rational cubic (degree elevated from the quadratic form).
  const double w1 = (1 + 2 * std::sqrt(0.5)) / 3;
  const std::vector<TFPoint> ctrl = {{1, 0, 0},
                                     {(1 + 2 * std::sqrt(0.5)) / (3 * w1), (2 * std::sqrt(0.5)) / (3 * w1), 0},
                                     {(2 * std::sqrt(0.5)) / (3 * w1), (1 + 2 * std::sqrt(0.5)) / (3 * w1), 0},
                                     {0, 1, 0}};
  const std::vector<float> weights = {1.0f, static_cast<float>(w1), static_cast<float>(w1), 1.0f};
  std::vector<float> knots = {0, 0, 0, 0, 1, 1, 1, 1};
  std::vector<TFPoint> out;
  StepCubicBSpline(ctrl, knots, EffectiveWeights(true, weights, 4), 1.0 / 24, out);
  ASSERT_GE(out.size(), 25u);
  for (const TFPoint& p : out) EXPECT_NEAR(std::hypot(p.X, p.Y), 1.0, 1e-6);
}

TEST(BSpline, WeightsOfOneMatchTheNonRationalSpline) {
  EXPECT_TRUE(EffectiveWeights(true, {1, 1, 1, 1}, 4).empty());
  EXPECT_TRUE(EffectiveWeights(false, {2, 1, 1, 1}, 4).empty());
  // A missing weight counts as 1.
  const std::vector<double> w = EffectiveWeights(true, {2}, 3);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0], 2);
  EXPECT_EQ(w[2], 1);
}

TEST(BSpline, CubicSteppingPointsAndKnotExtension) {
  const std::vector<TFPoint> ctrl = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}};
  std::vector<float> knots = {0, 0, 0, 0, 1, 2};  // too short: extended with its last knot
  std::vector<TFPoint> out;
  StepCubicBSpline(ctrl, knots, {}, 1.0 / 24, out);
  EXPECT_EQ(knots.size(), ctrl.size() + 4);
  EXPECT_EQ(knots.back(), 2.0f);
  // first control point, 24 points for each of the spans [0,1] and [1,2], last control point
  ASSERT_EQ(out.size(), 1u + 24u + 24u + 1u);
  EXPECT_EQ(out.front().X, 0);
  EXPECT_EQ(out.back().X, 6);
  // The first stepped point is the clamped start.
  EXPECT_NEAR(out[1].X, 0, 1e-12);
  // Points stay within the convex hull of the control points.
  for (const TFPoint& p : out) {
    EXPECT_GE(p.X, -1e-12);
    EXPECT_LE(p.X, 6 + 1e-12);
    EXPECT_GE(p.Y, -1e-12);
    EXPECT_LE(p.Y, 2 + 1e-12);
  }
}

TEST(BSpline, EverySpanPointMatchesTheSinglePointEvaluation) {
  // BuildBSpline finds the span of sorted knots by bisection; it must pick the span the single
  // point evaluation picks, also at repeated knots, at the ends and for knots below 0.
  const std::vector<TFPoint> ctrl = {{0, 0, 0}, {1, 3, 0}, {2, -1, 1}, {4, 2, 0}, {5, 0, 2}, {7, 1, 0}};
  const std::vector<std::vector<float>> knotSets = {
      {0, 0, 0, 1, 2, 3, 4, 4, 4},          // clamped, degree 2
      {0, 0, 0, 1, 1, 2, 4, 4, 4},          // an inner knot repeated
      {-5, -5, -5, -3, -2, -1, -1, -1, -1},  // all below 0: the knot past the end counts as 0
      {-1, -1, 0, 0.5f, 2, 2, 2},           // crossing 0
      {0, 1, 2, 3, 4, 5, 6, 7, 8},          // uniform, unclamped
      {3, 1, 2, 0, 5, 4, 4, 6},             // unsorted: the walk through the list
  };
  for (int degree : {1, 2, 4}) {
    for (const std::vector<float>& knots : knotSets) {
      std::vector<TFPoint> out;
      BuildBSpline(degree, ctrl, knots, {}, 7, out);
      std::size_t at = 0;
      for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
        const double k0 = knots[i], k1 = knots[i + 1];
        if (k1 - k0 == 0.0) continue;
        const double e = (k1 - k0) / 7;
        for (int f = 0; f <= 7; ++f, ++at) {
          ASSERT_LT(at, out.size());
          const TFPoint want = CalculateBSplinePoint(degree, ctrl, knots, {}, k0 + f * e);
          EXPECT_EQ(out[at].X, want.X) << "degree " << degree << ", span " << i << ", f " << f;
          EXPECT_EQ(out[at].Y, want.Y) << "degree " << degree << ", span " << i << ", f " << f;
        }
      }
      EXPECT_EQ(at, out.size());
    }
  }
}

TEST(BSpline, KnotsWithoutControlPointsDrawNothing) {
  std::vector<TFPoint> out;
  BuildBSpline(2, {}, {0, 0, 0, 1, 1, 1}, {}, 24, out);
  std::vector<float> knots = {0, 0, 0, 0, 1, 1, 1, 1};
  StepCubicBSpline({}, knots, {}, 1.0 / 24, out);
  EXPECT_TRUE(out.empty());
}

TEST(BSpline, HostileKnotsNeitherHangNorReadOutside) {
  const std::vector<TFPoint> ctrl = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  for (std::vector<float> knots : {std::vector<float>{0, 0, 0, 0, 1e30f, 1e30f, 1e30f, 1e30f},
                                   std::vector<float>{0, 0, 0, 0, INFINITY, INFINITY},
                                   std::vector<float>{0, 0, 0, NAN, 1, 1, 1, 1}, std::vector<float>{5}}) {
    std::vector<TFPoint> out;
    StepCubicBSpline(ctrl, knots, {}, 1.0 / 24, out);
    EXPECT_LE(out.size(), 30u);
    std::vector<TFPoint> out2;
    BuildBSpline(2, ctrl, knots, {}, 24, out2);
    EXPECT_LE(out2.size(), 8u * 25u);
  }
  // More knots than the control points need, and a degree out of range.
  std::vector<TFPoint> out;
  BuildBSpline(12, ctrl, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, 4, out);
  EXPECT_FALSE(out.empty());
}

}  // namespace
}  // namespace quorvi

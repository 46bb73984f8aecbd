#include "cad/model/splines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/model/boundary_curves.h"
#include "cad/model/converter.h"

namespace quorvi {
namespace {

void ExpectPoint(const TFPoint& got, const TFPoint& want, double eps = 1e-12) {
  EXPECT_NEAR(got.X, want.X, eps);
  EXPECT_NEAR(got.Y, want.Y, eps);
  EXPECT_NEAR(got.Z, want.Z, eps);
}

TEST(Spline, ThroughThreeFitPoints) {
  TsgDXFSpline s;
  for (TFPoint p : {TFPoint{0, 0, 0}, TFPoint{2, 3, 0}, TFPoint{2, 3, 0}, TFPoint{5, 1, 0}}) s.AddFitPoint(p);
  s.Loaded(nullptr);
  EXPECT_EQ(s.GetEntType(), ceSpline);
  EXPECT_EQ(s.FitCount(), 3);  // the repeated fit point is gone
  ASSERT_EQ(s.PointCount(), 48);
  ExpectPoint(s.GetPoint(0), {0, 0, 0});
  ExpectPoint(s.GetPoint(24), {2, 3, 0});
  ExpectPoint(s.GetPoint(47), {5, 1, 0});
  EXPECT_NEAR(s.GetFitLength(), std::hypot(2, 3) + std::hypot(3, 2), 1e-12);
  EXPECT_TRUE(s.IsDottedShared());
}

TEST(Spline, SplinePartsOfTheDrawing) {
  TsgDXFConverter conv;
  conv.SetNumberOfPartsInSpline(10);
  TsgDXFSpline s;
  for (TFPoint p : {TFPoint{0, 0, 0}, TFPoint{1, 1, 0}, TFPoint{2, 0, 0}, TFPoint{3, 1, 0}}) s.AddFitPoint(p);
  s.Loaded(&conv);
  EXPECT_EQ(s.PointCount(), 30);
}

TEST(Spline, CoincidentFitPointsShowOnePointAtZeroHeight) {
  TsgDXFSpline s;
  for (int i = 0; i < 3; ++i) s.AddFitPoint({4, 5, 6});
  s.Loaded(nullptr);
  EXPECT_EQ(s.FitCount(), 1);
  ASSERT_EQ(s.PointCount(), 1);
  ExpectPoint(s.GetPoint(0), {4, 5, 0});
}

TEST(Spline, ControlPointsWithoutKnotsAreShownAsTheyAre) {
  TsgDXFSpline s;
  for (TFPoint p : {TFPoint{0, 0, 1}, TFPoint{1, 2, 1}, TFPoint{3, 0, 1}}) s.AddControlPoint(p);
  s.SetExtrusion({0, 0, -1});  // a spline's points are world coordinates: the extrusion is dropped
  s.Loaded(nullptr);
  ASSERT_EQ(s.PointCount(), 3);
  ExpectPoint(s.GetPoint(1), {1, 2, 1});
  EXPECT_FALSE(s.HasOwnExtrusion());
}

TEST(Spline, DegreeTwoHasPartsPlusOnePointsAndItsBernsteinForm) {
  TsgDXFSpline s;
  s.SetDegree(2);
  const TFPoint p0{0, 0, 0}, p1{2, 4, 0}, p2{4, 0, 0};
  for (TFPoint p : {p0, p1, p2}) s.AddControlPoint(p);
  for (double k : {0, 0, 0, 1, 1, 1}) s.AddKnot(k);
  s.Loaded(nullptr);
  ASSERT_EQ(s.PointCount(), 25);
  for (int f = 0; f <= 24; ++f) {
    const double t = f / 24.0;
    EXPECT_NEAR(s.GetPoint(f).X, 2 * t * (1 - t) * 2 + t * t * 4, 1e-12);
    EXPECT_NEAR(s.GetPoint(f).Y, 2 * t * (1 - t) * 4, 1e-12);
  }
}

TEST(Spline, RationalSplines) {
  auto quarter = [](std::uint8_t degree, std::initializer_list<TFPoint> ctrl, std::initializer_list<double> w,
                    std::initializer_list<double> knots) {
    auto s = std::make_unique<TsgDXFSpline>();
    s->SetDegree(degree);
    s->SetFlags(TsgCADBasePolyline::kRational);
    for (const TFPoint& p : ctrl) s->AddControlPoint(p);
    for (double x : w) s->AddWeight(x);
    for (double k : knots) s->AddKnot(k);
    s->Loaded(nullptr);
    return s;
  };
  const double h = std::sqrt(0.5);
  // Quadratic quarter circle.
  auto q2 = quarter(2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, h, 1}, {0, 0, 0, 1, 1, 1});
  ASSERT_EQ(q2->PointCount(), 25);
  for (int i = 0; i < q2->PointCount(); ++i) EXPECT_NEAR(VectorLength(q2->GetPoint(i)), 1.0, 1e-6) << i;
  // The same quarter circle as a cubic: evaluated with its weights too.
  const double w = (1 + 2 * h) / 3;
  auto q3 = quarter(3, {{1, 0, 0}, {1, 2 * h / (3 * w), 0}, {2 * h / (3 * w), 1, 0}, {0, 1, 0}}, {1, w, w, 1},
                    {0, 0, 0, 0, 1, 1, 1, 1});
  ASSERT_GE(q3->PointCount(), 25);
  for (int i = 0; i < q3->PointCount(); ++i) EXPECT_NEAR(VectorLength(q3->GetPoint(i)), 1.0, 1e-6) << i;

  // Weights of 1 give the points of the non-rational spline.
  for (std::uint8_t degree : {2, 3}) {
    auto rational = quarter(degree, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, {1, 1, 1, 1},
                            {0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    TsgDXFSpline plain;
    plain.SetDegree(degree);
    for (int i = 0; i < rational->ControlCount(); ++i) plain.AddControlPoint(rational->GetControlPoint(i));
    for (double k : {0.0, 0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0, 1.0}) plain.AddKnot(k);
    plain.Loaded(nullptr);
    ASSERT_EQ(plain.PointCount(), rational->PointCount());
    for (int i = 0; i < plain.PointCount(); ++i) ExpectPoint(plain.GetPoint(i), rational->GetPoint(i), 0.0);
  }
}

TEST(Spline, CubicFromControlPoints) {
  TsgDXFSpline s;
  for (TFPoint p : {TFPoint{0, 0, 0}, TFPoint{1, 2, 0}, TFPoint{3, 2, 0}, TFPoint{4, 0, 0}}) s.AddControlPoint(p);
  for (double k : {0, 0, 0, 0, 1, 1, 1, 1}) s.AddKnot(k);
  s.Loaded(nullptr);
  // The first control point, 24 steps of the one span, the last control point.
  ASSERT_EQ(s.PointCount(), 26);
  ExpectPoint(s.GetPoint(0), {0, 0, 0});
  ExpectPoint(s.GetPoint(13), {2, 1.5, 0});  // t = 0.5 on a symmetric frame
  ExpectPoint(s.GetPoint(25), {4, 0, 0});
}

TEST(Spline, RepeatedMiddleControlPointStepsFinely) {
  // Six control points over three unit spans; a repeated control point 3/4 marks a sharp corner
  // and the step becomes 0.01 of a span (100 points a span instead of 24), unless the spline has
  // fit points of its own.
  struct Case {
    TFPoint fourth;  // control point 4
    int fitPoints;
    int want;
  } cases[] = {
      {{3, 1, 0}, 0, 1 + 3 * 100 + 1},  // equal to control point 3
      {{3, 1, 5}, 0, 1 + 3 * 100 + 1},  // equal in X and Y is enough
      {{3, 1, 0}, 2, 1 + 3 * 24 + 1},   // fit points: the usual step
      {{3.5, 1, 0}, 0, 1 + 3 * 24 + 1}, // different
  };
  const std::vector<double> knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  for (const Case& c : cases) {
    TsgDXFSpline sp;
    for (TFPoint p : {TFPoint{0, 0, 0}, TFPoint{1, 1, 0}, TFPoint{2, 0, 0}, TFPoint{3, 1, 0}, c.fourth,
                      TFPoint{5, 0, 0}})
      sp.AddControlPoint(p);
    for (int i = 0; i < c.fitPoints; ++i) sp.AddFitPoint({double(i), 0, 0});
    for (double k : knots) sp.AddKnot(k);
    sp.Loaded(nullptr);
    EXPECT_EQ(sp.PointCount(), c.want) << c.fourth.X << ", " << c.fourth.Z << ", fit " << c.fitPoints;
  }
  // A boundary spline edge follows the same rule (its control points are exactly equal).
  Tsg2DSpline edge;
  for (TF2DPoint p : {TF2DPoint{0, 0}, TF2DPoint{1, 1}, TF2DPoint{2, 0}, TF2DPoint{3, 1}, TF2DPoint{3, 1},
                      TF2DPoint{5, 0}})
    edge.AddControl(p);
  for (double k : knots) edge.AddKnot(static_cast<float>(k));
  edge.Loaded();
  EXPECT_EQ(edge.GetCount(), 1 + 3 * 100 + 1);
}

TEST(Spline, AccessorsAndAssign) {
  TsgDXFSpline s;
  s.AddFitPoint({1, 1, 0});
  s.AddFitPoint({2, 2, 0});
  s.AddWeight(0.5);
  s.AddKnot(1e40);  // kept within single precision
  EXPECT_EQ(s.GetWeight(0), 0.5);
  EXPECT_EQ(s.GetWeight(1), 0.0);
  EXPECT_EQ(s.GetKnot(5), 0.0);
  EXPECT_TRUE(std::isfinite(s.GetKnot(0)));
  EXPECT_TRUE(s.GetIsByAngles());
  EXPECT_EQ(s.GetFitPoint(2).X, 0.0);
  s.SetClosed(true);
  EXPECT_EQ(s.GetFitPoint(2).X, 1.0);  // a closed spline's fit point after the last is the first
  s.SetBeginningTangent({0, 1, 0});
  TsgDXFSpline copy;
  copy.AssignEntity(&s);
  EXPECT_EQ(copy.FitCount(), 2);
  EXPECT_EQ(copy.WeightCount(), 1);
  EXPECT_EQ(copy.GetBeginningTangent().Y, 1.0);
  EXPECT_TRUE(copy.GetClosed());
}

}  // namespace
}  // namespace quorvi

/*
 * Tests how a helix winds its fit points. The setters give axis base, start point, top radius,
 * turns, turn height and handedness. Loaded replaces any control points with fit points stepping
 * from the start point out to the top radius, and yields more drawn points than fit points. Cases
 * cover the winding, inputs that draw nothing, and copying.
 */
#include "cad/model/helices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace quorvi {
namespace {

TEST(Helix, FitPointsWindFromTheStartPointToTheTopRadius) {
  TsgCADHelix h;
  h.SetPoint({1, 1, 0});       // axis base
  h.SetStartPoint({3, 1, 5});  // radius 2, angle 0, height 5
  h.SetTopRadius(4);
  h.SetTurns(1.5);
  h.SetTurnHeight(2);
  h.AddControlPoint({9, 9, 9});  // cleared by the announcement
  h.Loaded(nullptr);
  EXPECT_EQ(h.GetEntType(), ceHelix);
  EXPECT_EQ(h.ControlCount(), 0);
  // 1.5 turns in 24 steps is 16 steps per turn. The rise is 1.5 × 2 = 3, and the radius grows from
  // 2 to 4.
  ASSERT_EQ(h.FitCount(), 25);  // 24 steps
  const TFPoint first = h.GetFitPoint(0);
  EXPECT_NEAR(first.X, 3, 1e-12);
  EXPECT_NEAR(first.Y, 1, 1e-12);
  EXPECT_NEAR(first.Z, 5, 1e-12);
  // Step 4 of 24: a quarter turn counter-clockwise, radius 2 + 4 × 2/24, height 5 + 4 × 3/24.
  const TFPoint q = h.GetFitPoint(4);
  const double r = 2.0 + 4.0 * 2.0 / 24.0;
  EXPECT_NEAR(q.X, 1.0, 1e-9);
  EXPECT_NEAR(q.Y, 1.0 + r, 1e-9);
  EXPECT_NEAR(q.Z, 5.5, 1e-9);
  const TFPoint last = h.GetFitPoint(24);
  EXPECT_NEAR(last.X, 1.0 - 4.0, 1e-9);  // one and a half turns: opposite side, top radius
  EXPECT_NEAR(last.Z, 8.0, 1e-9);
  EXPECT_GT(h.PointCount(), 25);

  // Handedness 1 winds the other way, so the quarter-turn point lands below the axis instead of
  // above.
  h.SetHandedness(1);
  h.Loaded(nullptr);
  EXPECT_NEAR(h.GetFitPoint(4).Y, 1.0 - r, 1e-9);  // clockwise
}

TEST(Helix, WithoutTurnsOrWithBadSizesDrawsNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double turns, height, top;
  };
  // Zero, negative, NaN, infinite or 1e30 turns, a NaN turn height and an infinite top radius each
  // leave no fit point and nothing drawn.
  for (const Case& c : {Case{0, 1, 1}, Case{-2, 1, 1}, Case{nan, 1, 1}, Case{inf, 1, 1}, Case{1e30, 1, 1},
                        Case{1, nan, 1}, Case{1, 1, inf}}) {
    TsgCADHelix h;
    h.SetStartPoint({1, 0, 0});
    h.SetTurns(c.turns);
    h.SetTurnHeight(c.height);
    h.SetTopRadius(c.top);
    h.Loaded(nullptr);
    EXPECT_EQ(h.FitCount(), 0) << c.turns;
    EXPECT_EQ(h.PointCount(), 0) << c.turns;
  }
}

TEST(Helix, CopyTakesTheWinding) {
  TsgCADHelix a;
  a.SetStartPoint({1, 2, 3});
  a.SetTopRadius(4);
  a.SetTurns(5);
  a.SetTurnHeight(6);
  a.SetHandedness(1);
  TsgCADHelix b;
  b.AssignEntity(&a);
  EXPECT_EQ(b.GetStartPoint(), (TFPoint{1, 2, 3}));
  EXPECT_EQ(b.GetTopRadius(), 4);
  EXPECT_EQ(b.GetTurns(), 5);
  EXPECT_EQ(b.GetTurnHeight(), 6);
  EXPECT_EQ(b.GetHandedness(), 1);
}

}  // namespace
}  // namespace quorvi

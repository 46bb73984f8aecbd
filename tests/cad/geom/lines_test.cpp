#include "cad/geom/lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvi {
namespace {

TsgLines Dashed(std::initializer_list<double> lengths) {
  TsgLines l;
  for (double v : lengths) l.AddTick(v);
  return l;
}

TEST(DashPattern, SolidPatternsGiveTheSegmentItself) {
  TsgLines empty;
  TsgLines zeros = Dashed({0.0, 0.0});
  for (const TsgLines* p : {&empty, &zeros, sgSolidLines()}) {
    EXPECT_TRUE(p->IsSolid());
    TFPointList out;
    p->Line({0, 0, 0}, {10, 0, 0}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (TFPoint{0, 0, 0}));
    EXPECT_EQ(out[1], (TFPoint{10, 0, 0}));
  }
}

TEST(DashPattern, DashesGapsAndDotsAlongALine) {
  // dash 1, gap 0.5, dot, gap 0.5: period 2.
  TsgLines p = Dashed({1.0, -0.5, 0.0, -0.5});
  EXPECT_FALSE(p.IsSolid());
  EXPECT_DOUBLE_EQ(p.PatternLength(), 2.0);
  TFPointList out;
  p.Line({0, 0, 0}, {5, 0, 0}, out);
  const double expect[][2] = {{0, 1}, {1.5, 1.5}, {2, 3}, {3.5, 3.5}, {4, 5}};
  ASSERT_EQ(out.size(), 10u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(out[2 * i].X, expect[i][0], 1e-12) << i;
    EXPECT_NEAR(out[2 * i + 1].X, expect[i][1], 1e-12) << i;
  }
  // Scale 2 doubles every piece.
  p.SetScale(2.0);
  out.clear();
  p.Line({0, 0, 0}, {0, 4, 0}, out);
  ASSERT_EQ(out.size(), 4u);  // dash 0..2, dot at 3
  EXPECT_NEAR(out[1].Y, 2.0, 1e-12);
  EXPECT_NEAR(out[2].Y, 3.0, 1e-12);
  EXPECT_EQ(out[2], out[3]);
}

TEST(DashPattern, ScaleNotPositiveDrawsAtScaleOneAndIsKept) {
  for (double bad : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    TsgLines p = Dashed({1.0, -1.0});
    p.SetScale(bad);
    // The stored value stays as given, so a caller restoring a saved scale gets it back.
    if (std::isnan(bad))
      EXPECT_TRUE(std::isnan(p.GetScale()));
    else
      EXPECT_EQ(p.GetScale(), bad);
    TFPointList out;
    p.Line({0, 0, 0}, {4, 0, 0}, out);
    ASSERT_EQ(out.size(), 4u) << bad;
    EXPECT_NEAR(out[1].X, 1.0, 1e-12);
    EXPECT_NEAR(out[2].X, 2.0, 1e-12);
  }
}

TEST(DashPattern, TooDenseOrDamagedPatternDrawsSolidInsteadOfExhaustingMemory) {
  TsgLines p = Dashed({1.0, -1.0});
  p.SetScale(1e-9);
  TFPointList out;
  p.Line({0, 0, 0}, {1000, 0, 0}, out);
  EXPECT_EQ(out.size(), 2u);
  // Not-a-number lengths count as dots, before and after Loaded.
  TsgLines broken = Dashed({std::numeric_limits<double>::quiet_NaN(), -1.0, 1.0});
  out.clear();
  broken.Line({0, 0, 0}, {2, 0, 0}, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], out[1]);
  broken.Loaded();
  EXPECT_EQ(broken.Element(0).Length, 0.0);
  out.clear();
  broken.Line({0, 0, 0}, {2, 0, 0}, out);
  EXPECT_FALSE(out.empty());
}

TEST(DashPattern, ElementsThatVanishWhenScaledDrawSolidInsteadOfLoopingForever) {
  // Each element times the scale rounds to zero although their sum times the scale does not: the
  // walk would emit dots forever on a damaged line type.
  const double tiny = std::numeric_limits<double>::denorm_min();
  TsgLines p = Dashed({tiny, -tiny});
  p.SetScale(0.4);
  ASSERT_EQ(tiny * 0.4, 0.0);
  EXPECT_TRUE(p.IsSolid());
  TFPointList out;
  p.Line({0, 0, 0}, {1e-322, 0, 0}, out);
  EXPECT_EQ(out.size(), 2u);
  out.clear();
  p.Curve({{0, 0, 0}, {1e-322, 0, 0}, {1e-322, 1e-322, 0}}, out, true);
  EXPECT_EQ(out.size(), 6u);
}

TEST(DashPattern, CurveCarriesThePhaseAcrossVertices) {
  TsgLines p = Dashed({1.5, -1.0});
  TFPointList out;
  // Two unit segments then back: the first dash runs 1.5 over the corner at (1,0).
  p.Curve({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, out, false);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], (TFPoint{0, 0, 0}));
  EXPECT_EQ(out[1], (TFPoint{1, 0, 0}));
  EXPECT_NEAR(out[2].Y, 0.0, 1e-12);
  EXPECT_NEAR(out[3].Y, 0.5, 1e-12);
  // Closed adds the way back to the first point.
  out.clear();
  p.Curve({{0, 0, 0}, {2.5, 0, 0}}, out, true);
  // Out: dash 0..1.5, gap to the turn at 2.5; back: dash 2.5..1.0, gap to the start.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_NEAR(out[1].X, 1.5, 1e-12);
  EXPECT_NEAR(out[2].X, 2.5, 1e-12);
  EXPECT_NEAR(out[3].X, 1.0, 1e-12);
}

TEST(DashPattern, AssignCopiesElementsAndScale) {
  TsgLines a = Dashed({2.0, -1.0});
  a.SetScale(3.0);
  a.Element(0).Text = "X";
  TsgLines b;
  b.Assign(a);
  EXPECT_EQ(b.Count(), 2u);
  EXPECT_EQ(b.GetScale(), 3.0);
  EXPECT_EQ(b.Element(0).Text, "X");
  b.Clear();
  EXPECT_TRUE(b.IsSolid());
  EXPECT_EQ(a.Count(), 2u);
}

}  // namespace
}  // namespace quorvi

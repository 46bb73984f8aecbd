/*
 * Checks the point, box and colour helpers against worked values. Points are turned and measured
 * in degrees, lines are intersected, and points are classified against a directed segment. Boxes
 * grow from the empty marker, and each palette entry is compared with its red, green and blue
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cad/geom/colors.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"

namespace quorvi {
namespace {

// Rotation works in the XY plane and leaves Z as it was. Angles come back in 0..360, so (1,-1)
// gives 315 rather than -45. A point straight above the origin gives 0.
TEST(Points, RotateAndAngle) {
  const TFPoint r = RotateFPoint({1, 0, 7}, 90);
  EXPECT_NEAR(r.X, 0, 1e-12);
  EXPECT_NEAR(r.Y, 1, 1e-12);
  EXPECT_EQ(r.Z, 7);
  struct Case {
    TFPoint to;
    double angle;
  } cases[] = {{{1, 0, 0}, 0}, {{0, 1, 0}, 90}, {{-1, 0, 0}, 180}, {{0, -1, 0}, 270}, {{1, -1, 0}, 315}, {{0, 0, 5}, 0}};
  for (const Case& c : cases) EXPECT_NEAR(GetAngleByPoints({0, 0, 0}, c.to), c.angle, 1e-12) << c.angle;
  EXPECT_NEAR(GetAngleByPoints({2, 2, 0}, {3, 3, 0}), 45, 1e-12);
}

TEST(Points, IntersectionOfLines) {
  TFPoint p{9, 9, 9};
  ASSERT_TRUE(GetIntersectingPoint({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, p));
  EXPECT_NEAR(p.X, 1, 1e-12);
  EXPECT_NEAR(p.Y, 1, 1e-12);
  // Lines, not segments: the crossing may lie beyond both.
  ASSERT_TRUE(GetIntersectingPoint({0, 0, 0}, {1, 0, 0}, {5, 1, 0}, {5, 2, 0}, p));
  EXPECT_NEAR(p.X, 5, 1e-12);
  EXPECT_NEAR(p.Y, 0, 1e-12);
  // Parallel, coincident and degenerate lines have no single crossing; the result is untouched.
  p = {9, 9, 9};
  EXPECT_FALSE(GetIntersectingPoint({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}, p));
  EXPECT_FALSE(GetIntersectingPoint({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, p));
  EXPECT_FALSE(GetIntersectingPoint({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 2, 0}, p));
  EXPECT_EQ(p, (TFPoint{9, 9, 9}));
}

// Z is ignored: (0,0,5) counts as the origin. A point on the line past b is BEYOND, and one before
// a is BEHIND.
TEST(Points, ClassifyAgainstADirectedSegment) {
  const TFPoint a{0, 0, 0}, b{2, 0, 0};
  struct Case {
    TFPoint p;
    TPointClassify expect;
  } cases[] = {{{1, 1, 0}, pcLEFT},    {{1, -1, 0}, pcRIGHT},      {{3, 0, 0}, pcBEYOND},
               {{-1, 0, 0}, pcBEHIND}, {{1, 0, 0}, pcBETWEEN},     {{0, 0, 5}, pcORIGIN},
               {{2, 0, 0}, pcDESTINATION}};
  for (const Case& c : cases) EXPECT_EQ(PointClassify(c.p, a, b), c.expect) << c.p.X << "," << c.p.Y;
}

// Only the X and Y coordinates are checked for the unset marker; an unset Z alone does not make
// the point illegal. The equality tolerance lies between 1e-10 and 1e-8. Normalizing the zero
// vector gives zero.
TEST(Points, UnsetMarkerAndEquality) {
  EXPECT_TRUE(IsFPointIllegal(cnstFPointIllegal));
  EXPECT_TRUE(IsFPointIllegal({0, cnstIllegalCoord, 0}));
  EXPECT_FALSE(IsFPointIllegal({0, 0, cnstIllegalCoord}));
  EXPECT_TRUE(IsEqualFPoints({1, 2, 3}, {1 + 1e-10, 2, 3}));
  EXPECT_FALSE(IsEqualFPoints({1, 2, 3}, {1 + 1e-8, 2, 3}));
  EXPECT_EQ(Vector({1, 0, 0}, {0, 1, 0}), (TFPoint{0, 0, 1}));
  EXPECT_EQ(Normalize({0, 0, 0}), (TFPoint{0, 0, 0}));
}

// TopLeft keeps the least X, the greatest Y and the least Z, and BottomRight the opposite. After
// adding (-1,10,2) to (3,4,5), TopLeft is (-1,10,2).
TEST(Boxes, EmptyBoxExtendsToThePoint) {
  TFRect r = BadRect;
  EXPECT_TRUE(IsBadRect(r));
  ExpandFRect(r, {3, 4, 5});
  EXPECT_EQ(r.TopLeft, (TFPoint{3, 4, 5}));
  EXPECT_EQ(r.BottomRight, (TFPoint{3, 4, 5}));
  EXPECT_FALSE(IsBadRect(r));
  ExpandFRect(r, {-1, 10, 2});
  EXPECT_EQ(r.TopLeft, (TFPoint{-1, 10, 2}));
  EXPECT_EQ(r.BottomRight, (TFPoint{3, 4, 5}));
  // Uniting with an empty box changes nothing; uniting an empty box with a box gives that box.
  TFRect u = r;
  UnionFRect(u, BadRect);
  EXPECT_EQ(u, r);
  TFRect e = BadRect;
  UnionFRect(e, r);
  EXPECT_EQ(e, r);
  EXPECT_EQ(UnitRect(), (TFRect{{0, 1, 0}, {1, 0, 0}}));
}

TEST(Palette, StandardEntries) {
  struct Case {
    int index;
    int r, g, b;
  } cases[] = {{0, 0, 0, 0},       {1, 255, 0, 0},     {2, 255, 255, 0},   {3, 0, 255, 0},   {4, 0, 255, 255},
               {5, 0, 0, 255},     {6, 255, 0, 255},   {7, 255, 255, 255}, {8, 128, 128, 128}, {9, 192, 192, 192},
               {10, 255, 0, 0},    {11, 255, 127, 127}, {12, 204, 0, 0},   {21, 255, 159, 127}, {45, 153, 133, 76},
               {60, 191, 255, 0},  {130, 0, 255, 255}, {170, 0, 0, 255},  {210, 255, 0, 255}, {248, 76, 0, 19}, {249, 76, 38, 47},
               {250, 51, 51, 51},  {254, 214, 214, 214}, {255, 255, 255, 255}};
  for (const Case& c : cases) {
    const TColor v = arrDXFtoRGBColors[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(ColorRed(v), c.r) << c.index;
    EXPECT_EQ(ColorGreen(v), c.g) << c.index;
    EXPECT_EQ(ColorBlue(v), c.b) << c.index;
  }
  // Red goes in the low byte: (1,2,3) becomes 0x030201.
  EXPECT_EQ(MakeRGBColor(1, 2, 3), 0x030201);
  // Every palette entry fits in 24 bits, with nothing in the high byte.
  for (TColor v : arrDXFtoRGBColors) EXPECT_EQ(v & ~0xFFFFFF, 0);
}

}  // namespace
}  // namespace quorvi

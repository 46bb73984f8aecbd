#include "cad/geom/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvi {
namespace {

void ExpectNear(const TFPoint& a, const TFPoint& b, double eps = 1e-9) {
  EXPECT_NEAR(a.X, b.X, eps);
  EXPECT_NEAR(a.Y, b.Y, eps);
  EXPECT_NEAR(a.Z, b.Z, eps);
}

TEST(Extrusion, DefaultDirectionIsIdentity) {
  const TFPoint p{3, -4, 5};
  ExpectNear(DoExtrusion(p, {0, 0, 1}), p);
  ExpectNear(DoPreExtrusion(p, {0, 0, 1}), p);
  // A zero or non-finite direction counts as the default one.
  ExpectNear(DoExtrusion(p, {0, 0, 0}), p);
  ExpectNear(DoExtrusion(p, {NAN, 0, 1}), p);
}

TEST(Extrusion, NegativeZMirrorsX) {
  ExpectNear(DoExtrusion({3, 4, 5}, {0, 0, -1}), {-3, 4, -5});
  ExpectNear(DoPreExtrusion({-3, 4, -5}, {0, 0, -1}), {3, 4, 5});
}

TEST(Extrusion, ArbitraryAxisRuleAndRoundTrip) {
  // Along world X the object X axis is Z × N = (0, 1, 0) and Y = N × X = (0, 0, 1).
  ExpectNear(DoExtrusion({1, 0, 0}, {1, 0, 0}), {0, 1, 0});
  ExpectNear(DoExtrusion({0, 1, 0}, {1, 0, 0}), {0, 0, 1});
  ExpectNear(DoExtrusion({0, 0, 1}, {2, 0, 0}), {1, 0, 0});  // direction is normalised
  // Just inside the 1/64 limit the Y-axis rule applies: X stays close to world X.
  const TFPoint nearZ{0.01, 0.0, 1.0};
  EXPECT_GT(DoExtrusion({1, 0, 0}, nearZ).X, 0.99);
  for (const TFPoint n : {TFPoint{0.3, -0.7, 0.2}, TFPoint{0, 0, -1}, TFPoint{0.01, 0.01, -1}, TFPoint{0, 1, 0}}) {
    const TFPoint p{1.5, -2.25, 7};
    ExpectNear(DoPreExtrusion(DoExtrusion(p, n), n), p);
    // Object Z maps onto the unit direction.
    const TFPoint z = DoExtrusion({0, 0, 1}, n);
    ExpectNear(z, Normalize(n));
  }
}

TEST(Extrusion, HugeOrTinyDirectionsAreNormalisedLikeAnyOther) {
  // Squaring these components overflows or vanishes; the axes must still be the unit ones.
  struct Case {
    TFPoint direction, unit;
  } cases[] = {{{0, 0, -1e300}, {0, 0, -1}},
               {{0, 0, -1e-320}, {0, 0, -1}},
               {{1e200, 0, 0}, {1, 0, 0}},
               {{3e-310, 4e-310, 0}, {0.6, 0.8, 0}}};
  const TFPoint p{1.5, -2.25, 7};
  for (const Case& c : cases) {
    ExpectNear(Normalize(c.direction), c.unit, 1e-12);
    ExpectNear(DoExtrusion({0, 0, 1}, c.direction), c.unit);
    ExpectNear(DoPreExtrusion(DoExtrusion(p, c.direction), c.direction), p);
  }
  ExpectNear(DoExtrusion({3, 4, 5}, {0, 0, -1e-320}), {-3, 4, -5});
}

TEST(Matrix, InsertTransformExample) {
  // Base point (1,0,0), scale (2,2,1), angle 90°, insertion point (10,0,0): (2,0,0) → (10,2,0).
  TFMatrix m = IdentityMat();
  m = MatXMat(m, TranslateMat({-1, 0, 0}));
  m = MatXMat(m, StdMat({2, 2, 1}, {0, 0, 0}));
  m = MatXMat(m, MatFromExtr({0, 0, 1}, 90.0));
  m = MatXMat(m, TranslateMat({10, 0, 0}));
  ExpectNear(PtXMat({2, 0, 0}, m), {10, 2, 0});
  // Mirrored extrusion: the same insert seen from below puts the point at (-10, 2, 0).
  TFMatrix mirrored = MatXMat(MatXMat(TranslateMat({-1, 0, 0}), StdMat({2, 2, 1}, {})),
                              MatXMat(MatFromExtr({0, 0, -1}, 90.0), TranslateMat(DoExtrusion({10, 0, 0}, {0, 0, -1}))));
  ExpectNear(PtXMat({2, 0, 0}, mirrored), {-10, 2, 0});
}

TEST(Matrix, MultiplicationOrderAndInverse) {
  const TFMatrix a = MatXMat(RotateZMat(30), TranslateMat({1, 2, 3}));
  const TFMatrix b = StdMat({2, -1, 0.5}, {-4, 0, 1});
  const TFPoint p{0.5, 1.5, -2};
  ExpectNear(PtXMat(p, MatXMat(a, b)), PtXMat(PtXMat(p, a), b));
  TFMatrix inv;
  ASSERT_TRUE(InvertMat(MatXMat(a, b), inv));
  ExpectNear(PtXMat(PtXMat(p, MatXMat(a, b)), inv), p);
  TFMatrix untouched = b;
  EXPECT_FALSE(InvertMat(StdMat({1, 0, 1}, {}), untouched));
  EXPECT_EQ(untouched, b);
}

TEST(Matrix, TransRectCornersOfRotatedBox) {
  // A 2 × 1 box turned by 90° about the origin lies at X -1..0, Y 0..2.
  const TFRect r{{0, 1, 0}, {2, 0, 0}};
  const TFRect t = TransRectCorners(r, RotateZMat(90));
  ExpectNear(t.TopLeft, {-1, 2, 0});
  ExpectNear(t.BottomRight, {0, 0, 0});
  // 45°: the box of all corners, not of the two stored corners only.
  const TFRect sq{{0, 1, 0}, {1, 0, 0}};
  const TFRect t45 = TransRectCorners(sq, RotateZMat(45));
  const double h = std::sqrt(0.5);
  ExpectNear(t45.TopLeft, {-h, 2 * h, 0});
  ExpectNear(t45.BottomRight, {h, 0, 0});
  // Z corners count too: a box with depth turned about X.
  TFMatrix aboutX;
  aboutX.SetRow(1, {0, 0, 1});
  aboutX.SetRow(2, {0, -1, 0});
  const TFRect deep = TransRectCorners({{0, 1, 0}, {1, 0, 3}}, aboutX);
  ExpectNear(deep.TopLeft, {0, 0, 0});
  ExpectNear(deep.BottomRight, {1, -3, 1});
  // The empty box stays empty.
  EXPECT_TRUE(IsBadRect(TransRectCorners(BadRect, RotateZMat(45))));
}

TEST(Matrix, ExtractParams2D) {
  struct Case {
    TFPoint scale;
    double angle;
  } cases[] = {{{2, 3, 1}, 30}, {{-2, 3, 1}, 30}, {{1, 1, 1}, 270}, {{0.5, 0.25, 1}, 0}};
  for (const Case& c : cases) {
    const TFMatrix m = MatXMat(MatXMat(StdMat(c.scale, {}), RotateZMat(c.angle)), TranslateMat({5, -6, 0}));
    TFPoint off, sc;
    double ang = -1;
    ASSERT_TRUE(FMatExtractParams2D(m, off, sc, ang));
    ExpectNear(off, {5, -6, 0});
    EXPECT_NEAR(sc.X, c.scale.X, 1e-9);
    EXPECT_NEAR(sc.Y, c.scale.Y, 1e-9);
    EXPECT_NEAR(ang, c.angle, 1e-9);
  }
  TFPoint off, sc;
  double ang = 0;
  EXPECT_FALSE(FMatExtractParams2D(StdMat({0, 0, 1}, {}), off, sc, ang));
}

}  // namespace
}  // namespace quorvi

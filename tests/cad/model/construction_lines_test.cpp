#include "cad/model/construction_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cad/model/converter.h"

namespace quorvi {
namespace {

void ExpectNear(const TFPoint& p, double x, double y, double z = 0.0) {
  EXPECT_NEAR(p.X, x, 1e-9);
  EXPECT_NEAR(p.Y, y, 1e-9);
  EXPECT_NEAR(p.Z, z, 1e-9);
}

TEST(ConstructionLines, ClippedToABox) {
  const TFRect box{{-10, 10, 0}, {10, -10, 0}};
  struct Case {
    bool infinite;
    TFPoint base, direction;
    bool hits;
    TFPoint from, to;
  };
  const double r = std::sqrt(0.5);
  const Case cases[] = {
      {false, {0, 0, 0}, {1, 0, 0}, true, {0, 0, 0}, {10, 0, 0}},
      {true, {0, 0, 0}, {1, 0, 0}, true, {-10, 0, 0}, {10, 0, 0}},
      {false, {0, 5, 0}, {0, -2, 0}, true, {0, 5, 0}, {0, -10, 0}},  // the direction is made unit
      {true, {-20, -20, 0}, {1, 1, 0}, true, {-10, -10, 0}, {10, 10, 0}},
      {false, {20, 0, 0}, {1, 0, 0}, false, {}, {}},  // starts beyond the box and runs away from it
      {false, {20, 0, 0}, {-1, 0, 0}, true, {10, 0, 0}, {-10, 0, 0}},
      {true, {0, 20, 0}, {1, 0, 0}, false, {}, {}},   // passes the box by
      {true, {3, 4, 1}, {0, 0, 1}, true, {3, 4, 1}, {3, 4, 1}},  // along Z: its base point
      {false, {0, 0, 0}, {r, r, 1.0}, true, {0, 0, 0}, {10, 10, 10 * std::sqrt(2.0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base.X * 100 + c.direction.X);
    TsgDXFXline xline;
    TsgDXFRay ray;
    TsgDXFRay& line = c.infinite ? xline : ray;
    line.SetPoint(c.base);
    line.SetDirection(c.direction);
    TFPoint from, to;
    ASSERT_EQ(line.ClipTo(box, from, to), c.hits);
    if (!c.hits) continue;
    ExpectNear(from, c.from.X, c.from.Y, c.from.Z);
    ExpectNear(to, c.to.X, c.to.Y, c.to.Z);
  }
}

// Without an end a construction line is drawn, and boxed, as its base point and the part over the
// drawing's extents: it never widens them; nothing is drawn of one that passes the drawing by.
TEST(ConstructionLines, BoxIsTheBasePointAndDrawingCrossesTheExtents) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  conv.HeadVar().ExtMin = TFPoint{0, 0, 0};
  conv.HeadVar().ExtMax = TFPoint{100, 50, 0};
  TsgDXFXline xline;
  xline.SetPoint(TFPoint{50, 25, 0});
  xline.SetDirection(TFPoint{0, 0, 0});  // no direction: along X
  ExpectNear(xline.GetDirection(), 1, 0);
  xline.Loaded(&conv);
  EXPECT_EQ(xline.GetEntType(), ceXLine);
  ExpectNear(xline.GetPoint1(), 51, 25);
  ASSERT_EQ(xline.DisplayList().size(), 2u);
  EXPECT_NEAR(xline.DisplayList()[0].X, 0, 1e-9);
  EXPECT_NEAR(xline.DisplayList()[1].X, 100, 1e-9);
  ExpectNear(xline.GetBox().TopLeft, 0, 25);
  ExpectNear(xline.GetBox().BottomRight, 100, 25);

  TsgDXFRay ray;
  ray.SetPoint(TFPoint{200, 25, 0});
  ray.SetDirection(TFPoint{1, 0, 0});
  ray.Loaded(&conv);
  EXPECT_EQ(ray.GetEntType(), ceRay);
  EXPECT_TRUE(ray.DisplayList().empty());
  ExpectNear(ray.GetBox().TopLeft, 200, 25);
  ExpectNear(ray.GetBox().BottomRight, 200, 25);

  // A copy keeps the direction and the class.
  std::unique_ptr<TsgDXFEntity> copy(xline.ClassInfo().create());
  copy->AssignEntity(&xline);
  ASSERT_NE(As<TsgDXFXline>(copy.get()), nullptr);
  ExpectNear(As<TsgDXFXline>(copy.get())->GetDirection(), 1, 0);
}

}  // namespace
}  // namespace quorvi

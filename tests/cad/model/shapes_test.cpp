/*
 * Checks a shape entity. Loaded turns its number into a one-character text. With no shape font
 * known for the name, the entity is marked as an SHX box and keeps an empty box. An oblique angle
 * shears the matrix, and AssignEntity copies name, number and height.
 */
#include "cad/model/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cad/model/converter.h"

namespace quorvi {
namespace {

TEST(Shape, NumberBecomesTheValueAndAnUnknownFontKeepsTheEmptyBox) {
  TsgDXFConverter conv;
  TsgDXFShape s;
  s.SetShapeNumber(65);
  s.SetShapeName("BOX");
  s.SetPoint({3, 4, 0});
  s.SetHeight(2);
  EXPECT_TRUE(s.GetIsEmpty());
  s.Loaded(&conv);
  EXPECT_EQ(s.GetEntType(), ceShape);
  EXPECT_EQ(s.GetText(), "A");
  EXPECT_EQ(s.GetSHXText(), "A");
  EXPECT_FALSE(s.GetIsEmpty());
  EXPECT_TRUE(s.GetIsSHXBox());
  EXPECT_EQ(s.GetAlignOffset(), (TFPoint{3, 4, 0}));
  EXPECT_TRUE(IsBadRect(s.GetBox()));
  EXPECT_EQ(s.GetMatrix(), IdentityMat());
  EXPECT_NE(s.GetHandle(), 0u);
  // Only the low byte names the character.
  s.SetShapeNumber(0x142);
  // 0x142 has low byte 0x42, one above 65, so the text follows "A" with "B".
  s.Loaded(&conv);
  EXPECT_EQ(s.GetText(), "B");
}

TEST(Shape, ObliqueAngleShearsTheMatrix) {
  TsgDXFShape s;
  s.SetOblique(30);
  s.SetXScale(2);
  s.Loaded(nullptr);
  // The shear is tan(30°) divided by the X scale, about 0.577 / 2 = 0.289, while M[0][0] stays 1.
  EXPECT_NEAR(s.GetMatrix().M[1][0], std::tan(30 * std::numbers::pi / 180) / 2, 1e-6);
  EXPECT_EQ(s.GetMatrix().M[0][0], 1.0);
}

TEST(Shape, CopyTakesNameAndNumber) {
  TsgDXFShape a;
  a.SetShapeName("ARROW");
  a.SetShapeNumber(7);
  a.SetHeight(3);
  TsgDXFShape b;
  b.AssignEntity(&a);
  EXPECT_EQ(b.GetShapeName(), "ARROW");
  EXPECT_EQ(b.GetShapeNumber(), 7);
  EXPECT_EQ(b.GetHeight(), 3);
}

}  // namespace
}  // namespace quorvi

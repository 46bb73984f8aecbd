/*
 * Checks a dimension style in three ways: the defaults of a new style, how the per-end arrow kinds
 * fall back to the common kind, and how InitProps and AssignEntity fill a style. Defaults and
 * copies are read back through the getters, and the text style is compared only as a pointer.
 */
#include "cad/model/dimension_style.h"

#include <gtest/gtest.h>

#include "cad/model/converter.h"
#include "cad/model/text_style.h"

namespace quorvi {
namespace {

TEST(DimensionStyle, NewStyleDefaults) {
  TsgDXFDimensionStyle d;
  EXPECT_EQ(d.GetName(), "STANDARD");
  EXPECT_EQ(d.GetArrowType(), 0);
  EXPECT_EQ(d.GetArrowType1(), 0);
  EXPECT_EQ(d.GetArrowType2(), 0);
  EXPECT_EQ(d.GetArrowTypeL(), 0);
  EXPECT_DOUBLE_EQ(d.GetArrowSize(), 0.18);
  EXPECT_EQ(d.GetCLRD(), clByBlock);
  EXPECT_EQ(d.GetCLRE(), clByBlock);
  EXPECT_EQ(d.GetCLRT(), clByBlock);
  EXPECT_EQ(d.GetDEC(), 4);
  EXPECT_DOUBLE_EQ(d.GetExtLineExt(), 0.18);
  EXPECT_DOUBLE_EQ(d.GetExtLineOffset(), 0.0625);
  EXPECT_DOUBLE_EQ(d.GetTextOffset(), 0.0625);
  EXPECT_DOUBLE_EQ(d.GetLFAC(), 1.0);
  EXPECT_DOUBLE_EQ(d.GetLWD(), -1.0);
  EXPECT_DOUBLE_EQ(d.GetLWE(), -1.0);
  EXPECT_DOUBLE_EQ(d.GetScale(), 1.0);
  EXPECT_EQ(d.GetTextPosVert(), pvCenter);
  EXPECT_TRUE(d.GetDIMTIH());
  EXPECT_TRUE(d.GetDIMTOH());
  EXPECT_EQ(d.GetTIX(), 0);
  EXPECT_DOUBLE_EQ(d.GetTextHeight(), 0.18);
  EXPECT_EQ(d.GetTextStyle(), nullptr);
}

// Values 0 and 20 are kept as given, while 21, -1 and 300 fall back to the common kind. For
// example, SetArrowType(3) and then SetArrowType1(21) gives GetArrowType1() == 3.
TEST(DimensionStyle, ArrowKindsFallBackToTheCommonKind) {
  TsgDXFDimensionStyle d;
  d.SetArrowType(3);
  EXPECT_EQ(d.GetArrowType1(), 3);
  d.SetArrowType1(20);
  EXPECT_EQ(d.GetArrowType1(), 20);
  d.SetArrowType1(21);
  EXPECT_EQ(d.GetArrowType1(), 3);
  d.SetArrowType2(-1);
  EXPECT_EQ(d.GetArrowType2(), 3);
  d.SetArrowTypeL(0);
  EXPECT_EQ(d.GetArrowTypeL(), 0);
  d.SetArrowTypeL(300);
  EXPECT_EQ(d.GetArrowTypeL(), 3);
  d.SetTextPosVert(pvJIS);
  EXPECT_EQ(d.GetTextPosVert(), pvJIS);
}

TEST(DimensionStyle, InitPropsAndCopy) {
  TsgHeadVarStruct vars;
  vars.DimProps.Asz = 2.5;
  vars.DimProps.Post = "mm";
  TsgDXFStyle text;
  TsgDXFDimensionStyle d;
  d.SetTextStyle(&text);
  // InitProps takes the header's dimension props (Asz 2.5 becomes the arrow size, Post carries
  // over) and leaves the text style null. With nullptr it goes back to the new-style defaults,
  // such as arrow size 0.18.
  d.InitProps(&vars);
  EXPECT_DOUBLE_EQ(d.GetArrowSize(), 2.5);
  EXPECT_EQ(d.GetDimProps().Post, "mm");
  EXPECT_EQ(d.GetTextStyle(), nullptr);
  d.InitProps(nullptr);
  EXPECT_DOUBLE_EQ(d.GetArrowSize(), 0.18);

  TsgDXFDimensionStyle src;
  src.SetName("ISO-25");
  src.SetDEC(2);
  src.DimProps().APost = "[]";
  src.SetTextStyle(&text);
  // AssignEntity carries over the name, DEC, the prop strings and the source's text style pointer.
  d.AssignEntity(&src);
  EXPECT_EQ(d.GetName(), "ISO-25");
  EXPECT_EQ(d.GetDEC(), 2);
  EXPECT_EQ(d.GetDimProps().APost, "[]");
  EXPECT_EQ(d.GetTextStyle(), &text);
}

}  // namespace
}  // namespace quorvi

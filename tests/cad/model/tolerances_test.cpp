#include "cad/model/tolerances.h"

#include <gtest/gtest.h>

#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"

namespace quorvi {
namespace {

TEST(Tolerance, GapFromTheStyleUnlessSetClearly) {
  TsgDXFTolerance t;
  EXPECT_EQ(t.GetGap(), 0.0);
  TsgDXFDimensionStyle style;
  style.SetTextOffset(0.09);
  t.SetDimStyle(&style);
  EXPECT_EQ(t.GetGap(), 0.09);
  t.SetGap(1e-7);
  EXPECT_FALSE(t.HasOwnGap());
  EXPECT_EQ(t.GetGap(), 0.09);
  t.SetGap(-0.2);
  EXPECT_EQ(t.GetGap(), -0.2);
  TsgDXFTolerance copy;
  copy.AssignEntity(&t);
  EXPECT_EQ(copy.GetGap(), -0.2);
  EXPECT_EQ(copy.GetDimStyle(), &style);
  t.SetGap(0.0);
  EXPECT_EQ(t.GetGap(), 0.09);
  EXPECT_EQ(copy.GetGap(), -0.2);
}

TEST(Tolerance, LaysOutAtTheScaledStyleHeightAndKeepsItsOwn) {
  TsgDXFConverter conv;
  conv.HeadVar().Version = acR14;
  TsgDXFDimensionStyle* style = conv.DimensionStyleByName("STANDARD");
  style->SetTextHeight(0.18);
  TsgDXFTolerance t;
  t.SetTextValue("0.05");
  t.SetDimScaleOverall(2.0);
  t.SetDimlineColor(0x0000FF);
  t.SetPoint({10, 20, 0});
  t.Loaded(&conv);
  EXPECT_EQ(t.GetEntType(), ceTolerance);
  EXPECT_EQ(t.GetHeight(), 0.0);
  EXPECT_EQ(t.GetPoint(), (TFPoint{10, 20, 0}));
  EXPECT_EQ(t.GetDimStyle(), style);
  EXPECT_NE(t.GetStyle(), nullptr);
  EXPECT_EQ(conv.HeadVar().Version, acR14);
  TsgDXFBlock* block = t.OwnBlock();
  ASSERT_GT(block->GetCount(), 0);
  for (TsgDXFEntity* e : block->Children()) {
    auto* piece = As<TsgDXFText>(e);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(piece->GetHeight(), 0.36, 1e-6);
    EXPECT_EQ(piece->GetColor(), 0x0000FFu);
  }
  // Raised by the scaled height while laid out.
  EXPECT_GT(t.GetBox().Top(), 20.0);
}

}  // namespace
}  // namespace quorvi

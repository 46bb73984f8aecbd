/*
 * Checks TsgDXFTolerance: where its gap comes from, and how Loaded builds its pieces into the
 * entity's own block. The pieces are laid out at the dimension style's text height times the
 * overall scale. A value with %%v cell separators and ^J row breaks becomes a grid of framed
 * cells. The tests walk those pieces through OwnBlock and check their sizes, colours and rows.
 */
#include "cad/model/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>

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
  // A gap this close to zero does not count as the entity's own, so the style's 0.09 still shows.
  t.SetGap(1e-7);
  EXPECT_FALSE(t.HasOwnGap());
  EXPECT_EQ(t.GetGap(), 0.09);
  // A negative gap counts as set.
  t.SetGap(-0.2);
  EXPECT_EQ(t.GetGap(), -0.2);
  TsgDXFTolerance copy;
  copy.AssignEntity(&t);
  EXPECT_EQ(copy.GetGap(), -0.2);
  EXPECT_EQ(copy.GetDimStyle(), &style);
  // Setting 0 falls back to the style again, while the copy keeps its own -0.2.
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
  // The entity's own height stays 0; the pieces get the style height times the overall scale, 0.18
  // × 2.0 = 0.36.
  EXPECT_EQ(t.GetHeight(), 0.0);
  EXPECT_EQ(t.GetPoint(), (TFPoint{10, 20, 0}));
  EXPECT_EQ(t.GetDimStyle(), style);
  EXPECT_NE(t.GetStyle(), nullptr);
  // Laying out is expected to leave the drawing's version as it was.
  EXPECT_EQ(conv.HeadVar().Version, acR14);
  TsgDXFBlock* block = t.OwnBlock();
  ASSERT_GT(block->GetCount(), 0);
  for (TsgDXFEntity* e : block->Children()) {
    auto* piece = As<TsgDXFText>(e);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(piece->GetHeight(), 0.36, 1e-6);
    // Every piece takes the entity's dimension line colour.
    EXPECT_EQ(piece->GetColor(), 0x0000FFu);
  }
  // Raised by the scaled height while laid out.
  EXPECT_GT(t.GetBox().Top(), 20.0);
}

TEST(Tolerance, CellsAreFramedRowByRow) {
  TsgDXFConverter conv;
  TsgDXFTolerance t;
  t.SetHeight(1.0);
  t.SetGap(0.25);
  t.SetDimlineColor(0x00FF00);
  // %%v separates cells and ^J starts a new row. The first row holds three cells and the second
  // holds only "0.1".
  t.SetTextValue("\\Fgdt;j%%v0.05%%vA^J%%v0.1");
  t.Loaded(&conv);
  EXPECT_EQ(t.GetText(), "\\Fgdt;j%%v0.05%%vA^J%%v0.1");  // kept as given
  int frameLines = 0;
  int texts = 0;
  for (TsgDXFEntity* e : t.OwnBlock()->Children()) {
    if (auto* line = As<TsgDXFLine>(e); line != nullptr && line->GetColor() == 0x00FF00u) {
      ++frameLines;
      for (const TFPoint& p : {line->GetPoint(), line->GetPoint1()}) {
        EXPECT_GE(p.Y, -4.0 - 1e-9);  // two rows of frames twice the height high
        EXPECT_LE(p.Y, 1e-9);
        EXPECT_GE(p.X, 0.0);
      }
    } else if (auto* text = As<TsgDXFText>(e)) {
      ++texts;
      const TFRect b = text->GetBox();
      const double mid = (b.Top() + b.Bottom()) / 2.0;
      // With height 1 and rows twice the height, the cell centres sit at y -1 and y -3.
      const bool firstRow = std::abs(mid + 1.0) < 1e-6;
      const bool secondRow = std::abs(mid + 3.0) < 1e-6;
      EXPECT_TRUE(firstRow || secondRow) << text->GetText() << " " << mid;
      EXPECT_EQ(secondRow, text->GetText() == "0.1");
    }
  }
  EXPECT_EQ(frameLines, 4 * 4);  // three cells in the first row, one in the second
  EXPECT_GE(texts, 4);
  // The insertion point is at the middle of the first row's left edge.
  EXPECT_NEAR(t.GetBox().Top(), 1.0, 1e-6);
  EXPECT_NEAR(t.GetBox().Bottom(), -3.0, 1e-6);
  EXPECT_NEAR(t.GetBox().Left(), 0.0, 1e-6);
}

}  // namespace
}  // namespace quorvi

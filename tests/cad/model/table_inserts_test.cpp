/*
 * Checks three entity kinds built on a block or a matrix. A table entity is forced to unit scale
 * and no rotation when announced. An SVG insert's optional starting matrix seeds its insert matrix
 * and is deep-copied. An SVG multiline text owns a uniquely named block, and a copy gets its own
 * block.
 */
#include "cad/model/table_inserts.h"

#include <gtest/gtest.h>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"

namespace quorvi {
namespace {

TEST(AcadTable, AlwaysPlacedUnscaledAndUnturned) {
  TsgDXFConverter conv;
  auto* block = new TsgDXFBlock();
  block->SetName("*T1");
  auto* line = new TsgDXFLine();
  line->SetPoint1({2, 1, 0});
  block->AddEntity(line);
  // The block must sit in the blocks section, because the table's box checked at the end is built
  // from this block's line.
  ASSERT_TRUE(conv.GetSection(csBlocks)->AddEntity(block));
  line->Loaded(&conv);
  block->Loaded(&conv);
  TsgDXFAcadTable t;
  t.SetBlock(block);
  // Loaded discards both the scale of 3 and the 45 degrees; with the scale kept, the right edge
  // would be 10 + 3 × 2 = 16 instead of 10 + 2 = 12.
  t.SetScaleField({3, 3, 3});
  t.SetAngleField(45);
  t.SetPoint({10, 0, 0});
  t.Loaded(&conv);
  EXPECT_EQ(t.GetEntType(), ceACADTable);
  EXPECT_EQ(t.GetScale(), (TFPoint{1, 1, 1}));
  EXPECT_EQ(t.GetAngle(), 0.0f);
  EXPECT_NEAR(t.GetBox().Right(), 12.0, 1e-9);
}

TEST(SVGInsert, InitialMatrixStartsTheInsertMatrix) {
  TsgSVGInsert s;
  EXPECT_EQ(s.GetInitMatrix(), nullptr);
  // Flips Y and moves up by 100, so the point (1, 1) maps to (1, -1 + 100) = (1, 99).
  TFMatrix m = StdMat({1, -1, 1}, {0, 100, 0});
  s.SetInitMatrix(m);
  ASSERT_NE(s.GetInitMatrix(), nullptr);
  s.CalculateMatrix();
  EXPECT_EQ(PtXMat({1, 1, 0}, s.GetMatrix()), (TFPoint{1, 99, 0}));
  TsgSVGInsert copy;
  copy.AssignEntity(&s);
  ASSERT_NE(copy.GetInitMatrix(), nullptr);
  // The pointers differ but the values are equal: the copy holds its own matrix.
  EXPECT_NE(copy.GetInitMatrix(), s.GetInitMatrix());
  EXPECT_EQ(*copy.GetInitMatrix(), m);
  // Setting the identity drops the stored matrix back to null instead of keeping it.
  s.SetInitMatrix(IdentityMat());
  EXPECT_EQ(s.GetInitMatrix(), nullptr);
  s.CalculateMatrix();
  EXPECT_EQ(s.GetMatrix(), IdentityMat());
  EXPECT_EQ(s.GetEntType(), ceInsert);
}

TEST(SVGMText, OwnsANamedBlockAndCopiesTheOther) {
  TsgDXFConverter conv;
  TsgSVGMText a;
  TsgSVGMText b;
  ASSERT_NE(a.OwnBlock(), nullptr);
  const std::string name = a.OwnBlock()->GetName();
  // "SVGMText_" has nine characters, so eight more follow to make each instance's name different.
  EXPECT_EQ(name.size(), 17u);
  EXPECT_EQ(name.rfind("SVGMText_", 0), 0u);
  EXPECT_NE(name, b.OwnBlock()->GetName());
  EXPECT_EQ(a.GetBlock(), a.OwnBlock());

  auto* line = new TsgDXFLine();
  line->SetPoint1({1, 1, 0});
  a.OwnBlock()->AddEntity(line);
  // Both get the converter before the copy, so the copied line can be given a handle.
  a.SetConverter(&conv);
  b.SetConverter(&conv);
  b.AssignEntity(&a);
  ASSERT_NE(b.OwnBlock(), nullptr);
  EXPECT_EQ(b.GetBlock(), b.OwnBlock());
  EXPECT_NE(b.OwnBlock(), a.OwnBlock());
  EXPECT_NE(b.OwnBlock()->GetName(), a.OwnBlock()->GetName());
  ASSERT_EQ(b.OwnBlock()->GetCount(), 1);
  auto* copied = As<TsgDXFLine>(b.OwnBlock()->GetEntity(0));
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, line);
  EXPECT_EQ(copied->GetPoint1(), (TFPoint{1, 1, 0}));
  EXPECT_NE(copied->GetHandle(), 0u);  // announced through the drawing
}

}  // namespace
}  // namespace quorvi

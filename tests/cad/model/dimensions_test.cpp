/*
 * Checks dimension entities. Per-dimension overrides live in an override style together with a
 * 32-bit set of overridden variables, and getters answer from it or from the dimension style. Also
 * covered: text alignment from DIMTIH/DIMTOH, which block names count as internal, and what
 * AssignEntity copies. The DimDrawing cases announce dimensions through the converter's Loads,
 * which assigns the STANDARD style and builds or reuses an "sgDim" block unless the drawing is
 * still loading.
 */
#include "cad/model/dimensions.h"

#include <gtest/gtest.h>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"

namespace quorvi {
namespace {

// SetArrowSize writes only to the dimension's override copy and marks vnDIMASZ; the shared style
// stays at 0.18. Calling SetStyle again, even with the same style, clears the overrides and the
// set.
TEST(Dimension, OverrideKeepsTheStyleAndSetStyleDropsIt) {
  TsgDXFDimensionStyle style;
  style.SetArrowSize(0.18);
  TsgDXFDimension dim;
  dim.SetStyle(&style);
  EXPECT_FALSE(dim.GetPropertiesInit());
  EXPECT_DOUBLE_EQ(dim.GetArrowSize(), 0.18);

  dim.SetArrowSize(2.5);
  EXPECT_DOUBLE_EQ(dim.GetArrowSize(), 2.5);
  EXPECT_DOUBLE_EQ(style.GetArrowSize(), 0.18);
  EXPECT_TRUE(dim.GetPropertyInit(vnDIMASZ));
  EXPECT_TRUE(dim.GetPropertiesInit());
  // A variable not overridden still follows the style, also after the override copy was made.
  style.SetTextHeight(7.0);
  EXPECT_DOUBLE_EQ(dim.GetTextHeight(), 7.0);

  dim.SetStyle(&style);
  EXPECT_DOUBLE_EQ(dim.GetArrowSize(), 0.18);
  EXPECT_FALSE(dim.GetPropertyInit(vnDIMASZ));
  EXPECT_FALSE(dim.GetPropertiesInit());
}

// Only bits 0 to 31 exist: setting 32 is ignored, and reading 32 or -1 gives false. Clearing bit
// 31 brings the set back to 0.
TEST(Dimension, OverrideSetBounds) {
  TsgDXFDimension dim;
  dim.SetPropertyInit(31, true);
  EXPECT_TRUE(dim.GetPropertyInit(31));
  dim.SetPropertyInit(32, true);
  EXPECT_FALSE(dim.GetPropertyInit(32));
  EXPECT_FALSE(dim.GetPropertyInit(-1));
  // A set without an override style does not count as overriding.
  EXPECT_FALSE(dim.GetPropertiesInit());
  dim.SetPropertyInit(31, false);
  EXPECT_EQ(dim.GetOverrideSet(), 0u);
}

// With no style, every getter falls back to the override style. GetProperties is then non-null and
// is what GetDimStyleCurrent returns for vnDIMASZ.
TEST(Dimension, WithoutStyleTheOverrideStyleAnswers) {
  TsgDXFDimension dim;
  EXPECT_DOUBLE_EQ(dim.GetArrowSize(), 0.18);  // a new style's defaults
  EXPECT_NE(dim.GetProperties(), nullptr);
  EXPECT_EQ(dim.GetDimStyleCurrent(vnDIMASZ), dim.GetProperties());
}

TEST(Dimension, TextAlign) {
  struct Case {
    bool styleTih, styleToh;
    bool overrideToh;  // override DIMTOH to set
    int expected;
  };
  // The cases give 0 when DIMTIH is set, otherwise 2 when DIMTOH is set in the style or by
  // override, otherwise 1. For example, TIH false plus an overridden TOH gives 2.
  const Case cases[] = {
      {false, false, true, 2},  // only the override: outside horizontal
      {true, false, true, 0},   // inside horizontal wins
      {false, false, false, 1},
      {true, true, false, 0},
      {false, true, false, 2},
  };
  for (const Case& c : cases) {
    TsgDXFDimensionStyle style;
    style.SetDIMTIH(c.styleTih);
    style.SetDIMTOH(c.styleToh);
    TsgDXFDimension dim;
    dim.SetStyle(&style);
    if (c.overrideToh) dim.SetDIMTOH(true);
    EXPECT_EQ(dim.GetTextAlign(), c.expected) << c.styleTih << c.styleToh << c.overrideToh;
  }
}

TEST(Dimension, InternalByBlockName) {
  struct Case {
    const char* name;  // nullptr: no block
    bool internal;
  };
  // The expectations here are case-sensitive: no block, "sgDim3" and "X_sgDim" are internal, while
  // "SGDIM1" and a file-style "*D1" are not.
  const Case cases[] = {{nullptr, true}, {"sgDim3", true}, {"X_sgDim", true}, {"SGDIM1", false}, {"*D1", false}};
  for (const Case& c : cases) {
    TsgDXFBlock block;
    TsgDXFDimension dim;
    if (c.name != nullptr) {
      block.SetName(c.name);
      dim.SetBlock(&block);
    }
    EXPECT_EQ(dim.IsInternalDimension(), c.internal) << (c.name ? c.name : "(none)");
  }
}

TEST(Dimension, AssignEntityCopiesDefinitionAndOverrides) {
  TsgDXFDimensionStyle style, other;
  TsgDXFDimension src;
  src.SetStyle(&style);
  src.SetDimType(129);
  src.SetDefPoint({1, 2, 0});
  src.SetLinDefPoint1({3, 4, 0});
  src.SetLinDefPoint2({5, 6, 0});
  src.SetTextMidPoint({7, 8, 0});
  src.SetArcDefPoint({9, 9, 9});
  src.SetRadDefPoint({8, 8, 8});
  src.SetTextOverride("abc");
  src.SetTextRotation(30.0);
  src.SetAuxValue(42);
  src.SetPrecision(2);

  TsgDXFDimension dst;
  dst.SetStyle(&other);
  dst.SetArrowSize(9.0);  // dropped: the source's overrides replace the target's
  // The style pointer, type, points, text, rotation and aux value follow the source, and only the
  // source's overrides remain: DIMDEC is set by SetPrecision, DIMASZ is not. For type 129,
  // ArcDefPoint and RadDefPoint are not carried over and come out as zero.
  dst.AssignEntity(&src);
  EXPECT_EQ(dst.GetStyle(), &style);
  EXPECT_EQ(dst.GetDimType(), 129);
  EXPECT_EQ(dst.GetDefPoint(), (TFPoint{1, 2, 0}));
  EXPECT_EQ(dst.GetLinDefPoint1(), (TFPoint{3, 4, 0}));
  EXPECT_EQ(dst.GetLinDefPoint2(), (TFPoint{5, 6, 0}));
  EXPECT_EQ(dst.GetTextMidPoint(), (TFPoint{7, 8, 0}));
  EXPECT_EQ(dst.GetArcDefPoint(), (TFPoint{0, 0, 0}));
  EXPECT_EQ(dst.GetRadDefPoint(), (TFPoint{0, 0, 0}));
  EXPECT_EQ(dst.GetTextOverride(), "abc");
  EXPECT_DOUBLE_EQ(dst.GetTextRotation(), 30.0);
  EXPECT_EQ(dst.GetAuxValue(), 42);
  EXPECT_TRUE(dst.GetPropertyInit(vnDIMDEC));
  EXPECT_FALSE(dst.GetPropertyInit(vnDIMASZ));
  EXPECT_EQ(dst.GetPrecision(), 2);
  // The copy's override style is its own.
  src.SetPrecision(5);
  EXPECT_EQ(dst.GetPrecision(), 2);
}

// A drawing with a dimension in model space.
struct DimDrawing {
  TsgDXFConverter conv;
  DimDrawing() { conv.InitializeSections(); }
  // Adding to the entities section first and then calling Loads is the order these tests use;
  // Loads is what gives the dimension its style and block.
  TsgDXFDimension* Add(TsgDXFDimension* dim) {
    conv.FEntities()->AddEntity(dim);
    conv.Loads(dim);
    return dim;
  }
  static TsgDXFDimension* Horizontal() {
    auto* dim = new TsgDXFDimension();
    dim->SetLinDefPoint1({0, 0, 0});
    dim->SetLinDefPoint2({10, 0, 0});
    dim->SetDefPoint({10, 5, 0});
    dim->SetTextMidPoint({5, 5, 0});
    return dim;
  }
};

// The first announcement assigns "STANDARD", creates a block whose name begins with "sgDim" and
// holds entities, and yields a usable box.
TEST(Dimension, AnnouncementGivesStandardStyleAndBuildsTheBlock) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Add(DimDrawing::Horizontal());
  ASSERT_NE(dim->GetStyle(), nullptr);
  EXPECT_EQ(dim->GetStyle()->GetName(), "STANDARD");
  ASSERT_NE(dim->GetBlock(), nullptr);
  EXPECT_EQ(dim->GetBlock()->GetName().rfind("sgDim", 0), 0u);
  EXPECT_GT(dim->GetBlock()->GetCount(), 0);
  EXPECT_FALSE(IsBadRect(dim->GetBox()));
}

// Unlike SetStyle, the STANDARD style given on announcement keeps an override set beforehand, so
// the 0.5 arrow size survives.
TEST(Dimension, OverridesSurviveTheStandardStyle) {
  DimDrawing d;
  TsgDXFDimension* dim = DimDrawing::Horizontal();
  dim->SetArrowSize(0.5);
  d.Add(dim);
  EXPECT_NE(dim->GetStyle(), nullptr);
  EXPECT_DOUBLE_EQ(dim->GetArrowSize(), 0.5);
}

// A block read from the file ("*D7") is kept as is: announcing twice neither replaces it nor
// refills it, and its one line stays.
TEST(Dimension, FileBlockIsNeverRegenerated) {
  DimDrawing d;
  auto* block = new TsgDXFBlock();
  block->SetName("*D7");
  auto* line = new TsgDXFLine();
  line->SetPoint1({1, 1, 0});
  block->AddEntity(line);
  d.conv.GetSection(csBlocks)->AddEntity(block);
  d.conv.Loads(line);
  TsgDXFDimension* dim = DimDrawing::Horizontal();
  dim->SetBlock(block);
  d.Add(dim);
  d.conv.Loads(dim);
  EXPECT_EQ(dim->GetBlock(), block);
  ASSERT_EQ(block->GetCount(), 1);
  EXPECT_EQ(block->GetEntity(0), line);
}

// Announcing again refills the same generated block without adding blocks to the section. After
// moving the def point to y 8, the block's top rises past 7.
TEST(Dimension, GeneratedBlockIsRebuiltOnEveryAnnouncement) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Add(DimDrawing::Horizontal());
  TsgDXFBlock* block = dim->GetBlock();
  const std::int32_t count = block->GetCount();
  const std::int32_t blocks = d.conv.GetSection(csBlocks)->GetCount();
  dim->SetDefPoint({10, 8, 0});
  d.conv.Loads(dim);
  EXPECT_EQ(dim->GetBlock(), block);
  EXPECT_EQ(block->GetCount(), count);
  EXPECT_EQ(d.conv.GetSection(csBlocks)->GetCount(), blocks);
  EXPECT_GT(block->GetBox().Top(), 7.0);  // the new dimension line
}

// After AssignEntity the copy shares the original's block. On announcement it builds its own (top
// past 19) and leaves the original's block and box untouched.
TEST(Dimension, CopyBuildsItsOwnBlock) {
  DimDrawing d;
  TsgDXFDimension* original = d.Add(DimDrawing::Horizontal());
  TsgDXFBlock* block = original->GetBlock();
  const TFRect box = block->GetBox();
  auto* copy = new TsgDXFDimension();
  copy->AssignEntity(original);
  EXPECT_EQ(copy->GetBlock(), block);  // shown alike until announced
  copy->SetDefPoint({10, 20, 0});
  copy->SetTextMidPoint({5, 20, 0});
  d.Add(copy);
  ASSERT_NE(copy->GetBlock(), nullptr);
  EXPECT_NE(copy->GetBlock(), block);
  EXPECT_EQ(original->GetBlock(), block);
  EXPECT_DOUBLE_EQ(block->GetBox().Top(), box.Top());
  EXPECT_GT(copy->GetBlock()->GetBox().Top(), 19.0);
  // Announced again, the copy refills the block it now has.
  TsgDXFBlock* own = copy->GetBlock();
  d.conv.Loads(copy);
  EXPECT_EQ(copy->GetBlock(), own);
}

// While loading, Loads still assigns "STANDARD" but builds no block; once loading is switched off,
// another Loads builds it.
TEST(Dimension, NoGenerationWhileLoading) {
  DimDrawing d;
  d.conv.SetLoading(true, nullptr);
  TsgDXFDimension* dim = d.Add(DimDrawing::Horizontal());
  EXPECT_EQ(dim->GetBlock(), nullptr);
  EXPECT_EQ(dim->GetStyle()->GetName(), "STANDARD");
  d.conv.SetLoading(false, nullptr);
  d.conv.Loads(dim);
  EXPECT_NE(dim->GetBlock(), nullptr);
}

}  // namespace
}  // namespace quorvi

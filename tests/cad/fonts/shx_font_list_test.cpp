/*
 * Checks that the SHX font list keeps its search path and default font, stores a new style record
 * only when style data changes, and that shape and text-line lookups fail with the outputs
 * asserted below.
 */
#include "cad/fonts/shx_font_list.h"

#include <gtest/gtest.h>

namespace quorvi {
namespace {

TEST(SHXFontList, KeepsStylesAndFailsShapeLookups) {
  TsgSHXFontList list("/opt/quorvi;", "TXT.SHX");
  EXPECT_EQ(list.SearchPath(), "/opt/quorvi;");
  EXPECT_EQ(list.DefaultFont(), "TXT.SHX");

  TsgSHXStyle standard;
  standard.Name = "STANDARD";
  standard.PrimaryFont = "txt";
  const TsgSHXStyle* first = list.AddStyle(standard);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->PrimaryFont, "txt");

  // The same style registering again gets its record back; changed data never alters a record
  // that a style already holds.
  TsgSHXStyle again = standard;
  // Only the name's case differs, yet the first record comes back, so the list matches style names
  // regardless of case.
  again.Name = "standard";
  EXPECT_EQ(list.AddStyle(again), first);
  TsgSHXStyle wider = standard;
  wider.WidthFactor = 0.8;
  const TsgSHXStyle* second = list.AddStyle(wider);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->WidthFactor, 1.0);
  EXPECT_EQ(second->WidthFactor, 0.8);
  EXPECT_EQ(list.StyleCount(), 2u);

  // A failed shape lookup leaves number, name and file as they were.
  std::uint16_t number = 65;
  std::string name = "A", file;
  EXPECT_FALSE(list.FindShape(number, name, file));
  EXPECT_EQ(number, 65);
  EXPECT_EQ(name, "A");
  EXPECT_TRUE(file.empty());

  // A failed text lookup empties the three prefilled lines, marks the box bad and zeroes the
  // height of 7.0.
  std::vector<TsgSHXStroke> lines(3);
  TFRect measures{};
  double font_height = 7.0;
  EXPECT_FALSE(list.GetTextLines("txt", "ABC", lines, measures, font_height));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(IsBadRect(measures));
  EXPECT_EQ(font_height, 0.0);
}

}  // namespace
}  // namespace quorvi

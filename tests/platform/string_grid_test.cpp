#include "platform/string_grid.h"

#include <gtest/gtest.h>

namespace quorvi {
namespace {

TEST(StringGrid, ReadsOutsideAreEmptyAndWritesOutsideAreRefused) {
  StringGrid grid(3, 2);
  EXPECT_TRUE(grid.SetCell(2, 1, "x"));
  struct Case {
    int col, row;
  } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {100000, 100000}};
  for (const Case& c : outside) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    EXPECT_EQ(grid.Cell(c.col, c.row), "");
    EXPECT_FALSE(grid.SetCell(c.col, c.row, "y"));
  }
  EXPECT_EQ(grid.Cell(2, 1), "x");
}

TEST(StringGrid, ResizingKeepsTheCellsThatStayInside) {
  StringGrid grid(2, 2);
  grid.SetCell(0, 0, "a");
  grid.SetCell(1, 1, "d");
  grid.SetRowCount(4);
  grid.SetCell(1, 3, "f");
  EXPECT_EQ(grid.Cell(1, 1), "d");
  grid.SetColCount(3);
  EXPECT_EQ(grid.Cell(0, 0), "a");
  EXPECT_EQ(grid.Cell(1, 1), "d");
  EXPECT_EQ(grid.Cell(1, 3), "f");
  EXPECT_EQ(grid.Cell(2, 3), "");
  grid.SetRowCount(1);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cell(1, 1), "");
  grid.SetRowCount(2);
  EXPECT_EQ(grid.Cell(1, 1), "") << "a row dropped and added again comes back empty";
  grid.SetRowCount(-5);
  EXPECT_EQ(grid.RowCount(), 0);
}

TEST(StringGrid, ClearingKeepsTheHeaderAndTheRowCount) {
  StringGrid grid(3, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) grid.SetCell(c, r, "v");
  grid.ClearColumnFrom(2, 1);
  EXPECT_EQ(grid.Cell(2, 0), "v");
  EXPECT_EQ(grid.Cell(2, 3), "");
  EXPECT_EQ(grid.Cell(1, 3), "v");
  grid.ClearRowsFrom(1);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(0, 0), "v");
  EXPECT_EQ(grid.Cell(0, 1), "");
}

TEST(StringGrid, HiddenColumnsAndRevision) {
  StringGrid grid(5, 1);
  const auto before = grid.Revision();
  grid.SetColHidden(4, true);
  grid.SetColHidden(9, true);
  EXPECT_TRUE(grid.ColHidden(4));
  EXPECT_FALSE(grid.ColHidden(9));
  EXPECT_GT(grid.Revision(), before);
  const auto after = grid.Revision();
  grid.SetCell(0, 0, "");
  EXPECT_EQ(grid.Revision(), after) << "writing the same text is no change";
}

}  // namespace
}  // namespace quorvi

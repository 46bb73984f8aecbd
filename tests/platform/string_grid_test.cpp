/*
 * Tests StringGrid, a table of strings addressed by column then row. Reads outside the table give
 * empty text and writes there return false. Resizing keeps the cells that stay inside, and
 * clearing leaves row 0 and the row count. Each real change raises a revision and widens a
 * GridChanges record, which TakeChanges returns and resets. The watcher callback runs once per
 * batch of changes between takes.
 */
#include "platform/string_grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quorvi {
namespace {

// With 3 columns and 2 rows the last cell is (2, 1), and each listed position lies one step past
// an edge or far outside.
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

// Text in rows dropped by a shrink is lost, so growing again yields empty cells, and a negative
// row count becomes 0.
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

// ClearColumnFrom(2, 1) empties column 2 from row 1 down and leaves the other columns.
// ClearRowsFrom(1) empties rows 1 onward without removing them.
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

// Hiding column 9 of 5 is ignored, and writing "" over an empty cell leaves the revision
// unchanged.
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

// The block of changed cells a grid reports to its watcher: only cells whose text changed, the
// counts and hidden columns as flags of their own.
TEST(StringGrid, ReportsTheBlockOfChangedCells) {
  // The block is inclusive, from first to last column and row. Its first values are checked only
  // when a cell changed.
  struct Case {
    const char* what;
    std::function<void(StringGrid&)> change;
    int first_col, first_row, last_col, last_row;  // last_col -1: no cell
    bool counts, hidden;
  };
  const Case cases[] = {
      {"one cell", [](StringGrid& g) { g.SetCell(2, 3, "x"); }, 2, 3, 2, 3, false, false},
      {"the same text", [](StringGrid& g) { g.SetCell(1, 1, "b"); }, 0, 0, -1, -1, false, false},
      {"outside", [](StringGrid& g) { g.SetCell(9, 1, "x"); }, 0, 0, -1, -1, false, false},
      {"two cells apart", [](StringGrid& g) { g.SetCell(3, 1, "x"); g.SetCell(0, 4, "y"); }, 0, 1, 3, 4, false, false},
      {"the header", [](StringGrid& g) { g.SetCell(1, 0, "h"); }, 1, 0, 1, 0, false, false},
      {"clearing rows: the cells that held text", [](StringGrid& g) { g.ClearRowsFrom(1); }, 1, 1, 2, 2, false, false},
      {"clearing a column: its cells that held text", [](StringGrid& g) { g.ClearColumnFrom(2, 0); }, 2, 2, 2, 2, false, false},
      {"clearing empty cells", [](StringGrid& g) { g.ClearRowsFrom(3); }, 0, 0, -1, -1, false, false},
      {"more rows", [](StringGrid& g) { g.SetRowCount(9); }, 0, 0, -1, -1, true, false},
      {"fewer columns", [](StringGrid& g) { g.SetColCount(2); }, 0, 0, -1, -1, true, false},
      {"a hidden column", [](StringGrid& g) { g.SetColHidden(3, true); }, 0, 0, -1, -1, false, true},
      {"assigned another grid", [](StringGrid& g) { g = StringGrid(4, 5); }, 0, 0, -1, -1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a 4 by 5 grid with text at (0,0), (1,1) and (2,2) and its changes
    // already taken, so only the change under test is reported. For example, writes at (3,1) and
    // (0,4) give the block of columns 0 to 3 and rows 1 to 4.
    StringGrid grid(4, 5);
    grid.SetCell(0, 0, "head");
    grid.SetCell(1, 1, "b");
    grid.SetCell(2, 2, "c");
    grid.TakeChanges();
    c.change(grid);
    const GridChanges changes = grid.TakeChanges();
    EXPECT_EQ(changes.HasCells(), c.last_col >= 0);
    if (changes.HasCells() && c.last_col >= 0) {
      EXPECT_EQ(changes.first_col, c.first_col);
      EXPECT_EQ(changes.first_row, c.first_row);
      EXPECT_EQ(changes.last_col, c.last_col);
      EXPECT_EQ(changes.last_row, c.last_row);
    }
    EXPECT_EQ(changes.counts, c.counts);
    EXPECT_EQ(changes.hidden, c.hidden);
    // A second take right after the first reports nothing.
    EXPECT_FALSE(grid.TakeChanges().Any()) << "taking the changes starts over";
  }
}

// The watcher hears of the first change after it last took the changes, once however many follow,
// so a grid filled cell by cell costs its view one catch-up.
TEST(StringGrid, TellsItsWatcherOncePerBatchOfChanges) {
  // All 1000 writes change text, yet the watcher runs once. The block still reaches row 999 even
  // though SetRowCount(10) then drops those rows.
  StringGrid grid(3, 1000);
  int told = 0;
  grid.Watch([&] { ++told; });
  for (int r = 0; r < 1000; ++r) grid.SetCell(1, r, std::to_string(r));
  grid.SetRowCount(10);
  EXPECT_EQ(told, 1);
  GridChanges changes = grid.TakeChanges();
  EXPECT_TRUE(changes.counts);
  EXPECT_EQ(changes.last_row, 999);
  // Row 1 already holds "1" because each row r was given std::to_string(r).
  grid.SetCell(1, 1, "1");  // the same text: no change
  EXPECT_EQ(told, 1);
  // The take reset the batch, so the first of these two writes calls the watcher again and the
  // second does not.
  grid.SetCell(2, 2, "z");
  grid.SetCell(2, 3, "z");
  EXPECT_EQ(told, 2);

  // A copy is not watched; assigning to the watched grid keeps its watcher and tells it.
  grid.TakeChanges();
  // The copy carries the cells but not the watcher, so its write leaves the count at 2.
  StringGrid copy = grid;
  copy.SetCell(0, 0, "c");
  EXPECT_EQ(told, 2);
  EXPECT_EQ(copy.Cell(2, 2), "z");
  // The assignment keeps the grid's own watcher and calls it once.
  grid = copy;
  EXPECT_EQ(told, 3);
  EXPECT_EQ(grid.Cell(0, 0), "c");
  grid.TakeChanges();
  // An empty function stops further calls.
  grid.Watch({});
  grid.SetCell(0, 0, "d");
  EXPECT_EQ(told, 3);
}

}  // namespace
}  // namespace quorvi

// The text grids the main window shows and the workbook writers read: CP949 cells addressed
// (column, row) as the windows address them, row 0 the header row, with a column count, a row
// count and hidden columns. A read outside the grid gives an empty text (the record pages read
// rows past the last on purpose); a write outside the grid is ignored, since a grid only grows
// when its owner sets a larger row or column count.
//
// A grid announces its own changes to the one watcher it may have (the view that shows it): it
// keeps what changed since the watcher last took the changes, and tells the watcher once, at the
// first change after that. Filling a grid cell by cell therefore costs no more than noting the
// changed block; the watcher takes all of it in one go when the command that made it is done.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvi {

// What changed in a grid since its watcher last took the changes.
struct GridChanges {
  // The smallest block of cells (grid columns and rows, inclusive) holding every cell whose text
  // changed; empty when first_col > last_col.
  int first_col = 0;
  int first_row = 0;
  int last_col = -1;
  int last_row = -1;
  bool counts = false;  // the column or row count changed (cells beyond the block may have too)
  bool hidden = false;  // a column was hidden or shown

  bool HasCells() const { return first_col <= last_col && first_row <= last_row; }
  bool Any() const { return HasCells() || counts || hidden; }
};

class StringGrid {
 public:
  StringGrid() = default;
  StringGrid(int columns, int rows);
  // A copy has the cells, counts and hidden columns, never the watcher: a watcher watches one
  // grid. Assigning keeps this grid's watcher and counts as a change of everything.
  StringGrid(const StringGrid& other);
  StringGrid& operator=(const StringGrid& other);
  StringGrid(StringGrid&& other) noexcept;
  StringGrid& operator=(StringGrid&& other);
  ~StringGrid() = default;

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }
  // Resizing keeps the cells that stay inside; new cells are empty. Negative counts become 0.
  void SetColCount(int columns);
  void SetRowCount(int rows);

  // The cell's text, or "" outside the grid.
  const std::string& Cell(int col, int row) const;
  // Sets the cell; false (and nothing changes) outside the grid.
  bool SetCell(int col, int row, std::string_view text);

  // Empties every cell of rows first_row and below (all columns); the row count stays.
  void ClearRowsFrom(int first_row);
  // Empties every cell of one column in rows first_row and below.
  void ClearColumnFrom(int col, int first_row);

  bool ColHidden(int col) const;
  void SetColHidden(int col, bool hidden);

  // Bumped by every change of a cell, a count or a hidden flag.
  std::size_t Revision() const { return revision_; }

  // Sets the watcher (an empty function: none), replacing any other. It is called at the first
  // change after the last TakeChanges, or after it was set (what changed before is there to take
  // when it starts); it must not change the grid.
  void Watch(std::function<void()> changed);
  // What changed since the last call (or since the grid was made), and starts over.
  GridChanges TakeChanges();

 private:
  std::size_t Index(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
  void Reshape(int columns, int rows);
  // Notes a change; the first one since the changes were last taken tells the watcher.
  void Changed() {
    ++revision_;
    if (!pending_) {
      pending_ = true;
      if (watcher_) watcher_();
    }
  }
  void CellChanged(int col, int row) {
    if (changes_.HasCells()) {
      if (col < changes_.first_col) changes_.first_col = col;
      if (col > changes_.last_col) changes_.last_col = col;
      if (row < changes_.first_row) changes_.first_row = row;
      if (row > changes_.last_row) changes_.last_row = row;
    } else {
      changes_.first_col = changes_.last_col = col;
      changes_.first_row = changes_.last_row = row;
    }
    Changed();
  }

  int cols_ = 0;
  int rows_ = 0;
  std::vector<std::string> cells_;   // row-major
  std::vector<bool> hidden_;          // per column
  std::size_t revision_ = 0;
  GridChanges changes_;
  bool pending_ = false;  // changes_ holds something the watcher was told of and has not taken
  std::function<void()> watcher_;
};

}  // namespace quorvi

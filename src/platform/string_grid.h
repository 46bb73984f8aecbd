// The text grids the main window shows and the workbook writers read: CP949 cells addressed
// (column, row) as the windows address them, row 0 the header row, with a column count, a row
// count and hidden columns. A read outside the grid gives an empty text (the record pages read
// rows past the last on purpose); a write outside the grid is ignored, since a grid only grows
// when its owner sets a larger row or column count.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvi {

class StringGrid {
 public:
  StringGrid() = default;
  StringGrid(int columns, int rows);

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

  // Bumped by every change of a cell, a count or a hidden flag, so a view can tell that it must
  // refresh without being told by each caller.
  std::size_t Revision() const { return revision_; }

 private:
  std::size_t Index(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
  void Reshape(int columns, int rows);

  int cols_ = 0;
  int rows_ = 0;
  std::vector<std::string> cells_;   // row-major
  std::vector<bool> hidden_;          // per column
  std::size_t revision_ = 0;
};

}  // namespace quorvi

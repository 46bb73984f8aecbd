#include "platform/string_grid.h"

#include <algorithm>
#include <utility>

namespace quorvi {

namespace {
const std::string kEmpty;
}

StringGrid::StringGrid(int columns, int rows) { Reshape(columns, rows); }

void StringGrid::Reshape(int columns, int rows) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  if (columns == cols_ && rows == rows_) return;
  std::vector<std::string> cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  const int keep_cols = std::min(columns, cols_);
  const int keep_rows = std::min(rows, rows_);
  for (int r = 0; r < keep_rows; ++r) {
    for (int c = 0; c < keep_cols; ++c) {
      cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) +
            static_cast<std::size_t>(c)] = std::move(cells_[Index(c, r)]);
    }
  }
  cells_ = std::move(cells);
  hidden_.resize(static_cast<std::size_t>(columns), false);
  cols_ = columns;
  rows_ = rows;
  ++revision_;
}

void StringGrid::SetColCount(int columns) { Reshape(columns, rows_); }

void StringGrid::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  if (rows == rows_) return;
  if (cols_ > 0 && rows != rows_) {
    // Row-major storage: a row count change only appends or drops whole rows.
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols_));
  }
  rows_ = rows;
  ++revision_;
}

const std::string& StringGrid::Cell(int col, int row) const {
  return Inside(col, row) ? cells_[Index(col, row)] : kEmpty;
}

bool StringGrid::SetCell(int col, int row, std::string_view text) {
  if (!Inside(col, row)) return false;
  std::string& cell = cells_[Index(col, row)];
  if (cell != text) {
    cell.assign(text);
    ++revision_;
  }
  return true;
}

void StringGrid::ClearRowsFrom(int first_row) {
  first_row = std::max(first_row, 0);
  for (int r = first_row; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) cells_[Index(c, r)].clear();
  }
  ++revision_;
}

void StringGrid::ClearColumnFrom(int col, int first_row) {
  if (col < 0 || col >= cols_) return;
  first_row = std::max(first_row, 0);
  for (int r = first_row; r < rows_; ++r) cells_[Index(col, r)].clear();
  ++revision_;
}

bool StringGrid::ColHidden(int col) const {
  return col >= 0 && col < cols_ && hidden_[static_cast<std::size_t>(col)];
}

void StringGrid::SetColHidden(int col, bool hidden) {
  if (col < 0 || col >= cols_) return;
  if (hidden_[static_cast<std::size_t>(col)] == hidden) return;
  hidden_[static_cast<std::size_t>(col)] = hidden;
  ++revision_;
}

}  // namespace quorvi

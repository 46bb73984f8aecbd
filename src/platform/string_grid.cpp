/*
 * Keeps a grid's cells in one row-major vector, cols_ strings per row, beside a per-column hidden
 * flag; every mutator goes through Changed or CellChanged so the revision, the change record and
 * the watcher call stay in step. Setters that would leave a value as it was return before anything
 * is noted. Copies and moves carry cells, counts and hidden flags but not the watcher, revision or
 * change record; assignments mark counts and hidden as changed so a watcher redraws everything.
 */
#include "platform/string_grid.h"

#include <algorithm>
#include <utility>

namespace quorvi {

namespace {
// A namespace-scope empty string lets Cell return a reference for any position outside the grid
// that outlives the call.
const std::string kEmpty;
}

StringGrid::StringGrid(int columns, int rows) { Reshape(columns, rows); }

StringGrid::StringGrid(const StringGrid& other)
    : cols_(other.cols_), rows_(other.rows_), cells_(other.cells_), hidden_(other.hidden_) {}

// The source is left as a 0 by 0 grid with empty vectors, so its counts still agree with its
// storage.
StringGrid::StringGrid(StringGrid&& other) noexcept
    : cols_(std::exchange(other.cols_, 0)),
      rows_(std::exchange(other.rows_, 0)),
      cells_(std::move(other.cells_)),
      hidden_(std::move(other.hidden_)) {
  other.cells_.clear();
  other.hidden_.clear();
}

StringGrid& StringGrid::operator=(const StringGrid& other) {
  if (this != &other) {
    cols_ = other.cols_;
    rows_ = other.rows_;
    cells_ = other.cells_;
    hidden_ = other.hidden_;
    // Assignment notes no cell block; counts and hidden together stand for a change of everything.
    changes_.counts = true;
    changes_.hidden = true;
    Changed();
  }
  return *this;
}

StringGrid& StringGrid::operator=(StringGrid&& other) {
  if (this != &other) {
    cols_ = std::exchange(other.cols_, 0);
    rows_ = std::exchange(other.rows_, 0);
    cells_ = std::move(other.cells_);
    hidden_ = std::move(other.hidden_);
    other.cells_.clear();
    other.hidden_.clear();
    changes_.counts = true;
    changes_.hidden = true;
    Changed();
  }
  return *this;
}

void StringGrid::Reshape(int columns, int rows) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  if (columns == cols_ && rows == rows_) return;
  // A new vector is needed because the row stride changes with the column count: going from 3 by 2
  // to 2 by 2 moves cell (1,1) from index 4 to index 3.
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
  // Existing flags are kept; new columns start shown.
  hidden_.resize(static_cast<std::size_t>(columns), false);
  cols_ = columns;
  rows_ = rows;
  changes_.counts = true;
  Changed();
}

void StringGrid::SetColCount(int columns) { Reshape(columns, rows_); }

void StringGrid::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  if (rows == rows_) return;
  // With no columns cells_ stays empty whatever the row count.
  if (cols_ > 0) {
    // Row-major storage: a row count change only appends or drops whole rows.
    cells_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols_));
  }
  rows_ = rows;
  changes_.counts = true;
  Changed();
}

const std::string& StringGrid::Cell(int col, int row) const {
  return Inside(col, row) ? cells_[Index(col, row)] : kEmpty;
}

bool StringGrid::SetCell(int col, int row, std::string_view text) {
  if (!Inside(col, row)) return false;
  std::string& cell = cells_[Index(col, row)];
  // Writing the same text notes no change and does not call the watcher.
  if (cell != text) {
    cell.assign(text);
    CellChanged(col, row);
  }
  return true;
}

void StringGrid::ClearRowsFrom(int first_row) {
  first_row = std::max(first_row, 0);
  // A negative first row starts at 0; one at or past the row count clears nothing.
  for (int r = first_row; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      std::string& cell = cells_[Index(c, r)];
      // Only cells that held text are noted, so clearing an already empty block reports no change.
      if (cell.empty()) continue;
      cell.clear();
      CellChanged(c, r);
    }
  }
}

void StringGrid::ClearColumnFrom(int col, int first_row) {
  if (col < 0 || col >= cols_) return;
  first_row = std::max(first_row, 0);
  for (int r = first_row; r < rows_; ++r) {
    std::string& cell = cells_[Index(col, r)];
    if (cell.empty()) continue;
    cell.clear();
    CellChanged(col, r);
  }
}

bool StringGrid::ColHidden(int col) const {
  // A column outside the grid reads as shown.
  return col >= 0 && col < cols_ && hidden_[static_cast<std::size_t>(col)];
}

void StringGrid::SetColHidden(int col, bool hidden) {
  if (col < 0 || col >= cols_) return;
  if (hidden_[static_cast<std::size_t>(col)] == hidden) return;
  hidden_[static_cast<std::size_t>(col)] = hidden;
  changes_.hidden = true;
  Changed();
}

void StringGrid::Watch(std::function<void()> changed) {
  watcher_ = std::move(changed);
  // Clearing pending_ makes the next change call the new watcher even when earlier changes still
  // wait in changes_.
  pending_ = false;
}

GridChanges StringGrid::TakeChanges() {
  // The returned record is replaced by an empty one (last_col -1), and the next change tells the
  // watcher again.
  pending_ = false;
  return std::exchange(changes_, GridChanges{});
}

}  // namespace quorvi

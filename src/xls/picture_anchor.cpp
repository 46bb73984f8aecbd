#include "xls/picture_anchor.h"

#include <algorithm>
#include <cmath>

namespace quorvi::xls {
namespace {

struct Position {
  int cell;
  std::uint16_t units;  // offset inside the cell in 1/units_per_cell of its size
};

// Moves px pixels from the start of cell `first` along cells of the given sizes, no further than
// cell `last`.
template <class Size>
Position walk(int first, long px, int last, int units_per_cell, Size size) {
  int cell = first;
  while (cell < last) {
    const int s = size(cell);
    if (px < s) break;
    px -= s;
    ++cell;
  }
  const int s = size(cell);
  if (s <= 0) return {cell, 0};
  px = std::min<long>(px, s);
  const long units = std::min<long>(px * units_per_cell / s, units_per_cell - 1);
  return {cell, static_cast<std::uint16_t>(units)};
}

}  // namespace

int column_px(const SheetData& sheet, int col) {
  const std::int32_t width = sheet.col_width[static_cast<std::size_t>(col)];
  if (width < 0) return kDefaultColumnPx;
  return static_cast<int>(std::lround(width / 256.0 * kDigitWidthPx));
}

int row_px(const SheetData& sheet, int row) {
  if (row >= 0 && static_cast<std::size_t>(row) < sheet.rows.size()) {
    const std::int32_t twips = sheet.rows[static_cast<std::size_t>(row)].height;
    if (twips >= 0) return static_cast<int>(std::lround(twips / 15.0));  // 1,440 twips an inch, 96 px
  }
  return kDefaultRowPx;
}

Anchor anchor_picture(const SheetData& sheet, int row, int col, long x_offset, long y_offset, long width_px,
                      long height_px) {
  auto col_size = [&](int c) { return column_px(sheet, c); };
  auto row_size = [&](int r) { return row_px(sheet, r); };
  // The corners are walked from the same cell so that the size stays the picture's own.
  const Position left = walk(col, x_offset, kLastColumn, 1024, col_size);
  const Position right = walk(col, x_offset + width_px, kLastColumn, 1024, col_size);
  const Position top = walk(row, y_offset, kLastRow, 256, row_size);
  const Position bottom = walk(row, y_offset + height_px, kLastRow, 256, row_size);
  Anchor a;
  a.col_left = static_cast<std::uint16_t>(left.cell);
  a.dx_left = left.units;
  a.row_top = static_cast<std::uint16_t>(top.cell);
  a.dy_top = top.units;
  a.col_right = static_cast<std::uint16_t>(right.cell);
  a.dx_right = right.units;
  a.row_bottom = static_cast<std::uint16_t>(bottom.cell);
  a.dy_bottom = bottom.units;
  return a;
}

}  // namespace quorvi::xls

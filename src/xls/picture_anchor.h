// Where a picture placed at a cell with pixel offsets ends, in the cells of its sheet. Pixels are
// those of a 96 dpi screen. A column's width is a number of digits of the default font; one
// digit of the fonts the reports use ("맑은 고딕" 11 and the like) is kDigitWidthPx pixels wide, the
// one conversion constant of this file.
#pragma once

#include "xls/book_data.h"
#include "xls/drawing.h"

namespace quorvi::xls {

inline constexpr int kDigitWidthPx = 8;
// A column without a width of its own: the default of 8 digits and the cell padding.
inline constexpr int kDefaultColumnPx = 8 * kDigitWidthPx + 5;
// A row without a height of its own: 15 points.
inline constexpr int kDefaultRowPx = 20;

int column_px(const SheetData& sheet, int col);
int row_px(const SheetData& sheet, int row);

// The anchor of a picture of width_px by height_px pixels whose top-left corner is the top-left
// corner of cell (row, col) moved by the offsets.
Anchor anchor_picture(const SheetData& sheet, int row, int col, long x_offset, long y_offset, long width_px,
                      long height_px);

}  // namespace quorvi::xls

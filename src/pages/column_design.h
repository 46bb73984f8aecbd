// What a grid's header declares of each of its columns: the caption of header row 0 and the
// designed width of the column in pixels. Each grid lists its columns once, in its own header
// (grid1.h, grid2.h, grid3.h, grid_chk.h, grid_cl.h); the window, the checks and the workbook
// writers address the cells by those names only.
#pragma once

#include <span>
#include <vector>

#include "platform/string_grid.h"

namespace quorvi {

struct ColumnDesign {
  const char* caption;  // UTF-8; converted to CP949 where the grid is made
  int width;            // pixels
};

// A grid of the designed columns and `rows` rows (the header row included), row 0 holding the
// captions.
StringGrid GridOfColumns(std::span<const ColumnDesign> columns, int rows);

// The designed widths in column order.
std::vector<int> ColumnWidths(std::span<const ColumnDesign> columns);

// The designed widths of columns first to last added up.
int WidthOfColumns(std::span<const ColumnDesign> columns, int first, int last);

}  // namespace quorvi

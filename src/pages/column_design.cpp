/*
 * Builds StringGrids and width lists from a grid's ColumnDesign list, and makes GridCL with
 * numbered item rows.
 */
#include "pages/column_design.h"

#include <algorithm>

#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {

StringGrid GridOfColumns(std::span<const ColumnDesign> columns, int rows) {
  StringGrid grid(static_cast<int>(columns.size()), rows);
  for (std::size_t c = 0; c < columns.size(); ++c) grid.SetCell(static_cast<int>(c), 0, cp949(columns[c].caption));
  return grid;
}

std::vector<int> ColumnWidths(std::span<const ColumnDesign> columns) {
  std::vector<int> widths;
  for (const ColumnDesign& c : columns) widths.push_back(c.width);
  return widths;
}

int WidthOfColumns(std::span<const ColumnDesign> columns, int first, int last) {
  int width = 0;
  // A negative first starts at 0 and a last past the list stops at its end. For grid3 columns 0 to
  // 4 the result is 40+120+120+120+120 = 520.
  for (int c = std::max(first, 0); c <= last && c < static_cast<int>(columns.size()); ++c) {
    width += columns[static_cast<std::size_t>(c)].width;
  }
  return width;
}

StringGrid grid_cl::Make() {
  StringGrid grid = GridOfColumns(kColumns, kChecklistItems + 1);
  // Row 0 keeps the captions; rows 1 on are numbered "1" upward.
  for (int k = 1; k <= kChecklistItems; ++k) grid.SetCell(kNumber, k, format_int(k));
  return grid;
}

}  // namespace quorvi

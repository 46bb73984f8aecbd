// Records of a worksheet substream: its extent, rows, cells, columns, merged areas, window and
// page setup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "xls/byte_sink.h"

namespace quorvi::xls {

inline constexpr std::size_t kMergedAreasPerRecord = 1026;

struct Area {
  std::uint16_t first_row;
  std::uint16_t last_row;
  std::uint16_t first_col;
  std::uint16_t last_col;
};

// DIMENSIONS: rows first_row to last_row_plus_1 - 1 and columns likewise hold cells; all 0 for
// an empty sheet.
void write_dimensions(ByteSink& out, std::uint32_t first_row, std::uint32_t last_row_plus_1,
                      std::uint16_t first_col, std::uint16_t last_col_plus_1);
// ROW: a negative height_twips means the default height (readers size the row to its text); any
// other height is marked as set by hand so that readers keep it; 0 hides the row.
void write_row(ByteSink& out, std::uint16_t row, std::uint16_t first_col, std::uint16_t last_col_plus_1,
               int height_twips);
void write_label_sst(ByteSink& out, std::uint16_t row, std::uint16_t col, std::uint16_t xf, std::uint32_t sst);
void write_blank(ByteSink& out, std::uint16_t row, std::uint16_t col, std::uint16_t xf);
// COLINFO: columns first to last, width in 1/256 of the default font's digit width.
void write_colinfo(ByteSink& out, std::uint16_t first_col, std::uint16_t last_col, std::uint16_t width);
// DEFCOLWIDTH: the width of columns without COLINFO, in characters.
void write_defcolwidth(ByteSink& out, std::uint16_t chars);
// MERGEDCELLS records of at most 1,026 areas each.
void write_merged_cells(ByteSink& out, std::span<const Area> areas);
// WINDOW2: the first sheet is selected and active, every other one neither.
void write_window2(ByteSink& out, bool first_sheet);

// Page setup.
void write_header_footer(ByteSink& out, std::uint16_t id, std::u16string_view text);
void write_margin(ByteSink& out, std::uint16_t id, double inches);
struct PageSetup {
  std::uint16_t paper = 0;  // 0: not given
  bool landscape = false;
  double header_margin = 0.5;
  double footer_margin = 0.5;
};
// SETUP: paper and orientation marked as given (a reader that finds them marked as not given
// uses its own), print scale 100 %, one copy.
void write_setup(ByteSink& out, const PageSetup& setup);

}  // namespace quorvi::xls

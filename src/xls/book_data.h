// What a book holds while it is built, as the stream writer reads it at save.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "xls/bitmap.h"
#include "xls/error.h"
#include "xls/shared_strings.h"
#include "xls/sheet_records.h"
#include "xls/styles.h"
#include "xls/xls.h"

namespace quorvi::xls {

inline constexpr std::int32_t kNoFormat = -1;  // the default cell XF
inline constexpr std::int32_t kBlank = -1;     // a cell without text

struct Cell {
  std::uint16_t col = 0;
  std::int32_t format = kNoFormat;  // index of the book's formats
  std::int32_t text = kBlank;       // id in the book's string pool
};

struct RowData {
  std::vector<Cell> cells;     // by column
  std::int32_t height = -1;    // twips; -1 the default height
};

struct Placement {
  int row = 0;
  int col = 0;
  int picture = 0;
  double scale = 1.0;
  int x_offset = 0;  // pixels
  int y_offset = 0;
};

struct SheetData {
  std::u16string name;
  std::vector<RowData> rows;  // indexed by row number, grown as needed
  std::array<std::int32_t, 256> col_width{};  // 1/256 characters; -1 not set
  std::vector<Area> merges;
  std::vector<std::vector<std::uint32_t>> merges_by_row;  // indexes of merges covering each row
  PageSetup setup;
  bool landscape_given = false;
  std::optional<std::u16string> header, footer;
  std::optional<double> margin_left, margin_right, margin_top, margin_bottom;
  std::optional<std::pair<std::uint16_t, std::uint16_t>> print_rows;
  std::vector<Placement> pictures;

  SheetData() { col_width.fill(-1); }
  // The cell at (row, col), made blank with the default format when it has no record.
  Cell& cell(int row, int col);
  const Cell* find(int row, int col) const;
};

struct BookData {
  FontSpec default_font;
  std::vector<FontSpec> fonts;  // added fonts; FONT index 5 + position
  std::vector<std::unique_ptr<Font>> font_handles;
  std::vector<XfSpec> formats;  // added formats; XF index 16 + position
  std::vector<std::unique_ptr<Format>> format_handles;
  std::vector<std::u16string> num_formats;  // id 164 + position
  std::vector<Bitmap> pictures;
  std::vector<SheetData> sheets;
  std::vector<std::unique_ptr<Sheet>> sheet_handles;
  StringPool strings;
  Error error = Error::None;
};

// The whole Workbook stream of a book. Fills the merged areas first (a cell of an area without a
// record of its own gets the format of the area's first cell).
std::vector<std::uint8_t> build_workbook_stream(BookData& book);

// Saves the stream as the only stream "Workbook" of a compound document at path. The file
// appears at path only when it is complete; otherwise what was there stays.
// system_error (when given) receives the system's reason of a failed write (an errno value), or 0
// when the container itself could not be made.
bool save_compound_file(const std::string& path, const std::vector<std::uint8_t>& workbook, int* system_error);

}  // namespace quorvi::xls

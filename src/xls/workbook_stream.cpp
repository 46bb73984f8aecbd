// Assembles the Workbook stream. A prepare pass settles what the records refer to (the merged
// areas' covered cells, the shared strings in order of use, the drawings) before any byte is
// written; the sheet offsets in BOUNDSHEET are filled in once each sheet's position is known.
#include <algorithm>
#include <cmath>

#include "xls/book_data.h"
#include "xls/drawing.h"
#include "xls/globals.h"
#include "xls/picture_anchor.h"
#include "xls/record.h"
#include "xls/sheet_records.h"
#include "xls/styles.h"

namespace quorvi::xls {
namespace {

// Used only by write_rows to group ROW records with their cells.
constexpr int kRowBlock = 32;

// Every cell of a merged area without a record of its own gets the area's first cell's format,
// so that the area's borders and fill reach across it in every reader.
void fill_merged_areas(SheetData& sheet) {
  for (const Area& a : sheet.merges) {
    const Cell* first = sheet.find(a.first_row, a.first_col);
    // An area whose first cell is missing or has no format is skipped, since there is no format to
    // copy.
    if (first == nullptr || first->format == kNoFormat) continue;
    const std::int32_t format = first->format;
    for (int r = a.first_row; r <= a.last_row; ++r) {
      for (int c = a.first_col; c <= a.last_col; ++c) {
        // Existing cells, the first cell included, keep their own format and text. This runs
        // before every later pass, so any cell it adds is seen by collect_strings, write_extent
        // and write_rows.
        if (sheet.find(r, c) == nullptr) sheet.cell(r, c).format = format;
      }
    }
  }
}

// write_styles writes 15 style XFs and then the default cell XF 15 before the added formats, so
// added format k is XF 16 + k (format 2 is XF 18).
std::uint16_t xf_of(const Cell& cell) {
  return static_cast<std::uint16_t>(cell.format == kNoFormat ? kDefaultCellXf : kFirstUserXf + cell.format);
}

// The SST in the order cells are met: index maps a pool id to its SST position, texts holds each
// used text once, and total counts every non-blank cell.
struct SharedStrings {
  std::vector<std::int32_t> index;  // by pool id; -1 unused
  std::vector<std::u16string_view> texts;
  std::uint32_t total = 0;
};

SharedStrings collect_strings(const BookData& book) {
  SharedStrings sst;
  // Pool texts that no cell refers to stay -1 and are left out of the SST.
  sst.index.assign(book.strings.size(), -1);
  for (const SheetData& sheet : book.sheets) {
    for (const RowData& row : sheet.rows) {
      for (const Cell& cell : row.cells) {
        if (cell.text == kBlank) continue;
        ++sst.total;
        // Cells with pool ids 7, 3, 7 give index[7] = 0, index[3] = 1, two texts and a total of 3.
        std::int32_t& i = sst.index[static_cast<std::size_t>(cell.text)];
        if (i < 0) {
          i = static_cast<std::int32_t>(sst.texts.size());
          sst.texts.push_back(book.strings.get(static_cast<std::uint32_t>(cell.text)));
        }
      }
    }
  }
  return sst;
}

void write_page_setup(ByteSink& out, const SheetData& sheet) {
  if (sheet.header) write_header_footer(out, rec::kHeader, *sheet.header);
  if (sheet.footer) write_header_footer(out, rec::kFooter, *sheet.footer);
  if (sheet.margin_left) write_margin(out, rec::kLeftMargin, *sheet.margin_left);
  if (sheet.margin_right) write_margin(out, rec::kRightMargin, *sheet.margin_right);
  if (sheet.margin_top) write_margin(out, rec::kTopMargin, *sheet.margin_top);
  if (sheet.margin_bottom) write_margin(out, rec::kBottomMargin, *sheet.margin_bottom);
  // SETUP also carries the header and footer margins, so it is written whenever a header or footer
  // is given, even with paper and orientation at their defaults.
  if (sheet.setup.paper != 0 || sheet.landscape_given || sheet.header || sheet.footer) write_setup(out, sheet.setup);
}

void write_columns(ByteSink& out, const SheetData& sheet) {
  write_defcolwidth(out, 8);
  // Walks all 256 columns in runs of equal width, writing one COLINFO per run; a negative width
  // means none was set, so those columns take DEFCOLWIDTH's 8 characters. Widths 10, 10, 10 and -1
  // elsewhere give one COLINFO for columns 0 to 2.
  for (int c = 0; c <= kLastColumn;) {
    const std::int32_t w = sheet.col_width[static_cast<std::size_t>(c)];
    int last = c;
    while (last < kLastColumn && sheet.col_width[static_cast<std::size_t>(last + 1)] == w) ++last;
    if (w >= 0) write_colinfo(out, static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(last), static_cast<std::uint16_t>(w));
    c = last + 1;
  }
}

void write_extent(ByteSink& out, const SheetData& sheet) {
  // The last values are one past the end: cells in rows 2 and 5 over columns 1 to 4 give rows 2 to
  // 6 and columns 1 to 5. Each row's cells must be sorted by column, since front and back are
  // taken as its extremes.
  std::uint32_t first_row = 0, last_row = 0;
  std::uint16_t first_col = 0xFFFF, last_col = 0;
  bool any = false;
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const auto& cells = sheet.rows[r].cells;
    if (cells.empty()) continue;
    if (!any) first_row = static_cast<std::uint32_t>(r);
    any = true;
    last_row = static_cast<std::uint32_t>(r) + 1;
    first_col = std::min(first_col, cells.front().col);
    last_col = std::max<std::uint16_t>(last_col, static_cast<std::uint16_t>(cells.back().col + 1));
  }
  // Without this, an empty sheet would write 0xFFFF as its first column instead of all zeros.
  if (!any) first_col = 0;
  write_dimensions(out, first_row, last_row, first_col, last_col);
}

// ROW records of each block of 32 rows, then the cells of those rows.
void write_rows(ByteSink& out, const SheetData& sheet, const SharedStrings& sst) {
  const int rows = static_cast<int>(sheet.rows.size());
  for (int start = 0; start < rows; start += kRowBlock) {
    const int end = std::min(rows, start + kRowBlock);
    for (int r = start; r < end; ++r) {
      const RowData& row = sheet.rows[static_cast<std::size_t>(r)];
      // A row without cells still gets a ROW record when its height is set, so an empty sized or
      // hidden row is kept.
      if (row.cells.empty() && row.height < 0) continue;
      const std::uint16_t first = row.cells.empty() ? 0 : row.cells.front().col;
      const std::uint16_t last = row.cells.empty() ? 0 : static_cast<std::uint16_t>(row.cells.back().col + 1);
      write_row(out, static_cast<std::uint16_t>(r), first, last, row.height);
    }
    for (int r = start; r < end; ++r) {
      for (const Cell& cell : sheet.rows[static_cast<std::size_t>(r)].cells) {
        if (cell.text == kBlank) {
          write_blank(out, static_cast<std::uint16_t>(r), cell.col, xf_of(cell));
        } else {
          // collect_strings gave every non-blank cell's pool id an SST position, so no -1 is read
          // here.
          write_label_sst(out, static_cast<std::uint16_t>(r), cell.col, xf_of(cell),
                          static_cast<std::uint32_t>(sst.index[static_cast<std::size_t>(cell.text)]));
        }
      }
    }
  }
}

void write_pictures(ByteSink& out, const BookData& book, const SheetData& sheet, std::uint32_t drawing_id) {
  std::vector<PlacedPicture> placed;
  for (const Placement& p : sheet.pictures) {
    const Bitmap& bmp = book.pictures[static_cast<std::size_t>(p.picture)];
    // Pixel size is the bitmap's size times scale, rounded: 200 x 100 at 0.5 gives 100 x 50.
    const long w = std::lround(bmp.width * p.scale);
    const long h = std::lround(bmp.height * p.scale);
    // Blip ids are 1-based, matching the order of the blips vector that build_workbook_stream
    // fills by picture index.
    placed.push_back({anchor_picture(sheet, p.row, p.col, p.x_offset, p.y_offset, w, h),
                      static_cast<std::uint32_t>(p.picture + 1)});
  }
  write_sheet_drawing(out, drawing_id, placed);
}

void write_sheet(ByteSink& out, const BookData& book, const SheetData& sheet, bool first,
                 const SharedStrings& sst, std::uint32_t drawing_id) {
  // Page setup and column records come before DIMENSIONS and the cells, the drawing after them,
  // then WINDOW2 and MERGEDCELLS before EOF.
  write_bof(out, Substream::Worksheet);
  write_page_setup(out, sheet);
  write_columns(out, sheet);
  write_extent(out, sheet);
  write_rows(out, sheet, sst);
  if (!sheet.pictures.empty()) write_pictures(out, book, sheet, drawing_id);
  write_window2(out, first);
  write_merged_cells(out, sheet.merges);
  write_eof(out);
}

void write_styles(ByteSink& out, const BookData& book) {
  // Fonts 0 to 3 are the default font; the added fonts follow as 5, 6, … (there is no font 4).
  for (int i = 0; i < 4; ++i) write_font(out, book.default_font);
  for (const FontSpec& f : book.fonts) write_font(out, f);
  for (std::size_t i = 0; i < book.num_formats.size(); ++i) {
    // Custom number formats take ids 164 upward in the order they were added.
    write_num_format(out, kFirstCustomNumFormat + static_cast<int>(i), book.num_formats[i]);
  }
  // All 15 style XFs use font 0 and the default attributes; the default cell XF and the added
  // formats follow, giving the numbering xf_of relies on.
  for (int i = 0; i < kStyleXfCount; ++i) write_style_xf(out, 0);
  write_cell_xf(out, XfSpec{});
  for (const XfSpec& xf : book.formats) write_cell_xf(out, xf);
  write_normal_style(out);
}

}  // namespace

std::vector<std::uint8_t> build_workbook_stream(BookData& book) {
  // Merged areas are filled first so that the cells they add are counted and written like any
  // other.
  for (SheetData& sheet : book.sheets) fill_merged_areas(sheet);
  const SharedStrings sst = collect_strings(book);

  std::vector<std::uint32_t> pictures_per_drawing;
  std::vector<Blip> blips(book.pictures.size());
  for (std::size_t i = 0; i < book.pictures.size(); ++i) blips[i].dib = book.pictures[i].dib;
  for (const SheetData& sheet : book.sheets) {
    if (sheet.pictures.empty()) continue;
    pictures_per_drawing.push_back(static_cast<std::uint32_t>(sheet.pictures.size()));
    // Each blip's reference count is its number of placements over all sheets;
    // pictures_per_drawing has one entry per sheet with pictures, in sheet order.
    for (const Placement& p : sheet.pictures) ++blips[static_cast<std::size_t>(p.picture)].references;
  }

  // Reserved from a close estimate, so that a large stream is not copied as it grows.
  std::size_t estimate = 1 << 16;
  // Per text: three bytes of count and flags plus two per character; then about 20 bytes per ROW,
  // 14 per cell, 8 per merged area, and each bitmap's bytes plus 128.
  for (const std::u16string_view text : sst.texts) estimate += 3 + 2 * text.size();
  for (const SheetData& sheet : book.sheets) {
    estimate += sheet.rows.size() * 20 + sheet.merges.size() * 8;
    for (const RowData& row : sheet.rows) estimate += row.cells.size() * 14;
  }
  for (const Bitmap& bmp : book.pictures) estimate += bmp.dib.size() + 128;
  ByteSink out;
  out.reserve(estimate);
  write_bof(out, Substream::Globals);
  write_codepage(out);
  write_window1(out);
  write_styles(out, book);
  std::vector<std::size_t> offset_fields;
  // write_boundsheet returns where each sheet's offset field lies, to be patched once the sheet's
  // position is known.
  for (const SheetData& sheet : book.sheets) offset_fields.push_back(write_boundsheet(out, sheet.name));

  std::vector<std::uint16_t> titled;
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    if (book.sheets[i].print_rows) titled.push_back(static_cast<std::uint16_t>(i));
  }
  if (!titled.empty()) {
    write_supbook_self(out, static_cast<std::uint16_t>(book.sheets.size()));
    write_externsheet(out, titled.data(), titled.size());
    for (std::size_t k = 0; k < titled.size(); ++k) {
      const auto& [first, last] = *book.sheets[titled[k]].print_rows;
      // k is the sheet's position in the EXTERNSHEET list, passed along with the sheet's own
      // index.
      write_print_titles(out, titled[k], static_cast<std::uint16_t>(k), first, last);
    }
  }
  if (!pictures_per_drawing.empty()) write_drawing_group(out, blips, pictures_per_drawing);
  // Offset 0 because out begins at the stream's first byte, so the positions EXTSST records are
  // already absolute.
  write_sst(out, 0, sst.total, sst.texts);
  write_eof(out);

  std::uint32_t drawing_id = 0;
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    const SheetData& sheet = book.sheets[i];
    // Each BOUNDSHEET receives the position of its sheet's BOF, which is the current end of the
    // stream.
    out.patch_u32(offset_fields[i], static_cast<std::uint32_t>(out.size()));
    // Drawing ids count from 1 over the sheets with pictures only, in the same order as
    // pictures_per_drawing.
    if (!sheet.pictures.empty()) ++drawing_id;
    write_sheet(out, book, sheet, i == 0, sst, drawing_id);
  }
  return std::move(out.data());
}

}  // namespace quorvi::xls

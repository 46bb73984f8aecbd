#include "xls/sheet_records.h"

#include <algorithm>

#include "xls/record.h"
#include "xls/unicode_string.h"

namespace quorvi::xls {

void write_dimensions(ByteSink& out, std::uint32_t first_row, std::uint32_t last_row_plus_1,
                      std::uint16_t first_col, std::uint16_t last_col_plus_1) {
  record_header(out, rec::kDimensions, 14);
  out.u32(first_row);
  out.u32(last_row_plus_1);
  out.u16(first_col);
  out.u16(last_col_plus_1);
  out.u16(0);
}

void write_row(ByteSink& out, std::uint16_t row, std::uint16_t first_col, std::uint16_t last_col_plus_1,
               int height_twips) {
  constexpr std::uint16_t kDefaultTwips = 255;
  constexpr std::uint16_t kHidden = 0x0020;
  constexpr std::uint16_t kUnsynced = 0x0040;  // height set by hand
  constexpr std::uint16_t kReserved = 0x0100;  // always set
  std::uint16_t flags = kReserved;
  if (height_twips >= 0) flags |= kUnsynced;
  if (height_twips == 0) flags |= kHidden;  // a hidden row keeps a height to show again
  record_header(out, rec::kRow, 16);
  out.u16(row);
  out.u16(first_col);
  out.u16(last_col_plus_1);
  out.u16(height_twips > 0 ? static_cast<std::uint16_t>(height_twips) : kDefaultTwips);
  out.u16(0);
  out.u16(0);
  out.u16(flags);
  out.u16(15);  // row format: the default cell XF (not applied: no ghost-dirty flag)
}

void write_label_sst(ByteSink& out, std::uint16_t row, std::uint16_t col, std::uint16_t xf, std::uint32_t sst) {
  record_header(out, rec::kLabelSst, 10);
  out.u16(row);
  out.u16(col);
  out.u16(xf);
  out.u32(sst);
}

void write_blank(ByteSink& out, std::uint16_t row, std::uint16_t col, std::uint16_t xf) {
  record_header(out, rec::kBlank, 6);
  out.u16(row);
  out.u16(col);
  out.u16(xf);
}

void write_colinfo(ByteSink& out, std::uint16_t first_col, std::uint16_t last_col, std::uint16_t width) {
  record_header(out, rec::kColInfo, 12);
  out.u16(first_col);
  out.u16(last_col);
  out.u16(width);
  out.u16(15);  // the default cell XF
  out.u16(0);   // visible, no outline
  out.u16(0);
}

void write_defcolwidth(ByteSink& out, std::uint16_t chars) {
  record_header(out, rec::kDefColWidth, 2);
  out.u16(chars);
}

void write_merged_cells(ByteSink& out, std::span<const Area> areas) {
  for (std::size_t pos = 0; pos < areas.size(); pos += kMergedAreasPerRecord) {
    const std::size_t n = std::min(kMergedAreasPerRecord, areas.size() - pos);
    record_header(out, rec::kMergedCells, 2 + 8 * n);
    out.u16(static_cast<std::uint16_t>(n));
    for (const Area& a : areas.subspan(pos, n)) {
      out.u16(a.first_row);
      out.u16(a.last_row);
      out.u16(a.first_col);
      out.u16(a.last_col);
    }
  }
}

void write_window2(ByteSink& out, bool first_sheet) {
  // Gridlines, headings, zeros, automatic grid colour and outline symbols shown; the first sheet
  // also selected (0x0200) and active (0x0400). Several selected sheets would open grouped.
  const std::uint16_t flags = first_sheet ? 0x06B6 : 0x00B6;
  record_header(out, rec::kWindow2, 18);
  out.u16(flags);
  out.u16(0);   // top row shown
  out.u16(0);   // left column shown
  out.u16(64);  // grid colour: automatic
  out.u16(0);
  out.u16(0);   // zoom of page-break preview: default
  out.u16(0);   // zoom: default
  out.u32(0);
}

void write_header_footer(ByteSink& out, std::uint16_t id, std::u16string_view text) {
  if (text.empty()) {
    record_header(out, id, 0);
    return;
  }
  ByteSink data;
  put_long_string(data, text);
  write_record(out, id, data);
}

void write_margin(ByteSink& out, std::uint16_t id, double inches) {
  record_header(out, id, 8);
  out.f64(inches);
}

void write_setup(ByteSink& out, const PageSetup& setup) {
  constexpr std::uint16_t kPortrait = 0x0002;
  constexpr std::uint16_t kNoPaper = 0x0004;  // paper, scale, resolution and copies not given
  record_header(out, rec::kSetup, 34);
  out.u16(setup.paper);
  out.u16(100);  // scale, per cent
  out.u16(1);    // first page number
  out.u16(1);    // fit to pages wide (not used: fit-to-page is off)
  out.u16(1);    // fit to pages tall
  out.u16(static_cast<std::uint16_t>((setup.landscape ? 0 : kPortrait) | (setup.paper ? 0 : kNoPaper)));
  out.u16(600);  // resolution, dots per inch
  out.u16(600);
  out.f64(setup.header_margin);
  out.f64(setup.footer_margin);
  out.u16(1);  // copies
}

}  // namespace quorvi::xls

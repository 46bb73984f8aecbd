#include "xls/globals.h"

#include "xls/record.h"
#include "xls/unicode_string.h"

namespace quorvi::xls {

void write_bof(ByteSink& out, Substream kind) {
  record_header(out, rec::kBof, 16);
  out.u16(0x0600);  // BIFF8
  out.u16(static_cast<std::uint16_t>(kind));
  out.u16(0x0DBB);  // build
  out.u16(0x07CC);  // year 1996
  out.u32(0);       // file history flags
  out.u32(0x0006);  // lowest BIFF version that reads every record: 8
}

void write_eof(ByteSink& out) { record_header(out, rec::kEof, 0); }

void write_codepage(ByteSink& out) {
  record_header(out, rec::kCodePage, 2);
  out.u16(1200);
}

void write_window1(ByteSink& out) {
  record_header(out, rec::kWindow1, 18);
  out.u16(0);       // left, in twips
  out.u16(0);       // top
  out.u16(0x4000);  // width
  out.u16(0x2000);  // height
  out.u16(0x0038);  // horizontal and vertical scroll bars, sheet tabs shown
  out.u16(0);       // the first sheet is shown
  out.u16(0);       // the first sheet's tab is the first shown
  out.u16(1);       // one sheet selected
  out.u16(600);     // tab bar width, per mille
}

std::size_t write_boundsheet(ByteSink& out, std::u16string_view name) {
  ByteSink data;
  data.u32(0);  // stream offset of the sheet's BOF, filled in later
  data.u8(0);   // visible
  data.u8(0);   // worksheet
  put_short_string(data, name);
  const std::size_t field = out.size() + 4;
  write_record(out, rec::kBoundSheet, data);
  return field;
}

void write_supbook_self(ByteSink& out, std::uint16_t sheet_count) {
  record_header(out, rec::kSupBook, 4);
  out.u16(sheet_count);
  out.u16(0x0401);  // marks the book's own sheets
}

void write_externsheet(ByteSink& out, const std::uint16_t* sheets, std::size_t count) {
  record_header(out, rec::kExternSheet, 2 + 6 * count);
  out.u16(static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    out.u16(0);  // SUPBOOK 0: this book
    out.u16(sheets[i]);
    out.u16(sheets[i]);
  }
}

void write_print_titles(ByteSink& out, std::uint16_t sheet_index, std::uint16_t ixti,
                        std::uint16_t first_row, std::uint16_t last_row) {
  constexpr std::uint8_t kPrintTitles = 0x07;
  constexpr std::uint8_t kPtgArea3d = 0x3B;
  record_header(out, rec::kName, 27);
  out.u16(0x0020);  // built-in name
  out.u8(0);        // no keyboard shortcut
  out.u8(1);        // name length: the one-byte built-in code
  out.u16(11);      // formula length
  out.u16(0);
  out.u16(static_cast<std::uint16_t>(sheet_index + 1));  // scope: the sheet
  out.u8(0);  // menu, description, help and status texts: none
  out.u8(0);
  out.u8(0);
  out.u8(0);
  out.u8(0);  // name flags: compressed
  out.u8(kPrintTitles);
  out.u8(kPtgArea3d);
  out.u16(ixti);
  out.u16(first_row);
  out.u16(last_row);
  out.u16(0);     // first column
  out.u16(0xFF);  // last column
}

}  // namespace quorvi::xls

// Each record writer against the bytes the format documents give for it: record id, length and
// every field in order, little-endian.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "xls/byte_sink.h"
#include "xls/drawing.h"
#include "xls/globals.h"
#include "xls/record.h"
#include "xls/sheet_records.h"
#include "xls/styles.h"

namespace quorvi::xls {
namespace {

using Bytes = std::vector<std::uint8_t>;

// "0A 00 ff" → bytes.
Bytes hex(const std::string& text) {
  Bytes out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

std::string show(const Bytes& b) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t v : b) {
    s += digits[v >> 4];
    s += digits[v & 15];
    s += ' ';
  }
  return s;
}

template <class Write>
void expect_bytes(Write write, const std::string& expected) {
  ByteSink out;
  write(out);
  EXPECT_EQ(show(out.data()), show(hex(expected)));
}

TEST(RecordBytes, FontRecords) {
  // Height in twips, option flags (bit 0 repeats bold), colour 0x7FFF automatic, weight 400/700,
  // no escapement, no underline, family 0, charset 129 (Hangul), reserved, then the name as a
  // short Unicode string: Latin-1 compressed, Hangul as UTF-16.
  expect_bytes([](ByteSink& o) { write_font(o, {u"Arial", 200, false}); },
               "31 00 15 00  C8 00 00 00 FF 7F 90 01 00 00 00 00 81 00  05 00 41 72 69 61 6C");
  expect_bytes([](ByteSink& o) { write_font(o, {u"맑은 고딕", 280, true}); },
               "31 00 1A 00  18 01 01 00 FF 7F BC 02 00 00 00 00 81 00  05 01 D1 B9 40 C7 20 00 E0 AC 15 B5");
}

TEST(RecordBytes, NumberFormatRecord) {
  // Id 164, then a Unicode string with a two-byte count; U+00B0 stays in the compressed form.
  expect_bytes([](ByteSink& o) { write_num_format(o, 164, u"###°##'##.00000''"); },
               "1E 04 16 00  A4 00 11 00 00 23 23 23 B0 23 23 27 23 23 2E 30 30 30 30 30 27 27");
}

struct XfCase {
  const char* name;
  XfSpec xf;
  const char* expected;  // the 20 data bytes
};
void PrintTo(const XfCase& c, std::ostream* os) { *os << c.name; }

class XfBytes : public ::testing::TestWithParam<XfCase> {};

TEST_P(XfBytes, CellFormat) {
  // Font, number format, cell XF with parent 0 and locked, alignment byte (horizontal in bits
  // 0-2, wrap bit 3, vertical bits 4-6), rotation, indent, all attribute groups own (0xFC), then
  // the border styles and colours (black = 8 where a border is set), fill pattern and colours.
  expect_bytes([](ByteSink& o) { write_cell_xf(o, GetParam().xf); }, std::string("E0 00 14 00 ") + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, XfBytes,
    ::testing::Values(
        XfCase{"defaults", {}, "00 00 00 00 01 00 20 00 00 FC 00 00 00 00 00 00 00 00 C0 20"},
        XfCase{"left_thin", {.border_left = 1}, "00 00 00 00 01 00 20 00 00 FC 01 00 08 00 00 00 00 00 C0 20"},
        XfCase{"right_medium", {.border_right = 2}, "00 00 00 00 01 00 20 00 00 FC 20 00 00 04 00 00 00 00 C0 20"},
        XfCase{"top_thin", {.border_top = 1}, "00 00 00 00 01 00 20 00 00 FC 00 01 00 00 08 00 00 00 C0 20"},
        XfCase{"bottom_medium", {.border_bottom = 2}, "00 00 00 00 01 00 20 00 00 FC 00 20 00 00 00 04 00 00 C0 20"},
        XfCase{"centre_centre", {.align_h = 2, .align_v = 1}, "00 00 00 00 01 00 12 00 00 FC 00 00 00 00 00 00 00 00 C0 20"},
        XfCase{"left_top_wrap", {.align_h = 1, .align_v = 0, .wrap = true}, "00 00 00 00 01 00 09 00 00 FC 00 00 00 00 00 00 00 00 C0 20"},
        XfCase{"solid_grey", {.fill_pattern = 1, .pattern_colour = 22}, "00 00 00 00 01 00 20 00 00 FC 00 00 00 00 00 00 00 04 16 20"},
        XfCase{"boxed_red_font5_angle",
               {.font_index = 5, .num_format = 164, .align_h = 2, .align_v = 1, .wrap = true, .border_left = 1,
                .border_right = 1, .border_top = 1, .border_bottom = 1, .fill_pattern = 1, .pattern_colour = 10},
               "05 00 A4 00 01 00 1A 00 00 FC 11 11 08 04 08 04 00 04 0A 20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordBytes, StyleXfAndNormalStyle) {
  // A style XF: style bit set, parent 0xFFF; every attribute group valid.
  expect_bytes([](ByteSink& o) { write_style_xf(o, 0); },
               "E0 00 14 00  00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20");
  // Built-in style 0 (Normal) on XF 0, no outline level.
  expect_bytes([](ByteSink& o) { write_normal_style(o); }, "93 02 04 00  00 80 00 FF");
}

TEST(RecordBytes, WorkbookGlobals) {
  expect_bytes([](ByteSink& o) { write_bof(o, Substream::Globals); },
               "09 08 10 00  00 06 05 00 BB 0D CC 07 00 00 00 00 06 00 00 00");
  expect_bytes([](ByteSink& o) { write_bof(o, Substream::Worksheet); },
               "09 08 10 00  00 06 10 00 BB 0D CC 07 00 00 00 00 06 00 00 00");
  expect_bytes([](ByteSink& o) { write_eof(o); }, "0A 00 00 00");
  expect_bytes([](ByteSink& o) { write_codepage(o); }, "42 00 02 00  B0 04");
  // Stream offset (filled in later), visible, worksheet, name as a short Unicode string.
  ByteSink out;
  const std::size_t field = write_boundsheet(out, u"Sheet1");
  EXPECT_EQ(field, 4u);
  EXPECT_EQ(show(out.data()), show(hex("85 00 0E 00  00 00 00 00 00 00 06 00 53 68 65 65 74 31")));
  out.patch_u32(field, 0x12345678);
  EXPECT_EQ(show(out.data()), show(hex("85 00 0E 00  78 56 34 12 00 00 06 00 53 68 65 65 74 31")));
}

TEST(RecordBytes, PrintTitlesWithItsReferences) {
  // SUPBOOK of the book's own three sheets (marker 0x0401).
  expect_bytes([](ByteSink& o) { write_supbook_self(o, 3); }, "AE 01 04 00  03 00 01 04");
  // EXTERNSHEET: two references, SUPBOOK 0, sheets 0..0 and 2..2.
  const std::uint16_t sheets[] = {0, 2};
  expect_bytes([&](ByteSink& o) { write_externsheet(o, sheets, 2); },
               "17 00 0E 00  02 00 00 00 00 00 00 00 00 00 02 00 02 00");
  // NAME: built-in (0x0020), name length 1, formula 11 bytes, scope sheet 2 + 1, the built-in
  // code 0x07 compressed, then ptgArea3d (0x3B) through reference 1: rows 8 to 9, columns 0 to 255.
  expect_bytes([](ByteSink& o) { write_print_titles(o, 2, 1, 8, 9); },
               "18 00 1B 00  20 00 00 01 0B 00 00 00 03 00 00 00 00 00 00 07 3B 01 00 08 00 09 00 00 00 FF 00");
}

TEST(RecordBytes, CellRecords) {
  expect_bytes([](ByteSink& o) { write_label_sst(o, 3, 2, 16, 7); }, "FD 00 0A 00  03 00 02 00 10 00 07 00 00 00");
  expect_bytes([](ByteSink& o) { write_blank(o, 65535, 255, 15); }, "01 02 06 00  FF FF FF 00 0F 00");
}

TEST(RecordBytes, RowsColumnsAndExtent) {
  // Width 4.26 characters = round(4.26 * 256) = 1091, default cell XF 15.
  expect_bytes([](ByteSink& o) { write_colinfo(o, 2, 11, 1091); },
               "7D 00 0C 00  02 00 0B 00 43 04 0F 00 00 00 00 00");
  // Height 30.75 pt = 615 twips; flags: reserved bit 8 and "height set by hand" (0x40).
  expect_bytes([](ByteSink& o) { write_row(o, 5, 0, 20, 615); },
               "08 02 10 00  05 00 00 00 14 00 67 02 00 00 00 00 40 01 0F 00");
  // The default height: 255 twips, not marked, so a reader sizes the row.
  expect_bytes([](ByteSink& o) { write_row(o, 65535, 3, 4, -1); },
               "08 02 10 00  FF FF 03 00 04 00 FF 00 00 00 00 00 00 01 0F 00");
  expect_bytes([](ByteSink& o) { write_dimensions(o, 0, 65536, 0, 256); },
               "00 02 0E 00  00 00 00 00 00 00 01 00 00 00 00 01 00 00");
  expect_bytes([](ByteSink& o) { write_defcolwidth(o, 8); }, "55 00 02 00  08 00");
  const Area area[] = {{2, 2, 3, 14}, {8, 9, 1, 2}};
  expect_bytes([&](ByteSink& o) { write_merged_cells(o, area); },
               "E5 00 12 00  02 00 02 00 02 00 03 00 0E 00 08 00 09 00 01 00 02 00");
}

TEST(RecordBytes, WindowOfFirstAndOtherSheets) {
  expect_bytes([](ByteSink& o) { write_window2(o, true); },
               "3E 02 12 00  B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00");
  expect_bytes([](ByteSink& o) { write_window2(o, false); },
               "3E 02 12 00  B6 00 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(RecordBytes, PageSetup) {
  // A4, scale 100, first page 1, fit 1 x 1 (unused), flags: landscape and everything given (0),
  // resolution 600 x 600, header and footer margins 0.315, one copy.
  expect_bytes([](ByteSink& o) { write_setup(o, {9, true, 0.315, 0.315}); },
               "A1 00 22 00  09 00 64 00 01 00 01 00 01 00 00 00 58 02 58 02 "
               "29 5C 8F C2 F5 28 D4 3F 29 5C 8F C2 F5 28 D4 3F 01 00");
  // Portrait sets bit 1.
  expect_bytes([](ByteSink& o) { write_setup(o, {9, false, 0.315, 0.315}); },
               "A1 00 22 00  09 00 64 00 01 00 01 00 01 00 02 00 58 02 58 02 "
               "29 5C 8F C2 F5 28 D4 3F 29 5C 8F C2 F5 28 D4 3F 01 00");
  expect_bytes([](ByteSink& o) { write_margin(o, rec::kLeftMargin, 0.709); }, "26 00 08 00  E3 A5 9B C4 20 B0 E6 3F");
  expect_bytes([](ByteSink& o) { write_margin(o, rec::kRightMargin, 0.709); }, "27 00 08 00  E3 A5 9B C4 20 B0 E6 3F");
  expect_bytes([](ByteSink& o) { write_margin(o, rec::kTopMargin, 0.748); }, "28 00 08 00  56 0E 2D B2 9D EF E7 3F");
  expect_bytes([](ByteSink& o) { write_margin(o, rec::kBottomMargin, 0.374); }, "29 00 08 00  56 0E 2D B2 9D EF D7 3F");
  // An empty header or footer is a record without data.
  expect_bytes([](ByteSink& o) { write_header_footer(o, rec::kHeader, u""); }, "14 00 00 00");
  expect_bytes([](ByteSink& o) { write_header_footer(o, rec::kFooter, u"&P"); }, "15 00 05 00  02 00 00 26 50");
}

TEST(RecordBytes, LongDataContinues) {
  // 8,224 bytes fit one record; one more byte goes into a CONTINUE record.
  for (std::size_t size : {std::size_t{8224}, std::size_t{8225}, std::size_t{8224 * 2 + 1}}) {
    std::vector<std::uint8_t> data(size, 0xAB);
    ByteSink out;
    write_record(out, rec::kMsoDrawingGroup, data);
    std::size_t pos = 0, total = 0;
    int records = 0;
    while (pos < out.size()) {
      const std::uint16_t id = static_cast<std::uint16_t>(out.data()[pos] | out.data()[pos + 1] << 8);
      const std::size_t len = static_cast<std::size_t>(out.data()[pos + 2] | out.data()[pos + 3] << 8);
      EXPECT_EQ(id, records == 0 ? rec::kMsoDrawingGroup : rec::kContinue);
      EXPECT_LE(len, kMaxRecordData);
      total += len;
      pos += 4 + len;
      ++records;
    }
    EXPECT_EQ(total, size);
    EXPECT_EQ(records, static_cast<int>((size + kMaxRecordData - 1) / kMaxRecordData));
  }
}

TEST(RecordBytes, PictureObject) {
  // MSODRAWING of one picture: drawing container (0xF002) with FDG, the group container with the
  // group shape, the picture-frame shape (type 75) with its BLIP property, no line, its client
  // anchor and client data; then OBJ: common data (picture, id 1), clipboard format, picture
  // flags and the end.
  ByteSink out;
  const PlacedPicture pictures[] = {{{1, 448, 1, 28, 2, 512, 1, 244}, 1}};
  write_sheet_drawing(out, 1, pictures);
  const Bytes expected = hex(
      "EC 00 9E 00 "
      "0F 00 02 F0 96 00 00 00  10 00 08 F0 08 00 00 00 02 00 00 00 01 04 00 00 "
      "0F 00 03 F0 7E 00 00 00  0F 00 04 F0 28 00 00 00  01 00 09 F0 10 00 00 00 "
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  02 00 0A F0 08 00 00 00 00 04 00 00 05 00 00 00 "
      "0F 00 04 F0 46 00 00 00  B2 04 0A F0 08 00 00 00 01 04 00 00 00 0A 00 00 "
      "23 00 0B F0 0C 00 00 00 04 41 01 00 00 00 FF 01 00 00 08 00 "
      "00 00 10 F0 12 00 00 00 02 00 01 00 C0 01 01 00 1C 00 02 00 00 02 01 00 F4 00 "
      "00 00 11 F0 00 00 00 00 "
      "5D 00 26 00  15 00 12 00 08 00 01 00 11 60 00 00 00 00 00 00 00 00 00 00 00 00 "
      "07 00 02 00 02 00  08 00 02 00 01 00  00 00 00 00");
  EXPECT_EQ(show(out.data()), show(expected));
}

}  // namespace
}  // namespace quorvi::xls

#include "xls/styles.h"

#include "xls/record.h"
#include "xls/unicode_string.h"

namespace quorvi::xls {
namespace {

constexpr std::uint8_t kCharsetHangul = 129;
constexpr std::uint16_t kColourWindowText = 0x7FFF;
constexpr std::uint16_t kXfLocked = 0x0001;
constexpr std::uint16_t kXfStyle = 0x0004;
constexpr std::uint16_t kParentNone = 0xFFF0;  // parent index 0xFFF in bits 4 to 15

// Border lines, their colours and the fill, as the last ten bytes of an XF record hold them.
void put_borders_and_fill(ByteSink& out, const XfSpec& xf) {
  auto colour = [](std::uint8_t style) -> std::uint32_t { return style ? kBorderColourBlack : 0; };
  const std::uint32_t lines = std::uint32_t{xf.border_left} | std::uint32_t{xf.border_right} << 4 |
                              std::uint32_t{xf.border_top} << 8 | std::uint32_t{xf.border_bottom} << 12 |
                              colour(xf.border_left) << 16 | colour(xf.border_right) << 23;
  const std::uint32_t more = colour(xf.border_top) | colour(xf.border_bottom) << 7 |
                             std::uint32_t{xf.fill_pattern} << 26;
  const std::uint16_t fill_colours =
      xf.fill_pattern ? static_cast<std::uint16_t>(xf.pattern_colour | kColourAutomatic << 7)
                      : static_cast<std::uint16_t>(kColourAutomatic | kColourAutomaticBack << 7);
  out.u32(lines);
  out.u32(more);
  out.u16(fill_colours);
}

void put_alignment(ByteSink& out, const XfSpec& xf) {
  out.u8(static_cast<std::uint8_t>((xf.align_h & 7) | (xf.wrap ? 0x08 : 0) | (xf.align_v & 7) << 4));
  out.u8(0);  // rotation
  out.u8(0);  // indent, shrink, reading order
}

}  // namespace

void write_font(ByteSink& out, const FontSpec& font) {
  ByteSink data;
  data.u16(font.height_twips);
  data.u16(font.bold ? 0x0001 : 0);  // bold (repeating the weight), not italic, not struck out
  data.u16(kColourWindowText);
  data.u16(font.bold ? 700 : 400);
  data.u16(0);  // no super- or subscript
  data.u8(0);   // no underline
  data.u8(0);   // font family: none
  data.u8(kCharsetHangul);
  data.u8(0);
  put_short_string(data, font.name);
  write_record(out, rec::kFont, data);
}

void write_num_format(ByteSink& out, int id, std::u16string_view text) {
  ByteSink data;
  data.u16(static_cast<std::uint16_t>(id));
  put_long_string(data, text);
  write_record(out, rec::kFormat, data);
}

void write_style_xf(ByteSink& out, std::uint16_t font_index) {
  const XfSpec xf{.font_index = font_index};
  record_header(out, rec::kXf, 20);
  out.u16(xf.font_index);
  out.u16(xf.num_format);
  out.u16(kXfLocked | kXfStyle | kParentNone);
  put_alignment(out, xf);
  out.u8(0);  // every attribute group of the style is valid
  put_borders_and_fill(out, xf);
}

void write_cell_xf(ByteSink& out, const XfSpec& xf) {
  record_header(out, rec::kXf, 20);
  out.u16(xf.font_index);
  out.u16(xf.num_format);
  out.u16(kXfLocked);  // a cell XF whose parent is style XF 0
  put_alignment(out, xf);
  out.u8(0xFC);  // number format, font, alignment, borders, fill and protection are this XF's own
  put_borders_and_fill(out, xf);
}

void write_normal_style(ByteSink& out) {
  record_header(out, rec::kStyle, 4);
  out.u16(0x8000);  // built-in style on XF 0
  out.u8(0);        // Normal
  out.u8(0xFF);     // no outline level
}

}  // namespace quorvi::xls

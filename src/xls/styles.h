// FONT, FORMAT, XF and STYLE records: the fonts, number formats and cell formats of a book.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xls/byte_sink.h"

namespace quorvi::xls {

inline constexpr int kFirstCustomNumFormat = 164;
inline constexpr int kLastBuiltInNumFormat = 49;
inline constexpr int kStyleXfCount = 15;       // XF 0 to 14 are style formats, 0 the Normal style
inline constexpr int kDefaultCellXf = 15;      // the cell format of a cell written without one
inline constexpr int kFirstUserXf = 16;
inline constexpr std::uint8_t kBorderColourBlack = 8;
inline constexpr std::uint8_t kColourAutomatic = 64;       // the window's text or fill colour
inline constexpr std::uint8_t kColourAutomaticBack = 65;

struct FontSpec {
  std::u16string name;
  std::uint16_t height_twips = 200;
  bool bold = false;
};

// The attributes of a cell format, each with the format's default.
struct XfSpec {
  std::uint16_t font_index = 0;
  std::uint16_t num_format = 0;  // General
  std::uint8_t align_h = 0;      // general
  std::uint8_t align_v = 2;      // bottom
  bool wrap = false;
  std::uint8_t border_left = 0;
  std::uint8_t border_right = 0;
  std::uint8_t border_top = 0;
  std::uint8_t border_bottom = 0;
  std::uint8_t fill_pattern = 0;
  std::uint8_t pattern_colour = kColourAutomatic;

  bool operator==(const XfSpec&) const = default;
};

// FONT: height in twips, weight 700 bold or 400, charset 129 (Hangul), automatic colour.
void write_font(ByteSink& out, const FontSpec& font);
// FORMAT: a number format's id and its text.
void write_num_format(ByteSink& out, int id, std::u16string_view text);
// XF of a style (parent none) with the default attributes and the given font.
void write_style_xf(ByteSink& out, std::uint16_t font_index);
// XF of a cell whose parent is the Normal style XF 0; every attribute group is its own.
void write_cell_xf(ByteSink& out, const XfSpec& xf);
// STYLE of the built-in Normal style on XF 0.
void write_normal_style(ByteSink& out);

}  // namespace quorvi::xls

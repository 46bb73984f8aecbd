/*
 * Writes the format's string forms: each text's characters go one byte apiece when every UTF-16
 * unit is below 0x100, otherwise two bytes apiece, after a flags byte that records the choice and
 * an optional count.
 */
#include "xls/unicode_string.h"

namespace quorvi::xls {

bool fits_compressed(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x100) return false;
  }
  return true;
}

void put_chars(ByteSink& out, std::u16string_view text, bool compressed) {
  for (char16_t c : text) {
    if (compressed) {
      out.u8(static_cast<std::uint8_t>(c));
    } else {
      out.u16(static_cast<std::uint16_t>(c));
    }
  }
}

void put_flags_and_chars(ByteSink& out, std::u16string_view text) {
  const bool compressed = fits_compressed(text);
  out.u8(compressed ? 0x00 : 0x01);
  put_chars(out, text, compressed);
}

void put_short_string(ByteSink& out, std::u16string_view text) {
  out.u8(static_cast<std::uint8_t>(text.size()));
  put_flags_and_chars(out, text);
}

void put_long_string(ByteSink& out, std::u16string_view text) {
  // The count is of UTF-16 units, not of bytes, in both forms.
  out.u16(static_cast<std::uint16_t>(text.size()));
  put_flags_and_chars(out, text);
}

}  // namespace quorvi::xls

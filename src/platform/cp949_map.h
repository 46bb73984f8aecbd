// The characters of CP949 as tables, for code that meets every byte of a text: judging which code a
// file is in, converting a UTF-8 file into CP949 line by line, and decoding every text the program
// shows or measures. A call of the converter per character would cost many times the rest of the
// work; the tables are built once from the converter itself, so they hold exactly the characters
// it converts.
#pragma once

#include <array>
#include <cstdint>

namespace quorvi {

class Cp949Map {
 public:
  // The tables of the process, built at their first use and never changed after.
  static const Cp949Map& get();

  // True when the two bytes make a character of CP949.
  bool is_character(unsigned char lead, unsigned char trail) const {
    const unsigned index = lead * 256u + trail;
    return (characters_[index / 64] >> (index % 64)) & 1u;
  }
  // The UTF-16 unit the two bytes decode into, or 0 when they make no character. A pair the
  // converter takes as one sequence but refuses decodes into U+FFFD (is_character is false).
  char16_t unit_of(unsigned char lead, unsigned char trail) const { return units_[lead * 256u + trail]; }
  // The two bytes of the character c as lead * 256 + trail, or 0 when CP949 has no code for it.
  // Characters below 0x80 are single bytes of their own and not in the table.
  std::uint16_t code_of(char16_t c) const { return codes_[c]; }

  // True for a code of the 2,350 Hangul syllables of KS X 1001 (lead 0xB0 to 0xC8, trail 0xA1 to
  // 0xFE), the syllables nearly all Korean text is written in.
  static constexpr bool is_common_hangul(unsigned char lead, unsigned char trail) {
    return lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1 && trail <= 0xFE;
  }

 private:
  Cp949Map();

  // One bit for each pair of bytes, lead * 256 + trail.
  std::array<std::uint64_t, 65536 / 64> characters_{};
  std::array<std::uint16_t, 65536> codes_{};
  std::array<char16_t, 65536> units_{};
};

}  // namespace quorvi

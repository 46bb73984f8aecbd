#include "platform/cp949_map.h"

#include <iconv.h>

namespace quorvi {

const Cp949Map& Cp949Map::get() {
  static const Cp949Map map;
  return map;
}

Cp949Map::Cp949Map() {
  const iconv_t cd = iconv_open("UTF-16LE", "CP949");
  // Without the converter no pair is a character and no character has a code: every non-ASCII
  // text then reads as damaged, as the lenient conversion shows it.
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    // Trail bytes start at 0x41 in the extended range; below that no pair is a character.
    for (unsigned trail = 0x41; trail <= 0xFE; ++trail) {
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      char out[8];
      char* src = in;
      char* dst = out;
      std::size_t src_left = sizeof in;
      std::size_t dst_left = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || src_left != 0 ||
          dst - out != 2) {
        continue;
      }
      const auto unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                              (static_cast<unsigned char>(out[1]) << 8));
      // A pair that decodes into ASCII or a surrogate is no character of its own.
      if (unit < 0x80 || (unit >= 0xD800 && unit <= 0xDFFF)) continue;
      const unsigned index = lead * 256u + trail;
      characters_[index / 64] |= std::uint64_t{1} << (index % 64);
      // Should two codes decode into one character, the first one stands for it.
      if (codes_[unit] == 0) codes_[unit] = static_cast<std::uint16_t>(lead << 8 | trail);
    }
  }
  iconv_close(cd);
}

}  // namespace quorvi

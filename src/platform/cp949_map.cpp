#include "platform/cp949_map.h"

#include <iconv.h>

#include <array>
#include <cstddef>

namespace quorvi {

const Cp949Map& Cp949Map::get() {
  static const Cp949Map map;
  return map;
}

namespace {

constexpr unsigned kFirstTrail = 0x41;  // below it no pair is a character, in either range
constexpr unsigned kLastTrail = 0xFE;
constexpr unsigned kTrails = kLastTrail - kFirstTrail + 1;

// The unit of a pair the converter takes as one sequence yet refuses, making nothing of it (A2 E8,
// a mark later standards added). Decoding shows it as one unknown character of two bytes, as a
// pair whose character the code page lacks, not as nothing that takes the byte after it along.
constexpr char16_t kUnknownPair = 0xFFFD;

// Decodes the pairs of one lead byte, the row of every trail byte, into units[trail - kFirstTrail]
// (0 for a pair that is no character). The row goes through the converter in one call, restarted
// after each pair it refuses, rather than a call per pair. Returns false when a pair did not come
// out as exactly one unit, so the row cannot be lined up with the pairs.
bool decode_row(iconv_t cd, unsigned lead, std::array<char16_t, kTrails>& units) {
  std::array<char, 2 * kTrails> in;
  for (unsigned t = 0; t < kTrails; ++t) {
    in[2 * t] = static_cast<char>(lead);
    in[2 * t + 1] = static_cast<char>(kFirstTrail + t);
  }
  units.fill(0);
  std::size_t pair = 0;
  while (pair < kTrails) {
    char out[4 * kTrails];
    char* src = in.data() + 2 * pair;
    char* dst = out;
    std::size_t src_left = 2 * (kTrails - pair);
    std::size_t dst_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool refused = iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1);
    const auto used = static_cast<std::size_t>(src - (in.data() + 2 * pair));
    const auto made = static_cast<std::size_t>(dst - out);
    // A refused pair is either left unused or, taken whole, made nothing.
    const bool taken_whole = refused && used == made + 2;
    if (used % 2 != 0 || (made != used && !taken_whole)) return false;
    for (std::size_t k = 0; k < made / 2; ++k) {
      units[pair + k] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * k]) |
                                              (static_cast<unsigned char>(out[2 * k + 1]) << 8));
    }
    pair += made / 2;
    if (taken_whole) units[pair] = kUnknownPair;
    if (refused) ++pair;  // past the pair the converter stopped at
  }
  return true;
}

// The unit the pair decodes into on its own, kUnknownPair when the converter takes it whole and
// makes nothing of it, or 0 when it is no single unit.
char16_t decode_pair(iconv_t cd, unsigned lead, unsigned trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  char out[8];
  char* src = in;
  char* dst = out;
  std::size_t src_left = sizeof in;
  std::size_t dst_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const bool refused = iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1);
  if (refused && src_left == 0 && dst == out) return kUnknownPair;
  if (refused || src_left != 0 || dst - out != 2) return 0;
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
}

}  // namespace

Cp949Map::Cp949Map() {
  const iconv_t cd = iconv_open("UTF-16LE", "CP949");
  // Without the converter no pair is a character and no character has a code: every non-ASCII
  // text then reads as damaged, as the lenient conversion shows it.
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  std::array<char16_t, kTrails> row;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    if (!decode_row(cd, lead, row)) {
      for (unsigned t = 0; t < kTrails; ++t) row[t] = decode_pair(cd, lead, kFirstTrail + t);
    }
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const char16_t unit = row[trail - kFirstTrail];
      if (unit == 0) continue;
      const unsigned index = lead * 256u + trail;
      units_[index] = unit;
      // A pair that decodes into ASCII or a surrogate is no character of its own, nor is one the
      // converter refuses.
      if (unit < 0x80 || (unit >= 0xD800 && unit <= 0xDFFF) || unit == kUnknownPair) continue;
      characters_[index / 64] |= std::uint64_t{1} << (index % 64);
      // Should two codes decode into one character, the first one stands for it.
      if (codes_[unit] == 0) codes_[unit] = static_cast<std::uint16_t>(lead << 8 | trail);
    }
  }
  iconv_close(cd);
}

}  // namespace quorvi

#include "cad/formats/dwg/dwg_crc16.h"

#include <array>

namespace quorvi {

namespace {

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? (c >> 1) ^ 0xA001u : c >> 1;
    table[i] = static_cast<std::uint16_t>(c);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint16_t DwgCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed) {
  const std::uint16_t* table = kCrcTable.data();  // a plain pointer: cheaper in unoptimised builds
  unsigned crc = seed;
  for (std::size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFFu];
  return static_cast<std::uint16_t>(crc);
}

}  // namespace quorvi

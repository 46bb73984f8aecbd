#include "cad/formats/dwg/dwg_page_checks.h"

#include <algorithm>
#include <array>

namespace quorvi {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrc32Table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrc32Table = MakeCrc32Table();

}  // namespace

std::uint32_t DwgCrc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kCrc32Table[(crc ^ data[i]) & 0xFFu];
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t DwgPageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size) {
  // 0x15B0 bytes is the longest run whose sums cannot overflow 32 bits before they are folded.
  constexpr std::size_t kRun = 0x15B0;
  constexpr std::uint32_t kModulus = 0xFFF1;
  std::uint32_t low = seed & 0xFFFFu;
  std::uint32_t high = seed >> 16;
  while (size != 0) {
    const std::size_t run = std::min(size, kRun);
    for (std::size_t i = 0; i < run; ++i) {
      low += data[i];
      high += low;
    }
    low %= kModulus;
    high %= kModulus;
    data += run;
    size -= run;
  }
  return high << 16 | (low & 0xFFFFu);
}

}  // namespace quorvi

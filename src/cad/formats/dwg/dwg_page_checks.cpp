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

std::uint32_t DwgPage2007Checksum(const std::uint8_t* data, std::size_t size) {
  // The run between folds is a whole number of eight-byte groups, so a group never straddles one.
  constexpr std::size_t kRun = 0x15B0;
  static_assert(kRun % 8 == 0);
  constexpr std::uint32_t kModulus = 0xFFF1;
  const std::uint32_t seed = static_cast<std::uint32_t>(size) * 0x343FDu + 0x269EC3u;
  std::uint32_t low = seed & 0xFFFFu;
  std::uint32_t high = seed >> 16;
  const auto add = [&](std::uint8_t b) {
    low += b;
    high += low;
  };
  std::size_t left = size;
  while (left >= 8) {
    const std::size_t run = std::min(left, kRun) & ~std::size_t{7};
    for (const std::uint8_t* group = data; group != data + run; group += 8) {
      add(group[6]), add(group[7]), add(group[4]), add(group[5]);
      add(group[2]), add(group[3]), add(group[0]), add(group[1]);
    }
    low %= kModulus;
    high %= kModulus;
    data += run;
    left -= run;
  }
  std::size_t i = 0;
  if (left >= 4) {
    add(data[2]), add(data[3]), add(data[0]), add(data[1]);
    i = 4;
  }
  for (; i < left; ++i) add(data[i]);
  low %= kModulus;
  high %= kModulus;
  return high << 16 | (low & 0xFFFFu);
}

}  // namespace quorvi

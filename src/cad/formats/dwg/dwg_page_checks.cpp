#include "cad/formats/dwg/dwg_page_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

namespace {

constexpr std::array<std::uint64_t, 256> MakeReflectedCrc64Table(std::uint64_t reflected_polynomial) {
  std::array<std::uint64_t, 256> table{};
  for (std::uint64_t i = 0; i < 256; ++i) {
    std::uint64_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? (c >> 1) ^ reflected_polynomial : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint64_t, 256> MakeCrc64Table(std::uint64_t polynomial) {
  std::array<std::uint64_t, 256> table{};
  for (std::uint64_t i = 0; i < 256; ++i) {
    std::uint64_t c = i << 56;
    for (int bit = 0; bit < 8; ++bit) c = (c >> 63) != 0 ? (c << 1) ^ polynomial : c << 1;
    table[i] = c;
  }
  return table;
}

// 0xAD93D23594C935A9 with its bits reversed.
constexpr std::array<std::uint64_t, 256> kPageCrcTable = MakeReflectedCrc64Table(0x95AC9329AC4BC9B5ull);
constexpr std::array<std::uint64_t, 256> kHeaderCrcTable = MakeCrc64Table(0x42F0E1EBA9EA3693ull);

constexpr std::uint64_t kStep = 0x343FD;
constexpr std::uint64_t kIncrement = 0x269EC3;

// Calls `take` with each of `size` bytes in the order the 2007 check values take them; `fold` after
// every `run` bytes (a multiple of eight) and at the end.
template <class Take, class Fold>
void In2007Order(const std::uint8_t* data, std::size_t size, std::size_t run, Take take, Fold fold) {
  std::size_t left = size;
  while (left >= 8) {
    const std::size_t n = std::min(left, run) & ~std::size_t{7};
    for (const std::uint8_t* group = data; group != data + n; group += 8) {
      take(group[6]), take(group[7]), take(group[4]), take(group[5]);
      take(group[2]), take(group[3]), take(group[0]), take(group[1]);
    }
    fold();
    data += n;
    left -= n;
  }
  std::size_t i = 0;
  if (left >= 4) {
    take(data[2]), take(data[3]), take(data[0]), take(data[1]);
    i = 4;
  }
  for (; i < left; ++i) take(data[i]);
  fold();
}

}  // namespace

std::uint32_t DwgPage2007Checksum(const std::uint8_t* data, std::size_t size) {
  // The run between folds is a whole number of eight-byte groups, so a group never straddles one.
  constexpr std::size_t kRun = 0x15B0;
  static_assert(kRun % 8 == 0);
  constexpr std::uint32_t kModulus = 0xFFF1;
  const std::uint32_t seed = static_cast<std::uint32_t>(size * kStep + kIncrement);
  std::uint32_t low = seed & 0xFFFFu;
  std::uint32_t high = seed >> 16;
  In2007Order(
      data, size, kRun,
      [&](std::uint8_t b) {
        low += b;
        high += low;
      },
      [&] {
        low %= kModulus;
        high %= kModulus;
      });
  return high << 16 | (low & 0xFFFFu);
}

std::uint64_t DwgPage2007Crc(const std::uint8_t* data, std::size_t size) {
  // The start: the size stepped once in 64 bits, with the 32-bit step after it above.
  const std::uint64_t first = static_cast<std::uint64_t>(size) * kStep + kIncrement;
  const std::uint32_t second = static_cast<std::uint32_t>(static_cast<std::uint32_t>(first) * kStep + kIncrement);
  std::uint64_t crc = ~(static_cast<std::uint64_t>(second) << 32 | first);
  In2007Order(
      data, size, SIZE_MAX, [&](std::uint8_t b) { crc = kPageCrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8); }, [] {});
  return crc;
}

std::uint64_t DwgHeader2007Crc(const std::uint8_t* data, std::size_t size) {
  const std::uint64_t first = static_cast<std::uint64_t>(size) * kStep + kIncrement;
  const std::uint64_t second = first * kStep + kIncrement;
  std::uint64_t crc = ~((first << 32) + second + size);
  In2007Order(
      data, size, SIZE_MAX, [&](std::uint8_t b) { crc = kHeaderCrcTable[((crc >> 56) ^ b) & 0xFFu] ^ (crc << 8); },
      [] {});
  return ~crc;
}

}  // namespace quorvi

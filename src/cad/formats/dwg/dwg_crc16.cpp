#include "cad/formats/dwg/dwg_crc16.h"

#include <array>

#include "cad/formats/dwg/dwg_word_loads.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUORVI_DWG_CRC_CLMUL 1
#endif

namespace quorvi {

namespace {

// Sixteen bytes are taken in at once: table k holds for each byte b the CRC, from a zero register,
// of b followed by k zero bytes. The register is folded into the first two bytes of each group, and
// the group's CRC is the exclusive or of one entry per byte, so the steps no longer wait on one
// another byte by byte.
constexpr std::size_t kSlices = 16;

// The tables one after another: entry b of table k at k * 256 + b.
using CrcTables = std::array<std::uint16_t, kSlices * 256>;

constexpr CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? (c >> 1) ^ 0xA001u : c >> 1;
    tables[i] = static_cast<std::uint16_t>(c);
  }
  for (std::size_t k = 1; k < kSlices; ++k) {
    for (unsigned i = 0; i < 256; ++i) {
      const unsigned c = tables[(k - 1) * 256 + i];
      tables[k * 256 + i] = static_cast<std::uint16_t>((c >> 8) ^ tables[c & 0xFFu]);
    }
  }
  return tables;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

std::uint16_t SlicedCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed) {
  const std::uint16_t* t = kCrcTables.data();  // a plain pointer: cheaper in unoptimised builds
  std::uint32_t crc = seed;
  for (; size >= kSlices; size -= kSlices, data += kSlices) {
    const std::uint64_t a = LoadBytes8(data) ^ crc;
    const std::uint64_t b = LoadBytes8(data + 8);
    crc = t[15 * 256 + (a & 0xFF)] ^ t[14 * 256 + ((a >> 8) & 0xFF)] ^ t[13 * 256 + ((a >> 16) & 0xFF)] ^
          t[12 * 256 + ((a >> 24) & 0xFF)] ^ t[11 * 256 + ((a >> 32) & 0xFF)] ^ t[10 * 256 + ((a >> 40) & 0xFF)] ^
          t[9 * 256 + ((a >> 48) & 0xFF)] ^ t[8 * 256 + (a >> 56)] ^ t[7 * 256 + (b & 0xFF)] ^
          t[6 * 256 + ((b >> 8) & 0xFF)] ^ t[5 * 256 + ((b >> 16) & 0xFF)] ^ t[4 * 256 + ((b >> 24) & 0xFF)] ^
          t[3 * 256 + ((b >> 32) & 0xFF)] ^ t[2 * 256 + ((b >> 40) & 0xFF)] ^ t[1 * 256 + ((b >> 48) & 0xFF)] ^
          t[b >> 56];
  }
  // The last bytes, fewer than sixteen, are taken at once as well: from two bytes on, the register is
  // folded into the first two and each byte's entry is that of the bytes after it, so the steps do
  // not wait on one another byte by byte.
  if (size == 0) return static_cast<std::uint16_t>(crc);
  if (size == 1) return static_cast<std::uint16_t>((crc >> 8) ^ t[(crc ^ data[0]) & 0xFFu]);
  std::uint32_t tail = t[(size - 1) * 256 + ((crc ^ data[0]) & 0xFFu)] ^
                       t[(size - 2) * 256 + (((crc >> 8) ^ data[1]) & 0xFFu)];
  for (std::size_t i = 2; i < size; ++i) tail ^= t[(size - 1 - i) * 256 + data[i]];
  return static_cast<std::uint16_t>(tail);
}

#ifdef QUORVI_DWG_CRC_CLMUL

// Longer runs are folded with carry-less multiplication. The CRC is the remainder of the message
// (the seed added into its first two bytes, each byte's lowest bit first) times x^16, modulo the
// polynomial P = x^16 + x^15 + x^2 + 1. Sixteen bytes loaded as they lie hold the polynomial of
// degree below 128 with its bits in reverse order; a 128-bit part A followed by d bits is congruent
// to A·x^d, which two products by constants reduce below degree 128 again, so the whole run folds
// into one 128-bit value that is the same modulo P: its CRC from a zero register, taken on with the
// bytes after the run, is the run's CRC.

// x^n modulo P, as a polynomial of degree below 16 (bit k the coefficient of x^k).
constexpr std::uint64_t PowerModP(unsigned n) {
  std::uint64_t r = 1;
  for (unsigned i = 0; i < n; ++i) {
    r <<= 1;
    if ((r & 0x10000u) != 0) r ^= 0x18005u;
  }
  return r;
}

// The constant that multiplies a 64-bit half in reversed bit order: the product of two reversed
// 64-bit polynomials is their reversed product times x, so the power is one lower.
constexpr std::uint64_t Reversed64(std::uint64_t p) {
  std::uint64_t r = 0;
  for (int i = 0; i < 64; ++i) r |= ((p >> i) & 1u) << (63 - i);
  return r;
}

// The constants that move a 128-bit part d bits on: its first half (the low quadword) by d + 64,
// its second half by d.
struct FoldConstants {
  std::uint64_t first;
  std::uint64_t second;
};

constexpr FoldConstants Fold(unsigned d) { return {Reversed64(PowerModP(d + 63)), Reversed64(PowerModP(d - 1))}; }

constexpr FoldConstants kFold128 = Fold(128);
constexpr FoldConstants kFold1024 = Fold(1024);

constexpr std::size_t kLanes = 8;

__attribute__((target("pclmul,avx"))) inline __m128i FoldBy(__m128i x, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

__attribute__((target("pclmul,avx"))) std::uint16_t FoldedCrc16(const std::uint8_t* data, std::size_t size,
                                                                std::uint16_t seed) {
  const auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const auto constants = [](const FoldConstants& k) {
    return _mm_set_epi64x(static_cast<long long>(k.second), static_cast<long long>(k.first));
  };
  const __m128i k128 = constants(kFold128);
  const __m128i first = _mm_cvtsi32_si128(seed);
  __m128i x;
  if (size >= kLanes * 16) {
    // Eight lanes of sixteen bytes, each moved on by 1024 bits a step, so that the products of one
    // lane do not wait for another's; then the lanes are folded into one.
    const __m128i k1024 = constants(kFold1024);
    __m128i lanes[kLanes];
    for (std::size_t l = 0; l < kLanes; ++l) lanes[l] = load(data + 16 * l);
    lanes[0] = _mm_xor_si128(lanes[0], first);
    for (data += kLanes * 16, size -= kLanes * 16; size >= kLanes * 16; data += kLanes * 16, size -= kLanes * 16) {
      for (std::size_t l = 0; l < kLanes; ++l) lanes[l] = FoldBy(lanes[l], k1024, load(data + 16 * l));
    }
    x = lanes[0];
    for (std::size_t l = 1; l < kLanes; ++l) x = FoldBy(x, k128, lanes[l]);
  } else {
    x = _mm_xor_si128(load(data), first);
    data += 16;
    size -= 16;
  }
  for (; size >= 16; size -= 16, data += 16) x = FoldBy(x, k128, load(data));
  alignas(16) std::uint8_t folded[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(folded), x);
  return SlicedCrc16(data, size, SlicedCrc16(folded, sizeof folded, 0));
}

// The products in the three-operand form, which spares the copies the two-operand form needs.
bool HasCarryLessMultiply() { return __builtin_cpu_supports("pclmul") != 0 && __builtin_cpu_supports("avx") != 0; }

#endif

}  // namespace

bool HasDwgCrc16Form(DwgCrc16Form form) {
#ifdef QUORVI_DWG_CRC_CLMUL
  if (form == DwgCrc16Form::Folded) return HasCarryLessMultiply();
#endif
  return form == DwgCrc16Form::Tables;
}

std::uint16_t DwgCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed, DwgCrc16Form form) {
#ifdef QUORVI_DWG_CRC_CLMUL
  if (form == DwgCrc16Form::Folded && size >= 64 && HasCarryLessMultiply()) return FoldedCrc16(data, size, seed);
#else
  (void)form;
#endif
  return SlicedCrc16(data, size, seed);
}

}  // namespace quorvi

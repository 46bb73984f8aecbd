// Folding long runs of bytes by carry-less multiplication, for the CRCs of DWG drawings whose
// register takes each byte's lowest bit first: the CRC-16 of objects and records and the 64-bit CRC
// of 2007 pages.
//
// Such a CRC is the remainder of the message (the register's start added into its first bytes,
// each byte's lowest bit first) times x^w, modulo the CRC's polynomial P of degree w. Sixteen bytes
// loaded as they lie hold the polynomial of degree below 128 with its bits in reverse order; a
// 128-bit part A followed by d bits is congruent to A·x^d, which two products by constants reduce
// below degree 128 again, so the whole run folds into one 128-bit value that is the same modulo P:
// its CRC from a zero register, taken on with the bytes after the run, is the run's CRC.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUORVI_DWG_CRC_CLMUL 1
#endif

namespace quorvi::crcfold {

// x^n modulo P, P of degree `degree` (16 to 64) given by its lower coefficients `low` (bit k the
// coefficient of x^k).
constexpr std::uint64_t PowerMod(unsigned n, unsigned degree, std::uint64_t low) {
  const std::uint64_t top = std::uint64_t{1} << (degree - 1);
  const std::uint64_t mask = degree == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << degree) - 1;
  std::uint64_t r = 1;
  for (unsigned i = 0; i < n; ++i) {
    const bool carry = (r & top) != 0;
    r = (r << 1) & mask;
    if (carry) r ^= low;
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

constexpr FoldConstants Fold(unsigned d, unsigned degree, std::uint64_t low) {
  return {Reversed64(PowerMod(d + 63, degree, low)), Reversed64(PowerMod(d - 1, degree, low))};
}

// The constants a run is folded with: one part on to the next, and a lane on by eight parts.
struct RunConstants {
  FoldConstants by128;
  FoldConstants by1024;
};

constexpr RunConstants FoldingOf(unsigned degree, std::uint64_t low) {
  return {Fold(128, degree, low), Fold(1024, degree, low)};
}

#ifdef QUORVI_DWG_CRC_CLMUL

// The products in the three-operand form, which spares the copies the two-operand form needs.
inline bool HasCarryLessMultiply() {
  return __builtin_cpu_supports("pclmul") != 0 && __builtin_cpu_supports("avx") != 0;
}

#define QUORVI_DWG_CRC_FOLDING __attribute__((target("pclmul,avx")))

QUORVI_DWG_CRC_FOLDING inline __m128i Constants(const FoldConstants& k) {
  return _mm_set_epi64x(static_cast<long long>(k.second), static_cast<long long>(k.first));
}

QUORVI_DWG_CRC_FOLDING inline __m128i FoldBy(__m128i x, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

// Sixteen bytes in the order the CRC takes them: as they lie, or (the 2007 order) each group of
// eight as its four 16-bit words from the last to the first.
template <bool kIn2007Order>
QUORVI_DWG_CRC_FOLDING inline __m128i LoadPart(const std::uint8_t* p) {
  const __m128i part = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  if constexpr (kIn2007Order) {
    return _mm_shuffle_epi8(part, _mm_setr_epi8(6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 12, 13, 10, 11, 8, 9));
  } else {
    return part;
  }
}

// Folds the whole sixteen-byte parts of a run of at least sixteen bytes, `start` (the register)
// added into the first, into 128 bits stored at `folded` in the order the CRC takes bytes, and
// moves `data` and `size` past the parts.
template <bool kIn2007Order>
QUORVI_DWG_CRC_FOLDING inline void FoldParts(const std::uint8_t*& data, std::size_t& size, __m128i start,
                                             const RunConstants& constants, std::uint8_t* folded) {
  constexpr std::size_t kLanes = 8;
  const __m128i k128 = Constants(constants.by128);
  __m128i x;
  if (size >= kLanes * 16) {
    // Eight lanes of sixteen bytes, each moved on by 1024 bits a step, so that the products of one
    // lane do not wait for another's; then the lanes are folded into one.
    const __m128i k1024 = Constants(constants.by1024);
    __m128i lanes[kLanes];
    for (std::size_t l = 0; l < kLanes; ++l) lanes[l] = LoadPart<kIn2007Order>(data + 16 * l);
    lanes[0] = _mm_xor_si128(lanes[0], start);
    for (data += kLanes * 16, size -= kLanes * 16; size >= kLanes * 16; data += kLanes * 16, size -= kLanes * 16) {
      for (std::size_t l = 0; l < kLanes; ++l) {
        lanes[l] = FoldBy(lanes[l], k1024, LoadPart<kIn2007Order>(data + 16 * l));
      }
    }
    x = lanes[0];
    for (std::size_t l = 1; l < kLanes; ++l) x = FoldBy(x, k128, lanes[l]);
  } else {
    x = _mm_xor_si128(LoadPart<kIn2007Order>(data), start);
    data += 16;
    size -= 16;
  }
  for (; size >= 16; size -= 16, data += 16) x = FoldBy(x, k128, LoadPart<kIn2007Order>(data));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), x);
}

#endif

}  // namespace quorvi::crcfold

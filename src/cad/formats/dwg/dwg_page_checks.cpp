#include "cad/formats/dwg/dwg_page_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "cad/formats/dwg/crc_folding.h"
#include "cad/formats/dwg/dwg_word_loads.h"
#include "platform/loop_form.h"

#ifdef QUORVI_LOOP_FORM_SSE2
#include <emmintrin.h>
#endif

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

namespace {

// A group of eight bytes loaded as they lie, turned into the order the 2007 check values take
// them: its four 16-bit words from the last to the first.
inline std::uint64_t InTakenOrder(std::uint64_t group) {
  group = group << 32 | group >> 32;
  return (group & 0x0000FFFF0000FFFFull) << 16 | ((group >> 16) & 0x0000FFFF0000FFFFull);
}

// Where each byte of a group of eight is taken: byte k of the group is the pos[k]-th taken. The
// 2004 sum takes the bytes as they lie; the 2007 checks take the group's words from the last.
using TakenPositions = std::array<std::uint32_t, 8>;
constexpr TakenPositions kAsTheyLie = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr TakenPositions kIn2007Order = {6, 7, 4, 5, 2, 3, 0, 1};

// Calls `take` with each of the last `size` bytes (fewer than eight) in the order of the 2007
// check values: four or more as two words from the second to the first, the rest as they are.
template <class Take>
void TailIn2007Order(const std::uint8_t* data, std::size_t size, Take take) {
  std::size_t i = 0;
  if (size >= 4) {
    take(data[2]), take(data[3]), take(data[0]), take(data[1]);
    i = 4;
  }
  for (; i < size; ++i) take(data[i]);
}

// The page CRC takes eight bytes at once: table k holds for each byte b the CRC, from a zero
// register, of b followed by k zero bytes. The register is folded into the group's eight bytes
// (in the order they are taken), and the group's CRC is the exclusive or of one entry per byte,
// so the steps no longer wait on one another byte by byte.
constexpr std::size_t kCrcSlices = 8;
using Crc64Tables = std::array<std::uint64_t, kCrcSlices * 256>;

constexpr Crc64Tables MakeReflectedCrc64Tables(std::uint64_t reflected_polynomial) {
  Crc64Tables tables{};
  for (std::uint64_t i = 0; i < 256; ++i) {
    std::uint64_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? (c >> 1) ^ reflected_polynomial : c >> 1;
    tables[i] = c;
  }
  for (std::size_t k = 1; k < kCrcSlices; ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      const std::uint64_t c = tables[(k - 1) * 256 + i];
      tables[k * 256 + i] = (c >> 8) ^ tables[c & 0xFFu];
    }
  }
  return tables;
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
constexpr Crc64Tables kPageCrcTables = MakeReflectedCrc64Tables(0x95AC9329AC4BC9B5ull);
constexpr std::array<std::uint64_t, 256> kHeaderCrcTable = MakeCrc64Table(0x42F0E1EBA9EA3693ull);

constexpr std::uint64_t kStep = 0x343FD;
constexpr std::uint64_t kIncrement = 0x269EC3;

constexpr std::uint32_t kSumModulus = 0xFFF1;

// The page sum of whole groups of eight, carried on in `low` and `high`. Taking bytes b_0 .. b_N-1
// one at a time adds their total to the low sum and N * low + the sum of (N - i) * b_i to the high
// one, so the bytes can be added in any order as long as each is weighed by its place. A run is
// short enough that no partial sum below overflows 32 bits; the sums are folded after each.
constexpr std::size_t kRunGroups = 0x15B0 / 8;

// The plain form, one group at a time: eight lanes keep the total of their byte and the running
// total of those totals (each byte weighed by the number of groups from its own to the run's end),
// and the place within a group is taken off at the end.
void SumGroupsByLane(const std::uint8_t* data, std::size_t groups, const TakenPositions& pos, std::uint32_t& low,
                     std::uint32_t& high) {
  while (groups != 0) {
    const std::size_t n = std::min(groups, kRunGroups);
    std::uint32_t lane[8] = {};
    std::uint32_t running[8] = {};
    for (const std::uint8_t* group = data; group != data + 8 * n; group += 8) {
      for (std::size_t k = 0; k < 8; ++k) {
        lane[k] += group[k];
        running[k] += lane[k];
      }
    }
    std::uint64_t total = 0;
    std::uint64_t weighed = 0;
    for (std::size_t k = 0; k < 8; ++k) {
      total += lane[k];
      weighed += 8 * static_cast<std::uint64_t>(running[k]) - pos[k] * static_cast<std::uint64_t>(lane[k]);
    }
    const std::uint64_t bytes = 8 * static_cast<std::uint64_t>(n);
    high = static_cast<std::uint32_t>((high + bytes * low + weighed) % kSumModulus);
    low = static_cast<std::uint32_t>((low + total) % kSumModulus);
    data += 8 * n;
    groups -= n;
  }
}

#ifdef QUORVI_LOOP_FORM_SSE2

// The vector form, two groups (sixteen bytes) at a time: their total by one sum of absolute
// differences, and their bytes weighed by their place from the pair's end (16 less the place each
// is taken in) by two multiply-adds of 16-bit halves. Each pair adds 16 times the total before it
// to the high sum; an odd last group is taken by the plain form.
void SumGroupsSse2(const std::uint8_t* data, std::size_t groups, const TakenPositions& pos, std::uint32_t& low,
                   std::uint32_t& high) {
  const __m128i zero = _mm_setzero_si128();
  // Byte k of a group is taken pos[k]-th: weight 16 - pos[k] in the first group, 8 - pos[k] in
  // the second, as 16-bit words.
  const auto weights = [&](int from) {
    const auto w = [&](std::size_t k) { return static_cast<short>(from - static_cast<int>(pos[k])); };
    return _mm_setr_epi16(w(0), w(1), w(2), w(3), w(4), w(5), w(6), w(7));
  };
  const __m128i first_weights = weights(16);
  const __m128i second_weights = weights(8);
  constexpr std::size_t kRunPairs = kRunGroups / 2;
  while (groups >= 2) {
    const std::size_t n = std::min(groups / 2, kRunPairs);
    __m128i totals = zero;   // two 64-bit lanes: the totals of first and second groups
    __m128i before = zero;   // the same, summed over the pairs before each
    __m128i weighed = zero;  // four 32-bit lanes
    for (const std::uint8_t* pair = data; pair != data + 16 * n; pair += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair));
      before = _mm_add_epi64(before, totals);
      totals = _mm_add_epi64(totals, _mm_sad_epu8(bytes, zero));
      weighed = _mm_add_epi32(weighed, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), first_weights));
      weighed = _mm_add_epi32(weighed, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), second_weights));
    }
    alignas(16) std::uint64_t t[2];
    alignas(16) std::uint64_t b[2];
    alignas(16) std::uint32_t w[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(t), totals);
    _mm_store_si128(reinterpret_cast<__m128i*>(b), before);
    _mm_store_si128(reinterpret_cast<__m128i*>(w), weighed);
    const std::uint64_t bytes = 16 * static_cast<std::uint64_t>(n);
    const std::uint64_t weighed_sum = static_cast<std::uint64_t>(w[0]) + w[1] + w[2] + w[3];
    high = static_cast<std::uint32_t>((high + bytes * low + 16 * (b[0] + b[1]) + weighed_sum) % kSumModulus);
    low = static_cast<std::uint32_t>((low + t[0] + t[1]) % kSumModulus);
    data += 16 * n;
    groups -= 2 * n;
  }
  SumGroupsByLane(data, groups, pos, low, high);
}

#endif

void SumGroups(const std::uint8_t* data, std::size_t groups, const TakenPositions& pos, std::uint32_t& low,
               std::uint32_t& high, [[maybe_unused]] LoopForm form) {
#ifdef QUORVI_LOOP_FORM_SSE2
  if (form == LoopForm::Sse2) {
    SumGroupsSse2(data, groups, pos, low, high);
    return;
  }
#endif
  SumGroupsByLane(data, groups, pos, low, high);
}

}  // namespace

std::uint32_t DwgPageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size, LoopForm form) {
  // Nothing taken leaves the seed as it is, not folded.
  if (size == 0) return seed;
  std::uint32_t low = seed & 0xFFFFu;
  std::uint32_t high = seed >> 16;
  const std::size_t groups = size / 8;
  SumGroups(data, groups, kAsTheyLie, low, high, form);
  for (std::size_t i = 8 * groups; i < size; ++i) {
    low += data[i];
    high += low;
  }
  return (high % kSumModulus) << 16 | (low % kSumModulus);
}

std::uint32_t DwgPage2007Checksum(const std::uint8_t* data, std::size_t size, LoopForm form) {
  const std::uint32_t seed = static_cast<std::uint32_t>(size * kStep + kIncrement);
  std::uint32_t low = seed & 0xFFFFu;
  std::uint32_t high = seed >> 16;
  const std::size_t groups = size / 8;
  SumGroups(data, groups, kIn2007Order, low, high, form);
  TailIn2007Order(data + 8 * groups, size % 8, [&](std::uint8_t b) {
    low += b;
    high += low;
  });
  return (high % kSumModulus) << 16 | (low % kSumModulus);
}

namespace {

// Eight bytes, taken in the 2007 order, into the page CRC `crc` (tables of kPageCrcTables).
inline std::uint64_t PageCrcGroup(std::uint64_t crc, std::uint64_t taken) {
  const std::uint64_t* t = kPageCrcTables.data();  // a plain pointer: cheaper in unoptimised builds
  const std::uint64_t x = crc ^ taken;
  return t[7 * 256 + (x & 0xFF)] ^ t[6 * 256 + ((x >> 8) & 0xFF)] ^ t[5 * 256 + ((x >> 16) & 0xFF)] ^
         t[4 * 256 + ((x >> 24) & 0xFF)] ^ t[3 * 256 + ((x >> 32) & 0xFF)] ^ t[2 * 256 + ((x >> 40) & 0xFF)] ^
         t[1 * 256 + ((x >> 48) & 0xFF)] ^ t[x >> 56];
}

// The page CRC of the bytes from `data` on, carried on from `crc`, by the tables.
std::uint64_t PageCrcByTables(std::uint64_t crc, const std::uint8_t* data, std::size_t size) {
  for (; size >= 8; size -= 8, data += 8) crc = PageCrcGroup(crc, InTakenOrder(LoadBytes8(data)));
  const std::uint64_t* t = kPageCrcTables.data();
  TailIn2007Order(data, size, [&](std::uint8_t b) { crc = t[(crc ^ b) & 0xFFu] ^ (crc >> 8); });
  return crc;
}

#ifdef QUORVI_DWG_CRC_CLMUL

// Pages of 64 bytes and more are folded (crc_folding.h) modulo the CRC's polynomial, sixteen bytes
// (two groups) at a time in the order the CRC takes them; the folded value is taken by the tables
// from a zero register, then a last group and the last bytes.
constexpr crcfold::RunConstants kPageCrcFolding = crcfold::FoldingOf(64, 0xAD93D23594C935A9ull);

QUORVI_DWG_CRC_FOLDING std::uint64_t FoldedPageCrc(std::uint64_t crc, const std::uint8_t* data, std::size_t size) {
  alignas(16) std::uint8_t folded[16];
  crcfold::FoldParts<true>(data, size, _mm_cvtsi64_si128(static_cast<long long>(crc)), kPageCrcFolding, folded);
  crc = PageCrcGroup(PageCrcGroup(0, LoadBytes8(folded)), LoadBytes8(folded + 8));
  return PageCrcByTables(crc, data, size);
}

#endif

}  // namespace

std::uint64_t DwgPage2007Crc(const std::uint8_t* data, std::size_t size, DwgCrcForm form) {
  // The start: the size stepped once in 64 bits, with the 32-bit step after it above.
  const std::uint64_t first = static_cast<std::uint64_t>(size) * kStep + kIncrement;
  const std::uint32_t second = static_cast<std::uint32_t>(static_cast<std::uint32_t>(first) * kStep + kIncrement);
  const std::uint64_t crc = ~(static_cast<std::uint64_t>(second) << 32 | first);
#ifdef QUORVI_DWG_CRC_CLMUL
  if (form == DwgCrcForm::Folded && size >= 64 && crcfold::HasCarryLessMultiply()) {
    return FoldedPageCrc(crc, data, size);
  }
#else
  (void)form;
#endif
  return PageCrcByTables(crc, data, size);
}

std::uint64_t DwgHeader2007Crc(const std::uint8_t* data, std::size_t size) {
  const std::uint64_t first = static_cast<std::uint64_t>(size) * kStep + kIncrement;
  const std::uint64_t second = first * kStep + kIncrement;
  std::uint64_t crc = ~((first << 32) + second + size);
  const auto take = [&](std::uint8_t b) { crc = kHeaderCrcTable[((crc >> 56) ^ b) & 0xFFu] ^ (crc << 8); };
  for (; size >= 8; size -= 8, data += 8) {
    take(data[6]), take(data[7]), take(data[4]), take(data[5]);
    take(data[2]), take(data[3]), take(data[0]), take(data[1]);
  }
  TailIn2007Order(data, size, take);
  return ~crc;
}

}  // namespace quorvi

#include "cad/formats/dwg/dwg_crc16.h"

#include <array>

#include "cad/formats/dwg/crc_folding.h"
#include "cad/formats/dwg/dwg_word_loads.h"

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

// Runs of 64 bytes and more are folded (crc_folding.h) modulo P = x^16 + x^15 + x^2 + 1.
constexpr crcfold::RunConstants kFolding = crcfold::FoldingOf(16, 0x8005);

QUORVI_DWG_CRC_FOLDING std::uint16_t FoldedCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed) {
  alignas(16) std::uint8_t folded[16];
  crcfold::FoldParts<false>(data, size, _mm_cvtsi32_si128(seed), kFolding, folded);
  return SlicedCrc16(data, size, SlicedCrc16(folded, sizeof folded, 0));
}

#endif

}  // namespace

bool HasDwgCrcForm(DwgCrcForm form) {
#ifdef QUORVI_DWG_CRC_CLMUL
  if (form == DwgCrcForm::Folded) return crcfold::HasCarryLessMultiply();
#endif
  return form == DwgCrcForm::Tables;
}

std::uint16_t DwgCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed, DwgCrcForm form) {
#ifdef QUORVI_DWG_CRC_CLMUL
  if (form == DwgCrcForm::Folded && size >= 64 && crcfold::HasCarryLessMultiply()) {
    return FoldedCrc16(data, size, seed);
  }
#else
  (void)form;
#endif
  return SlicedCrc16(data, size, seed);
}

}  // namespace quorvi

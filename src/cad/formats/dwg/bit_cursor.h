// The bit stream of DWG drawings from R13 on: values packed without byte alignment, most numbers
// with a two-bit prefix that selects a short form. Every read is checked against the end of the
// buffer the cursor runs over; a read that would pass it raises EdwgError and touches no memory
// outside the buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <string>

#include "cad/geom/point.h"
#include "cad/model/converter.h"

namespace quorvi {

// A position, in bits, into a byte buffer (byte index * 8 + bit index; bit 0 is the byte's 0x80).
// The cursor does not own the buffer. Positions may be set anywhere; only reads are checked.
class TdwgBitCursor {
 public:
  TdwgBitCursor() = default;
  TdwgBitCursor(const std::uint8_t* data, std::size_t size, std::uint64_t bit_position = 0)
      : data_(data), size_(size), pos_(bit_position) {}

  std::uint64_t Position() const { return pos_; }
  void SetPosition(std::uint64_t bit_position) { pos_ = bit_position; }
  // The same buffer at another position.
  TdwgBitCursor At(std::uint64_t bit_position) const { return TdwgBitCursor(data_, size_, bit_position); }

  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  std::uint64_t EndBit() const { return static_cast<std::uint64_t>(size_) * 8; }
  // Bits between the position and the end of the buffer (0 when the position is beyond it).
  std::uint64_t BitsLeft() const { return pos_ < EndBit() ? EndBit() - pos_ : 0; }

  // Raises EdwgError unless n more bits lie inside the buffer.
  void Require(std::uint64_t n) const;
  // The next n (0..64) bits, most significant first; advances.
  std::uint64_t TakeBits(unsigned n) {
    // Nearly every read lies within a whole word of the buffer: one load of eight bytes serves it.
    // The reads at the buffer's end, and those past it, take the byte-by-byte way.
    const std::uint64_t first = pos_ >> 3;
    const unsigned bit = static_cast<unsigned>(pos_ & 7);
    if (n == 0 || bit + n > 64 || first + 8 > size_) return TakeBitsNearEnd(n);
    std::uint64_t word;
    std::memcpy(&word, data_ + first, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    pos_ += n;
    return (word << bit) >> (64 - n);
  }

 private:
  // TakeBits where the bits do not lie within eight bytes of the buffer, or are none.
  std::uint64_t TakeBitsNearEnd(unsigned n);

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::uint64_t pos_ = 0;
};

// Raw reads.
void ReadBitBytes(TdwgBitCursor& cursor, void* buffer, std::size_t n);
void SkipBits(TdwgBitCursor& cursor, std::uint64_t n);
// Moves the cursor back by n bits; raises EdwgError when that would go before the buffer start.
void SkipBitsBack(TdwgBitCursor& cursor, std::uint64_t n);
bool HasBitsLeft(const TdwgBitCursor& cursor, std::uint64_t end, std::uint64_t n);

// Primitives (DWG type in the comment).
int ReadBit(TdwgBitCursor& cursor);                      // B
int ReadBitPair(TdwgBitCursor& cursor);                  // BB
int ReadThreeBits(TdwgBitCursor& cursor);                // 3B
std::uint8_t ReadRawChar(TdwgBitCursor& cursor);         // RC
std::int16_t ReadRawShort(TdwgBitCursor& cursor);        // RS
std::int32_t ReadRawLong(TdwgBitCursor& cursor);         // RL
double ReadRawDouble(TdwgBitCursor& cursor);             // RD, filtered
std::int16_t ReadBitShort(TdwgBitCursor& cursor);        // BS
std::int32_t ReadBitLong(TdwgBitCursor& cursor);         // BL
std::uint64_t ReadBitLongLong(TdwgBitCursor& cursor);    // BLL
double ReadBitDouble(TdwgBitCursor& cursor);             // BD
double ReadDefaultDouble(TdwgBitCursor& cursor, double default_value);  // DD
double ReadBitThickness(TsgDWGVersion version, TdwgBitCursor& cursor);  // BT
TFPoint ReadBitExtrusion(TsgDWGVersion version, TdwgBitCursor& cursor); // BE
TFPoint Read2RawDouble(TdwgBitCursor& cursor);           // 2RD
TFPoint Read3RawDouble(TdwgBitCursor& cursor);           // 3RD
TFPoint Read2BitDouble(TdwgBitCursor& cursor);           // 2BD
TFPoint Read3BitDouble(TdwgBitCursor& cursor);           // 3BD
std::uint64_t ReadBigEndianInt64(TdwgBitCursor& cursor);
std::int32_t ReadObjectType(TdwgBitCursor& cursor);      // OT
// An unsigned number in 7-bit groups of whole RC, least significant group first, while bit 7 of
// each byte is set (the handle-stream size of an object from 2010 on).
std::uint64_t ReadBitModularUnsigned(TdwgBitCursor& cursor);

// The filter every double read passes: a value that is not finite or whose magnitude exceeds
// 1e101 becomes 0, so corrupt or misaligned data cannot put infinities or absurd coordinates into
// the model.
double FilterDwgDouble(double value);

// Byte-aligned variable-length integers. `p` advances; reading past `end` raises EdwgError.
std::int32_t ReadModularChar(const std::uint8_t*& p, const std::uint8_t* end);    // MC, signed
std::uint32_t ReadModularShort(const std::uint8_t*& p, const std::uint8_t* end);  // MS
std::uint64_t ReadUnsignedVarInt(const std::uint8_t*& p, const std::uint8_t* end);

// Texts that need no reader object.
std::string ReadAnsiText(TdwgBitCursor& cursor);        // T: bytes as stored, a final NUL dropped
std::u16string ReadUnicodeText(TdwgBitCursor& cursor);  // TU
// An empty text unless more than 8 bits remain before `end`; the characters are read only while
// the bounds still hold (class names of 2007 and later).
std::u16string ReadBoundedUnicodeText(TdwgBitCursor& cursor, std::uint64_t end);

// The line weight in millimetres of a DWG line-weight index (-1 by layer, -2 by block, -3 default).
double DwgLineWeightIndexToMM(int index);

// The model colour of a 0x00RRGGBB word (red moves to the low byte).
TColor DwgRGBToColor(std::uint32_t rgb);

}  // namespace quorvi

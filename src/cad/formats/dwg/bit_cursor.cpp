/*
 * Reads the packed DWG primitives through a TdwgBitCursor: TakeBits and Require serve the bit
 * reads, ReadBitBytes serves multi-byte values at any bit offset, and the prefixed numbers are
 * built on these. Every double passes FilterDwgDouble. The modular and variable-length readers
 * work on a byte pointer and an end instead of a cursor.
 */
#include "cad/formats/dwg/bit_cursor.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/model/entity.h"

namespace quorvi {

void TdwgBitCursor::Require(std::uint64_t n) const {
  const std::uint64_t end = EndBit();
  // Testing pos_ > end first keeps end - pos_ from wrapping when the position was set past the
  // buffer, and pos_ + n is never formed.
  if (pos_ > end || n > end - pos_) throw EdwgError(kDwgHeaderCorrupted);
}

std::uint64_t TdwgBitCursor::TakeBitsNearEnd(unsigned n) {
  Require(n);
  if (n == 0) return 0;
  const unsigned bit = static_cast<unsigned>(pos_ & 7);
  if (bit + n <= 64) {
    // The bytes that hold the bits, most significant first, in one word (all inside the buffer:
    // Require above).
    const std::size_t first = static_cast<std::size_t>(pos_ >> 3);
    // At bit 5 with n = 6, (5 + 6 + 7) / 8 = 2 bytes are packed low in word and moved to its top;
    // the shift by bit drops the earlier bits and the shift by 64 - n keeps n.
    const unsigned bytes = (bit + n + 7) / 8;
    std::uint64_t word = 0;
    for (unsigned i = 0; i < bytes; ++i) word = word << 8 | data_[first + i];
    word <<= 8 * (8 - bytes);
    pos_ += n;
    return (word << bit) >> (64 - n);
  }
  // Here bit + n exceeds 64, so the bits are taken from each byte in turn, at most eight at a
  // time, and appended below the value so far.
  std::uint64_t value = 0;
  while (n > 0) {
    const std::size_t byte = static_cast<std::size_t>(pos_ >> 3);
    const unsigned bit = static_cast<unsigned>(pos_ & 7);
    const unsigned avail = 8 - bit;
    const unsigned take = n < avail ? n : avail;
    const unsigned chunk = (static_cast<unsigned>(data_[byte]) >> (avail - take)) & ((1u << take) - 1);
    value = (take == 64 ? 0 : value << take) | chunk;
    pos_ += take;
    n -= take;
  }
  return value;
}

void ReadBitBytes(TdwgBitCursor& cursor, void* buffer, std::size_t n) {
  // All n bytes are checked before anything is copied, so a short buffer copies nothing.
  cursor.Require(static_cast<std::uint64_t>(n) * 8);
  auto* out = static_cast<std::uint8_t*>(buffer);
  const std::uint64_t pos = cursor.Position();
  const std::size_t first = static_cast<std::size_t>(pos >> 3);
  const unsigned shift = static_cast<unsigned>(pos & 7);
  const std::uint8_t* data = cursor.Data();
  if (shift == 0) {
    if (n > 0) std::memcpy(out, data + first, n);
  } else {
    // The bits of byte i+1 that finish the last value are inside the buffer (Require above), so
    // the second byte is read only when the value actually takes bits from it.
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned hi = data[first + i];
      const unsigned lo = data[first + i + 1];
      // The two bytes straddling the value are joined and shifted so that the byte kept is the
      // last 8 - shift bits of hi followed by the first shift bits of lo.
      out[i] = static_cast<std::uint8_t>(((hi << 8 | lo) << shift) >> 8);
    }
  }
  cursor.SetPosition(pos + static_cast<std::uint64_t>(n) * 8);
}

void SkipBits(TdwgBitCursor& cursor, std::uint64_t n) {
  const std::uint64_t pos = cursor.Position();
  // Only wrapping of the position is refused; a skip past the buffer is allowed and the next read
  // raises the error.
  if (n > std::numeric_limits<std::uint64_t>::max() - pos) throw EdwgError(kDwgHeaderCorrupted);
  cursor.SetPosition(pos + n);
}

void SkipBitsBack(TdwgBitCursor& cursor, std::uint64_t n) {
  if (n > cursor.Position()) throw EdwgError(kDwgHeaderCorrupted);
  cursor.SetPosition(cursor.Position() - n);
}

bool HasBitsLeft(const TdwgBitCursor& cursor, std::uint64_t end, std::uint64_t n) {
  const std::uint64_t pos = cursor.Position();
  return (pos >> 32) == (end >> 32) && pos < end && end - pos > n;
}

int ReadBit(TdwgBitCursor& cursor) { return static_cast<int>(cursor.TakeBits(1)); }
int ReadBitPair(TdwgBitCursor& cursor) { return static_cast<int>(cursor.TakeBits(2)); }
int ReadThreeBits(TdwgBitCursor& cursor) { return static_cast<int>(cursor.TakeBits(3)); }
std::uint8_t ReadRawChar(TdwgBitCursor& cursor) { return static_cast<std::uint8_t>(cursor.TakeBits(8)); }

// The first byte read is the lowest: bytes 0x34 0x12 give 0x1234. bytes is at most 8, the size of
// raw.
static std::uint64_t ReadLittleEndian(TdwgBitCursor& cursor, unsigned bytes) {
  std::uint8_t raw[8];
  ReadBitBytes(cursor, raw, bytes);
  std::uint64_t value = 0;
  for (unsigned i = bytes; i-- > 0;) value = value << 8 | raw[i];
  return value;
}

std::int16_t ReadRawShort(TdwgBitCursor& cursor) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(ReadLittleEndian(cursor, 2)));
}

std::int32_t ReadRawLong(TdwgBitCursor& cursor) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittleEndian(cursor, 4)));
}

double FilterDwgDouble(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  // The top eight bits of the 11-bit exponent all set: beyond any drawing coordinate.
  if (((bits >> 55) & 0xFF) == 0xFF) return 0.0;
  // A value such as 1e200, whose exponent stops short of the mask above, is zeroed here by the
  // magnitude limit.
  if (!std::isfinite(value) || std::fabs(value) > 1e101) return 0.0;
  return value;
}

static double DoubleFromBits(std::uint64_t bits) {
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double ReadRawDouble(TdwgBitCursor& cursor) { return FilterDwgDouble(DoubleFromBits(ReadLittleEndian(cursor, 8))); }

std::int16_t ReadBitShort(TdwgBitCursor& cursor) {
  // Prefix 0 reads a full raw short, 1 one unsigned byte (0..255), 2 means 0 and 3 means 256, the
  // last two with no further bits.
  switch (ReadBitPair(cursor)) {
    case 0: return ReadRawShort(cursor);
    case 1: return static_cast<std::int16_t>(ReadRawChar(cursor));
    case 2: return 0;
    default: return 256;
  }
}

std::int32_t ReadBitLong(TdwgBitCursor& cursor) {
  // Prefix 0 reads a raw long, 1 one unsigned byte; prefixes 2 and 3 both give 0 with no further
  // bits.
  switch (ReadBitPair(cursor)) {
    case 0: return ReadRawLong(cursor);
    case 1: return static_cast<std::int32_t>(ReadRawChar(cursor));
    default: return 0;
  }
}

std::uint64_t ReadBitLongLong(TdwgBitCursor& cursor) {
  const unsigned count = static_cast<unsigned>(ReadThreeBits(cursor));
  return ReadLittleEndian(cursor, count);
}

double ReadBitDouble(TdwgBitCursor& cursor) {
  switch (ReadBitPair(cursor)) {
    case 0: return ReadRawDouble(cursor);
    case 1: return 1.0;
    default: return 0.0;
  }
}

double ReadDefaultDouble(TdwgBitCursor& cursor, double default_value) {
  const int prefix = ReadBitPair(cursor);
  if (prefix == 3) return ReadRawDouble(cursor);
  // Prefix 0 keeps the default unchanged. Prefix 1 overwrites its four lowest bytes in memory, and
  // prefix 2 overwrites bytes 4 and 5 and then the four lowest. In both cases the sign, exponent
  // and upper mantissa of the default survive.
  std::uint8_t bytes[8];
  std::memcpy(bytes, &default_value, 8);
  if (prefix == 1) {
    ReadBitBytes(cursor, bytes, 4);
  } else if (prefix == 2) {
    ReadBitBytes(cursor, bytes + 4, 2);
    ReadBitBytes(cursor, bytes, 4);
  }
  double value = 0.0;
  std::memcpy(&value, bytes, 8);
  return FilterDwgDouble(value);
}

double ReadBitThickness(TsgDWGVersion version, TdwgBitCursor& cursor) {
  // From R2000 a set bit stands for a zero thickness with no double stored; earlier versions
  // always store a BD.
  if (version >= acR2000 && ReadBit(cursor) == 1) return 0.0;
  return ReadBitDouble(cursor);
}

TFPoint ReadBitExtrusion(TsgDWGVersion version, TdwgBitCursor& cursor) {
  // Likewise a set bit stands for cnstExtrusion, and the three doubles are not stored.
  if (version >= acR2000 && ReadBit(cursor) == 1) return cnstExtrusion;
  return Read3BitDouble(cursor);
}

TFPoint Read2RawDouble(TdwgBitCursor& cursor) {
  TFPoint p;
  p.X = ReadRawDouble(cursor);
  p.Y = ReadRawDouble(cursor);
  return p;
}

TFPoint Read3RawDouble(TdwgBitCursor& cursor) {
  TFPoint p;
  p.X = ReadRawDouble(cursor);
  p.Y = ReadRawDouble(cursor);
  p.Z = ReadRawDouble(cursor);
  return p;
}

TFPoint Read2BitDouble(TdwgBitCursor& cursor) {
  TFPoint p;
  p.X = ReadBitDouble(cursor);
  p.Y = ReadBitDouble(cursor);
  return p;
}

TFPoint Read3BitDouble(TdwgBitCursor& cursor) {
  TFPoint p;
  p.X = ReadBitDouble(cursor);
  p.Y = ReadBitDouble(cursor);
  p.Z = ReadBitDouble(cursor);
  return p;
}

std::uint64_t ReadBigEndianInt64(TdwgBitCursor& cursor) { return cursor.TakeBits(64); }

std::int32_t ReadObjectType(TdwgBitCursor& cursor) {
  // Prefix 0 gives one byte and 1 a byte offset by 0x1F0 (0x10 gives 0x200). Prefixes 2 and 3 give
  // a raw short read as unsigned, so 0xFFFF gives 65535.
  switch (ReadBitPair(cursor)) {
    case 0: return ReadRawChar(cursor);
    case 1: return ReadRawChar(cursor) + 0x1F0;
    default: return static_cast<std::uint16_t>(ReadRawShort(cursor));
  }
}

std::uint64_t ReadBitModularUnsigned(TdwgBitCursor& cursor) {
  std::uint64_t value = 0;
  unsigned shift = 0;
  for (;;) {
    const std::uint8_t b = ReadRawChar(cursor);
    if (shift < 64) value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    shift += 7;
    if ((b & 0x80) == 0) return value;
  }
}

std::int32_t ReadModularChar(const std::uint8_t*& p, const std::uint8_t* end) {
  std::uint32_t value = 0;
  unsigned shift = 0;
  for (;;) {
    if (p >= end) throw EdwgError(kDwgHeaderCorrupted);
    const std::uint8_t b = *p++;
    // A byte with bit 7 set adds seven bits and continues; the last byte adds six bits and its
    // 0x40 bit is the sign: bytes 0x85 0x41 give 5 + 128 = 133, negated to -133.
    if ((b & 0x80) != 0) {
      if (shift < 32) value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      shift += 7;
      continue;
    }
    if (shift < 32) value |= static_cast<std::uint32_t>(b & 0x3F) << shift;
    const std::int32_t magnitude = static_cast<std::int32_t>(value & 0x7FFFFFFF);
    return (b & 0x40) != 0 ? -magnitude : magnitude;
  }
}

std::uint32_t ReadModularShort(const std::uint8_t*& p, const std::uint8_t* end) {
  std::uint32_t value = 0;
  unsigned shift = 0;
  for (;;) {
    if (end - p < 2) throw EdwgError(kDwgHeaderCorrupted);
    const std::uint32_t word = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
    p += 2;
    if (shift < 32) value |= (word & 0x7FFF) << shift;
    shift += 15;
    if ((word & 0x8000) == 0) return value;
  }
}

std::uint64_t ReadUnsignedVarInt(const std::uint8_t*& p, const std::uint8_t* end) {
  std::uint64_t value = 0;
  unsigned shift = 0;
  for (;;) {
    if (p >= end) throw EdwgError(kDwgHeaderCorrupted);
    const std::uint8_t b = *p++;
    if (shift < 64) value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    shift += 7;
    if ((b & 0x80) == 0) return value;
  }
}

// Text lengths are unsigned: a text of 32,768 bytes or more is as valid as a short one.
static std::size_t ReadTextCount(TdwgBitCursor& cursor) { return static_cast<std::uint16_t>(ReadBitShort(cursor)); }

std::string ReadAnsiText(TdwgBitCursor& cursor) {
  const std::size_t count = ReadTextCount(cursor);
  // A zero count returns before the string is sized, so text.back() below always has a character.
  if (count == 0) return std::string();
  std::string text(static_cast<std::size_t>(count), '\0');
  ReadBitBytes(cursor, text.data(), text.size());
  if (text.back() == '\0') text.pop_back();
  return text;
}

std::u16string ReadUnicodeText(TdwgBitCursor& cursor) {
  const std::size_t count = ReadTextCount(cursor);
  if (count == 0) return std::u16string();
  // The whole text is checked before the string is allocated, so a corrupt count cannot allocate
  // more than the buffer could hold.
  cursor.Require(static_cast<std::uint64_t>(count) * 16);
  std::u16string text(static_cast<std::size_t>(count), u'\0');
  for (char16_t& c : text) c = static_cast<char16_t>(static_cast<std::uint16_t>(ReadRawShort(cursor)));
  return text;
}

std::u16string ReadBoundedUnicodeText(TdwgBitCursor& cursor, std::uint64_t end) {
  std::u16string text;
  if (!HasBitsLeft(cursor, end, 8)) return text;
  std::size_t count = ReadTextCount(cursor);
  // Stops without error at the bound, so a count that overruns end gives the characters read so
  // far.
  while (count > 0 && HasBitsLeft(cursor, end, 8)) {
    text.push_back(static_cast<char16_t>(static_cast<std::uint16_t>(ReadRawShort(cursor))));
    --count;
  }
  return text;
}

double DwgLineWeightIndexToMM(int index) {
  // Indices 0..23 look up sgDXFLineWeights in hundredths of a millimetre (an entry of 25 gives
  // 0.25). Indices 24..29 and anything outside 0..31 give by layer, 30 by block and 31 the
  // default.
  if (index < 0 || index > 31) return fLineWeightByLayer;
  if (index <= 23) {
    const int hundredths = sgDXFLineWeights[index];
    return hundredths == 0 ? 0.0 : hundredths / 100.0;
  }
  if (index <= 29) return fLineWeightByLayer;
  return index == 30 ? fLineWeightByBlock : fLineWeightDefault;
}

TColor DwgRGBToColor(std::uint32_t rgb) {
  // Red and blue swap bytes: 0x00112233 becomes 0x00332211.
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return static_cast<TColor>(r | g << 8 | b << 16);
}

}  // namespace quorvi

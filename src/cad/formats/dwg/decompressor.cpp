/*
 * Decodes the two DWG compressions into a caller's buffer. The 2007 decoder alternates literal
 * runs with back-reference copies. A run's length comes from an opcode byte, and CopyLiterals2007
 * reorders the run's bytes. DecodeOpcode turns each later opcode into a count and offset held in
 * members; the last byte it reads carries the next run's length in its low three bits. The 2004
 * decoder (TsgDWG2010Decompressor) shares the input cursor and bounds members and reads an
 * optional leading literal run, then opcodes that each give a copy followed by a short literal
 * tail or another run. Both decoders copy through CopyBack, which throws when a distance reaches
 * before the output start.
 */
#include "cad/formats/dwg/decompressor.h"

#include <cstring>

#include "cad/formats/dwg/dwg_error.h"

namespace quorvi {

namespace {

// Where each byte of a final literal group of n (1..31) bytes comes from, in output order.
constexpr std::uint8_t kLiteralOrder[31][32] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {4, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {5, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {6, 5, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {8, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {9, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {10, 9, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {12, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {14, 13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {9, 10, 11, 12, 13, 14, 15, 16, 8, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {17, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {18, 17, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {22, 21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0},
    {25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0},
    {26, 25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0},
    {24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0},
    {28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0},
    {29, 28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0},
    {30, 26, 27, 28, 29, 18, 19, 20, 21, 22, 23, 24, 25, 10, 11, 12, 13, 14, 15, 16, 17, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0, 0},
};

// Copies n literal bytes in the 2007 order: whole groups of 32 bytes as their four 8-byte quarters
// in reverse order, then a final group by its row of the table.
void CopyLiterals2007(const std::uint8_t* src, std::size_t n, std::uint8_t* dst) {
  // Each pass writes input bytes 24..31 first, then 16..23, 8..15 and 0..7; a 40-byte run takes
  // one such group and then the table row for its last 8 bytes.
  while (n >= 32) {
    for (int quarter = 3; quarter >= 0; --quarter) {
      std::memcpy(dst, src + 8 * quarter, 8);
      dst += 8;
    }
    src += 32;
    n -= 32;
  }
  if (n == 0) return;
  // Rows are indexed by n - 1, so n = 1..31 uses rows 0..30, and only the first n entries of a row
  // are read.
  const std::uint8_t* order = kLiteralOrder[n - 1];
  for (std::size_t i = 0; i < n; ++i) dst[i] = src[order[i]];
}

// Copies count bytes from distance back, byte by byte so that an overlapping copy repeats.
void CopyBack(std::uint8_t* output, std::size_t pos, std::size_t distance, std::size_t count) {
  // pos is the number of bytes already written, so a distance equal to pos reaches the first
  // output byte and anything larger lies before it.
  if (distance > pos) throw EdwgError(kDwgDecompressError);
  std::uint8_t* dst = output + pos;
  const std::uint8_t* src = dst - distance;
  // With distance at least count the source ends before the destination starts, so a block copy
  // gives the same bytes as the loop.
  if (distance >= count) {
    std::memmove(dst, src, count);
  } else {
    // Reading bytes just written repeats a pattern: distance 1 with count 4 writes the last byte
    // four times, and distance 2 with count 5 after AB writes ABABA.
    for (std::size_t i = 0; i < count; ++i) dst[i] = src[i];
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 2007

void TsgDWG2007Decompressor::Reset() {
  // Clears only the decode state; Decompress sets the input cursor and bounds itself.
  opcode_ = 0;
  offset_ = 0;
  count_ = 0;
}

int TsgDWG2007Decompressor::NextByte() {
  // A byte missing at the end of the input counts as zero: the values decoded so far stay.
  if (in_pos_ >= in_end_) return 0;
  return in_[in_pos_++];
}

std::size_t TsgDWG2007Decompressor::LiteralCount(int opcode) {
  // The count is the opcode plus 8, so opcode 3 gives 11; only a result of 0x17 (opcode 0x0F)
  // takes an extension.
  std::size_t count = static_cast<std::size_t>(opcode) + 8;
  if (count != 0x17) return count;
  const int b = NextByte();
  // The extension byte is added, and 0xFF means more follows: 0F FF 10 00 gives 23 + 255 + 16 =
  // 294.
  count += static_cast<std::size_t>(b);
  if (b == 0xFF) {
    for (;;) {
      // Each further little-endian 16-bit word is added; FFFF continues the chain, and the input
      // end stops it quietly.
      if (in_pos_ >= in_end_) break;
      const int lo = NextByte();
      const int hi = NextByte();
      count += static_cast<std::size_t>(lo | hi << 8);
      if (lo != 0xFF || hi != 0xFF) break;
    }
  }
  return count;
}

void TsgDWG2007Decompressor::DecodeOpcode() {
  const int a = opcode_;
  // Each of the four opcode ranges sets count_ and offset_, and the last byte read becomes
  // opcode_.
  if (a < 0x10) {
    const int x = NextByte();
    const int y = NextByte();
    // Counts start at 19, plus 16 when bit 7 of y is set; bits 3..6 of y lie above x in the
    // offset, e.g. x = 4, y = 0x08 gives 4 + 256 + 1 = 261.
    count_ = static_cast<std::size_t>((a & 0x0F) + 19 + ((y >> 3) & 0x10));
    offset_ = static_cast<std::size_t>(x + (y & 0x78) * 32 + 1);
    opcode_ = y;
  } else if (a < 0x20) {
    const int x = NextByte();
    const int y = NextByte();
    count_ = static_cast<std::size_t>((a & 0x0F) + 3);
    offset_ = static_cast<std::size_t>(x + (y & 0xF8) * 32 + 1);
    opcode_ = y;
  } else if (a < 0x30) {
    const int x = NextByte();
    const int y = NextByte();
    // The offset is a 16-bit little-endian value, and the low three opcode bits are the low three
    // count bits.
    offset_ = static_cast<std::size_t>(x | y << 8);
    const int c = a & 7;
    if ((a & 8) == 0) {
      const int z = NextByte();
      // One-byte count form: z = 0x20 with c = 5 gives 37.
      count_ = static_cast<std::size_t>((z & 0xF8) | c);
      opcode_ = z;
    } else {
      ++offset_;
      const int z = NextByte();
      const int w = NextByte();
      // Two-byte form: the offset grows by one and counts start at 256, so z = 1, w = 0, c = 0
      // gives 264.
      count_ = static_cast<std::size_t>((w & 0xF8) * 256 + z * 8 + c + 256);
      opcode_ = w;
    }
  } else {
    const int x = NextByte();
    // The high nibble is the count (3..15); e.g. a = 0x45, x = 0x10 gives count 4 and offset 2 *
    // 16 + 5 + 1 = 38.
    count_ = static_cast<std::size_t>(a >> 4);
    offset_ = static_cast<std::size_t>((x >> 3) * 16 + (a & 0x0F) + 1);
    opcode_ = x;
  }
}

std::size_t TsgDWG2007Decompressor::Decompress(const std::uint8_t* input, std::size_t input_length,
                                               std::size_t output_length, std::uint8_t* output) {
  Reset();
  in_ = input;
  in_pos_ = 0;
  in_end_ = input_length;
  out_end_ = output_length;
  std::size_t out = 0;
  // Once input is known to be non-empty, the opcode read below has a byte to read.
  if (input_length == 0) return 0;

  opcode_ = NextByte();
  std::size_t literals = 0;
  // A leading 0x20..0x2F skips three bytes and takes the first literal count from the fourth input
  // byte; a zero there falls back to LiteralCount.
  if ((opcode_ & 0xF0) == 0x20) {
    in_pos_ = in_pos_ + 3 <= in_end_ ? in_pos_ + 3 : in_end_;
    literals = input_length > 3 ? (input[3] & 7) : 0;
  }
  while (in_pos_ < in_end_) {
    // A nonzero count left by the copy chain is used as it is; zero means opcode_ is a run opcode
    // still to be measured.
    if (literals == 0) literals = LiteralCount(opcode_);
    // A literal run that would pass the output end, or the input end, ends the data.
    if (literals > out_end_ - out || literals > in_end_ - in_pos_) break;
    CopyLiterals2007(in_ + in_pos_, literals, output + out);
    out += literals;
    in_pos_ += literals;
    if (in_pos_ >= in_end_) break;

    opcode_ = NextByte();
    bool full = false;
    // Copies repeat until one leaves a nonzero literal count or a byte below 0x10 starts a run; a
    // copy that would pass the output end stops all decoding.
    for (;;) {
      DecodeOpcode();
      if (count_ > out_end_ - out) {
        full = true;
        break;
      }
      CopyBack(output, out, offset_, count_);
      out += count_;
      // The low bits of the byte after a copy are the next literal count; zero chains copies.
      literals = static_cast<std::size_t>(opcode_ & 7);
      if (literals != 0 || in_pos_ >= in_end_) break;
      opcode_ = NextByte();
      if (opcode_ < 0x10) break;  // a new literal run with this byte as its count base
      // Bytes 0xF0..0xFF are decoded as their low nibble, i.e. by the first range; 0x10..0xEF are
      // decoded as they are.
      if (opcode_ >= 0xF0) opcode_ &= 0x0F;
    }
    if (full) break;
  }
  // Every run and copy was checked against the room left, so out never exceeds output_length.
  return out;
}

// ---------------------------------------------------------------------------------------------
// 2004

void TsgDWG2010Decompressor::Reset() { TsgDWG2007Decompressor::Reset(); }

std::size_t TsgDWG2010Decompressor::LongCount() {
  // Each zero byte adds 255 and the first nonzero byte ends the count, so 00 00 05 gives 515; at
  // the input end the sum so far is returned.
  std::size_t sum = 0;
  while (in_pos_ < in_end_) {
    const std::uint8_t b = in_[in_pos_++];
    if (b != 0) return sum + b;
    sum += 0xFF;
  }
  return sum;
}

std::size_t TsgDWG2010Decompressor::Decompress(const std::uint8_t* input, std::size_t input_length,
                                               std::size_t output_length, std::uint8_t* output) {
  Reset();
  in_ = input;
  in_pos_ = 0;
  in_end_ = input_length;
  out_end_ = output_length;
  const bool strict = overrun_ == T2004Overrun::Strict;
  std::size_t out = 0;

  // Copies n input bytes to the output; false when the data ends.
  auto literal = [&](std::size_t n) {
    // An output overrun throws in strict mode and is trimmed in clip mode; a short input is
    // trimmed in both.
    if (n > out_end_ - out) {
      if (strict) throw EdwgError(kDwgHeaderCorrupted);
      n = out_end_ - out;
    }
    if (n > in_end_ - in_pos_) n = in_end_ - in_pos_;
    if (n > 0) std::memcpy(output + out, in_ + in_pos_, n);
    out += n;
    in_pos_ += n;
    // The result is false when either side is used up, and that ends the main loop.
    return in_pos_ < in_end_ && out < out_end_;
  };
  // A literal run 0x00..0x0F at the current position, when there is one.
  auto literal_run = [&]() {
    const std::uint8_t b = in_[in_pos_];
    // A byte of 0x10 or more is an opcode, so it is left in place and decoding goes on.
    if (b >= 0x10) return true;
    ++in_pos_;
    // 0x01..0x0F give 4..18 bytes; zero starts a long run, so 00 00 07 gives 255 + 7 + 18 = 280.
    const std::size_t n = b == 0 ? LongCount() + 18 : static_cast<std::size_t>(b) + 3;
    return literal(n);
  };

  if (input_length == 0 || output_length == 0) return 0;
  if (!literal_run()) return out;
  while (in_pos_ < in_end_ && out < out_end_) {
    const std::uint8_t op = in_[in_pos_++];
    std::size_t count = 0;
    std::size_t distance = 0;
    std::size_t literals = 0;
    auto two_byte_offset = [&]() -> std::size_t {
      // Missing bytes read as zero. The low two bits of the first byte are the literal count after
      // the copy: 0D 01 gives 1 literal and offset 3 + 64 = 67.
      const std::size_t b1 = in_pos_ < in_end_ ? in_[in_pos_++] : 0;
      const std::size_t b2 = in_pos_ < in_end_ ? in_[in_pos_++] : 0;
      literals = b1 & 3;
      return (b1 >> 2) | (b2 << 6);
    };
    // In strict mode, each of the next two bytes that exists must be zero.
    if (op == 0x11) {
      if (strict) {
        for (int i = 0; i < 2 && in_pos_ < in_end_; ++i) {
          if (in_[in_pos_++] != 0) throw EdwgError(kDwgDecompressError);
        }
      }
      break;
    }
    if (op < 0x10) {
      // Only a literal run may start with these bytes, and none is due here.
      throw EdwgError(kDwgDecompressError);
    } else if (op == 0x10) {
      count = LongCount() + 9;
      distance = two_byte_offset() + 0x4000;
    } else if (op < 0x20) {
      if (strict) {
        count = (op & 7u) + 2;
        // Bit 3 adds another 0x4000 in strict mode only: op 0x1A gives count 4 at offset + 0x8000
        // when strict, and count 12 at offset + 0x4000 when clipping.
        distance = (static_cast<std::size_t>(op & 8) << 11) + two_byte_offset() + 0x4000;
      } else {
        count = (op & 0x0Fu) + 2;
        distance = two_byte_offset() + 0x4000;
      }
    } else if (op == 0x20) {
      // 0x20..0x3F copy from 1 to 16384 bytes back; 0x20 takes a long count starting at 33.
      count = LongCount() + 33;
      distance = two_byte_offset() + 1;
    } else if (op < 0x40) {
      count = (op & 0x1Fu) + 2;
      distance = two_byte_offset() + 1;
    } else {
      // Count, two offset bits and the literal count share one byte: op 0x5D with next byte 03
      // gives count 4, distance (3 | 12) + 1 = 16 and 1 literal.
      count = (op >> 4) - 1u;
      const std::size_t b = in_pos_ < in_end_ ? in_[in_pos_++] : 0;
      distance = (((op >> 2) & 3u) | (b << 2)) + 1;
      literals = op & 3u;
    }
    const std::size_t room = out_end_ - out;
    // Clip mode keeps the literals and shortens the copy: room 5, count 6, literals 2 gives count
    // 3. If the literals alone exceed the room, the copy fills it and the literals are dropped.
    if (count + literals > room) {
      if (strict) throw EdwgError(kDwgHeaderCorrupted);
      if (literals <= room) {
        count = room - literals;
      } else {
        count = room;
        literals = 0;
      }
    }
    // CopyBack throws for a distance before the output start even in clip mode.
    CopyBack(output, out, distance, count);
    out += count;
    // A copy is followed either by its own 1..3 literals or by an optional literal run.
    if (literals > 0) {
      if (!literal(literals)) break;
    } else if (in_pos_ < in_end_) {
      if (!literal_run()) break;
    }
  }
  return out;
}

}  // namespace quorvi

// Reed-Solomon decoding of the blocks that protect 2007 drawings: codes of 255 bytes over GF(2^8)
// whose generator has the roots alpha^1 .. alpha^2t.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvi {

class TsgRSCoder {
 public:
  TsgRSCoder() = default;
  // primitive_bits: the m low coefficients of the primitive polynomial, lowest degree first (x^m
  // implied). Raises EsgRSCoderError when 2^m - 1 is not 255 or t exceeds 8.
  void Init(const std::vector<int>& primitive_bits, int t, int m);

  int DataSize() const { return n_ - 2 * t_; }
  int Errors() const { return t_; }
  // Decodes one block of 255 bytes in place: the number of corrected bytes, or -1 when the block
  // cannot be corrected.
  int Decode(std::uint8_t* block) const;
  // Decodes `count` blocks of 255 bytes in place, as Decode does each; false when one cannot be
  // corrected. The syndromes of eight blocks are found in one pass, whose chains of lookups do not
  // wait on one another.
  bool DecodeBlocks(std::uint8_t (*blocks)[255], std::size_t count) const;
  // For sixteen blocks of a code with t = 2 lying side by side (byte i of block q at
  // rows[q + i * stride]): bit q is set when block q has errors (a syndrome that is not zero).
  std::uint32_t Faulty16(const std::uint8_t* rows, std::size_t stride) const;

  // The two coders of the format: t = 8 for the file header and system pages, t = 2 for data pages.
  static const TsgRSCoder& SystemCoder();
  static const TsgRSCoder& DataCoder();

 private:
  std::uint8_t Mul(std::uint8_t a, std::uint8_t b) const;
  std::uint8_t Div(std::uint8_t a, std::uint8_t b) const;
  std::uint8_t Pow(int exponent) const;  // alpha^exponent, any exponent

  static constexpr int n_ = 255;
  int t_ = 0;
  std::uint8_t poly_ = 0;  // the primitive polynomial without its top term
  // alpha^i for i up to twice the order: a sum of two logarithms indexes it as it is, so that no
  // product needs a division.
  std::array<std::uint8_t, 2 * n_> power_{};
  std::array<std::uint16_t, 256> log_{};  // index form; 255 for zero
  // Multiplication by the roots alpha^1 .. alpha^2t, one table per root: the syndromes, computed for
  // every block, take one lookup per byte and root.
  std::array<std::array<std::uint8_t, 256>, 16> byRoot_{};
};

// For block j = 0..blocks-1, byte i of the block is input[j + i * blocks]; each block is decoded
// and its first k bytes appended to the output, cut to output_size. Stops without error where a
// block would run past the input end. Raises EsgRSCoderError when a block cannot be corrected.
void DeinterleaveRSBlocks(std::uint8_t* output, const std::uint8_t* input, std::size_t output_size,
                          const TsgRSCoder& coder, std::size_t blocks, std::size_t input_size);

}  // namespace quorvi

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

  // The two coders of the format: t = 8 for the file header and system pages, t = 2 for data pages.
  static const TsgRSCoder& SystemCoder();
  static const TsgRSCoder& DataCoder();

 private:
  std::uint8_t Mul(std::uint8_t a, std::uint8_t b) const;
  std::uint8_t Div(std::uint8_t a, std::uint8_t b) const;
  std::uint8_t Pow(int exponent) const;  // alpha^exponent, any exponent

  static constexpr int n_ = 255;
  int t_ = 0;
  std::array<std::uint8_t, 255> power_{};  // alpha^i
  std::array<int, 256> log_{};             // index form; 255 for zero
};

// For block j = 0..blocks-1, byte i of the block is input[j + i * blocks]; each block is decoded
// and its first k bytes appended to the output, cut to output_size. Stops without error where a
// block would run past the input end. Raises EsgRSCoderError when a block cannot be corrected.
void DeinterleaveRSBlocks(std::uint8_t* output, const std::uint8_t* input, std::size_t output_size,
                          const TsgRSCoder& coder, std::size_t blocks, std::size_t input_size);

}  // namespace quorvi

// The two compressions of DWG drawings from 2004 on: the 2007 one and the 2004 one (an LZ77
// variant, also used by 2010 drawings). Output never passes the length given and a back-reference
// never reaches before the start of the output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvi {

// The 2007 compression.
class TsgDWG2007Decompressor {
 public:
  TsgDWG2007Decompressor() = default;
  virtual ~TsgDWG2007Decompressor() = default;
  virtual void Reset();
  // Decompresses input[0, input_length) into output[0, output_length) and returns the number of
  // bytes written at the highest position. Raises EdwgError for a back-reference before the start.
  virtual std::size_t Decompress(const std::uint8_t* input, std::size_t input_length, std::size_t output_length,
                                 std::uint8_t* output);

 protected:
  int opcode_ = 0;
  std::size_t offset_ = 0;
  std::size_t count_ = 0;
  const std::uint8_t* in_ = nullptr;
  std::size_t in_pos_ = 0;
  std::size_t in_end_ = 0;
  std::size_t out_end_ = 0;

 private:
  int NextByte();
  std::size_t LiteralCount(int opcode);
  void DecodeOpcode();
};

// How the 2004 compression treats a stream that overruns its output.
enum class T2004Overrun : std::uint8_t {
  Clip,    // the 2004 reading: copies are shortened to the room left
  Strict,  // the 2010 reading: an overrun or a bad end marker is an error
};

// The 2004 compression.
class TsgDWG2010Decompressor : public TsgDWG2007Decompressor {
 public:
  explicit TsgDWG2010Decompressor(T2004Overrun overrun = T2004Overrun::Strict) : overrun_(overrun) {}
  void Reset() override;
  std::size_t Decompress(const std::uint8_t* input, std::size_t input_length, std::size_t output_length,
                         std::uint8_t* output) override;

 private:
  std::size_t LongCount();
  T2004Overrun overrun_;
};

}  // namespace quorvi

// Reed-Solomon decoding and the two compressions of DWG drawings from 2004 on.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "cad/formats/dwg/decompressor.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/rs_coder.h"

namespace quorvi {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A small GF(2^8) of its own to make code words: m(x) * g(x), g(x) = (x - a^1) ... (x - a^2t).
class CodeWords {
 public:
  CodeWords(int poly, int t) : t_(t) {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      exp_[i] = static_cast<std::uint8_t>(x);
      log_[x] = i;
      x <<= 1;
      if (x & 0x100) x ^= poly;
    }
    generator_ = {1};
    for (int i = 1; i <= 2 * t; ++i) {
      Bytes next(generator_.size() + 1, 0);
      for (std::size_t j = 0; j < generator_.size(); ++j) {
        next[j + 1] ^= generator_[j];
        next[j] ^= Mul(generator_[j], exp_[i % 255]);
      }
      generator_ = next;
    }
  }
  Bytes Make(std::uint32_t seed) const {
    Bytes message(static_cast<std::size_t>(255 - 2 * t_));
    for (auto& b : message) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<std::uint8_t>(seed >> 16);
    }
    Bytes word(255, 0);
    for (std::size_t i = 0; i < message.size(); ++i) {
      for (std::size_t j = 0; j < generator_.size(); ++j) word[i + j] ^= Mul(message[i], generator_[j]);
    }
    return word;
  }

 private:
  std::uint8_t Mul(std::uint8_t a, std::uint8_t b) const {
    if (a == 0 || b == 0) return 0;
    return exp_[(log_[a] + log_[b]) % 255];
  }
  int t_;
  std::uint8_t exp_[255] = {};
  int log_[256] = {};
  Bytes generator_;
};

const CodeWords kSystemWords(0x169, 8);  // x^8 + x^6 + x^5 + x^3 + 1
const CodeWords kDataWords(0x11D, 2);    // x^8 + x^4 + x^3 + x^2 + 1

TEST(DwgReedSolomon, CodeWordsDecodeUnchangedAndUpToTErrorsAreCorrected) {
  struct Case {
    const TsgRSCoder& coder;
    const CodeWords& words;
    int t;
  };
  for (const Case& c : {Case{TsgRSCoder::SystemCoder(), kSystemWords, 8}, Case{TsgRSCoder::DataCoder(), kDataWords, 2}}) {
    EXPECT_EQ(c.coder.DataSize(), 255 - 2 * c.t);
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
      const Bytes word = c.words.Make(seed);
      Bytes block = word;
      EXPECT_EQ(c.coder.Decode(block.data()), 0);
      EXPECT_EQ(block, word);
      // t errors anywhere, parity bytes included.
      for (int e = 1; e <= c.t; ++e) {
        // Copied in place: GCC 12 at -O3 takes the assignment of a vector of the same size for a
        // write into an empty region (-Wstringop-overflow).
        std::copy(word.begin(), word.end(), block.begin());
        for (int i = 0; i < e; ++i) block[static_cast<std::size_t>((seed * 37 + static_cast<std::uint32_t>(i) * 61) % 255)] ^= static_cast<std::uint8_t>(0x11 * (i + 1));
        EXPECT_EQ(c.coder.Decode(block.data()), e) << "t=" << c.t << " errors=" << e;
        EXPECT_EQ(block, word);
      }
    }
  }
}

// A block with more errors than the code corrects is refused rather than passed on as good.
TEST(DwgReedSolomon, BlocksBeyondCorrectionAreRefused) {
  const Bytes word = kSystemWords.Make(9);
  for (const int errors : {9, 12, 40}) {
    Bytes block = word;
    for (int i = 0; i < errors; ++i) block[static_cast<std::size_t>(i * 6)] ^= 0xA5;
    EXPECT_EQ(TsgRSCoder::SystemCoder().Decode(block.data()), -1) << errors;
  }
}

TEST(DwgReedSolomon, SetUpErrors) {
  TsgRSCoder coder;
  try {
    coder.Init({1, 0, 0, 1, 0, 1, 1}, 8, 7);
    FAIL();
  } catch (const EsgRSCoderError& e) {
    EXPECT_STREQ(e.what(), "Block size error");
  }
  try {
    coder.Init({1, 0, 0, 1, 0, 1, 1, 0}, 9, 8);
    FAIL();
  } catch (const EsgRSCoderError& e) {
    EXPECT_STREQ(e.what(), "The number of errors cannot be more than 8");
  }
}

TEST(DwgReedSolomon, DeinterleavingTakesEveryBlockCountthByte) {
  const Bytes words[3] = {kSystemWords.Make(1), kSystemWords.Make(2), kSystemWords.Make(3)};
  Bytes interleaved(3 * 255);
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t i = 0; i < 255; ++i) interleaved[j + 3 * i] = words[j][i];
  }
  interleaved[3 * 17] ^= 0xFF;  // one error in the first block
  Bytes out(3 * 239 - 5, 0);
  DeinterleaveRSBlocks(out.data(), interleaved.data(), out.size(), TsgRSCoder::SystemCoder(), 3, interleaved.size());
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t i = 0; i < 239 && j * 239 + i < out.size(); ++i) {
      ASSERT_EQ(out[j * 239 + i], words[j][i]) << j << "," << i;
    }
  }
  // Input that ends inside the last block: the blocks before it are decoded, no error.
  Bytes partial(out.size(), 0);
  DeinterleaveRSBlocks(partial.data(), interleaved.data(), partial.size(), TsgRSCoder::SystemCoder(), 3,
                       interleaved.size() - 1);
  EXPECT_EQ(Bytes(partial.begin(), partial.begin() + 2 * 239), Bytes(out.begin(), out.begin() + 2 * 239));
  EXPECT_EQ(partial[2 * 239], 0);
  // An uncorrectable block raises the decoder error.
  for (int i = 0; i < 9; ++i) interleaved[1 + 3 * (i * 20)] ^= 0x33;
  try {
    DeinterleaveRSBlocks(out.data(), interleaved.data(), out.size(), TsgRSCoder::SystemCoder(), 3, interleaved.size());
    FAIL();
  } catch (const EsgRSCoderError& e) {
    EXPECT_STREQ(e.what(), "RS decoder error. DWG file is corrupted!");
  }
}

// Data pages of many blocks: groups of sixteen checked side by side and a last group of fewer.
// Blocks with up to two errors anywhere in a group come out corrected, the output may end inside
// a block, and a block beyond correction in any group raises the decoder error.
TEST(DwgReedSolomon, DataPagesOfManyBlocksDecodeBlockByBlock) {
  constexpr std::size_t kBlocks = 37, kData = 251;
  std::vector<Bytes> words;
  for (std::size_t j = 0; j < kBlocks; ++j) words.push_back(kDataWords.Make(static_cast<std::uint32_t>(100 + j)));
  Bytes clean(kBlocks * 255);
  for (std::size_t j = 0; j < kBlocks; ++j)
    for (std::size_t i = 0; i < 255; ++i) clean[j + kBlocks * i] = words[j][i];
  struct Damage {
    std::size_t block, byte;
  };
  Bytes damaged = clean;
  for (const Damage d : {Damage{0, 0}, Damage{0, 254}, Damage{5, 100}, Damage{15, 3}, Damage{16, 250}, Damage{31, 7},
                         Damage{31, 8}, Damage{32, 251}, Damage{36, 0}, Damage{36, 131}})
    damaged[d.block + kBlocks * d.byte] ^= static_cast<std::uint8_t>(0x5A + d.byte);
  for (const std::size_t size : {kBlocks * kData, kBlocks * kData - 1, 20 * kData + 17, 16 * kData, 3 * kData + 1}) {
    Bytes out(size, 0);
    DeinterleaveRSBlocks(out.data(), damaged.data(), out.size(), TsgRSCoder::DataCoder(), kBlocks, damaged.size());
    for (std::size_t j = 0; j * kData < size; ++j) {
      for (std::size_t i = 0; i < kData && j * kData + i < size; ++i)
        ASSERT_EQ(out[j * kData + i], words[j][i]) << "size " << size << ", block " << j << ", byte " << i;
    }
  }
  for (const std::size_t block : {std::size_t{3}, std::size_t{20}, std::size_t{35}}) {
    Bytes broken = clean;
    for (std::size_t i = 0; i < 3; ++i) broken[block + kBlocks * (i * 40)] ^= 0x77;
    Bytes out(kBlocks * kData, 0);
    EXPECT_THROW(
        DeinterleaveRSBlocks(out.data(), broken.data(), out.size(), TsgRSCoder::DataCoder(), kBlocks, broken.size()),
        EsgRSCoderError)
        << block;
  }
}

// ---------------------------------------------------------------------------------------------

Bytes Inflate2004(const Bytes& in, std::size_t out_size, T2004Overrun mode = T2004Overrun::Strict) {
  Bytes out(out_size, 0xEE);
  TsgDWG2010Decompressor d(mode);
  out.resize(d.Decompress(in.data(), in.size(), out.size(), out.data()));
  return out;
}

Bytes Ascii(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Dwg2004Compression, LiteralRunsAndCopies) {
  struct Case {
    const char* name;
    Bytes input;
    std::size_t room;
    Bytes expected;
  };
  Bytes long_literal = {0x00, 0x00, 0x03};  // 255 + 3 + 18 = 276 literals
  Bytes long_expected(276);
  std::iota(long_expected.begin(), long_expected.end(), std::uint8_t{0});
  long_literal.insert(long_literal.end(), long_expected.begin(), long_expected.end());
  long_literal.insert(long_literal.end(), {0x11, 0, 0});
  const Case cases[] = {
      {"literal run of 8", {0x05, 1, 2, 3, 4, 5, 6, 7, 8}, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"0x40 0x00 repeats the last byte", {0x01, 'a', 'b', 'c', 'd', 0x40, 0x00, 0x11, 0, 0}, 64, Ascii("abcdddd")},
      {"copy then its literal count", {0x01, 'a', 'b', 'c', 'd', 0x49, 0x00, 'x', 0x11, 0, 0}, 64, Ascii("abcdbcdx")},
      {"0x22 with a two-byte offset", {0x01, 'a', 'b', 'c', 'd', 0x22, 0x0C, 0x00, 0x11, 0, 0}, 64, Ascii("abcdabcd")},
      {"0x20 long count", {0x01, 'a', 'b', 'c', 'd', 0x20, 0x01, 0x00, 0x00, 0x11, 0, 0}, 64,
       Ascii("abcd" + std::string(34, 'd'))},
      {"a literal run after a copy", {0x01, 'a', 'b', 'c', 'd', 0x40, 0x00, 0x01, 'w', 'x', 'y', 'z', 0x11, 0, 0}, 64,
       Ascii("abcddddwxyz")},
      {"a long literal run", long_literal, 276, long_expected},
      {"ends when the output is full", {0x05, 1, 2, 3, 4, 5, 6, 7, 8, 0x40, 0x00}, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"ends with the input", {0x01, 'a', 'b', 'c', 'd'}, 64, Ascii("abcd")},
  };
  for (const Case& c : cases) EXPECT_EQ(Inflate2004(c.input, c.room), c.expected) << c.name;
}

TEST(Dwg2004Compression, OverrunsErrorIn2010AndClipIn2004) {
  const Bytes input = {0x01, 'a', 'b', 'c', 'd', 0x60, 0x00, 0x11, 0, 0};  // copy 5 from distance 1
  try {
    Inflate2004(input, 6);
    FAIL();
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "DWG file header is corrupted");
  }
  EXPECT_EQ(Inflate2004(input, 6, T2004Overrun::Clip), Ascii("abcddd"));
  // The copy leaves room for its literals when it is shortened.
  const Bytes with_literals = {0x01, 'a', 'b', 'c', 'd', 0x62, 0x00, 'x', 'y', 0x11, 0, 0};
  EXPECT_EQ(Inflate2004(with_literals, 7, T2004Overrun::Clip), Ascii("abcddxy"));
  // A literal run beyond the room.
  EXPECT_THROW(Inflate2004({0x05, 1, 2, 3, 4, 5, 6, 7, 8}, 4), EdwgError);
  EXPECT_EQ(Inflate2004({0x05, 1, 2, 3, 4, 5, 6, 7, 8}, 4, T2004Overrun::Clip), (Bytes{1, 2, 3, 4}));
}

TEST(Dwg2004Compression, CorruptStreams) {
  struct Case {
    const char* name;
    Bytes input;
    const char* message;
  };
  const Case cases[] = {
      {"a copy from before the start", {0x01, 'a', 'b', 'c', 'd', 0x40, 0x04, 0x11, 0, 0},
       "Unexpected error has occurred while DWG file decompressing"},
      {"a far copy in an empty output", {0x12, 0x00, 0x00}, "Unexpected error has occurred while DWG file decompressing"},
      {"an end marker followed by data", {0x01, 'a', 'b', 'c', 'd', 0x11, 0x01, 0x00},
       "Unexpected error has occurred while DWG file decompressing"},
      {"a literal run where an opcode is due", {0x01, 'a', 'b', 'c', 'd', 0x01, 0, 0, 0, 0},
       "Unexpected error has occurred while DWG file decompressing"},
  };
  for (const Case& c : cases) {
    try {
      Inflate2004(c.input, 64);
      ADD_FAILURE() << c.name;
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
  // The 2004 reading ignores what follows the end marker.
  EXPECT_EQ(Inflate2004({0x01, 'a', 'b', 'c', 'd', 0x11, 0x01}, 64, T2004Overrun::Clip), Ascii("abcd"));
}

// Opcodes 0x12..0x1F: the 2010 reading takes bit 3 as the top offset bit, the 2004 reading as part
// of the count; both agree when the bit is clear.
TEST(Dwg2004Compression, FarCopiesInBothReadings) {
  // A literal run of 64 * 255 + 0x4F + 18 bytes, then a copy from 0x4000 + 33 back: its first byte.
  Bytes input(65, 0x00);
  input.push_back(0x4F);
  const std::size_t literal_count = 64 * 255 + 0x4F + 18;
  Bytes data(literal_count);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  input.insert(input.end(), data.begin(), data.end());
  const std::size_t offset = literal_count - 0x4000;
  input.insert(input.end(), {0x13, static_cast<std::uint8_t>((offset & 0x3F) << 2),
                             static_cast<std::uint8_t>(offset >> 6), 0x11, 0, 0});
  const Bytes out = Inflate2004(input, literal_count + 16);
  ASSERT_EQ(out.size(), literal_count + 5);
  EXPECT_EQ(Bytes(out.end() - 5, out.end()), Bytes(data.begin(), data.begin() + 5));
  EXPECT_EQ(Inflate2004(input, literal_count + 16, T2004Overrun::Clip), out);

  // With bit 3 set the 2010 reading reaches 0x4000 further back, before the start; the 2004
  // reading copies 8 bytes more from the same place.
  Bytes far = input;
  far[far.size() - 6] = 0x1B;
  EXPECT_THROW(Inflate2004(far, literal_count + 16), EdwgError);
  const Bytes clipped = Inflate2004(far, literal_count + 16, T2004Overrun::Clip);
  ASSERT_EQ(clipped.size(), literal_count + 13);
  EXPECT_EQ(Bytes(clipped.end() - 13, clipped.end()), Bytes(data.begin(), data.begin() + 13));
}

// ---------------------------------------------------------------------------------------------

Bytes Inflate2007(const Bytes& in, std::size_t out_size) {
  Bytes out(out_size, 0xEE);
  TsgDWG2007Decompressor d;
  out.resize(d.Decompress(in.data(), in.size(), out.size(), out.data()));
  return out;
}

Bytes Range(int from, int to) {
  Bytes b;
  for (int i = from; i <= to; ++i) b.push_back(static_cast<std::uint8_t>(i));
  return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(Dwg2007Compression, LiteralOrder) {
  struct Case {
    const char* name;
    Bytes input;
    Bytes expected;
  };
  const Case cases[] = {
      {"32 bytes as reversed quarters", Join({{0x18}, Range(0, 31)}), Join({Range(24, 31), Range(16, 23), Range(8, 15), Range(0, 7)})},
      {"8 in order", Join({{0x00}, Range(0, 7)}), Range(0, 7)},
      {"9", Join({{0x01}, Range(0, 8)}), Join({{8}, Range(0, 7)})},
      {"10", Join({{0x02}, Range(0, 9)}), Join({{9}, Range(1, 8), {0}})},
      {"17", Join({{0x09}, Range(0, 16)}), Join({Range(9, 16), {8}, Range(0, 7)})},
      {"19", Join({{0x0B}, Range(0, 18)}), Join({{18, 17, 16}, Range(8, 15), Range(0, 7)})},
      {"3 from a 0x2X start", Join({{0x20, 0, 0, 3}, Range(0, 2)}), {2, 1, 0}},
      {"6 from a 0x2X start", Join({{0x20, 0, 0, 6}, Range(0, 5)}), Join({{5}, Range(1, 4), {0}})},
      {"31", Join({{0x0F, 8}, Range(0, 30)}), Join({{30}, Range(26, 29), Range(18, 25), Range(10, 17), Range(2, 9), {1, 0}})},
      {"33: a group of 32 and one", Join({{0x0F, 10}, Range(0, 32)}),
       Join({Range(24, 31), Range(16, 23), Range(8, 15), Range(0, 7), {32}})},
  };
  for (const Case& c : cases) EXPECT_EQ(Inflate2007(c.input, 64), c.expected) << c.name;
}

TEST(Dwg2007Compression, Copies) {
  // 22 literals, then opcode 0x35 and 0x08: 3 bytes from offset 22.
  const Bytes lit22 = Join({{0x0E}, Range(0, 21)});
  const Bytes out = Inflate2007(Join({lit22, {0x35, 0x08}}), 64);
  ASSERT_EQ(out.size(), 25u);
  const Bytes first22 = Inflate2007(lit22, 64);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 22), first22);
  EXPECT_EQ(Bytes(out.begin() + 22, out.end()), Bytes(first22.begin(), first22.begin() + 3));

  // A copy whose next byte carries literals (low bits 2): "ab" follow the copy.
  const Bytes lit8 = Join({{0x00}, Range(0, 7)});
  const Bytes with_literals = Inflate2007(Join({lit8, {0x30, 0x02, 'b', 'a'}}), 64);
  ASSERT_EQ(with_literals.size(), 8u + 3 + 2);
  EXPECT_EQ(with_literals[8], with_literals[7]);  // offset 1 repeats the last byte
  EXPECT_EQ(with_literals[10], with_literals[7]);
  EXPECT_EQ(with_literals[11], 'a');
  EXPECT_EQ(with_literals[12], 'b');

  // Chained copies: the byte after a copy with low bits 0 is the next opcode.
  const Bytes chained = Inflate2007(Join({lit8, {0x30, 0x00, 0x40, 0x00}}), 64);
  ASSERT_EQ(chained.size(), 8u + 3 + 4);
  // 0x10 form: count (a & 15) + 3, offset x + ((y & 0xF8) << 5) + 1.
  const Bytes ten = Inflate2007(Join({lit8, {0x12, 0x03, 0x00}}), 64);
  ASSERT_EQ(ten.size(), 13u);
  EXPECT_EQ(Bytes(ten.begin() + 8, ten.end()), Bytes({ten[4], ten[5], ten[6], ten[7], ten[8]}));
}

TEST(Dwg2007Compression, OutputAndBackReferenceLimits) {
  const Bytes lit8 = Join({{0x00}, Range(0, 7)});
  // A copy beyond the room ends the data; a literal run beyond it too.
  EXPECT_EQ(Inflate2007(Join({lit8, {0x30, 0x00}}), 9).size(), 8u);
  EXPECT_EQ(Inflate2007(lit8, 7).size(), 0u);
  // A copy reaching before the start.
  try {
    Inflate2007(Join({lit8, {0x30, 0x08}}), 64);  // offset 1 * 16 + 0 + 1 = 17 > 8
    FAIL();
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "Unexpected error has occurred while DWG file decompressing");
  }
  // Input ending in the middle of an instruction or a literal count.
  EXPECT_EQ(Inflate2007(Join({lit8, {0x12}}), 64).size(), 8u + 5);
  EXPECT_EQ(Inflate2007({0x0F, 0xFF, 0xFF}, 64).size(), 0u);
  EXPECT_EQ(Inflate2007({}, 64).size(), 0u);
}

}  // namespace
}  // namespace quorvi

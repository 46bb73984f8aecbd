/*
 * Checks a write buffer placed in front of a memory stream. It covers capacity rounding, how many
 * writes reach the target, byte order for pieces of any size, flushing before a seek, failure
 * reporting, and writes made after reads. The memory stream records its data and its count of
 * write calls. It can be given a byte limit, beyond which writes fail.
 */
#include "cad/model/buffered_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvi {
namespace {

// Asked sizes round up to a power of two of at least 4096. 5000 and 4097 give 8192, 0 and -5 give
// 4096, and 1048576 stays as it is.
TEST(BufferedStream, CapacityIsAPowerOfTwoFrom4096) {
  TsgMemoryStream target;
  struct Case {
    std::int64_t asked;
    std::uint32_t capacity;
  };
  for (const Case& c : {Case{1048576, 1048576}, Case{5000, 8192}, Case{0, 4096}, Case{-5, 4096},
                        Case{4097, 8192}}) {
    TBufferedStream s(&target, c.asked);
    EXPECT_EQ(s.GetCapacity(), c.capacity) << c.asked;
  }
}

TEST(BufferedStream, OneTargetWritePerFullBufferAndTheRestAtTheEnd) {
  TsgMemoryStream target;
  std::string expected;
  {
    TBufferedStream s(&target, 4096);
    // Each piece is 12 to 14 bytes, so 1000 pieces come to 120 + 1170 + 12600 = 13890 bytes.
    for (int i = 0; i < 1000; ++i) {
      const std::string piece = "  0\r\nLINE" + std::to_string(i) + "\r\n";
      expected += piece;
      ASSERT_EQ(s.Write(piece.data(), static_cast<std::int64_t>(piece.size())),
                static_cast<std::int64_t>(piece.size()));
    }
    // Only whole buffers are passed on while writing: 13890 / 4096 gives 3 writes, with 1602 bytes
    // still held.
    EXPECT_EQ(target.WriteCalls(), static_cast<std::int64_t>(expected.size() / 4096));
    EXPECT_TRUE(s.Flush());
    EXPECT_FALSE(s.GetFailed());
  }
  EXPECT_EQ(target.Data(), expected);
  // The flush sends the held remainder as one more write.
  EXPECT_EQ(target.WriteCalls(), static_cast<std::int64_t>(expected.size() / 4096) + 1);
}

// Pieces larger than the buffer, and pieces that straddle its end, reach the target whole and in
// order; the buffer's bytes never show through.
TEST(BufferedStream, PiecesOfAnySizeReachTheTargetInOrder) {
  TsgMemoryStream target;
  std::string expected;
  {
    TBufferedStream s(&target, 4096);
    for (const std::size_t size : {std::size_t{10000}, std::size_t{1}, std::size_t{4095}, std::size_t{4097},
                                   std::size_t{3}, std::size_t{8192}}) {
      std::string piece(size, '\0');
      // The letters continue across pieces, so a lost or repeated byte shifts every later letter
      // and fails the comparison.
      for (std::size_t i = 0; i < size; ++i) piece[i] = static_cast<char>('a' + (expected.size() + i) % 26);
      expected += piece;
      ASSERT_EQ(s.Write(piece.data(), static_cast<std::int64_t>(size)), static_cast<std::int64_t>(size));
    }
    EXPECT_TRUE(s.Flush());
  }
  EXPECT_EQ(target.Data(), expected);
}

TEST(BufferedStream, SeekFlushesFirst) {
  TsgMemoryStream target;
  TBufferedStream s(&target, 0);
  const std::int64_t before = s.Seek(0, soCurrent);
  EXPECT_EQ(s.Write("0123456789", 10), 10);
  // Seek flushes first, so the position counts the ten bytes and the target already holds them.
  EXPECT_EQ(s.Seek(0, soCurrent), before + 10);
  EXPECT_EQ(target.Data(), "0123456789");
}

TEST(BufferedStream, FailuresAreReported) {
  // The target takes 5000 bytes at most: the flush of the second buffer fails.
  TsgMemoryStream target(5000);
  TBufferedStream s(&target, 4096);
  std::string data(10000, 'x');
  // 10000 bytes fill two buffers, and the second flush would pass the 5000-byte limit, so fewer
  // bytes are reported taken.
  const std::int64_t taken = s.Write(data.data(), 10000);
  EXPECT_LT(taken, 10000);
  EXPECT_TRUE(s.GetFailed());
  EXPECT_TRUE(s.Flush());  // nothing left to write, but the loss stays known
  EXPECT_TRUE(s.GetFailed());

  TsgMemoryStream small(10);
  TBufferedStream t(&small, 4096);
  EXPECT_EQ(t.Write(data.data(), 20), 20);  // still in the buffer
  // Flushing 20 bytes into a 10-byte target fails and sets the failed flag.
  EXPECT_FALSE(t.Flush());
  EXPECT_TRUE(t.GetFailed());

  // Without a target, writes are still buffered, but Flush reports failure.
  TBufferedStream none(nullptr, 0);
  EXPECT_EQ(none.Write("ab", 2), 2);
  EXPECT_FALSE(none.Flush());
}

TEST(BufferedStream, ReadsThroughTheBufferAndWritesAfterReadingInPlace) {
  TsgMemoryStream target;
  target.Data() = std::string(6000, 'a') + "XYZ";
  TBufferedStream s(&target, 0);
  std::string got(6003, '\0');
  // 6003 bytes need more than one 4096-byte fill of the buffer.
  EXPECT_EQ(s.Read(got.data(), 6003), 6003);
  EXPECT_EQ(got.substr(6000), "XYZ");
  EXPECT_EQ(s.Read(got.data(), 10), 0);  // the end

  target.Data() = "abcdef";
  target.Seek(0, soBeginning);
  TBufferedStream r(&target, 0);
  char two[2];
  EXPECT_EQ(r.Read(two, 2), 2);
  EXPECT_EQ(r.Write("ZZ", 2), 2);  // lands after the two bytes read, not at the end
  EXPECT_TRUE(r.Flush());
  EXPECT_EQ(target.Data(), "abZZef");
}

}  // namespace
}  // namespace quorvi

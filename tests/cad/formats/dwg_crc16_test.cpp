// The CRC-16 of DWG files against its definition, one bit at a time, in each form this processor
// runs: the tables take bytes in groups of sixteen and the last ones at once, the folded form takes
// runs of 64 bytes and more in one lane or eight lanes of sixteen bytes, then what is left by the
// tables. Every length around those sizes, every start alignment and every seed must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "cad/formats/crc_forms.h"
#include "cad/formats/dwg/dwg_crc16.h"

namespace quorvi {
namespace {

std::uint16_t BitwiseCrc(const std::uint8_t* data, std::size_t size, std::uint16_t seed) {
  unsigned crc = seed;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001u : crc >> 1;
  }
  return static_cast<std::uint16_t>(crc);
}

std::vector<std::uint8_t> RandomBytes(std::size_t n, std::mt19937& random) {
  std::vector<std::uint8_t> bytes(n);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

class DwgCrc16 : public dwgtest::EachCrcForm {
 protected:
  std::uint16_t Crc(const std::uint8_t* data, std::size_t size, std::uint16_t seed) const {
    return quorvi::DwgCrc16(data, size, seed, Form());
  }
};

TEST_P(DwgCrc16, AgreesWithTheBitwiseDefinitionForEveryLengthAlignmentAndSeed) {
  std::mt19937 random(31);
  const std::vector<std::uint8_t> bytes = RandomBytes(300 + 16, random);
  for (std::size_t start = 0; start < 16; ++start) {
    for (std::size_t length = 0; length <= 300; ++length) {
      for (const std::uint16_t seed : {std::uint16_t{0}, kDwgCrcSeed, std::uint16_t{0xFFFF},
                                       static_cast<std::uint16_t>(random())}) {
        ASSERT_EQ(Crc(bytes.data() + start, length, seed), BitwiseCrc(bytes.data() + start, length, seed))
            << "start " << start << ", length " << length << ", seed " << seed;
      }
    }
  }
  // Every seed, over a length that takes two groups and a tail, and over one that takes a folded
  // lane and a tail.
  for (unsigned seed = 0; seed <= 0xFFFF; ++seed) {
    const auto s = static_cast<std::uint16_t>(seed);
    ASSERT_EQ(Crc(bytes.data() + 3, 37, s), BitwiseCrc(bytes.data() + 3, 37, s)) << "seed " << seed;
    ASSERT_EQ(Crc(bytes.data() + 1, 85, s), BitwiseCrc(bytes.data() + 1, 85, s)) << "seed " << seed;
  }
}

TEST_P(DwgCrc16, AgreesWithTheBitwiseDefinitionOverRandomBuffersAndIsCarriedOn) {
  std::mt19937 random(2031);
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t size = random() % 5000;
    const std::vector<std::uint8_t> bytes = RandomBytes(size + 1, random);
    const std::size_t start = random() % 2;
    const std::size_t n = size + 1 - start;
    const auto seed = static_cast<std::uint16_t>(random());
    const std::uint16_t whole = Crc(bytes.data() + start, n, seed);
    ASSERT_EQ(whole, BitwiseCrc(bytes.data() + start, n, seed)) << "size " << n;
    // The CRC of the first part is the seed of the rest.
    const std::size_t cut = n == 0 ? 0 : random() % n;
    EXPECT_EQ(Crc(bytes.data() + start + cut, n - cut, Crc(bytes.data() + start, cut, seed)), whole);
  }
  // The standard check value of this CRC-16 (from a zero register), and nothing taken in.
  const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(Crc(check, sizeof check, 0), 0xBB3D);
  EXPECT_EQ(Crc(check, 0, kDwgCrcSeed), kDwgCrcSeed);
}

INSTANTIATE_TEST_SUITE_P(Forms, DwgCrc16, testing::ValuesIn(dwgtest::kCrcForms), dwgtest::CrcFormTestName);

}  // namespace
}  // namespace quorvi

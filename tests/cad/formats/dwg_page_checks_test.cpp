// The 2007 page sum and page CRC against their definitions, one byte at a time in the order the
// 2007 checks take them: the fast forms take eight or sixteen bytes at once and weigh the bytes of
// a run by their place, so every length around a group, a pair of groups and a run, every start
// alignment, and the largest bytes must agree. The sum's vector and plain forms are each checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "cad/formats/dwg/dwg_page_checks.h"
#include "cad/formats/dwg_2007_order.h"
#include "support/loop_forms.h"

namespace quorvi {
namespace {

using Bytes = std::vector<std::uint8_t>;
using dwgtest::TakenIn2007Order;

// The page sum one byte at a time, each step reduced, so that nothing can overflow.
std::uint32_t PlainSum(const std::uint8_t* data, std::size_t size) {
  const std::uint32_t seed = static_cast<std::uint32_t>(size) * 0x343FDu + 0x269EC3u;
  std::uint64_t low = seed & 0xFFFFu;
  std::uint64_t high = seed >> 16;
  for (const std::uint8_t b : TakenIn2007Order(data, size)) {
    low = (low + b) % 0xFFF1;
    high = (high + low) % 0xFFF1;
  }
  return static_cast<std::uint32_t>(high % 0xFFF1 << 16 | low % 0xFFF1);
}

// The page CRC one bit at a time: the reflected polynomial 0xAD93D23594C935A9.
std::uint64_t BitwiseCrc(const std::uint8_t* data, std::size_t size) {
  const std::uint64_t first = static_cast<std::uint64_t>(size) * 0x343FD + 0x269EC3;
  const std::uint32_t second = static_cast<std::uint32_t>(first) * 0x343FDu + 0x269EC3u;
  std::uint64_t crc = ~(static_cast<std::uint64_t>(second) << 32 | first);
  for (const std::uint8_t b : TakenIn2007Order(data, size)) {
    crc ^= b;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0x95AC9329AC4BC9B5ull : crc >> 1;
  }
  return crc;
}

Bytes RandomBytes(std::size_t n, std::mt19937& random) {
  Bytes bytes(n);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

constexpr std::size_t kRun = 0x15B0;

// A page of `size` bytes from `start` of `bytes`.
struct Page {
  Bytes bytes;
  std::size_t start = 0;
  std::size_t size = 0;
  const std::uint8_t* data() const { return bytes.data() + start; }
};

// Every length from 0 to 200 from each of eight starts.
std::vector<Page> ShortPages() {
  std::mt19937 random(2007);
  const Bytes bytes = RandomBytes(200 + 8, random);
  std::vector<Page> pages;
  for (std::size_t start = 0; start < 8; ++start)
    for (std::size_t length = 0; length <= 200; ++length) pages.push_back({bytes, start, length});
  return pages;
}

// Sixty pages of random sizes below a run from random starts; every third ends in zeros.
std::vector<Page> RandomPages() {
  std::mt19937 random(1024);
  std::vector<Page> pages;
  for (int trial = 0; trial < 60; ++trial) {
    const std::size_t size = random() % kRun;
    const std::size_t start = random() % 8;
    Bytes bytes = RandomBytes(size + start, random);
    if (trial % 3 == 0) std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(start + size / 3), bytes.end(), 0);
    pages.push_back({std::move(bytes), start, size});
  }
  return pages;
}

class DwgPage2007Sum : public testsupport::EachLoopForm {};

TEST_P(DwgPage2007Sum, AgreesWithItsDefinitionForEveryShortLengthAndAlignment) {
  for (const Page& p : ShortPages())
    ASSERT_EQ(DwgPage2007Checksum(p.data(), p.size, Form()), PlainSum(p.data(), p.size))
        << "start " << p.start << ", length " << p.size;
}

// Long pages: random bytes, the largest bytes (the partial sums of a run at their highest), bytes
// followed by zeros (from inside a group, on one, and from the page's start), and a single byte
// amid zeros. The longest is long enough that sums not folded run by run would overflow.
TEST_P(DwgPage2007Sum, AgreesWithItsDefinitionOverLongPages) {
  std::mt19937 random(1021);
  const std::size_t lengths[] = {kRun - 1, kRun, kRun + 1, kRun + 8, 2 * kRun + 13, 4 * kRun + 7, 0x7400, 0x10000 + 13};
  for (const std::size_t length : lengths) {
    for (const std::size_t start : {0, 3}) {
      SCOPED_TRACE(testing::Message() << "length " << length << ", start " << start);
      Bytes page = RandomBytes(length + start, random);
      const std::uint8_t* d = page.data() + start;
      EXPECT_EQ(DwgPage2007Checksum(d, length, Form()), PlainSum(d, length));
      std::fill(page.begin(), page.end(), 0xFF);
      EXPECT_EQ(DwgPage2007Checksum(d, length, Form()), PlainSum(d, length));
      for (const std::size_t held : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{33},
                                     kRun - 3, kRun + 8, length / 2, length - 9, length - 1, length}) {
        if (held > length) continue;
        Bytes tail = RandomBytes(length + start, random);
        std::fill(tail.begin() + static_cast<std::ptrdiff_t>(start + held), tail.end(), 0);
        const std::uint8_t* t = tail.data() + start;
        ASSERT_EQ(DwgPage2007Checksum(t, length, Form()), PlainSum(t, length)) << "held " << held;
      }
      Bytes lone(length + start, 0);
      const std::size_t at = start + random() % length;
      lone[at] = 0xFF;
      EXPECT_EQ(DwgPage2007Checksum(lone.data() + start, length, Form()), PlainSum(lone.data() + start, length))
          << at;
      lone[at] = 0;
      EXPECT_EQ(DwgPage2007Checksum(lone.data() + start, length, Form()), PlainSum(lone.data() + start, length));
    }
  }
}

TEST_P(DwgPage2007Sum, AgreesWithItsDefinitionOverRandomPages) {
  for (const Page& p : RandomPages())
    ASSERT_EQ(DwgPage2007Checksum(p.data(), p.size, Form()), PlainSum(p.data(), p.size))
        << "size " << p.size << ", start " << p.start;
}

INSTANTIATE_TEST_SUITE_P(Forms, DwgPage2007Sum, testing::ValuesIn(testsupport::kLoopForms),
                         testsupport::LoopFormTestName);

TEST(DwgPage2007Crc, AgreesWithTheBitwiseDefinitionForEveryShortLengthAndAlignment) {
  for (const Page& p : ShortPages())
    ASSERT_EQ(DwgPage2007Crc(p.data(), p.size), BitwiseCrc(p.data(), p.size))
        << "start " << p.start << ", length " << p.size;
}

TEST(DwgPage2007Crc, AgreesWithTheBitwiseDefinitionOverRandomPages) {
  for (const Page& p : RandomPages())
    ASSERT_EQ(DwgPage2007Crc(p.data(), p.size), BitwiseCrc(p.data(), p.size))
        << "size " << p.size << ", start " << p.start;
}

}  // namespace
}  // namespace quorvi

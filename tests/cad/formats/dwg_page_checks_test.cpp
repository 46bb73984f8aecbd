// The page sums of 2004 and 2007 and the 2007 page CRC against their definitions, one byte (or
// bit) at a time (in the order the 2007 checks take them, for those): the fast forms take eight or
// sixteen bytes at once, weigh the bytes of a run by their place or fold them, so every length
// around a group, a pair of groups and a run, every start alignment, the largest bytes and seeds
// must agree. The sums' vector and plain forms and the CRC's tables and folded forms are each
// checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "cad/formats/crc_forms.h"
#include "cad/formats/dwg/dwg_page_checks.h"
#include "cad/formats/dwg_2007_order.h"
#include "support/loop_forms.h"

namespace quorvi {
namespace {

using Bytes = std::vector<std::uint8_t>;
using dwgtest::TakenIn2007Order;

// The 2004 page sum one byte at a time from `seed`, each step reduced, so that nothing can
// overflow; no bytes leave the seed as it is.
std::uint32_t PlainPageSum(std::uint32_t seed, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return seed;
  std::uint64_t low = seed & 0xFFFFu;
  std::uint64_t high = seed >> 16;
  for (std::size_t i = 0; i < size; ++i) {
    low = (low + data[i]) % 0xFFF1;
    high = (high + low) % 0xFFF1;
  }
  return static_cast<std::uint32_t>(high << 16 | low);
}

// The 2007 page sum one byte at a time, each step reduced, so that nothing can overflow.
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

// Long pages from two starts: random bytes, the largest bytes (the partial sums of a run at their
// highest), bytes followed by zeros (from inside a group, on one, and from the page's start), a
// single byte amid zeros, and zeros alone. The longest are long enough that sums not folded run by
// run would overflow.
std::vector<Page> LongPages() {
  std::mt19937 random(1021);
  std::vector<Page> pages;
  const std::size_t lengths[] = {kRun - 1, kRun, kRun + 1, kRun + 8, 2 * kRun + 13, 4 * kRun + 7, 0x7400, 0x10000 + 13};
  for (const std::size_t length : lengths) {
    for (const std::size_t start : {0, 3}) {
      pages.push_back({RandomBytes(length + start, random), start, length});
      pages.push_back({Bytes(length + start, 0xFF), start, length});
      for (const std::size_t held : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{33},
                                     kRun - 3, kRun + 8, length / 2, length - 9, length - 1, length}) {
        if (held > length) continue;
        Bytes tail = RandomBytes(length + start, random);
        std::fill(tail.begin() + static_cast<std::ptrdiff_t>(start + held), tail.end(), 0);
        pages.push_back({std::move(tail), start, length});
      }
      Bytes lone(length + start, 0);
      pages.push_back({lone, start, length});
      lone[start + random() % length] = 0xFF;
      pages.push_back({std::move(lone), start, length});
    }
  }
  return pages;
}

std::vector<Page> AllPages() {
  std::vector<Page> pages = ShortPages();
  for (const std::vector<Page>& more : {LongPages(), RandomPages()}) {
    pages.insert(pages.end(), more.begin(), more.end());
  }
  return pages;
}

class DwgPage2007Sum : public testsupport::EachLoopForm {};

TEST_P(DwgPage2007Sum, AgreesWithItsDefinitionForEveryShortLengthAndAlignment) {
  for (const Page& p : ShortPages())
    ASSERT_EQ(DwgPage2007Checksum(p.data(), p.size, Form()), PlainSum(p.data(), p.size))
        << "start " << p.start << ", length " << p.size;
}

TEST_P(DwgPage2007Sum, AgreesWithItsDefinitionOverLongPages) {
  for (const Page& p : LongPages())
    ASSERT_EQ(DwgPage2007Checksum(p.data(), p.size, Form()), PlainSum(p.data(), p.size))
        << "length " << p.size << ", start " << p.start;
}

TEST_P(DwgPage2007Sum, AgreesWithItsDefinitionOverRandomPages) {
  for (const Page& p : RandomPages())
    ASSERT_EQ(DwgPage2007Checksum(p.data(), p.size, Form()), PlainSum(p.data(), p.size))
        << "size " << p.size << ", start " << p.start;
}

INSTANTIATE_TEST_SUITE_P(Forms, DwgPage2007Sum, testing::ValuesIn(testsupport::kLoopForms),
                         testsupport::LoopFormTestName);

// The 2004 sum is carried on from a seed: the pages above from seeds at the folding's edges (a
// half of 0xFFF0, of 0xFFF1 and of 0xFFFF, which only the first fold takes below the modulus) and
// from random ones; a page's sum is the seed of the bytes after it.
class DwgPageSum : public testsupport::EachLoopForm {};

TEST_P(DwgPageSum, AgreesWithItsDefinitionOverEveryPageFromEdgeAndRandomSeeds) {
  std::mt19937 random(2004);
  for (const Page& p : AllPages()) {
    for (const std::uint32_t seed : {0u, 1u, 0xFFF0FFF0u, 0xFFF1FFF1u, 0xFFFFFFFFu, 0x0000FFFFu,
                                     static_cast<std::uint32_t>(random())}) {
      ASSERT_EQ(DwgPageChecksum(seed, p.data(), p.size, Form()), PlainPageSum(seed, p.data(), p.size))
          << "size " << p.size << ", start " << p.start << ", seed " << seed;
    }
  }
}

TEST_P(DwgPageSum, IsCarriedOnFromTheSumOfTheBytesBefore) {
  std::mt19937 random(4002);
  for (const Page& p : RandomPages()) {
    const std::size_t cut = p.size == 0 ? 0 : random() % p.size;
    const std::uint32_t first = DwgPageChecksum(0, p.data(), cut, Form());
    EXPECT_EQ(DwgPageChecksum(first, p.data() + cut, p.size - cut, Form()), PlainPageSum(0, p.data(), p.size))
        << "size " << p.size << ", cut " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, DwgPageSum, testing::ValuesIn(testsupport::kLoopForms), testsupport::LoopFormTestName);

class DwgPage2007Crc : public dwgtest::EachCrcForm {
 protected:
  std::uint64_t Crc(const Page& p) const { return quorvi::DwgPage2007Crc(p.data(), p.size, Form()); }
};

TEST_P(DwgPage2007Crc, AgreesWithTheBitwiseDefinitionForEveryShortLengthAndAlignment) {
  for (const Page& p : ShortPages())
    ASSERT_EQ(Crc(p), BitwiseCrc(p.data(), p.size)) << "start " << p.start << ", length " << p.size;
}

TEST_P(DwgPage2007Crc, AgreesWithTheBitwiseDefinitionOverLongAndRandomPages) {
  for (const std::vector<Page>& pages : {LongPages(), RandomPages()}) {
    for (const Page& p : pages) {
      ASSERT_EQ(Crc(p), BitwiseCrc(p.data(), p.size)) << "size " << p.size << ", start " << p.start;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, DwgPage2007Crc, testing::ValuesIn(dwgtest::kCrcForms), dwgtest::CrcFormTestName);

}  // namespace
}  // namespace quorvi

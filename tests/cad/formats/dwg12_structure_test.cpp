// The structure of an R11/R12 drawing is checked where the file carries its check values: the
// header's CRC, with the second header standing in for a damaged header, the sentinels around the
// sections and tables, and each table record's CRC. One bit flipped anywhere in the header's
// addresses or in the tables of a real R11 drawing fails the load or leaves it whole; nothing
// changes without a word. Drawings without these checks (R10 and older) are read as before
// (dwg12_sound_loads_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg12_loads.h"
#include "cad/formats/dwg12_test_bits.h"
#include "cad/model/converter.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
const fs::path kR11 = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg" / "r11" / "entities-2d.dwg";

// Every bit of the bytes [from, to) flipped in turn.
dwg12test::Tally Sweep(const std::string& bytes, std::size_t from, std::size_t to, const dwg12test::R12Load& whole,
                       const char* what) {
  dwg12test::Tally t;
  for (std::size_t at = from; at < to; ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
      const dwg12test::Outcome o = dwg12test::Judge(whole, dwg12test::LoadR12(damaged));
      t.Add(o);
      EXPECT_NE(o, dwg12test::Outcome::Silent) << what << ": byte " << at << ", bit " << bit;
    }
  }
  return t;
}

// The bytes up to 0x60: the version, the section addresses and the first tables' headers.
TEST(Dwg12Structure, FlipsOfTheHeaderFailOrLoadWhole) {
  if (!fs::exists(kR11)) GTEST_SKIP() << "fixture absent: " << kR11;
  const std::string bytes = dwg12test::FileBytes(kR11);
  const dwg12test::R12Load whole = dwg12test::LoadR12(bytes);
  ASSERT_TRUE(whole.Counts.Loaded);
  const dwg12test::Tally t = Sweep(bytes, 0, 0x60, whole, "header");
  EXPECT_EQ(t.Silent, 0);
  EXPECT_EQ(t.Reported, 0);
  std::ostringstream figures;
  figures << t;
  std::printf("r11/entities-2d.dwg, header bytes 0 to 0x5F: %s\n", figures.str().c_str());
}

// The records of the block, layer, line-type and viewport tables, and the headers of those tables
// in the file header and in the second header.
TEST(Dwg12Structure, FlipsOfTheTablesFailOrLoadWhole) {
  if (!fs::exists(kR11)) GTEST_SKIP() << "fixture absent: " << kR11;
  const std::string bytes = dwg12test::FileBytes(kR11);
  const dwg12test::R12Load whole = dwg12test::LoadR12(bytes);
  ASSERT_TRUE(whole.Counts.Loaded);
  struct Table {
    const char* what;
    std::size_t header;
    int number;  // in the second header
  };
  for (const Table& table : {Table{"block table", 0x2C, 1}, Table{"layer table", 0x36, 2},
                             Table{"line-type table", 0x4A, 5}, Table{"viewport table", 0x500, 8}}) {
    const std::size_t size = dwgtest::Le(bytes, table.header, 2), count = dwgtest::Le(bytes, table.header + 2, 2);
    const std::size_t start = dwgtest::Le(bytes, table.header + 6, 4);
    const std::size_t second = dwgtest::SecondHeaderTable(bytes, table.number);
    ASSERT_NE(second, 0u) << table.what;
    const std::pair<std::string, std::pair<std::size_t, std::size_t>> parts[] = {
        {"records", {start, start + count * size}},
        {"header", {table.header, table.header + 10}},
        {"second header's entry", {second, second + 10}},
    };
    for (const auto& [part, range] : parts) {
      const std::string what = std::string(table.what) + " " + part;
      const dwg12test::Tally t = Sweep(bytes, range.first, range.second, whole, what.c_str());
      EXPECT_EQ(t.Silent, 0) << what;
      std::ostringstream figures;
      figures << t;
      std::printf("r11/entities-2d.dwg, %s: %s\n", what.c_str(), figures.str().c_str());
    }
  }
}

// The message of a failed load; empty when the drawing loads.
std::string Failure(const std::string& bytes) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  conv.SetLoading(true, nullptr);
  std::string message;
  try {
    ReadDwg12(conv, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  } catch (const EdwgError& e) {
    message = e.what();
  }
  conv.SetLoading(false, nullptr);
  return message;
}

void PutLong(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + static_cast<std::size_t>(i)) = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutWord(std::string& b, std::size_t at, std::uint16_t v) {
  b.at(at) = static_cast<char>(v & 0xFF);
  b.at(at + 1) = static_cast<char>(v >> 8);
}

// Edits that keep every check value: the two headers disagree, or their addresses do not lie
// between the sentinels. And check values damaged: the second header stands in for the header
// only when it checks itself.
TEST(Dwg12Structure, HeadersAndSentinelsThatDisagreeFailTheLoad) {
  if (!fs::exists(kR11)) GTEST_SKIP() << "fixture absent: " << kR11;
  const std::string bytes = dwg12test::FileBytes(kR11);
  const std::size_t body = dwgtest::SecondHeaderBody(bytes), layers = dwgtest::SecondHeaderTable(bytes, 2);
  const std::uint32_t entitiesEnd = dwgtest::Le(bytes, 0x18, 4);
  // The entity section's last record: the section ending before it ends on a record boundary.
  const std::size_t lastEntity = [&] {
    std::size_t last = 0;
    for (const std::size_t p : dwgtest::R12Records(bytes))
      if (p < entitiesEnd) last = p;
    return last;
  }();
  auto redoHeader = [](std::string& b) { dwgtest::RedoCrc(b, 0, 0x6BD); };
  struct Case {
    const char* what;
    std::function<void(std::string&)> edit;
    const char* failure;  // empty: loads whole
  };
  const Case cases[] = {
      {"the header's CRC damaged", [](std::string& b) { b[0x6BD] ^= 1; }, ""},
      {"the second header's CRC damaged", [&](std::string& b) { b[body + 136] ^= 1; }, ""},
      {"both CRCs damaged",
       [&](std::string& b) {
         b[0x6BD] ^= 1;
         b[body + 136] ^= 1;
       },
       kDwg12HeaderError},
      {"the header's entity section ending a record early",
       [&](std::string& b) {
         PutLong(b, 0x18, static_cast<std::uint32_t>(lastEntity));
         redoHeader(b);
       },
       kDwg12HeaderError},
      {"both headers' entity section ending a record early",
       [&](std::string& b) {
         PutLong(b, 0x18, static_cast<std::uint32_t>(lastEntity));
         redoHeader(b);
         PutLong(b, body + 8, static_cast<std::uint32_t>(lastEntity));
         dwgtest::RedoSecondHeaderCrc(b);
       },
       kDwg12HeaderError},
      {"the header's layer count one less",
       [&](std::string& b) {
         PutWord(b, 0x38, 1);
         redoHeader(b);
       },
       kDwg12HeaderError},
      {"both headers' layer count one less",
       [&](std::string& b) {
         PutWord(b, 0x38, 1);
         redoHeader(b);
         PutWord(b, layers + 4, 1);
         dwgtest::RedoSecondHeaderCrc(b);
       },
       kDwg12HeaderError},
      {"the entity section's begin sentinel damaged", [](std::string& b) { b[0x6C0] ^= 1; }, kDwg12HeaderError},
      {"a layer record's check value damaged", [&](std::string& b) { b[dwgtest::Le(b, 0x3C, 4) + 40] ^= 1; },
       kDwg12TableError},
  };
  for (const Case& c : cases) {
    std::string damaged = bytes;
    c.edit(damaged);
    EXPECT_EQ(Failure(damaged), c.failure) << c.what;
  }
}

}  // namespace
}  // namespace quorvi

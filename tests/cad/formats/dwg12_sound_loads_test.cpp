// Sound R12-and-older drawings load without a word: every real drawing gives what it gave before
// its structure's check values were read, a paper-space viewport (which the reader passes over by
// design) is no loss when it checks, and a table entry the user deleted takes no part in the load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/formats/dwg12_loads.h"
#include "cad/formats/dwg12_test_bits.h"
#include "cad/model/converter.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
const fs::path kDwgDir = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

struct CountCase {
  const char* file;
  dwg12test::LoadCounts counts;
};

// As the reader loaded them before it read the header's, the sentinels' and the table records'
// check values: {loaded, model, paper, in blocks, vertices and attributes, blocks, layers, line
// types, skipped}.
const CountCase kRealDrawings[] = {
    {"r2.6/entities.dwg", {true, 15, 0, 11, 4, 3, 2, 3, 0}},
    {"r9/entities.dwg", {true, 16, 0, 11, 7, 3, 2, 3, 0}},
    {"r10/entities.dwg", {true, 16, 0, 11, 7, 3, 2, 3, 0}},
    {"r10/tmp_line.dwg", {true, 1, 0, 1, 0, 1, 1, 3, 0}},
    {"r11/entities-2d.dwg", {true, 13, 0, 10, 4, 3, 2, 3, 0}},
    {"r11/entities-3d.dwg", {true, 14, 0, 10, 4, 3, 2, 3, 0}},
};

TEST(Dwg12SoundLoads, EveryRealDrawingLoadsAsBefore) {
  for (const CountCase& c : kRealDrawings) {
    const fs::path path = kDwgDir / c.file;
    if (!fs::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
    EXPECT_EQ(dwg12test::CountLoad(dwg12test::FileBytes(path)), c.counts) << c.file;
  }
}

// No byte of a real drawing goes through the CRC twice in a load: of an R11 drawing the file
// header, the records of the tables read, every entity and block record and the second header once
// each; of an older drawing (which carries no check values) no more than its records, and only as
// many as it takes to find that out.
TEST(Dwg12SoundLoads, EachByteGoesThroughTheCrcAtMostOnce) {
  for (const CountCase& c : kRealDrawings) {
    const fs::path path = kDwgDir / c.file;
    if (!fs::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
    const std::string bytes = dwg12test::FileBytes(path);
    const bool r11 = bytes.compare(0, 6, "AC1009") == 0;
    TsgDXFConverter conv;
    conv.InitializeSections();
    conv.SetLoading(true, nullptr);
    Tdwg12Reader reader(&conv, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    reader.SetVersion(r11 ? acR12 : bytes.compare(0, 6, "AC1006") == 0 ? acR10 : acR09);
    reader.ReadFile();
    conv.SetLoading(false, nullptr);
    std::size_t records = 0;  // the bytes each record's CRC covers
    for (const std::size_t p : dwgtest::R12Records(bytes)) records += dwgtest::Le(bytes, p + 2, 2) - 2;
    if (r11) {
      std::size_t tables = 0;
      for (const std::size_t header : {0x2C, 0x36, 0x40, 0x4A, 0x500})
        tables += dwgtest::Le(bytes, header + 2, 2) * (dwgtest::Le(bytes, header, 2) - 2);
      EXPECT_EQ(reader.CrcBytes(), 0x6BD + tables + records + 136) << c.file;
    } else {
      EXPECT_LE(reader.CrcBytes(), records / 2 + 100) << c.file;
    }
  }
}

// The first live record of the entity section.
std::size_t FirstLiveEntity(const std::string& bytes) {
  for (const std::size_t p : dwgtest::R12Records(bytes))
    if ((static_cast<std::uint8_t>(bytes[p]) & 0x80) == 0) return p;
  return 0;
}

// The first entity of a real drawing given another kind: a paper-space viewport whose check value
// holds is passed over without a word; one whose check value does not hold, a kind the format does
// not have, and a viewport in a drawing of a version before viewports are counted.
TEST(Dwg12SoundLoads, AViewportRecordThatChecksIsNoLoss) {
  struct Case {
    const char* what;
    const char* file;
    std::uint8_t kind;
    bool checks;  // the record's CRC worked out again
    std::int64_t skipped;
  };
  const Case cases[] = {
      {"a viewport", "r11/entities-2d.dwg", 24, true, 0},
      {"a point damaged into a viewport", "r11/entities-2d.dwg", 24, false, 1},
      {"a kind the format does not have", "r11/entities-2d.dwg", 25, true, 1},
      {"a viewport in an R10 drawing", "r10/entities.dwg", 24, false, 1},
  };
  for (const Case& c : cases) {
    const fs::path path = kDwgDir / c.file;
    if (!fs::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
    std::string bytes = dwg12test::FileBytes(path);
    const dwg12test::LoadCounts whole = dwg12test::CountLoad(bytes);
    const std::size_t p = FirstLiveEntity(bytes);
    ASSERT_NE(p, 0u) << c.what;
    bytes[p] = static_cast<char>(c.kind);
    if (c.checks) dwgtest::RedoCrc(bytes, p, p + dwgtest::Le(bytes, p + 2, 2) - 2);
    const dwg12test::LoadCounts got = dwg12test::CountLoad(bytes);
    ASSERT_TRUE(got.Loaded) << c.what;
    EXPECT_EQ(got.Model, whole.Model - 1) << c.what;
    EXPECT_EQ(got.Skipped, c.skipped) << c.what;
  }
}

// The view is the live "*ACTIVE" viewport's: the deleted one before it in the R11 drawing's table,
// given another view direction (and its check value), changes nothing.
TEST(Dwg12SoundLoads, ADeletedActiveViewportGivesNoView) {
  const fs::path path = kDwgDir / "r11/entities-2d.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
  std::string bytes = dwg12test::FileBytes(path);
  const std::size_t size = dwgtest::Le(bytes, 0x500, 2), start = dwgtest::Le(bytes, 0x506, 4);
  ASSERT_EQ(dwgtest::Le(bytes, 0x502, 2), 2u);
  ASSERT_EQ(static_cast<std::uint8_t>(bytes[start]), 0x80) << "the first viewport record is a deleted one";
  ASSERT_EQ(bytes.substr(start + 1, 8), std::string("*ACTIVE\0", 8));
  const dwg12test::R12Load whole = dwg12test::LoadR12(bytes);
  // View direction (1, 0, 0) in the deleted record.
  const std::string one("\0\0\0\0\0\0\xF0\x3F", 8), zero(8, '\0');
  bytes.replace(start + 91, 24, one + zero + zero);
  dwgtest::RedoCrc(bytes, start, start + size - 2);
  const dwg12test::R12Load got = dwg12test::LoadR12(bytes);
  EXPECT_EQ(got.Counts, whole.Counts);
  EXPECT_EQ(got.Contents, whole.Contents);
}

}  // namespace
}  // namespace quorvi

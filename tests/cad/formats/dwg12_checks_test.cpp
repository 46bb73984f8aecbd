// The check values of R11/R12 drawings against the real drawings of the shared fixtures: our CRC
// reproduces every CRC the CAD program stored (the file header's, every entity record's of the
// three entity sections, every table record's, the second header's) and every sentinel is where
// the layout puts it. R10 and older drawings carry none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg12_checks.h"
#include "cad/formats/dwg/dwg_crc16.h"
#include "cad/formats/dwg12_layout_walk.h"

namespace quorvi {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;
const fs::path kDwgDir = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

Bytes LoadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint16_t Word(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8); }
std::uint32_t Long(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(Word(b, at)) | static_cast<std::uint32_t>(Word(b, at + 2)) << 16;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + "\n";
  return s;
}

TEST(Dwg12Checks, TheCrcIsTheReflectedCrc16WithTheFormatsSeed) {
  const std::string check = "123456789";
  const auto* p = reinterpret_cast<const std::uint8_t*>(check.data());
  EXPECT_EQ(DwgCrc16(p, check.size(), 0), 0xBB3D) << "the standard check value of this CRC-16";
  EXPECT_EQ(DwgCrc16(p, 0), kDwgCrcSeed) << "nothing taken in: the seed";
  // Each end sentinel is its begin sentinel inverted, and no two parts share one.
  for (int a = 0; a <= static_cast<int>(Dwg12Part::SecondHeader); ++a) {
    const auto part = static_cast<Dwg12Part>(a);
    for (std::size_t i = 0; i < kDwg12SentinelSize; ++i)
      EXPECT_EQ(Dwg12SentinelEnd(part)[i], static_cast<std::uint8_t>(~Dwg12SentinelBegin(part)[i]));
    for (int c = 0; c < a; ++c) EXPECT_NE(Dwg12SentinelBegin(part), Dwg12SentinelBegin(static_cast<Dwg12Part>(c)));
  }
}

struct R11Case {
  const char* file;
  int entityRecords;  // entity section and block section (the extra section is empty)
  int tableRecords;   // 3 blocks, 2 layers, 2 styles, 1 line type, 2 viewports, 1 application
};

class Dwg12ChecksR11 : public testing::TestWithParam<R11Case> {};

TEST_P(Dwg12ChecksR11, EveryStoredCrcAndSentinelIsReproduced) {
  const fs::path path = kDwgDir / "r11" / GetParam().file;
  if (!fs::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
  const Bytes bytes = LoadFile(path);
  const dwg12test::LayoutWalk walk = dwg12test::WalkDwg12Layout(bytes);
  EXPECT_TRUE(walk.Faults.empty()) << Joined(walk.Faults);
  EXPECT_EQ(walk.HeaderCrcs, 2);
  EXPECT_EQ(walk.EntityCrcs, GetParam().entityRecords);
  EXPECT_EQ(walk.TableCrcs, GetParam().tableRecords);
  EXPECT_EQ(walk.Sentinels, 2 * 14);
}

TEST_P(Dwg12ChecksR11, OneChangedByteIsFoundWhereItLies) {
  const fs::path path = kDwgDir / "r11" / GetParam().file;
  if (!fs::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
  const Bytes bytes = LoadFile(path);
  struct Damage {
    std::size_t at;
    const char* fault;
  };
  const std::size_t firstEntity = Long(bytes, 0x14);
  const std::size_t layers = Long(bytes, 0x36 + 6);
  const Damage cases[] = {
      {0x239, "file header: CRC"},                                       // the view direction
      {firstEntity + 9, "entity section record at"},                     // the first entity's fields
      {Long(bytes, 0x1C) + 9, "block section record at"},                // the first block's fields
      {layers + 5, "table at header 0x36, record 0"},                    // the first layer's name
      {firstEntity - 3, "entity section begin sentinel"},
      {bytes.size() - 20, "second header: CRC"},                         // the second header's own offset
  };
  for (const Damage& d : cases) {
    Bytes damaged = bytes;
    damaged.at(d.at) ^= 0x10;
    const dwg12test::LayoutWalk walk = dwg12test::WalkDwg12Layout(damaged);
    ASSERT_FALSE(walk.Faults.empty()) << "byte " << d.at;
    bool named = false;
    for (const std::string& f : walk.Faults) named = named || f.find(d.fault) != std::string::npos;
    EXPECT_TRUE(named) << "byte " << d.at << ": " << Joined(walk.Faults);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Dwg12ChecksR11,
                         testing::Values(R11Case{"entities-2d.dwg", 21 + 16, 11}, R11Case{"entities-3d.dwg", 22 + 16, 11}),
                         [](const testing::TestParamInfo<R11Case>& info) {
                           return std::string(info.param.file).substr(9, 2);
                         });

// R10 and older drawings: no sentinel anywhere, no CRC after the header, entity records that end
// with their fields and table records without a CRC.
TEST(Dwg12Checks, OlderDrawingsCarryNone) {
  for (const char* name : {"r10/entities.dwg", "r10/tmp_line.dwg", "r9/entities.dwg", "r2.6/entities.dwg"}) {
    SCOPED_TRACE(name);
    const fs::path path = kDwgDir / name;
    if (!fs::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
    const Bytes bytes = LoadFile(path);
    for (int a = 0; a <= static_cast<int>(Dwg12Part::SecondHeader); ++a) {
      for (const Dwg12Sentinel& s : {Dwg12SentinelBegin(static_cast<Dwg12Part>(a)), Dwg12SentinelEnd(static_cast<Dwg12Part>(a))})
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), s.begin(), s.end()), bytes.end()) << "part " << a;
    }
    const std::size_t entities = Long(bytes, 0x14);
    EXPECT_NE(DwgCrc16(bytes.data(), entities - 2), Word(bytes, entities - 2)) << "no header CRC before the entities";
    int records = 0, withCrc = 0;
    for (std::size_t p = entities; p < Long(bytes, 0x18); p += Word(bytes, p + 2)) {
      ASSERT_GE(Word(bytes, p + 2), 8);
      ++records;
      if (DwgCrc16(bytes.data() + p, Word(bytes, p + 2) - 2u) == Word(bytes, p + Word(bytes, p + 2) - 2)) ++withCrc;
    }
    EXPECT_GT(records, 0);
    EXPECT_EQ(withCrc, 0);
    // The block, layer, style and line-type tables: records without a CRC in their last bytes.
    int tableRecords = 0, tableCrcs = 0;
    for (const std::size_t header : {0x2C, 0x36, 0x40, 0x4A}) {
      const std::size_t size = Word(bytes, header), start = Long(bytes, header + 6);
      for (std::size_t i = 0; i < Word(bytes, header + 2); ++i, ++tableRecords) {
        const std::size_t record = start + i * size;
        if (DwgCrc16(bytes.data() + record, size - 2) == Word(bytes, record + size - 2)) ++tableCrcs;
      }
    }
    EXPECT_GT(tableRecords, 0);
    EXPECT_EQ(tableCrcs, 0);
  }
}

}  // namespace
}  // namespace quorvi

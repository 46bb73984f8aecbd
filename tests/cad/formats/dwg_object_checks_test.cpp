// The check values of R13-to-2010 drawings: every object ends with the CRC of its bytes, every block
// of the object map with the CRC of its own. Real drawings load as they did before the checks were
// read; a damaged type or map block fails the load or is left out and counted, never read as
// something else without a word.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/formats/dwg/dwg_crc16.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/formats/dwg_model_walk.h"
#include "cad/model/table_items.h"
#include "tools/dwg_small_drawing.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using dwgtest::LoadBytes;
using dwgtest::ModelObject;

const fs::path kDwgDir = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

// The objects a load brought into the model, as one number: the handles and kinds in order.
std::uint64_t ModelDigest(const std::vector<ModelObject>& objects) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](std::uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
  for (const ModelObject& o : objects) {
    for (int k = 0; k < 8; ++k) mix(static_cast<std::uint8_t>(o.Handle >> (8 * k)));
    for (const char* c = o.Kind->name; *c != '\0'; ++c) mix(static_cast<std::uint8_t>(*c));
  }
  return h;
}

// Every R13-to-2010 drawing of the fixtures as the reader loaded it before it read the objects'
// and the map's check values: the model objects reached (with the proxies' parts, which have no
// handle), those with a handle, the objects left out, and the digest of the handles and kinds.
struct FixtureLoad {
  const char* file;
  std::size_t objects;
  std::size_t handles;
  std::int64_t skipped;
  std::uint64_t digest;
};

constexpr FixtureLoad kFixtureLoads[] = {
    {"2000/Arc.dwg", 30, 26, 0, 0x17312a926b943577},         {"2000/Donut.dwg", 32, 26, 0, 0xf78bacfb3253dc93},
    {"2000/Ellipse.dwg", 30, 26, 0, 0x2e7339b8fd79292a},     {"2000/Line.dwg", 30, 26, 0, 0x8f99adc19381417d},
    {"2000/Point.dwg", 30, 26, 0, 0x8d05b671debf3b59},       {"2000/PolyLine3D.dwg", 36, 32, 0, 0x38c03413c031dae5},
    {"2000/Polygon.dwg", 40, 26, 0, 0x7b2a0f27cebce7b0},     {"2000/Polyline.dwg", 35, 26, 0, 0x2c301c6244c1896a},
    {"2000/Spline.dwg", 30, 26, 0, 0xa1bced2df70645c0},      {"2000/Text.dwg", 30, 26, 0, 0x95027276028877be},
    {"2000/circle.dwg", 30, 26, 0, 0xc9455a720dd71654},      {"2004/Arc.dwg", 30, 26, 0, 0xfbfc90cda3f6c2e1},
    {"2004/Donut.dwg", 32, 26, 0, 0x0d47f44b1799a5cd},       {"2004/Ellipse.dwg", 30, 26, 0, 0x78d523a0597f4c24},
    {"2004/Line.dwg", 30, 26, 0, 0x5c4736bc03a3485f},        {"2004/Point.dwg", 30, 26, 0, 0x4660d7e3980498e7},
    {"2004/PolyLine3D.dwg", 36, 32, 0, 0x46fb90309d1c538b},  {"2004/Polygon.dwg", 40, 26, 0, 0x59e25d51b1f8038a},
    {"2004/Polyline.dwg", 35, 26, 0, 0xfdefad1d17dda73c},    {"2004/Spline.dwg", 30, 26, 0, 0xe38a0bf698b048ba},
    {"2004/Text.dwg", 30, 26, 0, 0xa3593d9214b045d0},        {"2004/circle.dwg", 30, 26, 0, 0x10aa8dc9c37d3ed2},
    {"2007/Arc.dwg", 30, 26, 0, 0xc43b9c43e0269c1d},         {"2007/Donut.dwg", 32, 26, 0, 0x8d3a1d43ca341779},
    {"2007/Ellipse.dwg", 30, 26, 0, 0x652d03f9bcd60b00},     {"2007/Line.dwg", 30, 26, 0, 0x7e1b95d6019c737b},
    {"2007/Point.dwg", 30, 26, 0, 0x9a638a5cf813f23b},       {"2007/PolyLine3D.dwg", 36, 32, 0, 0xa16391cadc065ff7},
    {"2007/Polygon.dwg", 40, 26, 0, 0xd10a0f329835206e},     {"2007/Polyline.dwg", 35, 26, 0, 0xbf9cdab9c3baf360},
    {"2007/Spline.dwg", 30, 26, 0, 0xd2360eb1d208169e},      {"2007/Text.dwg", 30, 26, 0, 0xd94e4db4ee224a74},
    {"2007/circle.dwg", 30, 26, 0, 0x446d2bbce01acfce},      {"2010/Arc.dwg", 30, 26, 0, 0x1e3306afb56827e6},
    {"2010/Donut.dwg", 32, 26, 0, 0xe813223260607662},       {"2010/Ellipse.dwg", 30, 26, 0, 0x7a2f5b431f8b8cd3},
    {"2010/Line.dwg", 30, 26, 0, 0x85da01161f776042},        {"2010/Point.dwg", 30, 26, 0, 0x73fe6602f1fe86aa},
    {"2010/PolyLine3D.dwg", 36, 32, 0, 0x5064dd09a2d4686e},  {"2010/Polygon.dwg", 40, 26, 0, 0x01ec477035a95027},
    {"2010/Polyline.dwg", 35, 26, 0, 0xc2a5d2680258b8cb},    {"2010/Spline.dwg", 30, 26, 0, 0x0ea5cbb55feb3dd7},
    {"2010/Text.dwg", 30, 26, 0, 0x1147e9d9a7da70da},        {"2010/circle.dwg", 30, 26, 0, 0xfbee3fff3c3d6267},
    {"example_2000.dwg", 4146, 324, 0, 0xb269b5eb899ed685},  {"example_2004.dwg", 4146, 324, 0, 0x7f5b640baf23ced7},
    {"example_2007.dwg", 4146, 324, 0, 0x7bb6bf3eb9754a79},  {"example_2010.dwg", 4146, 324, 0, 0x47da62480bd5b6c9},
    {"example_r13.dwg", 5434, 5334, 0, 0xe38556fef56d3651},  {"example_r14.dwg", 4146, 324, 0, 0xc34dbdfafeb4c627},
};

// The objects of a drawing's map whose bytes match their check values, and all of them.
std::pair<std::size_t, std::size_t> SoundObjects(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string version(6, '\0');
  in.read(version.data(), 6);
  in.seekg(0);
  TsgDWGConverter converter;
  TsgDWGVersion v = acR2000;
  converter.GetDWGVersion(version, v);
  converter.SetLoading(true, nullptr);
  TdwgReader reader(converter, in);
  reader.SetVersion(v);
  reader.ReadFile();
  converter.SetLoading(false, nullptr);
  return {reader.SoundObjects(), reader.MapCount()};
}

// Each drawing also carries a matching check value on every object, as the reader finds its
// objects' extents in each version (the handle stream's size first in 2010, the rebuilt image of
// 2004 and later).
TEST(DwgObjectChecks, EveryRealDrawingLoadsAsBeforeTheChecksWereRead) {
  if (!fs::exists(kDwgDir)) GTEST_SKIP() << "fixtures absent: " << kDwgDir;
  std::size_t listed = 0;
  for (const char* dir : {"2000", "2004", "2007", "2010"}) {
    for (const auto& entry : fs::directory_iterator(kDwgDir / dir)) listed += entry.path().extension() == ".dwg";
  }
  EXPECT_EQ(std::size(kFixtureLoads), listed + 6) << "a drawing of the fixtures is not in the table";
  for (const FixtureLoad& f : kFixtureLoads) {
    SCOPED_TRACE(f.file);
    TsgDWGImage image;
    image.LoadFromFile((kDwgDir / f.file).string());
    std::size_t objects = 0;
    dwgtest::WalkModel(*image.Converter(), [&](TsgDXFEntity*) { ++objects; });
    const std::vector<ModelObject> handles = dwgtest::ModelObjects(*image.Converter());
    EXPECT_EQ(objects, f.objects);
    EXPECT_EQ(handles.size(), f.handles);
    EXPECT_EQ(image.SkippedObjects(), f.skipped);
    EXPECT_EQ(ModelDigest(handles), f.digest);
    const auto [sound, mapped] = SoundObjects(kDwgDir / f.file);
    EXPECT_EQ(sound, mapped);
  }
}

// --- damaged copies

enum class Outcome { Failed, Whole, Reported, Silent };

struct Tally {
  std::array<int, 4> n{};
  void Add(Outcome o) { ++n[static_cast<std::size_t>(o)]; }
  std::string Text() const {
    return std::to_string(n[0]) + " failed, " + std::to_string(n[1]) + " whole, " + std::to_string(n[2]) +
           " reported, " + std::to_string(n[3]) + " silent";
  }
};

// A damaged copy loaded against the intact load's objects: it fails, or loses nothing and says
// nothing, or says it left out at least as many objects as it lost (by handle and kind: an object
// read as another kind is lost too).
Outcome LoadDamaged(const std::string& bytes, const std::vector<ModelObject>& whole, std::string& detail) {
  TsgDWGImage image;
  std::istringstream in(bytes);
  try {
    image.LoadFromStream(in);
  } catch (const EdwgError&) {
    return Outcome::Failed;
  }
  const std::size_t lost = dwgtest::LostObjects(whole, dwgtest::ModelObjects(*image.Converter()));
  const std::int64_t skipped = image.SkippedObjects();
  detail = std::to_string(lost) + " lost, " + std::to_string(skipped) + " reported";
  if (skipped == 0 && lost == 0) return Outcome::Whole;
  return static_cast<std::int64_t>(lost) <= skipped ? Outcome::Reported : Outcome::Silent;
}

// The objects of the intact load that the drawing's object map names. (The model gives the tables
// and blocks it makes itself handles of its own after the drawing's, in the order it makes them;
// an object left out shifts those.)
std::vector<ModelObject> IntactLoad(const std::string& bytes) {
  TsgDWGImage image;
  std::istringstream in(bytes);
  image.LoadFromStream(in);
  EXPECT_EQ(image.SkippedObjects(), 0);
  std::set<std::uint64_t> mapped;
  for (const auto& object : dwgtest::ObjectMap(bytes)) mapped.insert(object.first);
  std::vector<ModelObject> objects = dwgtest::ModelObjects(*image.Converter());
  std::erase_if(objects, [&](const ModelObject& o) { return mapped.count(o.Handle) == 0; });
  return objects;
}

// Each damaged load of a large drawing costs as much as the intact one. The tests take one bit of
// each field, a different one from field to field so that every bit position is taken across the
// drawing; with QUORVI_FULL_DAMAGE_SWEEPS set in the environment they take every bit.
bool FullSweeps() { return std::getenv("QUORVI_FULL_DAMAGE_SWEEPS") != nullptr; }

// The damage sweeps are split into slices that run as tests of their own, side by side.
constexpr int kSlices = 4;

struct Sweep {
  const char* file;
  int slice;
};

std::string SweepName(const ::testing::TestParamInfo<Sweep>& info) {
  std::string name = info.param.file;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + "_" + std::to_string(info.param.slice);
}

std::vector<Sweep> Sweeps() {
  std::vector<Sweep> sweeps;
  for (const char* file : {"example_r14.dwg", "example_2000.dwg"}) {
    for (int slice = 0; slice < kSlices; ++slice) sweeps.push_back(Sweep{file, slice});
  }
  return sweeps;
}

class DwgObjectChecksSweep : public ::testing::TestWithParam<Sweep> {};

// Flips the bits of the type field (the bit short that opens an object's data) of each object of
// an R13-to-2000 drawing whose index in the map is `first`, `first` + `step` …, one at a time, and
// loads each copy against the intact load: every bit, or only bit i mod the field's length of the
// i-th object when `every` is false.
Tally FlipTypeBits(const fs::path& path, std::size_t first, std::size_t step, bool every) {
  std::string bytes = LoadBytes(path);
  const std::vector<ModelObject> whole = IntactLoad(bytes);
  const auto objects = dwgtest::ObjectMap(bytes);
  EXPECT_FALSE(objects.empty());
  Tally tally;
  for (std::size_t i = first; i < objects.size(); i += step) {
    const std::size_t data = dwgtest::ObjectData(bytes, objects[i].second);
    // Two bits of code, then a byte (01) or a word (00) of value.
    const int code = static_cast<std::uint8_t>(bytes.at(data)) >> 6;
    const int bits = 2 + (code == 0 ? 16 : code == 1 ? 8 : 0);
    for (int bit = 0; bit < bits; ++bit) {
      if (!every && static_cast<std::size_t>(bit) != i % static_cast<std::size_t>(bits)) continue;
      char& at = bytes[data + static_cast<std::size_t>(bit / 8)];
      const char mask = static_cast<char>(0x80 >> (bit % 8));
      at ^= mask;
      std::string detail;
      const Outcome o = LoadDamaged(bytes, whole, detail);
      at ^= mask;
      tally.Add(o);
      EXPECT_NE(o, Outcome::Silent) << "object " << std::hex << objects[i].first << std::dec << ", bit " << bit << ": "
                                    << detail;
    }
  }
  return tally;
}

// Every bit of the type field of every object of two small drawings: a type read as a kind the
// model does not hold (a dictionary, an application id, a control object), as no kind at all, or as
// another kind it holds must not take an entity or a table item out of the drawing, or change it,
// without a word.
TEST(DwgDamagedFiles, FlippedTypeBitsNeverLoseObjectsQuietly) {
  for (const char* name : {"2000/Text.dwg", "2000/Polyline.dwg"}) {
    const fs::path path = kDwgDir / name;
    if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    SCOPED_TRACE(name);
    std::printf("%s, flipped type bits: %s\n", name, FlipTypeBits(path, 0, 1, true).Text().c_str());
  }
}

// The same over the larger drawings of R14 and 2000, a slice of their objects at a time. A damaged
// table entry or block header fails the load (other objects find it by handle).
TEST_P(DwgObjectChecksSweep, FlippedTypeBitsFailOrSayWhatTheyLost) {
  const fs::path path = kDwgDir / GetParam().file;
  if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  const bool every = FullSweeps();
  const Tally tally = FlipTypeBits(path, static_cast<std::size_t>(GetParam().slice), kSlices, every);
  std::printf("%s, %s of the type field of objects %d mod %d: %s\n", GetParam().file, every ? "every bit" : "one bit",
              GetParam().slice, kSlices, tally.Text().c_str());
}

// Every bit of the object map, a slice of its bytes at a time. A damaged block would move objects
// onto other objects' bytes or drop them; the blocks' check values tell.
TEST_P(DwgObjectChecksSweep, FlippedMapBitsFailOrLoadWhole) {
  const fs::path path = kDwgDir / GetParam().file;
  if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  std::string bytes = LoadBytes(path);
  const std::vector<ModelObject> whole = IntactLoad(bytes);
  const auto [offset, size] = dwgtest::ObjectMapSection(bytes);
  ASSERT_GT(size, 0u);
  Tally tally;
  const std::size_t first = size * static_cast<std::size_t>(GetParam().slice) / kSlices;
  const std::size_t last = size * static_cast<std::size_t>(GetParam().slice + 1) / kSlices;
  const bool every = FullSweeps();
  for (std::size_t p = offset + first; p < offset + last; ++p) {
    for (int bit = 0; bit < 8; ++bit) {
      if (!every && static_cast<std::size_t>(bit) != p % 8) continue;
      const char mask = static_cast<char>(1 << bit);
      bytes[p] ^= mask;
      std::string detail;
      const Outcome o = LoadDamaged(bytes, whole, detail);
      bytes[p] ^= mask;
      tally.Add(o);
      EXPECT_NE(o, Outcome::Silent) << "map byte " << p - offset << ", bit " << bit << ": " << detail;
    }
  }
  std::printf("%s, %s of the map's bytes %zu to %zu of %zu: %s\n", GetParam().file, every ? "every bit" : "one bit",
              first, last, size, tally.Text().c_str());
}

INSTANTIATE_TEST_SUITE_P(RealDrawings, DwgObjectChecksSweep, ::testing::ValuesIn(Sweeps()), SweepName);

// --- a damaged object map

// The blocks of objects of an R13-to-2000 drawing's object map: each one's file offset (its size
// word) and size (size word and pairs; its CRC follows).
std::vector<std::pair<std::size_t, std::size_t>> MapBlocks(const std::string& bytes) {
  std::vector<std::pair<std::size_t, std::size_t>> blocks;
  std::size_t p = dwgtest::ObjectMapSection(bytes).first;
  for (;;) {
    const std::size_t size = static_cast<std::size_t>(static_cast<std::uint8_t>(bytes.at(p))) << 8 |
                             static_cast<std::uint8_t>(bytes.at(p + 1));
    if (size <= 2) return blocks;
    blocks.emplace_back(p, size);
    p += size + 2;
  }
}

// One bit of one block of the object map: the objects that block locates are left out and counted,
// and every other object loads, as the blocks before and after it match their check values. A
// table entry or block header asked for by handle that the block may have located fails the load
// with the map's message (the drawing's first block holds its tables). The bit is taken in a
// pair's value, in the top bit of a pair's last byte (two pairs read as one), and in the CRC.
TEST(DwgObjectMapDamage, OneDamagedBlockLeavesItsObjectsOutAndCounted) {
  constexpr std::int64_t kFails = -1;
  const struct {
    const char* file;
    std::size_t block;
    std::ptrdiff_t at;  // from the block's first pair; negative: from the end of its CRC
    std::uint8_t mask;
    std::int64_t leftOut;  // or kFails
  } cases[] = {
      // 1,014 pairs; a pair's last byte read as going on is counted as one pair more.
      {"example_r13.dwg", 1, 40, 0x02, 1014},
      {"example_r13.dwg", 3, 2, 0x80, 1015},
      // 27 objects the model does not keep.
      {"example_r13.dwg", 6, -1, 0x10, 27},
      {"example_r13.dwg", 0, 7, 0x01, kFails},
      // 214 objects, 9 of them entities the model keeps.
      {"example_r14.dwg", 1, 101, 0x08, 214},
      {"example_r14.dwg", 1, -2, 0x01, 214},
      {"example_r14.dwg", 0, 600, 0x04, kFails},
      {"example_2000.dwg", 1, 3, 0x80, 65},
      {"example_2000.dwg", 1, 20, 0x20, 64},
      {"example_2000.dwg", 0, 33, 0x01, kFails},
  };
  for (const auto& c : cases) {
    const fs::path path = kDwgDir / c.file;
    if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    SCOPED_TRACE(std::string(c.file) + ", block " + std::to_string(c.block) + ", byte " + std::to_string(c.at));
    std::string bytes = LoadBytes(path);
    const std::vector<ModelObject> whole = IntactLoad(bytes);
    const auto blocks = MapBlocks(bytes);
    ASSERT_LT(c.block, blocks.size());
    const auto [start, size] = blocks[c.block];
    const std::size_t at = c.at >= 0 ? start + 2 + static_cast<std::size_t>(c.at)
                                     : start + size + 2 - static_cast<std::size_t>(-c.at);
    ASSERT_LT(at, start + size + 2);
    bytes[at] = static_cast<char>(bytes[at] ^ c.mask);
    TsgDWGImage image;
    std::istringstream in(bytes);
    try {
      image.LoadFromStream(in);
    } catch (const EdwgError& e) {
      EXPECT_EQ(c.leftOut, kFails) << "failed: " << e.what();
      EXPECT_STREQ(e.what(), kDwgObjectMapCorrupted);
      continue;
    }
    const std::size_t lost = dwgtest::LostObjects(whole, dwgtest::ModelObjects(*image.Converter()));
    EXPECT_EQ(image.SkippedObjects(), c.leftOut) << lost << " lost";
    EXPECT_LE(static_cast<std::int64_t>(lost), image.SkippedObjects());
  }
}

// Damage that is not one block's: two blocks, a block's size (the blocks after it move), the map's
// only block of objects, the closing block's size. The load fails, and its message names the map.
TEST(DwgObjectMapDamage, DamageBeyondOneBlockFailsNamingTheMap) {
  const struct {
    const char* what;
    const char* file;
    std::vector<std::pair<std::size_t, std::uint8_t>> flips;  // a byte of the map section, its bits
  } cases[] = {
      {"two blocks", "example_r14.dwg", {{600, 0x04}, {2079, 0x02}}},
      {"the first block's size", "example_r14.dwg", {{1, 0x04}}},
      {"the second block's size", "example_2000.dwg", {{2036, 0x01}}},
      {"the second block's size made 0", "example_2000.dwg", {{2036, 0x8F}}},
      {"the closing block's size", "example_r14.dwg", {{2525, 0x01}}},
      {"the only block of objects", "2000/Line.dwg", {{100, 0x01}}},
  };
  for (const auto& c : cases) {
    const fs::path path = kDwgDir / c.file;
    if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    SCOPED_TRACE(c.what);
    std::string bytes = LoadBytes(path);
    const std::size_t map = dwgtest::ObjectMapSection(bytes).first;
    for (const auto& [at, mask] : c.flips) bytes.at(map + at) = static_cast<char>(bytes.at(map + at) ^ mask);
    TsgDWGImage image;
    std::istringstream in(bytes);
    try {
      image.LoadFromStream(in);
      ADD_FAILURE() << "loaded, " << image.SkippedObjects() << " left out";
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), kDwgObjectMapCorrupted);
    }
  }
}

// A drawing whose objects carry check values: a record the model does not keep, or the line, with
// one damaged byte is left out and counted; the sound drawing loads whole without a word.
TEST(DwgObjectChecks, AnObjectThatFailsItsCheckValueIsLeftOutAndCounted) {
  const std::string sound = dwgsample::LargeRecordsDrawing(3, 200);
  const auto objects = dwgtest::ObjectMap(sound);
  ASSERT_EQ(objects.size(), 4u);
  const struct {
    const char* what;
    std::size_t at;  // a byte 20 bytes into this object's data is damaged; none for the sound drawing
    std::int32_t lines;
  } cases[] = {{"sound", 0, 1}, {"a record", objects[2].second, 1}, {"the line", objects[0].second, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = sound;
    if (c.at != 0) bytes[dwgtest::ObjectData(bytes, c.at) + 20] ^= 0x10;
    TsgDWGImage image;
    std::istringstream in(bytes);
    image.LoadFromStream(in);
    EXPECT_EQ(image.SkippedObjects(), c.at != 0 ? 1 : 0);
    EXPECT_EQ(image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->GetCount(), c.lines);
  }
}

// A map that names one large record thousands of times, or thousands of places inside it that each
// read as an object of their own running over the rest: an entry whose offset holds no object of
// its own handle is left out and counted before anything of it is checked or read, each offset's
// check value is worked out once, up to the next object's offset at most, and an entry that points
// inside an object neither bounds its check nor is checked. So the bytes checked stay within the
// drawing's, a few hostile bytes of map cannot buy seconds of checking, and the record is whole.
TEST(DwgObjectChecks, EachOffsetIsCheckedOnceAndNeverPastTheNextObject) {
  constexpr std::size_t kRecord = 30000;  // bytes of the record's data
  constexpr std::size_t kNamed = 5000;    // the extra locations the map gives
  dwgsample::Bits line;
  dwgsample::EntityStart(line, 19, 0x10);
  line.b(1).rd(0.0).dd(10.0, 0.0).rd(0.0).dd(10.0, 0.0).b(1).b(1).h(3, 0).h(5, 0);
  dwgsample::Bits head;
  head.bs(79).rl(0).h(0, 0x11).bs(0);  // an XRECORD: type, bit size, handle, no extended data
  std::string record = head.Bytes();
  record.resize(record.size() + record.size() % 2, '\0');
  const std::size_t filled = record.size();
  // From here on every other byte of the record reads as the size of an object of 4,096 bytes.
  while (record.size() < kRecord) record += std::string("\x00\x10", 2);
  const struct {
    const char* what;
    std::size_t into;  // the first extra location, bytes past the record's start; then every `step`
    std::size_t step;
  } cases[] = {{"the record itself, again and again", 0, 0}, {"places inside the record", 2 + filled, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<dwgsample::ExtraLocation> extra;
    for (std::size_t i = 0; i < kNamed; ++i) extra.push_back({1, c.into + i * c.step});
    const std::string bytes = dwgsample::Drawing(std::string(), {line.Bytes(), record}, true, extra);
    TsgDWGConverter converter;
    converter.SetLoading(true, nullptr);
    std::istringstream in(bytes);
    TdwgReader reader(converter, in);
    reader.SetVersion(acR2000);
    reader.ReadFile();
    converter.SetLoading(false, nullptr);
    EXPECT_LE(reader.CheckedBytes(), bytes.size());
    EXPECT_GE(reader.CheckedBytes(), kRecord);
    ASSERT_EQ(reader.MapCount(), 2 + kNamed);
    // The line and the record are the map's objects; the other handles name none of their own.
    EXPECT_EQ(reader.SoundObjects(), 2u);
    EXPECT_EQ(reader.SkippedObjects(), static_cast<std::int64_t>(kNamed));
    EXPECT_EQ(converter.GetLayout(0)->GetPaperSpaceBlock()->GetCount(), 1);
  }
}

// A map that names one polyline under a thousand handles more: the polyline is read and kept once,
// and the other handles are left out and counted, instead of a thousand copies of it read and kept
// (a map of a few kilobytes naming a large polyline took seconds and gigabytes).
TEST(DwgObjectChecks, AnObjectNamedUnderManyHandlesIsReadOnce) {
  const std::vector<dwgsample::ExtraLocation> extra(1000, dwgsample::ExtraLocation{0, 0});
  for (const bool repeated : {false, true}) {
    SCOPED_TRACE(repeated ? "named 1,001 times" : "named once");
    const std::string file =
        dwgsample::PolylineDrawing(200, false, repeated ? extra : std::vector<dwgsample::ExtraLocation>{});
    TsgDWGImage image;
    std::istringstream in(file);
    image.LoadFromStream(in);
    EXPECT_EQ(image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->GetCount(), 1);
    EXPECT_EQ(image.SkippedObjects(), repeated ? 1000 : 0);
  }
}

// The drawings made in memory carry no check values unless asked to, as a writer may leave them
// out: their objects are read as they are.
TEST(DwgObjectChecks, ADrawingWithoutCheckValuesIsReadWithoutThem) {
  const std::string file = dwgsample::HatchesDrawing(3, 10.0, 1.0);
  TsgDWGImage image;
  std::istringstream in(file);
  image.LoadFromStream(in);
  EXPECT_EQ(image.SkippedObjects(), 0);
  EXPECT_EQ(image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->GetCount(), 3);
}

}  // namespace
}  // namespace quorvi

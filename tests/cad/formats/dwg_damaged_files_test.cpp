// Real drawings cut short or with flipped bits, loaded through the picture: a load either fails
// with the reader's error (the drawing shown stays), or gives the whole drawing, or says how many
// objects it had to leave out. It never ends normally with the drawing quietly gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/formats/dwg12_test_bits.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/model/blocks.h"
#include "cad/model/images.h"
#include "cad/model/layouts.h"
#include "cad/model/mtext.h"
#include "cad/model/polylines.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
const fs::path kDwgDir = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

std::string LoadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The entities of every space block and block definition (a layout's space block may be in the
// blocks section as well; each entity counts once), with their vertices and attributes when asked.
std::int64_t EntityCount(TsgDWGConverter& conv, bool withParts = false) {
  std::set<const TsgDXFEntity*> seen;
  auto add = [&](TsgDXFEntity* group) {
    for (std::int32_t i = 0; i < group->GetCount(); ++i) {
      TsgDXFEntity* e = group->GetEntity(i);
      seen.insert(e);
      if (!withParts) continue;
      for (std::int32_t k = 0; k < e->GetCount(); ++k) seen.insert(e->GetEntity(k));
    }
  };
  for (std::int32_t i = 0; i < conv.GetLayoutsCount(); ++i) {
    if (TsgDXFLayout* layout = conv.GetLayout(i)) {
      if (TsgDXFBlock* space = layout->SpaceBlockIfAny()) add(space);
    }
  }
  TsgDXFGroup* blocks = conv.GetSection(csBlocks);
  for (std::int32_t i = 0; i < blocks->GetCount(); ++i) add(blocks->GetEntity(i));
  return static_cast<std::int64_t>(seen.size());
}

enum class Outcome { Failed, Whole, Reported, Quiet };

const char* Name(Outcome o) {
  switch (o) {
    case Outcome::Failed: return "failed";
    case Outcome::Whole: return "whole";
    case Outcome::Reported: return "partial, reported";
    case Outcome::Quiet: return "partial, not reported";
  }
  return "";
}

Outcome Load(const std::string& bytes, std::int64_t whole) {
  TsgDWGImage image;
  std::istringstream in(bytes);
  try {
    image.LoadFromStream(in);
  } catch (const EdwgError&) {
    return Outcome::Failed;
  } catch (const EsgRSCoderError&) {
    return Outcome::Failed;
  }
  if (image.SkippedObjects() > 0) return Outcome::Reported;
  return EntityCount(*image.Converter()) == whole ? Outcome::Whole : Outcome::Quiet;
}

std::vector<fs::path> RealDrawings() {
  std::vector<fs::path> out;
  if (!fs::exists(kDwgDir)) return out;
  for (const char* v : {"r13", "r14", "2000", "2004", "2007", "2010"}) out.push_back(kDwgDir / ("example_" + std::string(v) + ".dwg"));
  for (const char* dir : {"2000", "2004", "2007", "2010", "r9", "r10", "r11", "r2.6"}) {
    for (const auto& entry : fs::directory_iterator(kDwgDir / dir)) {
      if (entry.path().extension() == ".dwg") out.push_back(entry.path());
    }
  }
  return out;
}

TEST(DwgDamagedFiles, CutCopiesFailOrSayWhatTheyLost) {
  const std::vector<fs::path> drawings = RealDrawings();
  if (drawings.empty()) GTEST_SKIP() << "fixtures absent: " << kDwgDir;
  for (const fs::path& path : drawings) {
    SCOPED_TRACE(path.string());
    const std::string bytes = LoadBytes(path);
    TsgDWGImage image;
    std::istringstream in(bytes);
    image.LoadFromStream(in);
    const std::int64_t whole = EntityCount(*image.Converter());
    ASSERT_GT(whole, 0);
    EXPECT_EQ(image.SkippedObjects(), 0);
    // Every 64th of the 2004 drawings (whose maps lie at the end), every 16th of the others.
    const std::size_t step = path.string().find("2004") != std::string::npos ? 1 : 4;
    for (std::size_t k = 1; k < 64; k += step) {
      const Outcome o = Load(bytes.substr(0, bytes.size() * k / 64), whole);
      EXPECT_NE(o, Outcome::Quiet) << k << "/64: " << Name(o);
    }
  }
}

TEST(DwgDamagedFiles, FlippedBitsNeverEmptyTheDrawingQuietly) {
  for (const char* name : {"example_2004.dwg", "example_2010.dwg"}) {
    const fs::path path = kDwgDir / name;
    if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    SCOPED_TRACE(name);
    const std::string bytes = LoadBytes(path);
    TsgDWGImage image;
    std::istringstream in(bytes);
    image.LoadFromStream(in);
    const std::int64_t whole = EntityCount(*image.Converter());
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 25; ++trial) {
      std::string damaged = bytes;
      for (int flip = 0; flip < 4; ++flip) damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
      TsgDWGImage flipped;
      std::istringstream din(damaged);
      try {
        flipped.LoadFromStream(din);
      } catch (const EdwgError&) {
        continue;
      }
      // Some damage cannot be told from data (a flipped coordinate), but no entity goes missing
      // without a word.
      if (flipped.SkippedObjects() == 0) {
        EXPECT_EQ(EntityCount(*flipped.Converter()), whole) << trial;
      }
    }
  }
}

const char* const kR12Drawings[] = {"r9/entities.dwg",     "r10/entities.dwg",    "r10/tmp_line.dwg",
                                     "r11/entities-2d.dwg", "r11/entities-3d.dwg", "r2.6/entities.dwg"};

// The drawings of R12 and older with one bit of one entity record's length flipped, for every bit
// of every record of the entity and block sections.
TEST(DwgDamagedFiles, R12FlippedLengthBitsNeverLoseEntitiesQuietly) {
  int outcomes[4] = {};
  for (const char* name : kR12Drawings) {
    const fs::path path = kDwgDir / name;
    if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    SCOPED_TRACE(name);
    const std::string bytes = LoadBytes(path);
    TsgDWGImage image;
    std::istringstream in(bytes);
    image.LoadFromStream(in);
    const std::int64_t whole = EntityCount(*image.Converter());
    for (const std::size_t p : dwgtest::R12Records(bytes)) {
      for (int bit = 0; bit < 16; ++bit) {
        std::string damaged = bytes;
        damaged[p + 2 + static_cast<std::size_t>(bit / 8)] ^= static_cast<char>(1 << (bit % 8));
        const Outcome o = Load(damaged, whole);
        ++outcomes[static_cast<int>(o)];
        EXPECT_NE(o, Outcome::Quiet) << "record at " << p << ", bit " << bit;
      }
    }
  }
  std::printf("R12 flipped length bits: %d failed, %d whole, %d reported\n", outcomes[0], outcomes[1], outcomes[2]);
}

// The drawings of R12 and older with the kind byte of one record made wrong, for every record of
// the entity and block sections: set to 0 and to 0x41 (kinds no drawing holds), and each of its
// eight bits flipped. The load fails, or keeps every entity, or says that it left out at least as
// many entities (vertices, attributes and the entities of blocks counted) as it lost. A live record
// with bit 7 set reads as one the user erased, which a drawing may hold: only where the record
// carries a check value can the two be told apart, and elsewhere that record alone may go.
TEST(DwgDamagedFiles, R12DamagedKindBytesFailOrSayWhatTheyLost) {
  for (const char* name : kR12Drawings) {
    const fs::path path = kDwgDir / name;
    if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    const std::string bytes = LoadBytes(path);
    TsgDWGImage image;
    std::istringstream in(bytes);
    image.LoadFromStream(in);
    ASSERT_EQ(image.SkippedObjects(), 0) << name;
    const std::int64_t whole = EntityCount(*image.Converter(), true);
    int failed = 0, kept = 0, reported = 0, erasedUnseen = 0;
    for (const std::size_t p : dwgtest::R12Records(bytes)) {
      const auto kind = static_cast<std::uint8_t>(bytes[p]);
      for (const std::uint8_t damagedKind : dwgtest::DamagedKinds(kind)) {
        std::string damaged = bytes;
        damaged[p] = static_cast<char>(damagedKind);
        TsgDWGImage loaded;
        std::istringstream din(damaged);
        try {
          loaded.LoadFromStream(din);
        } catch (const EdwgError&) {
          ++failed;
          continue;
        }
        const std::int64_t skipped = loaded.SkippedObjects();
        const std::int64_t lost = std::max<std::int64_t>(0, whole - EntityCount(*loaded.Converter(), true));
        const bool erased = dwgtest::ReadsAsErased(bytes, p, damagedKind);
        EXPECT_LE(lost, skipped + (erased ? 1 : 0))
            << name << ": record at " << p << ", kind " << int(kind) << " made " << int(damagedKind) << ": lost " << lost
            << " of " << whole << ", " << skipped << " reported";
        if (lost > skipped)
          ++erasedUnseen;
        else if (skipped > 0)
          ++reported;
        else
          ++kept;
      }
    }
    std::printf("%s, damaged kind bytes: %d failed, %d kept every entity, %d reported, %d read as erased\n", name,
                failed, kept, reported, erasedUnseen);
  }
}

// The object map of an R13-to-2000 drawing: each handle with the file offset of its object.
std::vector<std::pair<std::uint64_t, std::size_t>> ObjectMap(const std::string& file) {
  std::vector<std::pair<std::uint64_t, std::size_t>> objects;
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(file.at(at)); };
  const auto le32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24);
  };
  for (std::uint32_t i = 0; i < le32(0x15); ++i) {
    const std::size_t loc = 25 + 9 * static_cast<std::size_t>(i);
    if (byte(loc) != 2) continue;
    std::size_t p = le32(loc + 1);
    for (;;) {
      const std::size_t size = static_cast<std::size_t>(byte(p)) << 8 | byte(p + 1);
      if (size <= 2) return objects;
      const std::size_t end = p + size;
      p += 2;
      std::uint64_t handle = 0;
      std::int64_t offset = 0;
      while (p < end) {
        std::uint64_t dh = 0;
        for (int shift = 0;; shift += 7) {
          const std::uint8_t c = byte(p++);
          dh |= static_cast<std::uint64_t>(c & 0x7F) << shift;
          if ((c & 0x80) == 0) break;
        }
        std::int64_t dl = 0;
        for (int shift = 0;; shift += 7) {
          const std::uint8_t c = byte(p++);
          if ((c & 0x80) == 0) {
            dl |= static_cast<std::int64_t>(c & 0x3F) << shift;
            if ((c & 0x40) != 0) dl = -dl;
            break;
          }
          dl |= static_cast<std::int64_t>(c & 0x7F) << shift;
        }
        handle += dh;
        offset += dl;
        objects.emplace_back(handle, static_cast<std::size_t>(offset));
      }
      p = end + 2;
    }
  }
  return objects;
}

std::uint64_t ObjectOffset(const std::string& file, std::uint64_t wanted) {
  for (const auto& [handle, offset] : ObjectMap(file)) {
    if (handle == wanted) return offset;
  }
  return 0;
}

TsgDXFEntity* ModelEntity(TsgDWGConverter& conv, std::uint64_t handle) {
  for (TsgDXFEntity* e : conv.GetLayout(0)->GetPaperSpaceBlock()->Children()) {
    if (e->GetHandle() == handle) return e;
  }
  return nullptr;
}

// A line whose object claims no size at all is left out and counted; everything else is there.
TEST(DwgDamagedFiles, DamagedObjectIsLeftOutAndCounted) {
  const fs::path path = kDwgDir / "example_2000.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  std::string bytes = LoadBytes(path);
  TsgDWGImage image;
  std::istringstream in(bytes);
  image.LoadFromStream(in);
  const std::int64_t whole = EntityCount(*image.Converter());
  constexpr std::uint64_t kLine = 0x8B;  // a LINE of model space in the CAD program's export
  ASSERT_NE(ModelEntity(*image.Converter(), kLine), nullptr);

  const std::uint64_t offset = ObjectOffset(bytes, kLine);
  ASSERT_NE(offset, 0u);
  bytes[offset] = 0;  // the object's size, a modular short of one word
  bytes[offset + 1] = 0;
  std::istringstream damaged(bytes);
  image.LoadFromStream(damaged);
  EXPECT_EQ(image.SkippedObjects(), 1);
  EXPECT_EQ(ModelEntity(*image.Converter(), kLine), nullptr);
  EXPECT_EQ(EntityCount(*image.Converter()), whole - 1);
}

// The handles of what a load brought into the model: every table item, block, layout and entity
// reachable from the model's sections and layouts, inside blocks, polylines and inserts too (only
// those of class `only` when it is given).
std::set<std::uint64_t> ModelHandles(TsgDWGConverter& conv, const TsgClassInfo* only = nullptr) {
  std::set<std::uint64_t> handles;
  std::set<TsgDXFEntity*> seen;
  std::vector<TsgDXFEntity*> open;
  const auto visit = [&](TsgDXFEntity* e) {
    if (e != nullptr && seen.insert(e).second) open.push_back(e);
  };
  for (int s = csTables; s <= csImageDefs; ++s) visit(conv.GetSection(s));
  for (std::int32_t i = 0; i < conv.GetLayoutsCount(); ++i) {
    visit(conv.GetLayout(i));
    if (conv.GetLayout(i) != nullptr) visit(conv.GetLayout(i)->SpaceBlockIfAny());
  }
  while (!open.empty()) {
    TsgDXFEntity* e = open.back();
    open.pop_back();
    if (e->GetHandle() != 0 && (only == nullptr || &e->ClassInfo() == only)) handles.insert(e->GetHandle());
    for (std::int32_t i = 0; i < e->GetCount(); ++i) visit(e->GetEntity(i));
    if (auto* polyline = As<TsgDXFPolyline>(e)) {
      for (int i = 0; i < polyline->VertexCount(); ++i) visit(polyline->GetVertex(i));
    }
  }
  return handles;
}

// Flips every bit of the type field (the bit short that opens an object's data) of each object of
// an R13-to-2000 drawing, one at a time, and loads each copy from memory against the intact load.
// An object is lost when the intact load brings it into the model and the damaged one does not;
// each load must fail, lose nothing, or count what it left out. Only the objects of class `only`
// in the intact load are damaged when it is given. Returns the number of loads of each outcome.
std::array<int, 4> FlipTypeBits(const fs::path& path, const TsgClassInfo* only = nullptr) {
  std::array<int, 4> outcomes{};
  std::string bytes = LoadBytes(path);
  const std::vector<std::pair<std::uint64_t, std::size_t>> objects = ObjectMap(bytes);
  std::set<std::uint64_t> whole, damaged;
  {
    TsgDWGImage image;
    std::istringstream in(bytes);
    image.LoadFromStream(in);
    EXPECT_EQ(image.SkippedObjects(), 0);
    const std::set<std::uint64_t> loaded = ModelHandles(*image.Converter());
    for (const auto& object : objects) {
      if (loaded.count(object.first) != 0) whole.insert(object.first);
    }
    if (only != nullptr) damaged = ModelHandles(*image.Converter(), only);
  }
  EXPECT_FALSE(whole.empty());
  for (const auto& [handle, offset] : objects) {
    if (only != nullptr && damaged.count(handle) == 0) continue;
    // The object's size, a modular short, then its data: two bits of code, and a byte (01) or a
    // word (00) of value after them.
    std::size_t data = offset;
    while ((static_cast<std::uint8_t>(bytes.at(data + 1)) & 0x80) != 0) data += 2;
    data += 2;
    const int code = static_cast<std::uint8_t>(bytes.at(data)) >> 6;
    const int bits = 2 + (code == 0 ? 16 : code == 1 ? 8 : 0);
    for (int bit = 0; bit < bits; ++bit) {
      char& at = bytes[data + static_cast<std::size_t>(bit / 8)];
      const char mask = static_cast<char>(0x80 >> (bit % 8));
      at ^= mask;
      Outcome o = Outcome::Failed;
      TsgDWGImage image;
      std::istringstream in(bytes);
      try {
        image.LoadFromStream(in);
        const std::set<std::uint64_t> loaded = ModelHandles(*image.Converter());
        std::vector<std::uint64_t> lost;
        std::set_difference(whole.begin(), whole.end(), loaded.begin(), loaded.end(), std::back_inserter(lost));
        o = image.SkippedObjects() > 0 ? Outcome::Reported : lost.empty() ? Outcome::Whole : Outcome::Quiet;
        EXPECT_TRUE(o != Outcome::Quiet) << "object " << std::hex << handle << ", bit " << std::dec << bit << ": "
                                         << lost.size() << " lost without a word, the first " << std::hex
                                         << (lost.empty() ? 0 : lost.front());
      } catch (const EdwgError&) {
      }
      at ^= mask;
      ++outcomes[static_cast<std::size_t>(o)];
    }
  }
  return outcomes;
}

// Every bit of the type field of every object of two real drawings: a type read as a kind the
// model does not hold (a dictionary, an application id, a control object) or as no kind at all
// must not take an entity or a table item out of the drawing without a word.
TEST(DwgDamagedFiles, FlippedTypeBitsNeverLoseObjectsQuietly) {
  for (const char* name : {"2000/Text.dwg", "2000/Polyline.dwg"}) {
    const fs::path path = kDwgDir / name;
    if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    SCOPED_TRACE(name);
    const std::array<int, 4> n = FlipTypeBits(path);
    std::printf("%s, flipped type bits: %d failed, %d whole, %d reported\n", name, n[0], n[1], n[2]);
  }
}

// The kinds whose damaged type was seen to lose an entity without a word, in the larger drawings
// of R14 and 2000: every bit of the type field of each attribute definition and of each wipeout
// (an image entity of a class the drawing defines).
TEST(DwgDamagedFiles, FlippedTypeBitsOfAttributeDefinitionsAndWipeouts) {
  for (const char* name : {"example_r14.dwg", "example_2000.dwg"}) {
    const fs::path path = kDwgDir / name;
    if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    for (const TsgClassInfo* kind : {&TsgDXFAttdef::StaticClass(), &TsgCADWipeout::StaticClass()}) {
      SCOPED_TRACE(std::string(name) + ", " + kind->name);
      const std::array<int, 4> n = FlipTypeBits(path, kind);
      EXPECT_GT(n[0] + n[1] + n[2] + n[3], 0) << "none in the drawing";
      std::printf("%s, %s, flipped type bits: %d failed, %d whole, %d reported\n", name, kind->name, n[0], n[1], n[2]);
    }
  }
}

}  // namespace
}  // namespace quorvi

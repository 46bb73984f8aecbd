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
#include "cad/formats/dwg_model_walk.h"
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
using dwgtest::LoadBytes;
const fs::path kDwgDir = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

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

std::uint64_t ObjectOffset(const std::string& file, std::uint64_t wanted) {
  for (const auto& [handle, offset] : dwgtest::ObjectMap(file)) {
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

}  // namespace
}  // namespace quorvi

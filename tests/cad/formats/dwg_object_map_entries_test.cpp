// The object map's entries of R13-to-2010 drawings: each object is the one its entry names (every
// object carries its own handle), an entry that names no object of its own costs that one entry, and
// every object lost is counted. The damaged and hostile maps are made from a real drawing whose map
// is written anew (its check values whole), or from drawings made in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/formats/dwg_model_walk.h"
#include "cad/model/blocks.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/table_items.h"
#include "tools/dwg_object_map.h"
#include "tools/dwg_small_drawing.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using dwgsample::MapEntry;
using dwgtest::ModelObject;

const fs::path kExample2000 = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg" / "example_2000.dwg";

// What a load brought: the model objects reached (with the parts that have no handle), those of
// the drawing's own handles by handle and kind, the objects left out, or the failure's message.
struct Loaded {
  std::string failure;
  std::size_t objects = 0;
  std::vector<ModelObject> own;
  std::int64_t skipped = 0;
};

Loaded Load(const std::string& bytes, const std::set<std::uint64_t>& handles) {
  Loaded loaded;
  TsgDWGImage image;
  std::istringstream in(bytes);
  try {
    image.LoadFromStream(in);
  } catch (const EdwgError& e) {
    loaded.failure = e.what();
    return loaded;
  }
  dwgtest::WalkModel(*image.Converter(), [&](TsgDXFEntity*) { ++loaded.objects; });
  loaded.own = dwgtest::ModelObjects(*image.Converter());
  std::erase_if(loaded.own, [&](const ModelObject& o) { return handles.count(o.Handle) == 0; });
  loaded.skipped = image.SkippedObjects();
  return loaded;
}

// What one load holds that the other does not, by handle and kind (a few of each), or "".
std::string Differences(const std::vector<ModelObject>& loaded, const std::vector<ModelObject>& expected) {
  std::string text;
  const auto list = [&](const char* what, const std::vector<ModelObject>& from, const std::vector<ModelObject>& to) {
    std::vector<ModelObject> only;
    std::set_difference(from.begin(), from.end(), to.begin(), to.end(), std::back_inserter(only));
    if (only.empty()) return;
    text += std::string(what) + " " + std::to_string(only.size()) + ":";
    for (std::size_t i = 0; i < only.size() && i < 5; ++i) {
      char handle[24];
      std::snprintf(handle, sizeof handle, " %llx ", static_cast<unsigned long long>(only[i].Handle));
      text += handle + std::string(only[i].Kind->name);
    }
    text += "; ";
  };
  list("lost", expected, loaded);
  list("more", loaded, expected);
  return text;
}

// The real drawing, its map's entries and its intact load (restricted to the map's handles: the
// model gives what it makes itself handles of its own after the drawing's).
struct Drawing {
  std::string bytes;
  std::vector<MapEntry> entries;
  std::set<std::uint64_t> handles;
  Loaded whole;
  std::string WithEntries(const std::vector<MapEntry>& entries) const {
    return dwgsample::WithObjectMap(bytes, dwgsample::EncodeObjectMap(entries, true));
  }
  std::size_t Offset(std::uint64_t handle) const {
    for (const MapEntry& e : entries) {
      if (e.Handle == handle) return e.Offset;
    }
    return 0;
  }
};

Drawing Example2000() {
  Drawing d;
  d.bytes = dwgtest::LoadBytes(kExample2000);
  for (const auto& [handle, offset] : dwgtest::ObjectMap(d.bytes)) {
    d.entries.push_back(MapEntry{handle, offset});
    d.handles.insert(handle);
  }
  d.whole = Load(d.bytes, d.handles);
  return d;
}

// The entities of model space of the intact drawing, each with its layer's handle.
std::vector<std::pair<TsgDXFEntity*, std::uint64_t>> ModelSpace(TsgDWGImage& image) {
  std::vector<std::pair<TsgDXFEntity*, std::uint64_t>> entities;
  for (TsgDXFEntity* e : image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->Children()) {
    entities.emplace_back(e, e->GetLayer() != nullptr ? e->GetLayer()->GetHandle() : 0);
  }
  return entities;
}

// Two entries of the map that trade offsets, as four bytes of a damaged map would with its check
// value made whole: each names the other's object. Two layers that hold entities of model space:
// with no layer of their own those entities would go to layer "0" without a word, so the load
// fails naming the map. Two lines: each is left out and counted, and nothing else changes.
TEST(DwgObjectMapEntries, EntriesThatTradeOffsetsAreDamagedEntries) {
  if (!fs::exists(kExample2000)) GTEST_SKIP() << "fixture absent: " << kExample2000;
  const Drawing d = Example2000();
  ASSERT_EQ(d.whole.failure, "");
  TsgDWGImage image;
  image.LoadFromFile(kExample2000.string());
  std::map<std::uint64_t, int> onLayer;
  std::vector<std::uint64_t> lines;
  for (const auto& [e, layer] : ModelSpace(image)) {
    ++onLayer[layer];
    if (IsExactly<TsgDXFLine>(e) && lines.size() < 2) lines.push_back(e->GetHandle());
  }
  std::vector<std::uint64_t> layers;
  for (const auto& [layer, count] : onLayer) {
    if (layer != 0 && layers.size() < 2) layers.push_back(layer);
  }
  ASSERT_EQ(layers.size(), 2u);
  ASSERT_EQ(lines.size(), 2u);
  const struct {
    const char* what;
    std::uint64_t a, b;
    const char* failure;
  } cases[] = {{"two layers", layers[0], layers[1], kDwgObjectMapCorrupted}, {"two lines", lines[0], lines[1], ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<MapEntry> entries = d.entries;
    for (MapEntry& e : entries) {
      if (e.Handle == c.a) e.Offset = d.Offset(c.b);
      else if (e.Handle == c.b) e.Offset = d.Offset(c.a);
    }
    const Loaded loaded = Load(d.WithEntries(entries), d.handles);
    EXPECT_EQ(loaded.failure, c.failure);
    if (!loaded.failure.empty()) continue;
    EXPECT_EQ(loaded.skipped, 2);
    std::vector<ModelObject> expected = d.whole.own;
    std::erase_if(expected, [&](const ModelObject& o) { return o.Handle == c.a || o.Handle == c.b; });
    EXPECT_EQ(expected.size() + 2, d.whole.own.size());
    EXPECT_EQ(Differences(loaded.own, expected), "");
  }
}

// One entry more, under a handle of its own, whose offset falls inside an object: inside a table
// record (the first layer, a few bytes in and halfway), or one such entry inside every object of
// the drawing, or one at and one inside each, the map's last object first. Each costs that one entry, left out and counted; the object it points into, a table
// record too, loads as it is, and so does everything else.
TEST(DwgObjectMapEntries, AStrayEntryCostsOneObject) {
  if (!fs::exists(kExample2000)) GTEST_SKIP() << "fixture absent: " << kExample2000;
  const Drawing d = Example2000();
  ASSERT_EQ(d.whole.failure, "");
  TsgDWGImage image;
  image.LoadFromFile(kExample2000.string());
  std::uint64_t layer = 0;
  for (const auto& [e, handle] : ModelSpace(image)) layer = layer != 0 ? layer : handle;
  ASSERT_NE(d.Offset(layer), 0u);
  const std::uint64_t next = d.entries.back().Handle + 1;
  const struct {
    const char* what;
    std::vector<MapEntry> strays;
  } cases[] = {
      {"4 bytes into a layer", {{next, d.Offset(layer) + 4}}},
      {"halfway into a layer", {{next, d.Offset(layer) + 20}}},
      {"inside every object", [&] {
         std::vector<MapEntry> strays;
         for (const MapEntry& e : d.entries) strays.push_back(MapEntry{next + strays.size(), e.Offset + 6});
         return strays;
       }()},
      // The map out of file order in as many runs as the drawing has objects, each run an offset
      // the map names twice and a place inside its object.
      {"at and inside every object, the last first", [&] {
         std::vector<MapEntry> strays;
         for (auto e = d.entries.rbegin(); e != d.entries.rend(); ++e) {
           strays.push_back(MapEntry{next + strays.size(), e->Offset});
           strays.push_back(MapEntry{next + strays.size(), e->Offset + 6});
         }
         return strays;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<MapEntry> entries = d.entries;
    entries.insert(entries.end(), c.strays.begin(), c.strays.end());
    const Loaded loaded = Load(d.WithEntries(entries), d.handles);
    EXPECT_EQ(loaded.failure, "");
    if (!loaded.failure.empty()) continue;
    EXPECT_EQ(loaded.skipped, static_cast<std::int64_t>(c.strays.size()));
    EXPECT_EQ(Differences(loaded.own, d.whole.own), "");
    EXPECT_EQ(loaded.objects, d.whole.objects);
  }
}

// A map of 50,000 entries more whose offsets are spread over the drawing's objects, in a drawing one
// of whose lines is damaged: the entries name no object of their own, so each is left out and
// counted without any of its bytes parsed, and, however many they are, they do not turn the
// objects' check values off: the damaged line is left out as before, and no garbage read from
// inside other objects is kept. The bytes checked stay within the file's. (Its time and memory are
// measured by the bench LoadStrayEntries in bench/dwg_load.cpp.)
TEST(DwgObjectMapEntries, ManyEntriesInsideObjectsCostOneEachAndKeepTheChecks) {
  if (!fs::exists(kExample2000)) GTEST_SKIP() << "fixture absent: " << kExample2000;
  const Drawing d = Example2000();
  ASSERT_EQ(d.whole.failure, "");
  constexpr std::size_t kStrays = 50000;
  std::vector<MapEntry> entries = dwgsample::WithStrayEntries(d.entries, kStrays);
  ASSERT_EQ(entries.size(), d.entries.size() + kStrays);
  std::string bytes = d.WithEntries(entries);
  // A line of model space, one bit of its data changed.
  TsgDWGImage image;
  image.LoadFromFile(kExample2000.string());
  std::uint64_t line = 0;
  for (const auto& [e, layer] : ModelSpace(image)) line = line == 0 && IsExactly<TsgDXFLine>(e) ? e->GetHandle() : line;
  ASSERT_NE(line, 0u);
  bytes[dwgtest::ObjectData(bytes, d.Offset(line)) + 12] ^= 0x04;

  TsgDWGConverter converter;
  converter.SetLoading(true, nullptr);
  std::istringstream in(bytes);
  TdwgReader reader(converter, in);
  reader.SetVersion(acR2000);
  reader.ReadFile();
  converter.SetLoading(false, nullptr);
  EXPECT_EQ(reader.SkippedObjects(), static_cast<std::int64_t>(kStrays + 1));
  EXPECT_EQ(reader.SoundObjects(), d.entries.size() - 1);
  EXPECT_LE(reader.CheckedBytes(), bytes.size());
  std::vector<ModelObject> own = dwgtest::ModelObjects(converter);
  std::size_t objects = 0;
  dwgtest::WalkModel(converter, [&](TsgDXFEntity*) { ++objects; });
  EXPECT_EQ(objects, d.whole.objects - 1);
  std::erase_if(own, [&](const ModelObject& o) { return d.handles.count(o.Handle) == 0; });
  std::vector<ModelObject> expected = d.whole.own;
  std::erase_if(expected, [&](const ModelObject& o) { return o.Handle == line; });
  EXPECT_EQ(Differences(own, expected), "");
}

// An entity of mode 0 (its owner named by handle) of a drawing made in memory: `rest` writes its
// data, then its owner, extension dictionary and layer handles follow.
std::string OwnedEntity(int type, std::uint64_t handle, std::uint64_t owner, std::uint64_t layer,
                        void (*rest)(dwgsample::Bits&), void (*more)(dwgsample::Bits&) = nullptr) {
  dwgsample::Bits e;
  e.bs(type).rl(0).h(0, handle).bs(0);  // type, bit size, handle, no extended data
  e.b(0).bb(owner != 0 ? 0 : 2).bl(0).b(1).bs(256).bd(1.0).bb(0).bb(0).bs(0).rc(29);
  rest(e);
  if (owner != 0) e.h(4, owner);
  e.h(3, 0).h(5, layer);
  if (more != nullptr) more(e);
  return e.Bytes();
}

// A vertex read before its polyline, which the vertex asks for as its owner: the polyline places
// the vertex inside itself first, then finds no owner of its own (its owner's handle names nothing
// in the map) and goes, with the vertex in it. Both are lost and both are counted; no map entry
// keeps the freed vertex (a line whose layer handle names it, as a damaged handle would, finds
// nothing there), and everything else loads.
TEST(DwgObjectMapEntries, WhatGoesWithAnObjectLeftOutIsCounted) {
  const std::string vertex = OwnedEntity(10, 0x10, 0x11, 0, [](dwgsample::Bits& e) {
    e.rc(0).bd3(1.0, 2.0, 0.0).bd(0.0).bd(0.0).bd(0.0).bd(0.0);  // flags, point, widths, bulge, tangent
  });
  const std::string polyline = OwnedEntity(
      15, 0x11, 0x30, 0,
      [](dwgsample::Bits& e) {
        e.bs(0).bs(0).bd(0.0).bd(0.0).bt(0.0).bd(0.0).be(0.0, 0.0, 1.0);  // flags .. extrusion
      },
      [](dwgsample::Bits& e) { e.h(4, 0x10).h(4, 0x10).h(3, 0); });  // first and last vertex, end
  const std::string line = OwnedEntity(19, 0x12, 0, 0x10, [](dwgsample::Bits& e) {
    e.b(1).rd(0.0).dd(10.0, 0.0).rd(0.0).dd(10.0, 0.0).b(1).b(1);
  });
  const std::string bytes = dwgsample::Drawing(std::string(), {vertex, polyline, line}, true);
  TsgDWGImage image;
  std::istringstream in(bytes);
  image.LoadFromStream(in);
  EXPECT_EQ(image.SkippedObjects(), 2);
  const std::vector<ModelObject> kept = dwgtest::ModelObjects(*image.Converter());
  EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const ModelObject& o) { return o.Handle == 0x12; }), 1);
  EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const ModelObject& o) { return o.Handle == 0x10 || o.Handle == 0x11; }),
            0);
}

}  // namespace
}  // namespace quorvi

// What the DWG tests of whole drawings compare: the objects a load brought into the model, found by
// walking the model from its sections and layouts, and the object map of an R13-to-2000 file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/model/blocks.h"
#include "cad/model/layouts.h"
#include "cad/model/polylines.h"

namespace quorvi::dwgtest {

inline std::string LoadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An object of the model by its handle and its kind (a damaged type may keep the handle and
// change the kind).
struct ModelObject {
  std::uint64_t Handle = 0;
  const TsgClassInfo* Kind = nullptr;
  friend bool operator<(const ModelObject& a, const ModelObject& b) {
    return a.Handle != b.Handle ? a.Handle < b.Handle : a.Kind < b.Kind;
  }
  friend bool operator==(const ModelObject& a, const ModelObject& b) { return a.Handle == b.Handle && a.Kind == b.Kind; }
};

// Every model object reachable from the model's sections and layouts, inside blocks, polylines and
// inserts too, calling `visit` once for each.
template <class Visit>
void WalkModel(TsgDWGConverter& conv, Visit visit) {
  std::unordered_set<TsgDXFEntity*> seen;
  std::vector<TsgDXFEntity*> open;
  const auto reach = [&](TsgDXFEntity* e) {
    if (e != nullptr && seen.insert(e).second) open.push_back(e);
  };
  for (int s = csTables; s <= csImageDefs; ++s) reach(conv.GetSection(s));
  for (std::int32_t i = 0; i < conv.GetLayoutsCount(); ++i) {
    reach(conv.GetLayout(i));
    if (conv.GetLayout(i) != nullptr) reach(conv.GetLayout(i)->SpaceBlockIfAny());
  }
  while (!open.empty()) {
    TsgDXFEntity* e = open.back();
    open.pop_back();
    visit(e);
    for (std::int32_t i = 0; i < e->GetCount(); ++i) reach(e->GetEntity(i));
    if (auto* polyline = As<TsgDXFPolyline>(e)) {
      for (int i = 0; i < polyline->VertexCount(); ++i) reach(polyline->GetVertex(i));
    }
  }
}

// The model objects with a handle, by handle and kind, sorted.
inline std::vector<ModelObject> ModelObjects(TsgDWGConverter& conv) {
  std::vector<ModelObject> objects;
  WalkModel(conv, [&](TsgDXFEntity* e) {
    if (e->GetHandle() != 0) objects.push_back(ModelObject{e->GetHandle(), &e->ClassInfo()});
  });
  std::sort(objects.begin(), objects.end());
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  return objects;
}

// How many of `whole` are not in `loaded` (both sorted).
inline std::size_t LostObjects(const std::vector<ModelObject>& whole, const std::vector<ModelObject>& loaded) {
  std::vector<ModelObject> lost;
  std::set_difference(whole.begin(), whole.end(), loaded.begin(), loaded.end(), std::back_inserter(lost));
  return lost.size();
}

// The object map of an R13-to-2000 drawing: each handle with the file offset of its object.
inline std::vector<std::pair<std::uint64_t, std::size_t>> ObjectMap(const std::string& file) {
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

// The file offset and size of the object map section of an R13-to-2000 drawing.
inline std::pair<std::size_t, std::size_t> ObjectMapSection(const std::string& file) {
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(file.at(at)); };
  const auto le32 = [&](std::size_t at) {
    return static_cast<std::size_t>(byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 |
                                    static_cast<std::uint32_t>(byte(at + 3)) << 24);
  };
  for (std::size_t i = 0; i < le32(0x15); ++i) {
    const std::size_t loc = 25 + 9 * i;
    if (byte(loc) == 2) return {le32(loc + 1), le32(loc + 5)};
  }
  return {0, 0};
}

// The first data byte of the object at `offset`: after its size, a modular short of one or more
// words.
inline std::size_t ObjectData(const std::string& file, std::size_t offset) {
  std::size_t data = offset;
  while ((static_cast<std::uint8_t>(file.at(data + 1)) & 0x80) != 0) data += 2;
  return data + 2;
}

}  // namespace quorvi::dwgtest

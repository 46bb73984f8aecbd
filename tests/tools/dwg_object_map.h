// Object maps of R13-to-2000 drawings written as a test wants them: the pairs [handle, file offset]
// encoded in blocks as the CAD program writes them, and a real drawing given another map in place
// of its own (a damaged or hostile map made from a sound drawing). The drawings made in memory
// (dwg_small_drawing.h) write their maps through the same encoder.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvi::dwgsample {

// The CRC of DWG objects, object map blocks and the file header (reflected polynomial 0xA001, from
// 0xC0C1), one bit at a time.
inline std::uint16_t Crc(const std::string& bytes, std::size_t from, std::size_t to) {
  unsigned crc = 0xC0C1;
  for (std::size_t i = from; i < to; ++i) {
    crc ^= static_cast<std::uint8_t>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xA001u : crc >> 1;
  }
  return static_cast<std::uint16_t>(crc);
}

// One pair of an object map.
struct MapEntry {
  std::uint64_t Handle = 0;
  std::size_t Offset = 0;
};

// The map of `entries`, in their order (handles must not decrease): blocks of (handle step, offset
// step) pairs of at most about 1,900 bytes, each block starting from handle 0 and offset 0, then the
// end block. An offset step is signed (the last byte's 0x40 bit). With `checks` each block ends with
// its CRC, most significant byte first; otherwise with 0, as a writer that leaves them out.
inline std::string EncodeObjectMap(const std::vector<MapEntry>& entries, bool checks) {
  std::string map;
  for (std::size_t first = 0; first < entries.size();) {
    std::string pairs;
    std::uint64_t handle = 0;
    std::size_t offset = 0;
    std::size_t i = first;
    for (; i < entries.size() && pairs.size() < 1900; ++i) {
      for (std::uint64_t h = entries[i].Handle - handle;; h >>= 7) {
        pairs.push_back(static_cast<char>((h & 0x7F) | (h >= 0x80 ? 0x80 : 0)));
        if (h < 0x80) break;
      }
      const bool back = entries[i].Offset < offset;
      for (std::size_t v = back ? offset - entries[i].Offset : entries[i].Offset - offset;;) {
        if (v < 0x40) {
          pairs.push_back(static_cast<char>(v | (back ? 0x40 : 0)));
          break;
        }
        pairs.push_back(static_cast<char>(0x80 | (v & 0x7F)));
        v >>= 7;
      }
      handle = entries[i].Handle;
      offset = entries[i].Offset;
    }
    const std::size_t block = map.size();
    map.push_back(static_cast<char>((pairs.size() + 2) >> 8));
    map.push_back(static_cast<char>(pairs.size() + 2));
    map += pairs;
    const std::uint16_t crc = checks ? Crc(map, block, map.size()) : 0;
    map.push_back(static_cast<char>(crc >> 8));
    map.push_back(static_cast<char>(crc));
    first = i;
  }
  map += std::string("\0\x02", 2);
  const std::uint16_t end = checks ? Crc(map, map.size() - 2, map.size()) : 0;
  map.push_back(static_cast<char>(end >> 8));
  map.push_back(static_cast<char>(end));
  return map;
}

// The entries of a drawing's map and `count` entries more under the handles after its last, whose
// offsets are spread evenly over its objects: from just past the first object's offset to the last
// one's, nearly all of them inside objects, as a damaged or hostile map may give them.
inline std::vector<MapEntry> WithStrayEntries(const std::vector<MapEntry>& entries, std::size_t count) {
  std::vector<MapEntry> out = entries;
  if (entries.empty()) return out;
  std::uint64_t last = 0;
  std::size_t low = entries.front().Offset;
  std::size_t high = low;
  for (const MapEntry& e : entries) {
    last = std::max(last, e.Handle);
    low = std::min(low, e.Offset);
    high = std::max(high, e.Offset);
  }
  for (std::size_t i = 0; i < count; ++i) out.push_back(MapEntry{last + 1 + i, low + 1 + (high - low) * i / count});
  return out;
}

// A drawing of R13 to 2000 whose object map is `map`, added after its last byte: the map's section
// locator names it and the file header's CRC is made whole again, so only the map differs from
// the drawing's own (whose bytes stay where they were, unnamed).
inline std::string WithObjectMap(const std::string& file, const std::string& map) {
  std::string out = file;
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(out.at(at)); };
  const std::size_t count = byte(0x15) | byte(0x16) << 8;
  const std::size_t headEnd = 25 + 9 * count;
  for (std::size_t i = 0; i < count; ++i) {
    char* loc = out.data() + 25 + 9 * i;
    if (loc[0] != 2) continue;
    for (int k = 0; k < 4; ++k) {
      loc[1 + k] = static_cast<char>(file.size() >> (8 * k));
      loc[5 + k] = static_cast<char>(map.size() >> (8 * k));
    }
  }
  const std::uint16_t head = Crc(out, 0, headEnd);
  out[headEnd] = static_cast<char>(head);
  out[headEnd + 1] = static_cast<char>(head >> 8);
  return out + map;
}

}  // namespace quorvi::dwgsample

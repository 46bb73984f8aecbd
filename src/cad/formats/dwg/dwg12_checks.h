// The check values of R11 and R12 drawings (version text AC1009): a 16-bit CRC (DwgCrc16) ends
// the file header, every entity record, every table record and the second header at the end of the
// file, and a pair of 16-byte sentinels brackets the entity section, each of the ten tables, the
// block section, the extra entity section and the second header. The end sentinel of a part is its
// begin sentinel with every bit inverted. R10 and older drawings carry none of these.
//
// File order of an AC1009 drawing: the header up to kDwg12HeaderCrcAt and its CRC; the entity
// section; the ten tables in the order of kDwg12Tables; the block section; the extra entity
// section; the second header. Every start offset in the header points just past the part's begin
// sentinel, every end offset (or start + size) at its end sentinel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvi {

// The header's CRC covers the bytes [0, kDwg12HeaderCrcAt) and is stored there; the entity
// section's begin sentinel follows it, and the entity section starts after that.
inline constexpr std::size_t kDwg12HeaderCrcAt = 0x6BD;
inline constexpr std::size_t kDwg12SentinelSize = 16;
inline constexpr std::size_t kDwg12EntitiesStart = kDwg12HeaderCrcAt + 2 + kDwg12SentinelSize;

// The parts of the file a sentinel pair brackets.
enum class Dwg12Part : std::uint8_t {
  Entities,
  BlockTable,
  LayerTable,
  StyleTable,
  LTypeTable,
  ViewTable,
  UcsTable,
  VPortTable,
  AppIdTable,
  DimStyleTable,
  VpEntTable,
  Blocks,
  Extras,
  SecondHeader,
};

using Dwg12Sentinel = std::array<std::uint8_t, kDwg12SentinelSize>;

const Dwg12Sentinel& Dwg12SentinelBegin(Dwg12Part part);
Dwg12Sentinel Dwg12SentinelEnd(Dwg12Part part);

// One table of the file: its number in the second header, where its header (RS record size, RS
// count, RS reserved, RL start) lies in the file header, and its record size in AC1009 drawings
// (the record's CRC in its last two bytes included).
struct Dwg12TableSlot {
  Dwg12Part Part;
  std::uint16_t Number;
  std::size_t HeaderAt;
  std::uint16_t RecordSize;
};

inline constexpr std::array<Dwg12TableSlot, 10> kDwg12Tables = {{
    {Dwg12Part::BlockTable, 1, 0x2C, 45},
    {Dwg12Part::LayerTable, 2, 0x36, 41},
    {Dwg12Part::StyleTable, 3, 0x40, 198},
    {Dwg12Part::LTypeTable, 5, 0x4A, 191},
    {Dwg12Part::ViewTable, 6, 0x54, 153},
    {Dwg12Part::UcsTable, 7, 0x3EF, 109},
    {Dwg12Part::VPortTable, 8, 0x500, 253},
    {Dwg12Part::AppIdTable, 9, 0x512, 37},
    {Dwg12Part::DimStyleTable, 10, 0x522, 324},
    {Dwg12Part::VpEntTable, 11, 0x69F, 43},
}};

}  // namespace quorvi

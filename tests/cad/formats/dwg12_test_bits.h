// What the tests of R12-and-older drawings find in a drawing's bytes apart from the reader: where its
// entity records lie, and the check value that R11 and later drawings of the CAD program keep in
// the last two bytes of each record. Shared by the reader's tests and the templates' tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_crc16.h"

namespace quorvi::dwgtest {

inline std::uint32_t Le(const std::string& bytes, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
  return v;
}

// The offsets of the records of the entity section, then of the block section (which ends where
// the size beside its start says, when that is given), by their lengths.
inline std::vector<std::size_t> R12Records(const std::string& bytes) {
  const std::uint32_t blocks = Le(bytes, 0x1C, 4), size = Le(bytes, 0x20, 4);
  const std::uint32_t sections[2][2] = {
      {Le(bytes, 0x14, 4), Le(bytes, 0x18, 4)},
      {blocks, (size & 0x40000000u) != 0 ? blocks + (size & 0x3FFFFFFFu) : Le(bytes, 0x24, 4)}};
  std::vector<std::size_t> records;
  for (const auto& section : sections) {
    for (std::size_t p = section[0]; p < section[1]; p += Le(bytes, p + 2, 2)) {
      if (Le(bytes, p + 2, 2) < 8) break;
      records.push_back(p);
    }
  }
  return records;
}

// The kinds the kind byte of a record is damaged to: 0 and 0x41 (kinds no drawing holds), and the
// kind with each of its eight bits flipped; never the kind itself.
inline std::vector<std::uint8_t> DamagedKinds(std::uint8_t kind) {
  std::vector<std::uint8_t> kinds;
  for (const std::uint8_t k : {std::uint8_t{0x00}, std::uint8_t{0x41}})
    if (k != kind) kinds.push_back(k);
  for (int bit = 0; bit < 8; ++bit) kinds.push_back(static_cast<std::uint8_t>(kind ^ (1u << bit)));
  return kinds;
}

// Whether the record of `length` bytes at `record` ends with its check value.
inline bool CarriesCheckValue(const std::string& bytes, std::size_t record, std::size_t length) {
  if (length < 10 || record + length > bytes.size()) return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + record;
  return DwgCrc16(p, length - 2) == (p[length - 2] | p[length - 1] << 8);
}

// Whether the record at `record` made `damagedKind` reads as one the user erased with nothing to
// tell it from one: a live record with bit 7 set, where the record carries no check value.
inline bool ReadsAsErased(const std::string& bytes, std::size_t record, std::uint8_t damagedKind) {
  const auto kind = static_cast<std::uint8_t>(bytes.at(record));
  return (kind & 0x80) == 0 && damagedKind == (kind | 0x80) &&
         !CarriesCheckValue(bytes, record, Le(bytes, record + 2, 2));
}

// The CRC-16 of the bytes [from, to) of an AC1009 drawing, written at `to`: after an edit, the
// record, table record or header that ends there checks again.
inline void RedoCrc(std::string& bytes, std::size_t from, std::size_t to) {
  const std::uint16_t crc = DwgCrc16(reinterpret_cast<const std::uint8_t*>(bytes.data()) + from, to - from);
  bytes.at(to) = static_cast<char>(crc & 0xFF);
  bytes.at(to + 1) = static_cast<char>(crc >> 8);
}

// Where the body of the second header of an AC1009 drawing of the CAD program begins (the file
// ends with it: 16 bytes of sentinel, 138 of body ending in its CRC, 16 of sentinel), and the
// offset of its entry for the table of the given number (1 blocks, 2 layers, 5 line types, 8 view
// ports): RS number, RS record size, RS count, RL start.
inline std::size_t SecondHeaderBody(const std::string& bytes) { return bytes.size() - 16 - 138; }
inline std::size_t SecondHeaderTable(const std::string& bytes, int number) {
  const std::size_t body = SecondHeaderBody(bytes);
  for (std::size_t i = 0; i < Le(bytes, body + 30, 2); ++i) {
    if (Le(bytes, body + 32 + 10 * i, 2) == static_cast<std::uint32_t>(number)) return body + 32 + 10 * i;
  }
  return 0;
}
inline void RedoSecondHeaderCrc(std::string& bytes) {
  const std::size_t body = SecondHeaderBody(bytes);
  RedoCrc(bytes, body, body + 136);
}

}  // namespace quorvi::dwgtest

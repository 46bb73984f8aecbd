// Walks an AC1009 drawing part by part as the CAD program lays out its own R11 and R12 files and
// checks every check value on the way: the file header's CRC, the sentinels before and after the
// entity section, each of the ten tables, the block section, the extra entity section and the
// second header, the CRC of every entity record and every table record, and the second header's
// CRC and offsets. The parts must follow one another with nothing between them, the second header
// ending the file. Shared by the tests of the real R11 drawings and of the program's templates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg12_checks.h"
#include "cad/formats/dwg/dwg_crc16.h"

namespace quorvi::dwg12test {

struct LayoutWalk {
  std::vector<std::string> Faults;  // each names the part and the file offset
  int HeaderCrcs = 0;               // the file header's and the second header's CRCs found right
  int EntityCrcs = 0;               // records of the entity, block and extra sections
  int TableCrcs = 0;                // records of the ten tables
  int Sentinels = 0;                // sentinels found in their place
};

class LayoutWalker {
 public:
  explicit LayoutWalker(const std::vector<std::uint8_t>& bytes) : b_(bytes) {}

  LayoutWalk Run() {
    if (!Has(0, 0x30) || std::string(b_.begin(), b_.begin() + 6) != "AC1009") {
      Fault("not an AC1009 drawing");
      return w_;
    }
    if (Crc(0, kDwg12HeaderCrcAt, "file header")) ++w_.HeaderCrcs;
    std::size_t next = kDwg12HeaderCrcAt + 2;
    const std::size_t entities = Long(0x14);
    if (entities != kDwg12EntitiesStart) Fault("entity section starts at " + Hex(entities));
    next = Records(Dwg12Part::Entities, next, entities, Long(0x18), "entity section");
    for (const Dwg12TableSlot& slot : kDwg12Tables) next = Table(slot, next);
    const std::uint32_t blocksSize = Long(0x20);
    if ((blocksSize & 0xC0000000u) != 0x40000000u) Fault("block section size without its flag");
    const std::size_t blocks = Long(0x1C);
    next = Records(Dwg12Part::Blocks, next, blocks, blocks + (blocksSize & 0x3FFFFFFFu), "block section");
    const std::uint32_t extrasSize = Long(0x28);
    if ((extrasSize & 0xC0000000u) != 0x80000000u) Fault("extra section size without its flag");
    const std::size_t extras = Long(0x24);
    next = Records(Dwg12Part::Extras, next, extras, extras + (extrasSize & 0x3FFFFFFFu), "extra section");
    SecondHeader(next, entities, blocks, extras);
    return w_;
  }

 private:
  static std::string Hex(std::size_t v) {
    char s[24];
    std::snprintf(s, sizeof s, "0x%zX", v);
    return s;
  }
  void Fault(const std::string& s) { w_.Faults.push_back(s); }
  bool Has(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
  std::uint16_t Word(std::size_t at) const {
    return Has(at, 2) ? static_cast<std::uint16_t>(b_[at] | b_[at + 1] << 8) : 0;
  }
  std::uint32_t Long(std::size_t at) const {
    return static_cast<std::uint32_t>(Word(at)) | static_cast<std::uint32_t>(Word(at + 2)) << 16;
  }
  // The CRC of [from, to), stored at `to`.
  bool Crc(std::size_t from, std::size_t to, const std::string& what) {
    if (from > to || !Has(to, 2)) {
      Fault(what + ": no room for a CRC at " + Hex(to));
      return false;
    }
    if (DwgCrc16(b_.data() + from, to - from) == Word(to)) return true;
    Fault(what + ": CRC at " + Hex(to) + " does not match");
    return false;
  }
  void Sentinel(std::size_t at, const Dwg12Sentinel& s, const std::string& what) {
    if (Has(at, s.size()) && std::equal(s.begin(), s.end(), b_.begin() + static_cast<std::ptrdiff_t>(at)))
      ++w_.Sentinels;
    else
      Fault(what + " sentinel not at " + Hex(at));
  }
  // A part between its sentinels whose begin sentinel must be at `next`; returns where the part
  // after it starts.
  std::size_t Bracket(Dwg12Part part, std::size_t next, std::size_t start, std::size_t end, const std::string& what) {
    if (start != next + kDwg12SentinelSize) Fault(what + " starts at " + Hex(start) + ", not right after the part before it");
    Sentinel(start - std::min(start, kDwg12SentinelSize), Dwg12SentinelBegin(part), what + " begin");
    Sentinel(end, Dwg12SentinelEnd(part), what + " end");
    return end + kDwg12SentinelSize;
  }
  std::size_t Records(Dwg12Part part, std::size_t next, std::size_t start, std::size_t end, const std::string& what) {
    if (start > end || end > b_.size()) {
      Fault(what + " does not lie in the file");
      return end;
    }
    for (std::size_t p = start; p < end;) {
      const std::size_t length = Word(p + 2);
      if (!Has(p, 4) || length < 10 || length > end - p) {
        Fault(what + ": record at " + Hex(p) + " does not end inside the section");
        break;
      }
      if (Crc(p, p + length - 2, what + " record at " + Hex(p))) ++w_.EntityCrcs;
      p += length;
    }
    return Bracket(part, next, start, end, what);
  }
  std::size_t Table(const Dwg12TableSlot& slot, std::size_t next) {
    const std::string what = "table at header " + Hex(slot.HeaderAt);
    const std::size_t size = Word(slot.HeaderAt), count = Word(slot.HeaderAt + 2), start = Long(slot.HeaderAt + 6);
    if (size != slot.RecordSize) Fault(what + ": records of " + std::to_string(size) + " bytes");
    if (size < 2 || start > b_.size() || count * size > b_.size() - start) {
      Fault(what + " does not lie in the file");
      return next;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t record = start + i * size;
      if (Crc(record, record + size - 2, what + ", record " + std::to_string(i))) ++w_.TableCrcs;
    }
    return Bracket(slot.Part, next, start, start + count * size, what);
  }
  // The second header: the section offsets and the table headers again, its own offset, its CRC.
  void SecondHeader(std::size_t at, std::size_t entities, std::size_t blocks, std::size_t extras) {
    Sentinel(at, Dwg12SentinelBegin(Dwg12Part::SecondHeader), "second header begin");
    const std::size_t body = at + kDwg12SentinelSize;
    const std::size_t crcAt = body + Word(body + 2) - 2;
    if (Word(body) != 16 || Word(body + 2) != 138) Fault("second header of unknown size");
    if (Long(body + 4) != entities || Long(body + 8) != Long(0x18) || Long(body + 12) != blocks ||
        Long(body + 16) != extras)
      Fault("second header's section offsets differ from the file header's");
    if (Word(body + 30) != kDwg12Tables.size()) Fault("second header without the ten tables");
    for (std::size_t i = 0; i < kDwg12Tables.size(); ++i) {
      const Dwg12TableSlot& slot = kDwg12Tables[i];
      const std::size_t e = body + 32 + 10 * i;
      if (Word(e) != slot.Number || Word(e + 2) != Word(slot.HeaderAt) || Word(e + 4) != Word(slot.HeaderAt + 2) ||
          Long(e + 6) != Long(slot.HeaderAt + 6))
        Fault("second header's table " + std::to_string(slot.Number) + " differs from the file header's");
    }
    if (Long(body + 132) != at) Fault("second header does not give its own offset");
    if (Crc(body, crcAt, "second header")) ++w_.HeaderCrcs;
    Sentinel(crcAt + 2, Dwg12SentinelEnd(Dwg12Part::SecondHeader), "second header end");
    if (crcAt + 2 + kDwg12SentinelSize != b_.size()) Fault("bytes after the second header");
  }

  const std::vector<std::uint8_t>& b_;
  LayoutWalk w_;
};

inline LayoutWalk WalkDwg12Layout(const std::vector<std::uint8_t>& bytes) { return LayoutWalker(bytes).Run(); }

}  // namespace quorvi::dwg12test

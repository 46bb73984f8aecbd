// Builds the bit strings of DWG entity data for the kind readers' tests: the field types written
// in their shortest or full form, most significant bit first, as the format packs them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/geom/point.h"

namespace quorvi::dwgtest {

class EntityBits {
 public:
  EntityBits& b(int v) {
    bits_.push_back(v != 0);
    return *this;
  }
  EntityBits& bb(int v) { return b((v >> 1) & 1).b(v & 1); }
  EntityBits& rc(std::uint8_t v) {
    for (int i = 7; i >= 0; --i) bits_.push_back(((v >> i) & 1) != 0);
    return *this;
  }
  EntityBits& rs(std::uint16_t v) { return rc(static_cast<std::uint8_t>(v)).rc(static_cast<std::uint8_t>(v >> 8)); }
  EntityBits& rl(std::uint32_t v) { return rs(static_cast<std::uint16_t>(v)).rs(static_cast<std::uint16_t>(v >> 16)); }
  EntityBits& rd(double d) {
    std::uint8_t x[8];
    std::memcpy(x, &d, 8);
    for (const std::uint8_t c : x) rc(c);
    return *this;
  }
  EntityBits& bs(int v) {
    if (v == 0) return bb(2);
    if (v == 256) return bb(3);
    if (v > 0 && v < 256) return bb(1).rc(static_cast<std::uint8_t>(v));
    return bb(0).rs(static_cast<std::uint16_t>(v));
  }
  EntityBits& bl(std::int64_t v) {
    if (v == 0) return bb(2);
    if (v > 0 && v < 256) return bb(1).rc(static_cast<std::uint8_t>(v));
    return bb(0).rl(static_cast<std::uint32_t>(v));
  }
  EntityBits& bd(double v) {
    if (v == 0.0) return bb(2);
    if (v == 1.0) return bb(1);
    return bb(0).rd(v);
  }
  // DD: the default itself in its two-bit form, any other value in full.
  EntityBits& dd(double v, double def) {
    if (v == def) return bb(0);
    return bb(3).rd(v);
  }
  EntityBits& rd2(double x, double y) { return rd(x).rd(y); }
  EntityBits& rd3(double x, double y, double z) { return rd(x).rd(y).rd(z); }
  EntityBits& bd2(double x, double y) { return bd(x).bd(y); }
  EntityBits& bd3(double x, double y, double z) { return bd(x).bd(y).bd(z); }
  // BT and BE as from 2000 on.
  EntityBits& bt(double v) { return v == 0.0 ? b(1) : b(0).bd(v); }
  EntityBits& be(double x, double y, double z) {
    if (x == 0.0 && y == 0.0 && z == 1.0) return b(1);
    return b(0).bd3(x, y, z);
  }
  // TV before 2007: a BS length and the bytes.
  EntityBits& tv(const std::string& s) {
    bs(static_cast<int>(s.size()));
    for (const char c : s) rc(static_cast<std::uint8_t>(c));
    return *this;
  }
  // H: reference code, byte count, then the bytes most significant first.
  EntityBits& h(int code, std::uint64_t value) {
    int n = 0;
    for (std::uint64_t v = value; v != 0; v >>= 8) ++n;
    rc(static_cast<std::uint8_t>((code << 4) | n));
    for (int i = n - 1; i >= 0; --i) rc(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  // A marker after the fields under test: the tests read it back to prove the reader stopped at
  // the right place.
  EntityBits& marker() { return rc(0xA5); }
  std::size_t size() const { return bits_.size(); }

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out((bits_.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      if (bits_[i]) out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

// Holds the bytes of a bit string and a cursor over them.
struct BitSource {
  explicit BitSource(const EntityBits& bits) : data(bits.bytes()), cursor(data.data(), data.size()) {}
  std::vector<std::uint8_t> data;
  TdwgBitCursor cursor;
  // True when the next byte is the marker.
  bool AtMarker() { return ReadRawChar(cursor) == 0xA5; }
};

}  // namespace quorvi::dwgtest

// Bit strings of DWG object data for the tests of the annotation readers (dimensions, leaders,
// hatches, images, solids, multilines, proxies): fields in their short or full form, most
// significant bit first, and little-endian byte strings for proxy graphics.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"

namespace quorvi::dwgannot {

class Bits {
 public:
  Bits& b(int v) {
    bits_.push_back(v != 0);
    return *this;
  }
  Bits& bb(int v) { return b((v >> 1) & 1).b(v & 1); }
  Bits& rc(std::uint8_t v) {
    for (int i = 7; i >= 0; --i) bits_.push_back(((v >> i) & 1) != 0);
    return *this;
  }
  Bits& rs(std::uint16_t v) { return rc(static_cast<std::uint8_t>(v)).rc(static_cast<std::uint8_t>(v >> 8)); }
  Bits& rl(std::uint32_t v) { return rs(static_cast<std::uint16_t>(v)).rs(static_cast<std::uint16_t>(v >> 16)); }
  Bits& rd(double d) {
    std::uint8_t x[8];
    std::memcpy(x, &d, 8);
    for (const std::uint8_t c : x) rc(c);
    return *this;
  }
  Bits& bs(int v) {
    if (v == 0) return bb(2);
    if (v == 256) return bb(3);
    if (v > 0 && v < 256) return bb(1).rc(static_cast<std::uint8_t>(v));
    return bb(0).rs(static_cast<std::uint16_t>(v));
  }
  Bits& bl(std::int64_t v) {
    if (v == 0) return bb(2);
    if (v > 0 && v < 256) return bb(1).rc(static_cast<std::uint8_t>(v));
    return bb(0).rl(static_cast<std::uint32_t>(v));
  }
  Bits& bd(double v) {
    if (v == 0.0) return bb(2);
    if (v == 1.0) return bb(1);
    return bb(0).rd(v);
  }
  Bits& rd2(double x, double y) { return rd(x).rd(y); }
  Bits& rd3(double x, double y, double z) { return rd(x).rd(y).rd(z); }
  Bits& bd2(double x, double y) { return bd(x).bd(y); }
  Bits& bd3(double x, double y, double z) { return bd(x).bd(y).bd(z); }
  // TV before 2007: a BS length and the bytes.
  Bits& tv(const std::string& s) {
    bs(static_cast<int>(s.size()));
    for (const char c : s) rc(static_cast<std::uint8_t>(c));
    return *this;
  }
  // TU (2007 on, string stream): a BS length and 16-bit characters.
  Bits& tu(const std::u16string& s) {
    bs(static_cast<int>(s.size()));
    for (const char16_t c : s) rs(static_cast<std::uint16_t>(c));
    return *this;
  }
  // H: reference code, byte count, then the bytes most significant first.
  Bits& h(int code, std::uint64_t value) {
    int n = 0;
    for (std::uint64_t v = value; v != 0; v >>= 8) ++n;
    rc(static_cast<std::uint8_t>((code << 4) | n));
    for (int i = n - 1; i >= 0; --i) rc(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  Bits& bytes(const std::vector<std::uint8_t>& v) {
    for (const std::uint8_t c : v) rc(c);
    return *this;
  }
  // A marker after the fields under test, read back to prove the reader stopped at the right place.
  Bits& marker() { return rc(0xA5); }
  std::size_t size() const { return bits_.size(); }

  std::vector<std::uint8_t> data() const {
    std::vector<std::uint8_t> out((bits_.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits_.size(); ++i)
      if (bits_[i]) out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    return out;
  }

 private:
  std::vector<bool> bits_;
};

// The bytes of a bit string and a cursor over them.
struct Source {
  explicit Source(const Bits& bits) : data(bits.data()), cursor(data.data(), data.size()) {}
  std::vector<std::uint8_t> data;
  TdwgBitCursor cursor;
  bool AtMarker() { return ReadRawChar(cursor) == 0xA5; }
};

// Little-endian byte strings (proxy graphics, binary modeller data).
class Bytes {
 public:
  Bytes& u8(std::uint8_t v) {
    b_.push_back(v);
    return *this;
  }
  Bytes& u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8)); }
  Bytes& i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return u16(static_cast<std::uint16_t>(u)).u16(static_cast<std::uint16_t>(u >> 16));
  }
  Bytes& f64(double d) {
    std::uint8_t x[8];
    std::memcpy(x, &d, 8);
    for (const std::uint8_t c : x) u8(c);
    return *this;
  }
  Bytes& p3(double x, double y, double z) { return f64(x).f64(y).f64(z); }
  Bytes& text(const std::string& s) {
    for (const char c : s) u8(static_cast<std::uint8_t>(c));
    return *this;
  }
  Bytes& append(const std::vector<std::uint8_t>& v) {
    b_.insert(b_.end(), v.begin(), v.end());
    return *this;
  }
  std::size_t size() const { return b_.size(); }
  const std::vector<std::uint8_t>& get() const { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

}  // namespace quorvi::dwgannot

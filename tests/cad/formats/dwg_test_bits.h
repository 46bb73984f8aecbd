// The bit string writer shared by the DWG reader tests: each field type in its short or full form,
// most significant bit first, as the format packs them, and a cursor over the finished bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"

namespace quorvi::dwgtest {

// Self is the writer class built on this one, so that chained calls keep its own fields in reach.
template <class Self>
class BitWriter {
 public:
  // A literal pattern of '0' and '1'; other characters (spaces for grouping) are skipped.
  Self& bits(const std::string& pattern) {
    for (const char c : pattern) {
      if (c == '0' || c == '1') bits_.push_back(c == '1');
    }
    return self();
  }
  Self& b(int v) {
    bits_.push_back(v != 0);
    return self();
  }
  Self& bb(int v) { return b((v >> 1) & 1).b(v & 1); }
  Self& rc(std::uint8_t v) {
    for (int i = 7; i >= 0; --i) bits_.push_back(((v >> i) & 1) != 0);
    return self();
  }
  Self& rs(std::uint16_t v) { return rc(static_cast<std::uint8_t>(v)).rc(static_cast<std::uint8_t>(v >> 8)); }
  Self& rl(std::uint32_t v) { return rs(static_cast<std::uint16_t>(v)).rs(static_cast<std::uint16_t>(v >> 16)); }
  Self& rd(double d) {
    std::uint8_t x[8];
    std::memcpy(x, &d, 8);
    for (const std::uint8_t c : x) rc(c);
    return self();
  }
  Self& raw_bytes(const std::vector<std::uint8_t>& bytes) {
    for (const std::uint8_t c : bytes) rc(c);
    return self();
  }
  Self& bs(int v) {
    if (v == 0) return bb(2);
    if (v == 256) return bb(3);
    if (v > 0 && v < 256) return bb(1).rc(static_cast<std::uint8_t>(v));
    return bb(0).rs(static_cast<std::uint16_t>(v));
  }
  Self& bl(std::int64_t v) {
    if (v == 0) return bb(2);
    if (v > 0 && v < 256) return bb(1).rc(static_cast<std::uint8_t>(v));
    return bb(0).rl(static_cast<std::uint32_t>(v));
  }
  Self& bd(double v) {
    if (v == 0.0) return bb(2);
    if (v == 1.0) return bb(1);
    return bb(0).rd(v);
  }
  // DD: the default itself in its two-bit form, any other value in full.
  Self& dd(double v, double def) {
    if (v == def) return bb(0);
    return bb(3).rd(v);
  }
  Self& rd2(double x, double y) { return rd(x).rd(y); }
  Self& rd3(double x, double y, double z) { return rd(x).rd(y).rd(z); }
  Self& bd2(double x, double y) { return bd(x).bd(y); }
  Self& bd3(double x, double y, double z) { return bd(x).bd(y).bd(z); }
  Self& bds(int n, double v = 0.0) {
    for (int i = 0; i < n; ++i) bd(v);
    return self();
  }
  Self& bss(int n, int v = 0) {
    for (int i = 0; i < n; ++i) bs(v);
    return self();
  }
  // BT and BE as from 2000 on.
  Self& bt(double v) { return v == 0.0 ? b(1) : b(0).bd(v); }
  Self& be(double x, double y, double z) {
    if (x == 0.0 && y == 0.0 && z == 1.0) return b(1);
    return b(0).bd3(x, y, z);
  }
  // TV before 2007: a BS length and the bytes.
  Self& tv(const std::string& s) {
    bs(static_cast<int>(s.size()));
    for (const char c : s) rc(static_cast<std::uint8_t>(c));
    return self();
  }
  // TU (2007 on, string stream): a BS length in characters, then UTF-16 code units.
  Self& tu(const std::u16string& s) {
    bs(static_cast<int>(s.size()));
    for (const char16_t c : s) rs(static_cast<std::uint16_t>(c));
    return self();
  }
  // H: reference code and byte count in one RC, then the value most significant byte first.
  Self& h(int code, std::uint64_t value) {
    int n = 0;
    for (std::uint64_t v = value; v != 0; v >>= 8) ++n;
    rc(static_cast<std::uint8_t>((code << 4) | n));
    for (int i = n - 1; i >= 0; --i) rc(static_cast<std::uint8_t>(value >> (8 * i)));
    return self();
  }
  // A marker after the fields under test: the tests read it back to prove the reader stopped at
  // the right place.
  Self& marker() { return rc(0xA5); }
  Self& append(const BitWriter& other) {
    bits_.insert(bits_.end(), other.bits_.begin(), other.bits_.end());
    return self();
  }
  std::size_t size() const { return bits_.size(); }

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out((bits_.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      if (bits_[i]) out[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    return out;
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
  std::vector<bool> bits_;
};

// Holds the bytes of a bit string and a cursor over them, so that a test can read from one
// expression.
struct BitSource {
  template <class Self>
  explicit BitSource(const BitWriter<Self>& bits) : data(bits.bytes()), cursor(data.data(), data.size()) {}
  std::vector<std::uint8_t> data;
  TdwgBitCursor cursor;
  // True when the next byte is the marker.
  bool AtMarker() { return ReadRawChar(cursor) == 0xA5; }
};

}  // namespace quorvi::dwgtest

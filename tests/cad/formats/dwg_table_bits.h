// A writer of DWG bit strings for tests of the table and layout object readers: each field type
// in its own encoding, most significant bit first.
#pragma once

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_object.h"
#include "cad/formats/dwg/dwg_reader.h"

namespace quorvi::dwgtest {

class Bits {
 public:
  Bits& bits(const std::string& pattern) {
    for (const char c : pattern) {
      if (c == '0' || c == '1') bits_.push_back(c == '1');
    }
    return *this;
  }
  Bits& b(int v) { return bits(v != 0 ? "1" : "0"); }
  Bits& bb(int v) { return b(v & 2).b(v & 1); }
  Bits& rc(std::uint8_t v) {
    for (int i = 7; i >= 0; --i) bits_.push_back(((v >> i) & 1) != 0);
    return *this;
  }
  Bits& rs(std::uint16_t v) { return rc(static_cast<std::uint8_t>(v)).rc(static_cast<std::uint8_t>(v >> 8)); }
  Bits& rl(std::uint32_t v) { return rs(static_cast<std::uint16_t>(v)).rs(static_cast<std::uint16_t>(v >> 16)); }
  Bits& rd(double d) {
    std::uint8_t x[8];
    std::memcpy(x, &d, 8);
    for (const std::uint8_t v : x) rc(v);
    return *this;
  }
  Bits& bs(int v) {
    if (v == 0) return bits("10");
    if (v == 256) return bits("11");
    if (v > 0 && v < 256) return bits("01").rc(static_cast<std::uint8_t>(v));
    return bits("00").rs(static_cast<std::uint16_t>(v));
  }
  Bits& bl(std::int64_t v) {
    if (v == 0) return bits("10");
    if (v > 0 && v < 256) return bits("01").rc(static_cast<std::uint8_t>(v));
    return bits("00").rl(static_cast<std::uint32_t>(v));
  }
  Bits& bd(double v) {
    if (v == 0.0) return bits("10");
    if (v == 1.0) return bits("01");
    return bits("00").rd(v);
  }
  Bits& raw_bytes(const std::vector<std::uint8_t>& bytes) {
    for (const std::uint8_t x : bytes) rc(x);
    return *this;
  }
  Bits& rd2(double x, double y) { return rd(x).rd(y); }
  Bits& rd3(double x, double y, double z) { return rd(x).rd(y).rd(z); }
  Bits& bd2(double x, double y) { return bd(x).bd(y); }
  Bits& bd3(double x, double y, double z) { return bd(x).bd(y).bd(z); }
  Bits& bds(int n, double v = 0.0) {
    for (int i = 0; i < n; ++i) bd(v);
    return *this;
  }
  Bits& bss(int n, int v = 0) {
    for (int i = 0; i < n; ++i) bs(v);
    return *this;
  }
  // T: a BS length, then the bytes.
  Bits& t(const std::string& s) {
    bs(static_cast<int>(s.size()));
    for (const char c : s) rc(static_cast<std::uint8_t>(c));
    return *this;
  }
  // TU: a BS length in characters, then UTF-16 code units.
  Bits& tu(const std::u16string& s) {
    bs(static_cast<int>(s.size()));
    for (const char16_t c : s) rs(static_cast<std::uint16_t>(c));
    return *this;
  }
  // H: code and byte count in one RC, then the value most significant byte first.
  Bits& h(int code, std::uint64_t value) {
    int n = 0;
    for (std::uint64_t v = value; v != 0; v >>= 8) ++n;
    rc(static_cast<std::uint8_t>(code << 4 | n));
    for (int i = n - 1; i >= 0; --i) rc(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  // The start of a table entry before 2007: R13 and R14 an RL, the reactor count, from 2004 the
  // dictionary flag, the name, then referenced, xref index + 1 and dependent.
  Bits& entry(TsgDWGVersion v, const std::string& name) {
    if (v < acR2000) rl(0);
    bl(0);
    if (v >= acR2004) b(1);
    t(name);
    return b(0).bs(0).b(0);
  }
  Bits& append(const Bits& other) {
    bits_.insert(bits_.end(), other.bits_.begin(), other.bits_.end());
    return *this;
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
  std::vector<bool> bits_;
};

// Holds the bytes a cursor reads, so that a test can read an object from one expression.
struct Stream {
  explicit Stream(const Bits& bits) : data(bits.bytes()), cursor(data.data(), data.size()) {}
  std::vector<std::uint8_t> data;
  TdwgBitCursor cursor;
};

// The separate string and handle streams of a 2007 object, set up on `object` by hand.
struct Streams2007 {
  Streams2007(TdwgObject& object, const Bits& strings, const Bits& handles)
      : str(strings.bytes()), hnd(handles.bytes()) {
    object.StrCursor = TdwgBitCursor(str.data(), str.size());
    object.HndCursor = TdwgBitCursor(hnd.data(), hnd.size());
    object.DataEnd = 0;
  }
  std::vector<std::uint8_t> str;
  std::vector<std::uint8_t> hnd;
};

// A reader whose object map holds model objects already read, so that references resolve without
// a drawing file.
class MapReader : public TdwgReader {
 public:
  explicit MapReader(TsgDXFConverter& converter) : TdwgReader(converter, empty_) {}
  void Put(std::uint64_t handle, TsgDXFEntity* entity) {
    MapItem item;
    item.Handle = handle;
    item.Entity = entity;
    item.Read = true;
    auto it = map_.begin();
    while (it != map_.end() && it->Handle < handle) ++it;
    map_.insert(it, item);
  }

 private:
  std::istringstream empty_;  // bound before it is built; the reader only keeps its address
};

}  // namespace quorvi::dwgtest

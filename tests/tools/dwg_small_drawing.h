// A drawing of one lightweight polyline, made in memory: a 2000 file with the three sections the
// reader needs (header variables without content, the class of LWPOLYLINE, the object map) and the
// polyline's object. The benchmarks load large ones; the fuzz script seeds the whole-file target
// with small ones, which cost the fuzzer milliseconds where a real drawing costs a tenth of a second.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quorvi::dwgsample {

// DWG bit fields, written most significant bit first.
class Bits {
 public:
  void Bit(int v) { bits_.push_back(v != 0); }
  void Pair(int v) { Bit(v >> 1); Bit(v & 1); }
  void RC(std::uint8_t v) {
    for (int i = 7; i >= 0; --i) Bit((v >> i) & 1);
  }
  void RS(std::uint16_t v) { RC(static_cast<std::uint8_t>(v)); RC(static_cast<std::uint8_t>(v >> 8)); }
  void RL(std::uint32_t v) { RS(static_cast<std::uint16_t>(v)); RS(static_cast<std::uint16_t>(v >> 16)); }
  void RD(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) RC(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  void BS(int v) {
    if (v == 0) return Pair(2);
    if (v > 0 && v < 256) { Pair(1); return RC(static_cast<std::uint8_t>(v)); }
    Pair(0);
    RS(static_cast<std::uint16_t>(v));
  }
  void BL(std::uint32_t v) {
    if (v == 0) return Pair(2);
    Pair(0);
    RL(v);
  }
  void BD(double v) {
    if (v == 0.0) return Pair(2);
    if (v == 1.0) return Pair(1);
    Pair(0);
    RD(v);
  }
  void TV(const std::string& s) {
    BS(static_cast<int>(s.size()));
    for (const char c : s) RC(static_cast<std::uint8_t>(c));
  }
  void H(int code, std::uint8_t value) {
    RC(static_cast<std::uint8_t>(code << 4 | (value != 0 ? 1 : 0)));
    if (value != 0) RC(value);
  }
  std::size_t Size() const { return bits_.size(); }
  std::string Bytes() const {
    std::string out((bits_.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < bits_.size(); ++i) {
      if (bits_[i]) out[i / 8] = static_cast<char>(out[i / 8] | (0x80 >> (i % 8)));
    }
    return out;
  }

 private:
  std::vector<bool> bits_;
};

inline std::string PolylineDrawing(int vertices, bool bulged) {
  // The polyline: common entity data of model space, then its own fields.
  Bits e;
  e.BS(500);  // type: the first class
  e.RL(0);    // size in bits (not needed)
  e.H(0, 0x10);
  e.BS(0);    // no extended data
  e.Bit(0);   // no graphics
  e.Pair(2);  // model space
  e.BL(0);    // reactors
  e.Bit(1);   // no links
  e.BS(256);
  e.BD(1.0);
  e.Pair(0);  // line type by layer
  e.Pair(0);  // plot style by layer
  e.BS(0);
  e.RC(29);
  e.BS(bulged ? 16 : 0);
  e.BL(static_cast<std::uint32_t>(vertices));
  if (bulged) e.BL(static_cast<std::uint32_t>(vertices));
  for (int i = 0; i < vertices; ++i) {
    const double x = i * 1.0, y = std::sin(i * 0.1);
    if (i == 0) {
      e.RD(x);
      e.RD(y);
    } else {
      e.Pair(3);  // DD in full
      e.RD(x);
      e.Pair(3);
      e.RD(y);
    }
  }
  if (bulged) {
    for (int i = 0; i < vertices; ++i) e.BD(i % 2 == 0 ? 0.4 : -0.25);
  }
  e.H(3, 0);  // extension dictionary, ending the reactors
  e.H(5, 0);  // layer: none
  const std::string object = e.Bytes();

  Bits c;
  c.BS(500);
  c.BS(0);
  c.TV("ObjectDBX Classes");
  c.TV("AcDbPolyline");
  c.TV("LWPOLYLINE");
  c.Bit(0);
  c.BS(498);
  const std::string classData = c.Bytes();
  static const char kSentinel[] = "\x8D\xA1\xC4\xB8\xC4\xA9\xF8\xC5\xC0\xDC\xF4\x5F\xE7\xCF\xB6\x8A";
  std::string classes(kSentinel, 16);
  const std::uint32_t s = static_cast<std::uint32_t>(classData.size() + 3);
  for (int i = 0; i < 4; ++i) classes.push_back(static_cast<char>(s >> (8 * i)));
  classes += classData;
  classes.resize(classes.size() + 3 + 18, '\0');

  std::string file(52, '\0');
  std::memcpy(file.data(), "AC1015", 6);
  file[0x13] = 30;  // ANSI_1252
  file[0x15] = 3;   // three locators
  auto locator = [&](int i, std::size_t offset, std::size_t size) {
    char* l = file.data() + 25 + 9 * i;
    l[0] = static_cast<char>(i);
    for (int k = 0; k < 4; ++k) {
      l[1 + k] = static_cast<char>(offset >> (8 * k));
      l[5 + k] = static_cast<char>(size >> (8 * k));
    }
  };
  locator(0, file.size(), 16);
  file.append(16, '\0');  // header variables without their sentinel: the defaults
  locator(1, file.size(), classes.size());
  file += classes;
  const std::size_t objectAt = file.size();
  // The object: its size as a modular short, then its bits.
  std::size_t n = object.size();
  do {
    const std::uint16_t word = static_cast<std::uint16_t>((n & 0x7FFF) | (n > 0x7FFF ? 0x8000 : 0));
    file.push_back(static_cast<char>(word));
    file.push_back(static_cast<char>(word >> 8));
    n >>= 15;
  } while (n != 0);
  file += object;
  // The object map: one block with handle 0x10 at the object, then the end block.
  std::string pair;
  pair.push_back(0x10);
  for (std::size_t v = objectAt;;) {
    if (v < 0x40) {
      pair.push_back(static_cast<char>(v));
      break;
    }
    pair.push_back(static_cast<char>(0x80 | (v & 0x7F)));
    v >>= 7;
  }
  std::string map;
  map.push_back(0);
  map.push_back(static_cast<char>(pair.size() + 2));
  map += pair;
  map += std::string("\0\0\0\x02\0\0", 6);
  locator(2, file.size(), map.size());
  file += map;
  return file;
}

}  // namespace quorvi::dwgsample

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

#include "../cad/formats/dwg_test_bits.h"

namespace quorvi::dwgsample {

// The bit fields of the drawing's objects, as the reader tests write them.
class Bits : public dwgtest::BitWriter<Bits> {
 public:
  std::string Bytes() const {
    const std::vector<std::uint8_t> b = bytes();
    return std::string(b.begin(), b.end());
  }
};

inline std::string PolylineDrawing(int vertices, bool bulged) {
  // The polyline: common entity data of model space, then its own fields.
  Bits e;
  e.bs(500);  // type: the first class
  e.rl(0);    // size in bits (not needed)
  e.h(0, 0x10);
  e.bs(0);    // no extended data
  e.b(0);   // no graphics
  e.bb(2);  // model space
  e.bl(0);    // reactors
  e.b(1);   // no links
  e.bs(256);
  e.bd(1.0);
  e.bb(0);  // line type by layer
  e.bb(0);  // plot style by layer
  e.bs(0);
  e.rc(29);
  e.bs(bulged ? 16 : 0);
  e.bl(static_cast<std::uint32_t>(vertices));
  if (bulged) e.bl(static_cast<std::uint32_t>(vertices));
  for (int i = 0; i < vertices; ++i) {
    const double x = i * 1.0, y = std::sin(i * 0.1);
    if (i == 0) {
      e.rd(x);
      e.rd(y);
    } else {
      e.bb(3);  // DD in full
      e.rd(x);
      e.bb(3);
      e.rd(y);
    }
  }
  if (bulged) {
    for (int i = 0; i < vertices; ++i) e.bd(i % 2 == 0 ? 0.4 : -0.25);
  }
  e.h(3, 0);  // extension dictionary, ending the reactors
  e.h(5, 0);  // layer: none
  const std::string object = e.Bytes();

  Bits c;
  c.bs(500);
  c.bs(0);
  c.tv("ObjectDBX Classes");
  c.tv("AcDbPolyline");
  c.tv("LWPOLYLINE");
  c.b(0);
  c.bs(498);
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

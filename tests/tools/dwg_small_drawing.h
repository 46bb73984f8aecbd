// Drawings made in memory: 2000 files with the three sections the reader needs (the header
// variables of a new drawing, the classes, the object map) and their objects: one lightweight
// polyline, hatches side by side, many lines, or large records the model does not keep beside a
// line. The benchmarks load large ones; the fuzz script seeds the whole-file target with small
// ones, which cost the fuzzer milliseconds where a real drawing costs a tenth of a second. The file
// header, the header variables and the classes always carry their check values, as the reader
// requires; the objects and the object map only when asked to, as a writer may leave them out.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../cad/formats/dwg_test_bits.h"
#include "dwg_object_map.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"

namespace quorvi::dwgsample {

// The bit fields of the drawing's objects, as the reader tests write them.
class Bits : public dwgtest::BitWriter<Bits> {
 public:
  std::string Bytes() const {
    const std::vector<std::uint8_t> b = bytes();
    return std::string(b.begin(), b.end());
  }
};

// The common data of an entity of model space: type, handle, no extended data, no graphics, no
// reactors or links, colour by layer, line type and plot style by layer, visible, line weight.
inline void EntityStart(Bits& e, int type, std::uint64_t handle) {
  e.bs(type);
  e.rl(0);  // size in bits (not needed)
  e.h(0, handle);
  e.bs(0);  // no extended data
  e.b(0);   // no graphics
  e.bb(2);  // model space
  e.bl(0);  // reactors
  e.b(1);   // no links
  e.bs(256);
  e.bd(1.0);
  e.bb(0);  // line type by layer
  e.bb(0);  // plot style by layer
  e.bs(0);
  e.rc(29);
}

// A section framed as the header variables and the classes are: its start sentinel, the size of
// `data`, `data`, the CRC of the size and the data, its end sentinel.
inline std::string FramedSection(const char* start, const char* end, const std::string& data) {
  std::string section(start, 16);
  const std::uint32_t s = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) section.push_back(static_cast<char>(s >> (8 * i)));
  section += data;
  const std::uint16_t crc = Crc(section, 16, section.size());
  section.push_back(static_cast<char>(crc));
  section.push_back(static_cast<char>(crc >> 8));
  section.append(end, 16);
  return section;
}

// The header variables of a 2000 drawing, in their order, each with the value a new drawing of the
// model has (the others 0, the handles none); `handseed` is the drawing's highest handle.
inline std::string HeaderVariables(std::uint64_t handseed) {
  const TsgHeadVarStruct& d = cnstDefHeadVarStruct;
  const TsgDimStyle& dim = d.DimProps;
  const auto color = [](TColor c) { return c == clByLayer ? 256 : c == clByBlock ? 0 : 7; };
  Bits v;
  v.bds(4).tv("").tv("").tv("").tv("").bl(0).bl(0).h(5, 0);
  for (int i = 0; i < 2 + 7 + 4 + 2; ++i) v.b(0);  // DIMASO .. WORLDVIEW
  v.b(d.TileMode != 0 ? 1 : 0);
  for (int i = 0; i < 4; ++i) v.b(0);  // PLIMCHECK .. PELLIPSE
  v.bs(0).bss(5).bs(0).bs(d.PointDisplayMode).bss(16).bs(0).bss(2);  // PROXYGRAPHICS .. TEXTQLTY
  v.bd(d.LTScale).bd(d.TextSize).bds(2).bd(d.FilletRadius).bds(2).bd(d.PointDisplaySize).bds(12).bd(d.CELTScale);
  v.tv("").bl(0).bl(0).bl(0).bl(0).bl(0).bl(0).bl(0).bl(0);  // MENU, the dates and timers
  v.bs(color(d.CEColor)).h(0, handseed);
  v.h(5, 0).h(5, 0).h(5, 0).h(5, 0).h(5, 0);  // CLAYER, TEXTSTYLE, CELTYPE, DIMSTYLE, CMLSTYLE
  v.bd(1.0);                                   // PSVPSCALE
  for (int i = 0; i < 3 * 3; ++i) v.bd(0.0);   // PINSBASE, PEXTMIN, PEXTMAX
  v.rd2(0, 0).rd2(0, 0).bd(0.0);               // PLIMMIN, PLIMMAX, PELEVATION
  v.bd3(0, 0, 0).bd3(1, 0, 0).bd3(0, 1, 0).h(5, 0).h(5, 0).bs(0).h(5, 0);
  for (int i = 0; i < 6 * 3; ++i) v.bd(0.0);   // paper-space orthographic UCS origins
  v.bd3(0, 0, 0);                              // INSBASE
  v.bd3(d.ExtMin.X, d.ExtMin.Y, d.ExtMin.Z).bd3(d.ExtMax.X, d.ExtMax.Y, d.ExtMax.Z);
  v.rd2(d.LimMin.X, d.LimMin.Y).rd2(d.LimMax.X, d.LimMax.Y).bd(0.0);
  v.bd3(d.UCSOrigin.X, d.UCSOrigin.Y, d.UCSOrigin.Z).bd3(d.UCSXDir.X, d.UCSXDir.Y, d.UCSXDir.Z);
  v.bd3(d.UCSYDir.X, d.UCSYDir.Y, d.UCSYDir.Z).h(5, 0).h(5, 0).bs(0).h(5, 0);
  for (int i = 0; i < 6 * 3; ++i) v.bd(0.0);   // model-space orthographic UCS origins
  v.tv(dim.Post).tv(dim.APost);
  v.bd(dim.Scale).bd(dim.Asz).bd(dim.Exo).bd(0.0).bd(dim.Exe).bds(4);
  v.b(0).b(0).b(dim.Tih ? 1 : 0).b(dim.Toh ? 1 : 0).b(0).b(0).bs(dim.Tad).bs(0).bs(0);
  v.bd(dim.Txt).bds(2).bd(dim.AltF).bd(dim.LFac).bds(2).bd(dim.Gap);
  v.bd(0.0).b(dim.Alt ? 1 : 0).bs(0).b(0).b(0).b(dim.Tix).b(0);
  v.bs(color(dim.ClrD)).bs(color(dim.ClrE)).bs(color(dim.ClrT));
  v.bs(0).bs(dim.Dec).bss(9).b(0).b(0).bss(4).b(0).bs(0);  // DIMADEC .. DIMATFIT
  for (int i = 0; i < 5; ++i) v.h(5, 0);                   // DIMTXSTY .. DIMBLK2
  v.bs(static_cast<int>(dim.LwD)).bs(static_cast<int>(dim.LwE));
  for (int i = 0; i < 9 + 1 + 3; ++i) v.h(3, 0);           // control objects and dictionaries
  v.bs(0).bs(0).tv("").tv("").h(5, 0).h(5, 0).h(5, 0);
  v.bl(29).bs(d.InsUnits);  // CELWEIGHT by layer, INSUNITS
  return v.Bytes();
}

// A location the object map gives beyond the objects' own, as a damaged or hostile map may: `into`
// bytes past the start of the `object`-th object (0: the object itself, under a second handle).
struct ExtraLocation {
  std::size_t Object = 0;
  std::size_t Into = 0;
};

// A 2000 file of the header variables of a new drawing, the class section (`classData`: the
// classes' bit data, empty for none) and the objects with handles 0x10, 0x11, … in the object map,
// then the `extra` locations under the handles after theirs. With `checks`, each object and each
// block of the map ends with its CRC, as the CAD program writes them; otherwise objects have none
// and the map's are 0.
inline std::string Drawing(const std::string& classData, const std::vector<std::string>& objects,
                           bool checks = false, const std::vector<ExtraLocation>& extra = {}) {
  // After the records, fourteen bytes of zero bits within the size: the reader takes them for one
  // record of class 0 (109 bits), which ends within them and past the last record's place.
  const std::string classes = FramedSection("\x8D\xA1\xC4\xB8\xC4\xA9\xF8\xC5\xC0\xDC\xF4\x5F\xE7\xCF\xB6\x8A",
                                            "\x72\x5E\x3B\x47\x3B\x56\x07\x3A\x3F\x23\x0B\xA0\x18\x30\x49\x75",
                                            classData + std::string(14, '\0'));
  const std::string header = FramedSection("\xCF\x7B\x1F\x23\xFD\xDE\x38\xA9\x5F\x7C\x68\xB8\x4E\x6D\x33\x5F",
                                           "\x30\x84\xE0\xDC\x02\x21\xC7\x56\xA0\x83\x97\x47\xB1\x92\xCC\xA0",
                                           HeaderVariables(0x10 + objects.size() + extra.size() -
                                                           (objects.empty() && extra.empty() ? 0 : 1)));

  // The file header, its CRC and its sentinel; the locators are filled in below and the CRC last.
  constexpr std::size_t kHeadEnd = 25 + 3 * 9;
  std::string file(kHeadEnd + 2 + 16, '\0');
  std::memcpy(file.data(), "AC1015", 6);
  file[0x13] = 30;  // ANSI_1252
  file[0x15] = 3;   // three locators
  std::memcpy(file.data() + kHeadEnd + 2, "\x95\xA0\x4E\x28\x99\x82\x1A\xE5\x5E\x41\xE0\x5F\x9D\x3A\x4D\x00", 16);
  auto locator = [&](int i, std::size_t offset, std::size_t size) {
    char* l = file.data() + 25 + 9 * i;
    l[0] = static_cast<char>(i);
    for (int k = 0; k < 4; ++k) {
      l[1 + k] = static_cast<char>(offset >> (8 * k));
      l[5 + k] = static_cast<char>(size >> (8 * k));
    }
  };
  locator(0, file.size(), header.size());
  file += header;
  locator(1, file.size(), classes.size());
  file += classes;
  std::vector<std::size_t> at;
  for (const std::string& object : objects) {
    at.push_back(file.size());
    // The object: its size as a modular short, then its bits.
    std::size_t n = object.size();
    do {
      const std::uint16_t word = static_cast<std::uint16_t>((n & 0x7FFF) | (n > 0x7FFF ? 0x8000 : 0));
      file.push_back(static_cast<char>(word));
      file.push_back(static_cast<char>(word >> 8));
      n >>= 15;
    } while (n != 0);
    file += object;
    if (checks) {
      const std::uint16_t crc = Crc(file, at.back(), file.size());
      file.push_back(static_cast<char>(crc));
      file.push_back(static_cast<char>(crc >> 8));
    }
  }
  // The object map: the objects' handles and offsets, then the extra locations under the handles
  // after theirs.
  std::vector<MapEntry> located;
  for (std::size_t i = 0; i < at.size(); ++i) located.push_back(MapEntry{0x10 + i, at[i]});
  for (const ExtraLocation& e : extra) located.push_back(MapEntry{0x10 + located.size(), at.at(e.Object) + e.Into});
  const std::string map = EncodeObjectMap(located, checks);
  locator(2, file.size(), map.size());
  file += map;
  const std::uint16_t head = Crc(file, 0, kHeadEnd);
  file[kHeadEnd] = static_cast<char>(head);
  file[kHeadEnd + 1] = static_cast<char>(head >> 8);
  return file;
}

inline std::string PolylineDrawing(int vertices, bool bulged, const std::vector<ExtraLocation>& extra = {}) {
  // The polyline: common entity data of model space, then its own fields.
  Bits e;
  EntityStart(e, 500, 0x10);  // type: the first class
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

  Bits c;
  c.bs(500);
  c.bs(0);
  c.tv("ObjectDBX Classes");
  c.tv("AcDbPolyline");
  c.tv("LWPOLYLINE");
  c.b(0);
  c.bs(498);
  return Drawing(c.Bytes(), {e.Bytes()}, false, extra);
}

// A drawing of `count` hatches side by side, each a square of `side` with one family of
// horizontal lines `spacing` apart, dashed with `dashes` (none: continuous lines).
inline std::string HatchesDrawing(int count, double side, double spacing, const std::vector<double>& dashes = {}) {
  std::vector<std::string> objects;
  for (int i = 0; i < count; ++i) {
    Bits e;
    EntityStart(e, 78, 0x10 + static_cast<std::uint64_t>(i));
    e.bd(0.0).bd3(0, 0, 1).tv("HOSTILE").b(0).b(0);  // elevation, extrusion, name, not solid, not associative
    e.bl(1);                                          // one boundary path: a closed polyline
    e.bl(2).b(0).b(1).bl(4);
    const double x = i * side * 2;
    e.rd2(x, 0).rd2(x + side, 0).rd2(x + side, side).rd2(x, side);
    e.bl(0);       // no source boundary objects
    e.bs(0).bs(1);  // style, pattern type
    e.bd(0.0).bd(1.0).b(0);
    e.bs(1);  // one pattern line
    e.bd(0.0).bd2(0, spacing / 2).bd2(0, spacing).bs(static_cast<int>(dashes.size()));
    for (double d : dashes) e.bd(d);
    e.bl(0);    // no seed points
    e.h(3, 0);  // extension dictionary, ending the reactors
    e.h(5, 0);  // layer: none
    objects.push_back(e.Bytes());
  }
  return Drawing(std::string(), objects);
}

// A drawing of `count` lines of model space side by side, with check values: as many objects as a
// large real drawing holds, each kept by the model.
inline std::string LinesDrawing(int count) {
  std::vector<std::string> objects;
  for (int i = 0; i < count; ++i) {
    Bits line;
    EntityStart(line, 19, 0x10 + static_cast<std::uint64_t>(i));
    // 2D, from (0, i) to (10, i): start and end x, start and end y (each end from its start)
    line.b(1).rd(0.0).dd(10.0, 0.0).rd(i * 1.0).dd(i * 1.0, i * 1.0);
    line.b(1).b(1);        // thickness 0, extrusion (0, 0, 1)
    line.h(3, 0).h(5, 0);  // extension dictionary, layer: none
    objects.push_back(line.Bytes());
  }
  return Drawing(std::string(), objects, true);
}

// A drawing of one line beside `records` records of `bytes` bytes each that the model does not keep
// (XRECORD objects, as applications store their data), with check values; then the `extra`
// locations (object 0 is the line, 1 the first record).
inline std::string LargeRecordsDrawing(int records, std::size_t bytes, const std::vector<ExtraLocation>& extra = {}) {
  std::vector<std::string> objects;
  Bits line;
  EntityStart(line, 19, 0x10);
  line.b(1).rd(0.0).dd(10.0, 0.0).rd(0.0).dd(10.0, 0.0);  // 2D, start and end x and y
  line.b(1).b(1);                                          // thickness 0, extrusion (0, 0, 1)
  line.h(3, 0).h(5, 0);                                    // extension dictionary, layer: none
  objects.push_back(line.Bytes());
  for (int r = 0; r < records; ++r) {
    Bits x;
    x.bs(79).rl(0).h(0, 0x11 + static_cast<std::uint64_t>(r)).bs(0);  // type, bit size, handle, no extended data
    std::string object = x.Bytes();
    for (std::size_t i = object.size(); i < bytes; ++i) object.push_back(static_cast<char>(i * 131 + r));
    objects.push_back(object);
  }
  return Drawing(std::string(), objects, true, extra);
}

}  // namespace quorvi::dwgsample

// The bit string writer of the table and layout object readers' tests, with the common start of a
// table entry, and the 2007 streams and object map those readers need.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_object.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "dwg_test_bits.h"

namespace quorvi::dwgtest {

class Bits final : public BitWriter<Bits> {
 public:
  // The start of a table entry before 2007: R13 and R14 an RL, the reactor count, from 2004 the
  // dictionary flag, the name, then referenced, xref index + 1 and dependent.
  Bits& entry(TsgDWGVersion v, const std::string& name) {
    if (v < acR2000) rl(0);
    bl(0);
    if (v >= acR2004) b(1);
    tv(name);
    return b(0).bs(0).b(0);
  }
};

using Stream = BitSource;

// A reader object bound to a fresh model object of class M.
template <class R, class M>
struct Fixture {
  explicit Fixture(TsgDWGVersion v) : reader(v), model(std::make_unique<M>()) {
    reader.Entity = model.get();
    reader.Handle = 0x40;
  }
  R reader;
  std::unique_ptr<M> model;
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

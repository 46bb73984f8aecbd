// The field layout of R11/R12 entity records of the kinds the program's template writer puts down
// (LINE, TEXT, POLYLINE, VERTEX, SEQEND), written out apart from the reader and the writer from the
// format as the CAD program's own R11 drawings hold it: the common header, the fields each header
// flag and option bit adds, and the two-byte check value that ends the record. Used to compare the
// templates' records with the real drawings' records of the same kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvi::dwg12test {

struct RecordField {
  std::string Name;
  std::size_t Offset;  // from the record's start
  std::size_t Size;

  bool operator==(const RecordField&) const = default;
};

struct RecordLayout {
  std::uint8_t Kind = 0, Flags = 0;
  std::uint16_t Options = 0;
  std::size_t Length = 0;             // the record's length field
  std::vector<RecordField> Fields;    // in file order, the common header's eight bytes first
  bool HasText = false;               // a field of its own length (the record's length varies)

  // Where the fields end: the record's check value follows.
  std::size_t FieldsEnd() const { return Fields.empty() ? 0 : Fields.back().Offset + Fields.back().Size; }
};

// The layout of the record at `at`, or none for a kind this table does not describe (or a record
// that runs past the bytes).
inline std::optional<RecordLayout> LayoutOf(const std::vector<std::uint8_t>& b, std::size_t at) {
  if (at + 8 > b.size()) return std::nullopt;
  RecordLayout r;
  r.Kind = b[at];
  r.Flags = b[at + 1];
  r.Length = static_cast<std::size_t>(b[at + 2] | b[at + 3] << 8);
  r.Options = static_cast<std::uint16_t>(b[at + 6] | b[at + 7] << 8);
  std::size_t p = 0;
  bool fits = true;
  auto field = [&](const char* name, std::size_t size) {
    if (at + p + size > b.size()) fits = false;
    r.Fields.push_back({name, p, size});
    p += size;
  };
  auto word = [&](std::size_t off) { return static_cast<std::size_t>(b.at(at + off) | b.at(at + off + 1) << 8); };
  field("kind", 1), field("flags", 1), field("length", 2), field("layer", 2), field("options", 2);
  const std::uint8_t f = r.Flags, o1 = static_cast<std::uint8_t>(r.Options), o2 = static_cast<std::uint8_t>(r.Options >> 8);
  std::uint8_t extra = 0;
  if (f & 0x40) {
    extra = b.at(at + p);
    field("extra flags", 1);
    if (extra & 0x02) {
      const std::size_t n = word(p);
      field("xdata size", 2);
      field("xdata", n);
    }
  }
  if (f & 0x01) field("colour", 1);
  if (f & 0x02) field("line type", 2);
  // LINE and POINT keep their Z in their points; every other kind gives its elevation here.
  if ((f & 0x04) && r.Kind > 2) field("elevation", 8);
  if (f & 0x08) field("thickness", 8);
  if (f & 0x20) {
    const std::size_t n = b.at(at + p);
    field("handle size", 1);
    field("handle", n);
  }
  if (extra & 0x04) field("paper space", 2);
  if (!fits) return std::nullopt;
  switch (r.Kind) {
    case 1:  // LINE: 2D points at the elevation when header flag 0x04 is set, else 3D
      field("start", (f & 0x04) ? 16 : 24);
      field("end", (f & 0x04) ? 16 : 24);
      if (o1 & 0x01) field("extrusion", 24);
      break;
    case 7:  // TEXT
      field("insertion", 16);
      field("height", 8);
      r.HasText = true;
      if (at + p + 2 > b.size()) return std::nullopt;
      field("value", 2 + word(p));
      if (o1 & 0x01) field("rotation", 8);
      if (o1 & 0x02) field("width factor", 8);
      if (o1 & 0x04) field("oblique", 8);
      if (o1 & 0x08) field("style", 1);
      if (o1 & 0x10) field("generation", 1);
      if (o1 & 0x20) field("horizontal justification", 1);
      if (o1 & 0x40) field("alignment point", 16);
      if (o1 & 0x80) field("extrusion", 24);
      if (o2 & 0x01) field("vertical justification", 1);
      break;
    case 19:  // POLYLINE
      if (o1 & 0x01) field("polyline flags", 1);
      if (o1 & 0x02) field("start width", 8);
      if (o1 & 0x04) field("end width", 8);
      if (o1 & 0x08) field("extrusion", 24);
      if (o1 & 0x10) field("mesh M", 2);
      if (o1 & 0x20) field("mesh N", 2);
      if (o1 & 0x40) field("mesh M and N", 4);
      break;
    case 20:  // VERTEX
      if ((o1 & 0x20) == 0) field("point", 16);
      if (o1 & 0x01) field("start width", 8);
      if (o1 & 0x02) field("end width", 8);
      if (o1 & 0x04) field("bulge", 8);
      if (o1 & 0x08) field("vertex flags", 1);
      break;
    case 17:  // SEQEND: the file offset of the record that begins its sequence
      field("sequence start", 4);
      break;
    default: return std::nullopt;
  }
  if (!fits || at + p > b.size()) return std::nullopt;
  return r;
}

// The fields by name and offset, without their sizes where they hold a text.
inline std::string Signature(const RecordLayout& r) {
  std::string s;
  for (const RecordField& f : r.Fields) s += f.Name + "@" + std::to_string(f.Offset) + " ";
  return s;
}

}  // namespace quorvi::dwg12test

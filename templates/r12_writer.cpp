#include "r12_writer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "cad/formats/dwg/dwg12_checks.h"
#include "cad/formats/dwg/dwg_crc16.h"

namespace quorvi::templates {

namespace {

// Entity kinds and header flags of R12 entity records.
constexpr std::uint8_t kLine = 1;
constexpr std::uint8_t kText = 7;
constexpr std::uint8_t kSeqend = 17;
constexpr std::uint8_t kPolyline = 19;
constexpr std::uint8_t kVertex = 20;
// Header flags: none of colour, line type, elevation, thickness or handle is given; a POLYLINE
// says that its vertices follow.
constexpr std::uint8_t kNoFlags = 0x00;
constexpr std::uint8_t kEntitiesFollow = 0x80;

constexpr std::size_t kNameSize = 32;
// The width of the active viewport over its height.
constexpr double kViewAspect = 1.38;

class Bytes {
 public:
  std::vector<std::uint8_t>& Data() { return data_; }
  std::size_t Size() const { return data_.size(); }
  void Byte(std::uint8_t v) { data_.push_back(v); }
  void Word(std::uint16_t v) {
    Byte(static_cast<std::uint8_t>(v & 0xFF));
    Byte(static_cast<std::uint8_t>(v >> 8));
  }
  void Short(std::int16_t v) { Word(static_cast<std::uint16_t>(v)); }
  void Long(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
  }
  void Double(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF));
  }
  void Point(const R12Point& p) {
    Double(p.X);
    Double(p.Y);
  }
  // A fixed-size name field, NUL padded.
  void Name(const std::string& s, std::size_t size) {
    if (s.size() >= size) throw std::runtime_error("name too long for its field: " + s);
    for (std::size_t i = 0; i < size; ++i) Byte(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
  }
  // An RS length and the bytes.
  void Text(const std::string& s) {
    if (s.size() > 256) throw std::runtime_error("text longer than 256 bytes: " + s);
    Word(static_cast<std::uint16_t>(s.size()));
    for (char c : s) Byte(static_cast<std::uint8_t>(c));
  }
  void Zeros(std::size_t n) { data_.insert(data_.end(), n, 0); }
  void PadTo(std::size_t size) {
    if (data_.size() < size) Zeros(size - data_.size());
  }
  // Writes into bytes already there.
  void PutWord(std::size_t at, std::uint16_t v) {
    data_.at(at) = static_cast<std::uint8_t>(v & 0xFF);
    data_.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
  }
  void PutLong(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data_.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
  }
  void PutDouble(std::size_t at, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) data_.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF);
  }
  std::uint16_t WordAt(std::size_t at) const {
    return static_cast<std::uint16_t>(data_.at(at) | data_.at(at + 1) << 8);
  }
  std::uint32_t LongAt(std::size_t at) const {
    return static_cast<std::uint32_t>(WordAt(at)) | static_cast<std::uint32_t>(WordAt(at + 2)) << 16;
  }
  void Bytes16(const Dwg12Sentinel& s) { data_.insert(data_.end(), s.begin(), s.end()); }
  // The CRC of the bytes [from, to) written so far.
  std::uint16_t Crc(std::size_t from, std::size_t to) const {
    if (from > to || to > data_.size()) throw std::logic_error("CRC over bytes not written");
    return DwgCrc16(data_.data() + from, to - from);
  }

 private:
  std::vector<std::uint8_t> data_;
};

// One entity record: the eight-byte common header, the body, then its CRC; the length, which
// counts the CRC, is patched in before the CRC is taken over the record.
class Record {
 public:
  Record(Bytes& out, std::uint8_t kind, std::uint8_t flags, int layer, std::uint16_t options)
      : out_(out), start_(out.Size()) {
    out_.Byte(kind);
    out_.Byte(flags);
    out_.Word(0);  // length, patched
    out_.Word(static_cast<std::uint16_t>(layer));
    out_.Word(options);
  }
  ~Record() {
    const std::size_t length = out_.Size() + 2 - start_;
    out_.PutWord(start_ + 2, static_cast<std::uint16_t>(length));
    out_.Word(out_.Crc(start_, out_.Size()));
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

 private:
  Bytes& out_;
  std::size_t start_;
};

void WriteLine(Bytes& out, const R12Line& line) {
  Record r(out, kLine, kNoFlags, line.Layer, 0);
  for (const R12Point& p : {line.From, line.To}) {
    out.Point(p);
    out.Double(0.0);  // Z: the points are 3D
  }
}

void WriteText(Bytes& out, const R12Text& text) {
  const bool aligned = text.HJust != 0 || text.VJust != 0;
  std::uint16_t options = 0;
  if (text.HJust != 0) options |= 0x20;
  if (aligned) options |= 0x40;
  if (text.VJust != 0) options |= 0x100;
  Record r(out, kText, kNoFlags, text.Layer, options);
  out.Point(text.At);
  out.Double(text.Height);
  out.Text(text.Value);
  if (text.HJust != 0) out.Byte(static_cast<std::uint8_t>(text.HJust));
  if (aligned) out.Point(text.At);
  if (text.VJust != 0) out.Byte(static_cast<std::uint8_t>(text.VJust));
}

std::uint32_t U32(std::size_t v) {
  if (v > 0x3FFFFFFF) throw std::runtime_error("drawing too large for an R12 file");
  return static_cast<std::uint32_t>(v);
}

void WritePolyline(Bytes& out, const R12Polyline& pl) {
  const std::size_t first = out.Size();
  {
    Record r(out, kPolyline, kEntitiesFollow, pl.Layer, 0x01);
    out.Byte(pl.Closed ? 1 : 0);
  }
  for (const R12Point& p : pl.Points) {
    const bool wide = pl.Width > 0.0;
    Record r(out, kVertex, kNoFlags, pl.Layer, wide ? 0x03 : 0x00);
    out.Point(p);
    if (wide) {
      out.Double(pl.Width);
      out.Double(pl.Width);
    }
  }
  // A SEQEND gives the file offset of the record that begins its sequence.
  Record r(out, kSeqend, kNoFlags, pl.Layer, 0);
  out.Long(U32(first));
}

// The fixed fields of an AC1009 file header before the section offsets: a byte 1, the number of
// entity sections (entities, blocks, extra entities), a word 5, the number of header variables and
// a byte 0, as the CAD program writes them.
constexpr std::size_t kHeaderCountsAt = 0x0C;
constexpr std::uint16_t kEntitySections = 3;
constexpr std::uint16_t kHeaderWord = 5;
constexpr std::uint16_t kHeaderVariables = 205;
// Size flags of the block and extra sections' sizes in the header.
constexpr std::uint32_t kBlocksSizeFlag = 0x40000000;
constexpr std::uint32_t kExtrasSizeFlag = 0x80000000;
// The second header: its number of fields, then its size (from that number to its CRC included).
constexpr std::uint16_t kSecondHeaderFields = 16;

// A section of entity records between its sentinels: [Start, End) holds the records.
struct SectionBounds {
  std::size_t Start = 0;
  std::size_t End = 0;
};

template <class WriteRecords>
SectionBounds WriteSection(Bytes& out, Dwg12Part part, WriteRecords write) {
  SectionBounds s;
  out.Bytes16(Dwg12SentinelBegin(part));
  s.Start = out.Size();
  write();
  s.End = out.Size();
  out.Bytes16(Dwg12SentinelEnd(part));
  return s;
}

// One table between its sentinels: `count` records, each padded to the table's record size with
// its CRC in the last two bytes; then its header in the file header.
template <class WriteRecord>
void WriteTable(Bytes& out, const Dwg12TableSlot& slot, std::size_t count, WriteRecord write) {
  if (count > 0xFFFF) throw std::runtime_error("too many records for one R12 table");
  out.Bytes16(Dwg12SentinelBegin(slot.Part));
  const std::size_t start = out.Size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = out.Size();
    write(i);
    const std::size_t crcAt = at + slot.RecordSize - 2;
    if (out.Size() > crcAt) throw std::logic_error("a table record longer than its table's records");
    out.PadTo(crcAt);
    out.Word(out.Crc(at, crcAt));
  }
  out.Bytes16(Dwg12SentinelEnd(slot.Part));
  out.PutWord(slot.HeaderAt, slot.RecordSize);
  out.PutWord(slot.HeaderAt + 2, static_cast<std::uint16_t>(count));
  out.PutWord(slot.HeaderAt + 4, 0);
  out.PutLong(slot.HeaderAt + 6, U32(start));
}

void WriteLayerRecord(Bytes& out, const R12Layer& l) {
  out.Byte(0);  // flags
  out.Name(l.Name, kNameSize);
  out.Short(-1);
  out.Short(static_cast<std::int16_t>(l.Off ? -l.Color : l.Color));
  out.Short(0);  // line type: CONTINUOUS
}

void WriteStyleRecord(Bytes& out) {
  out.Byte(0);
  out.Name("STANDARD", kNameSize);
  out.Short(-1);
  out.Double(0.0);  // fixed height
  out.Double(1.0);  // width factor
  out.Double(0.0);  // oblique angle
  out.Byte(0);      // generation flags
  out.Double(2.5);  // last height
  out.Name("malgun.ttf", 64);  // the form's Korean face, named by its font file as drawings name it
}

void WriteLTypeRecord(Bytes& out) {
  const std::size_t at = out.Size();
  out.Byte(0);
  out.Name("CONTINUOUS", kNameSize);
  out.Short(-1);
  out.Name("Solid line", 48);
  out.Byte('A');  // alignment
  out.PadTo(at + 84);
  out.Byte(0);  // no dashes
}

// What the active viewport shows: the box around the drawing's points.
struct View {
  R12Point Center{6.0, 4.5};
  double Height = 9.0;
};

View ViewOf(const R12Drawing& d) {
  bool any = false;
  R12Point lo, hi;
  auto add = [&](const R12Point& p) {
    if (!any) lo = hi = p;
    lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y)};
    hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y)};
    any = true;
  };
  for (const R12Entity& e : d.Entities) {
    switch (e.Type) {
      case R12Entity::Kind::Line: add(e.Line.From), add(e.Line.To); break;
      case R12Entity::Kind::Text: add(e.Text.At); break;
      case R12Entity::Kind::Polyline:
        for (const R12Point& p : e.Polyline.Points) add(p);
        break;
    }
  }
  View v;
  if (!any) return v;
  v.Center = {(lo.X + hi.X) / 2, (lo.Y + hi.Y) / 2};
  v.Height = std::max({hi.Y - lo.Y, (hi.X - lo.X) / kViewAspect, 1.0}) * 1.05;
  return v;
}

// The active viewport, with the fields the CAD program writes for a new drawing's single view.
void WriteVPortRecord(Bytes& out, const View& view) {
  const std::size_t at = out.Size();
  out.Byte(0);
  out.Name("*ACTIVE", kNameSize);
  out.Short(-1);
  out.Point({0.0, 0.0});  // the viewport's corners on the screen
  out.Point({1.0, 1.0});
  out.Zeros(3 * 8);       // target
  out.Double(0.0);        // view direction
  out.Double(0.0);
  out.Double(1.0);
  out.Double(0.0);  // twist
  out.Double(view.Height);
  out.Point(view.Center);
  out.Double(kViewAspect);
  out.Double(50.0);  // lens length
  out.Zeros(2 * 8);  // front and back clipping
  out.Short(0);      // view mode
  out.Short(100);    // circle zoom percent
  out.Short(1);      // fast zoom
  out.Short(1);      // UCS icon
  out.PadTo(at + 219);
  out.Point({1.0, 1.0});  // snap spacing
}

// The second header at the end of the file: the section offsets and the table headers again,
// and its own offset, between its sentinels and closed by its CRC.
void WriteSecondHeader(Bytes& out, const SectionBounds& entities, const SectionBounds& blocks,
                       const SectionBounds& extras) {
  const std::size_t at = out.Size();
  out.Bytes16(Dwg12SentinelBegin(Dwg12Part::SecondHeader));
  const std::size_t body = out.Size();
  out.Word(kSecondHeaderFields);
  out.Word(0);  // its size, patched
  out.Long(U32(entities.Start));
  out.Long(U32(entities.End));
  out.Long(U32(blocks.Start));
  out.Long(U32(extras.Start));
  out.Word(0);   // handles off
  out.Zeros(8);  // handle seed
  out.Word(static_cast<std::uint16_t>(kDwg12Tables.size()));
  // Each table's header without its reserved word, after the table's number.
  for (const Dwg12TableSlot& slot : kDwg12Tables) {
    out.Word(slot.Number);
    out.Word(out.WordAt(slot.HeaderAt));
    out.Word(out.WordAt(slot.HeaderAt + 2));
    out.Long(out.LongAt(slot.HeaderAt + 6));
  }
  out.Long(U32(at));
  out.PutWord(body + 2, static_cast<std::uint16_t>(out.Size() + 2 - body));
  out.Word(out.Crc(body, out.Size()));
  out.Bytes16(Dwg12SentinelEnd(Dwg12Part::SecondHeader));
}

}  // namespace

std::vector<std::uint8_t> WriteR12(const R12Drawing& drawing) {
  if (drawing.Layers.empty() || drawing.Layers.front().Name != "0")
    throw std::runtime_error("the first layer of a drawing must be \"0\"");
  for (const R12Entity& e : drawing.Entities) {
    const int layer = e.Layer();
    if (layer < 0 || static_cast<std::size_t>(layer) >= drawing.Layers.size())
      throw std::runtime_error("an entity names a layer the drawing does not have");
  }
  Bytes out;
  // The header and its CRC, filled in once every offset is known.
  out.Zeros(kDwg12HeaderCrcAt + 2);
  const char version[] = "AC1009";
  std::memcpy(out.Data().data(), version, 6);
  out.Data().at(kHeaderCountsAt) = 1;
  out.PutWord(kHeaderCountsAt + 1, kEntitySections);
  out.PutWord(kHeaderCountsAt + 3, kHeaderWord);
  out.PutWord(kHeaderCountsAt + 5, kHeaderVariables);
  // The view looks down the Z axis without twist.
  out.PutDouble(kR12ViewDirectionOffset, 0.0);
  out.PutDouble(kR12ViewDirectionOffset + 8, 0.0);
  out.PutDouble(kR12ViewDirectionOffset + 16, 1.0);
  out.PutDouble(kR12ViewTwistOffset, 0.0);

  // Entities of the model space.
  const SectionBounds entities = WriteSection(out, Dwg12Part::Entities, [&] {
    for (const R12Entity& e : drawing.Entities) {
      switch (e.Type) {
        case R12Entity::Kind::Line: WriteLine(out, e.Line); break;
        case R12Entity::Kind::Text: WriteText(out, e.Text); break;
        case R12Entity::Kind::Polyline: WritePolyline(out, e.Polyline); break;
      }
    }
  });

  // The tables, in file order; the drawing has layers, one text style, one line type and the
  // active viewport, and no blocks.
  for (const Dwg12TableSlot& slot : kDwg12Tables) {
    switch (slot.Part) {
      case Dwg12Part::LayerTable:
        WriteTable(out, slot, drawing.Layers.size(), [&](std::size_t i) { WriteLayerRecord(out, drawing.Layers[i]); });
        break;
      case Dwg12Part::StyleTable: WriteTable(out, slot, 1, [&](std::size_t) { WriteStyleRecord(out); }); break;
      case Dwg12Part::LTypeTable: WriteTable(out, slot, 1, [&](std::size_t) { WriteLTypeRecord(out); }); break;
      case Dwg12Part::VPortTable:
        WriteTable(out, slot, 1, [&](std::size_t) { WriteVPortRecord(out, ViewOf(drawing)); });
        break;
      default: WriteTable(out, slot, 0, [](std::size_t) {}); break;
    }
  }

  // No blocks and no extra entities: both sections empty.
  const SectionBounds blocks = WriteSection(out, Dwg12Part::Blocks, [] {});
  const SectionBounds extras = WriteSection(out, Dwg12Part::Extras, [] {});

  out.PutLong(0x14, U32(entities.Start));
  out.PutLong(0x18, U32(entities.End));
  out.PutLong(0x1C, U32(blocks.Start));
  out.PutLong(0x20, U32(blocks.End - blocks.Start) | kBlocksSizeFlag);
  out.PutLong(0x24, U32(extras.Start));
  out.PutLong(0x28, U32(extras.End - extras.Start) | kExtrasSizeFlag);
  WriteSecondHeader(out, entities, blocks, extras);
  out.PutWord(kDwg12HeaderCrcAt, out.Crc(0, kDwg12HeaderCrcAt));
  return std::move(out.Data());
}

}  // namespace quorvi::templates

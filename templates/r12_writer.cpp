#include "r12_writer.h"

#include <cstring>
#include <stdexcept>

namespace quorvi::templates {

namespace {

// Entity kinds and header flags of R12 entity records.
constexpr std::uint8_t kLine = 1;
constexpr std::uint8_t kText = 7;
constexpr std::uint8_t kSeqend = 17;
constexpr std::uint8_t kPolyline = 19;
constexpr std::uint8_t kVertex = 20;

// Table record sizes of R12.
constexpr std::uint16_t kBlockRecordSize = 45;
constexpr std::uint16_t kLayerRecordSize = 41;
constexpr std::uint16_t kStyleRecordSize = 198;
constexpr std::uint16_t kLTypeRecordSize = 191;
constexpr std::uint16_t kVPortRecordSize = 253;
constexpr std::size_t kNameSize = 32;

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
  void PutTable(std::size_t at, std::uint16_t recordSize, std::uint16_t count, std::uint32_t start) {
    PutWord(at, recordSize);
    PutWord(at + 2, count);
    PutWord(at + 4, 0);
    PutLong(at + 6, start);
  }

 private:
  std::vector<std::uint8_t> data_;
};

// One entity record: the eight-byte common header, the body, then its length patched in.
class Record {
 public:
  Record(Bytes& out, std::uint8_t kind, int layer, std::uint16_t options) : out_(out), start_(out.Size()) {
    out_.Byte(kind);
    out_.Byte(0);  // header flags: no colour, line type, elevation, thickness or handle
    out_.Word(0);  // length, patched
    out_.Word(static_cast<std::uint16_t>(layer));
    out_.Word(options);
  }
  ~Record() {
    const std::size_t length = out_.Size() - start_;
    out_.PutWord(start_ + 2, static_cast<std::uint16_t>(length));
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

 private:
  Bytes& out_;
  std::size_t start_;
};

void WriteLine(Bytes& out, const R12Line& line) {
  Record r(out, kLine, line.Layer, 0);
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
  Record r(out, kText, text.Layer, options);
  out.Point(text.At);
  out.Double(text.Height);
  out.Text(text.Value);
  if (text.HJust != 0) out.Byte(static_cast<std::uint8_t>(text.HJust));
  if (aligned) out.Point(text.At);
  if (text.VJust != 0) out.Byte(static_cast<std::uint8_t>(text.VJust));
}

void WritePolyline(Bytes& out, const R12Polyline& pl) {
  {
    Record r(out, kPolyline, pl.Layer, 0x01);
    out.Byte(pl.Closed ? 1 : 0);
  }
  for (const R12Point& p : pl.Points) {
    const bool wide = pl.Width > 0.0;
    Record r(out, kVertex, pl.Layer, wide ? 0x03 : 0x00);
    out.Point(p);
    if (wide) {
      out.Double(pl.Width);
      out.Double(pl.Width);
    }
  }
  Record r(out, kSeqend, pl.Layer, 0);
}

}  // namespace

std::vector<std::uint8_t> WriteR12(const R12Drawing& drawing) {
  if (drawing.Layers.empty() || drawing.Layers.front().Name != "0")
    throw std::runtime_error("the first layer of a drawing must be \"0\"");
  Bytes out;
  out.Zeros(kR12EntitiesStart);
  const char version[] = "AC1009";
  std::memcpy(out.Data().data(), version, 6);
  // The view looks down the Z axis without twist.
  out.PutDouble(kR12ViewDirectionOffset, 0.0);
  out.PutDouble(kR12ViewDirectionOffset + 8, 0.0);
  out.PutDouble(kR12ViewDirectionOffset + 16, 1.0);
  out.PutDouble(kR12ViewTwistOffset, 0.0);

  // Entities of the model space.
  const std::size_t entitiesStart = out.Size();
  for (const R12Entity& e : drawing.Entities) {
    const int layer = e.Layer();
    if (layer < 0 || static_cast<std::size_t>(layer) >= drawing.Layers.size())
      throw std::runtime_error("an entity names a layer the drawing does not have");
    switch (e.Type) {
      case R12Entity::Kind::Line: WriteLine(out, e.Line); break;
      case R12Entity::Kind::Text: WriteText(out, e.Text); break;
      case R12Entity::Kind::Polyline: WritePolyline(out, e.Polyline); break;
    }
  }
  const std::size_t entitiesEnd = out.Size();
  // No blocks: an empty block section right after the entities.
  const std::size_t blocksStart = out.Size();
  const std::size_t blocksEnd = out.Size();

  // Tables.
  const std::size_t blockTable = out.Size();

  const std::size_t layerTable = out.Size();
  for (const R12Layer& l : drawing.Layers) {
    const std::size_t at = out.Size();
    out.Byte(0);  // flags
    out.Name(l.Name, kNameSize);
    out.Short(-1);
    out.Short(static_cast<std::int16_t>(l.Off ? -l.Color : l.Color));
    out.Short(0);  // line type: CONTINUOUS
    out.PadTo(at + kLayerRecordSize);
  }

  const std::size_t styleTable = out.Size();
  {
    const std::size_t at = out.Size();
    out.Byte(0);
    out.Name("STANDARD", kNameSize);
    out.Short(-1);
    out.Double(0.0);  // fixed height
    out.Double(1.0);  // width factor
    out.Double(0.0);  // oblique angle
    out.Byte(0);      // generation flags
    out.Double(2.5);  // last height
    out.Name("txt", 64);
    out.PadTo(at + kStyleRecordSize);
  }

  const std::size_t ltypeTable = out.Size();
  {
    const std::size_t at = out.Size();
    out.Byte(0);
    out.Name("CONTINUOUS", kNameSize);
    out.Name("Solid line", 48);
    out.Byte('A');  // alignment
    out.PadTo(at + 84);
    out.Byte(0);  // no dashes
    out.PadTo(at + kLTypeRecordSize);
  }

  const std::size_t vportTable = out.Size();
  {
    const std::size_t at = out.Size();
    out.Byte(0);
    out.Name("*ACTIVE", kNameSize);
    out.PadTo(at + 91);
    out.Double(0.0);
    out.Double(0.0);
    out.Double(1.0);  // view direction
    out.PadTo(at + kVPortRecordSize);
  }

  auto u32 = [](std::size_t v) { return static_cast<std::uint32_t>(v); };
  out.PutLong(0x14, u32(entitiesStart));
  out.PutLong(0x18, u32(entitiesEnd));
  out.PutLong(0x1C, u32(blocksStart));
  out.PutLong(0x24, u32(blocksEnd));
  out.PutTable(0x2C, kBlockRecordSize, 0, u32(blockTable));
  out.PutTable(0x36, kLayerRecordSize, static_cast<std::uint16_t>(drawing.Layers.size()), u32(layerTable));
  out.PutTable(0x40, kStyleRecordSize, 1, u32(styleTable));
  out.PutTable(0x4A, kLTypeRecordSize, 1, u32(ltypeTable));
  out.PutTable(kR12VPortTableOffset, kVPortRecordSize, 1, u32(vportTable));
  return std::move(out.Data());
}

}  // namespace quorvi::templates

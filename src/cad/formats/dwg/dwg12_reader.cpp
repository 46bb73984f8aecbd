#include "cad/formats/dwg/dwg12_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "cad/formats/dwg/dwg12_objects.h"
#include "cad/formats/dwg/dwg_crc16.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/model/blocks.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/dimensions.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/polylines.h"
#include "cad/model/shapes.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"
#include "cad/model/text_conversions.h"
#include "cad/model/text_style.h"

namespace quorvi {

namespace {

constexpr std::size_t kHeaderSize = 84;
constexpr std::size_t kViewDirectionOffset = 569;
constexpr std::size_t kViewTwistOffset = 1123;
constexpr std::size_t kVPortTableOffset = 0x500;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kMaxText = 256;
constexpr int kMaxDashes = 12;
constexpr std::uint32_t kBlockOffsetMask = 0x3FFFFFFF;
constexpr std::uint32_t kBlockSizeGiven = 0x40000000;
// The flags bit of a table record the user deleted.
constexpr std::uint8_t kDeletedEntry = 0x80;
constexpr std::size_t kRecordHeader = 8;
// R11 and later drawings (the program's own templates among them) end every entity record with a
// two-byte CRC after its fields (dwg12_checks.h); older drawings end a record with its fields.
constexpr std::size_t kRecordTail = 2;
// The smallest table records: the fields read from each (before R12 / R12).
constexpr std::size_t kBlockRecordOld = 1 + kNameSize + 4, kBlockRecord = 1 + kNameSize + 2 + 4;
constexpr std::size_t kLayerRecordOld = 37, kLayerRecord = 39;
constexpr std::size_t kLTypeRecordOld = 83, kLTypeRecord = 85;
constexpr std::size_t kVPortRecord = 115;
// A style record: flags, name, (R12: a word), fixed height, width factor, oblique angle,
// generation flags, last height and the font file; the big font file follows in records that
// hold it.
constexpr std::size_t kFontFileSize = 64;
constexpr std::size_t kStyleRecordOld = 1 + kNameSize + 3 * 8 + 1 + 8 + kFontFileSize;
constexpr std::size_t kStyleRecord = kStyleRecordOld + 2;
// Line-type indexes of entities that take the line type of their insert.
constexpr std::uint16_t kOldByBlockLType = 0xFF;
constexpr std::uint16_t kByBlockLType = 0x7FFE;

// The name of a fixed-size name field: up to its first NUL.
std::string FieldName(const std::uint8_t* p, std::size_t n) {
  std::size_t len = 0;
  while (len < n && p[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(p), len);
}

// The length of the longest prefix of at most `limit` bytes that ends between whole CP949
// characters (a lead byte 0x81-0xFE takes the next byte with it).
std::size_t WholeCharPrefix(const std::string& s, std::size_t limit) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    const std::size_t step = (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}

}  // namespace

Tdwg12Reader::Tdwg12Reader(TsgDXFConverter* converter, const std::uint8_t* data, std::size_t size)
    : converter_(converter), data_(data), size_(data != nullptr ? size : 0) {}

Tdwg12Reader::~Tdwg12Reader() = default;

// --- primitive reads

std::uint16_t Tdwg12Reader::Crc(const std::uint8_t* p, std::size_t n, std::uint16_t seed) const {
  crcBytes_ += n;
  return DwgCrc16(p, n, seed);
}

void Tdwg12Reader::Need(std::size_t n) const {
  if (pos_ > size_ || n > size_ - pos_) throw EdwgError(kDwg12ReadError);
}

void Tdwg12Reader::Seek(std::size_t pos) {
  if (pos > size_) throw EdwgError(kDwg12ReadError);
  pos_ = pos;
}

void Tdwg12Reader::Skip(std::size_t n) {
  Need(n);
  pos_ += n;
}

std::uint8_t Tdwg12Reader::ReadByte() {
  Need(1);
  return data_[pos_++];
}

std::uint16_t Tdwg12Reader::ReadWord() {
  Need(2);
  const std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

std::uint32_t Tdwg12Reader::ReadLong() {
  Need(4);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
  pos_ += 4;
  return v;
}

double Tdwg12Reader::ReadDouble() {
  Need(8);
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | data_[pos_ + static_cast<std::size_t>(i)];
  pos_ += 8;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return std::isfinite(v) ? v : 0.0;
}

double Tdwg12Reader::ReadAngle() {
  double degrees = ReadDouble() * 180.0 / std::numbers::pi;
  if (!std::isfinite(degrees)) return 0.0;
  // An angle of a damaged record beyond a thousand turns is reduced to one turn, so that it stays
  // a usable single; ordinary angles (a full turn of 360 included) are kept as they are.
  if (std::fabs(degrees) > 360000.0) degrees = std::fmod(degrees, 360.0);
  return degrees;
}

TFPoint Tdwg12Reader::Read2DPoint(double elevation) {
  TFPoint p;
  p.X = ReadDouble();
  p.Y = ReadDouble();
  p.Z = elevation;
  return p;
}

TFPoint Tdwg12Reader::Read3DPoint() {
  TFPoint p;
  p.X = ReadDouble();
  p.Y = ReadDouble();
  p.Z = ReadDouble();
  return p;
}

std::string Tdwg12Reader::ReadText() {
  const std::uint16_t n = ReadWord();
  Need(n);
  std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
  if (s.size() > kMaxText) s.resize(WholeCharPrefix(s, kMaxText));
  return s;
}

// --- header and tables

void Tdwg12Reader::ReadTableHeader(std::size_t offset, Tdwg12Table& table) {
  Seek(offset);
  table.RecordSize = ReadWord();
  table.Count = ReadWord();
  table.Reserved = ReadWord();
  table.Start = ReadLong();
}

void Tdwg12Reader::ReadHeader() {
  Seek(0);
  Need(kHeaderSize);
  std::memcpy(header_.Version, data_, 6);
  header_.Version[6] = 0;
  TsgDWGVersion v = version_;
  const int code = converter_->GetDWGVersion(std::string(header_.Version, 6), v);
  if (code == 0 && v <= acR12) version_ = v;
  // These drawings are taken to be in the system's own code page, as the program's templates are:
  // their texts reach the model as they are stored.
  converter_->SetCodePage(cnstModelCodePage);
  Seek(0x14);
  header_.EntitiesStart = ReadLong();
  header_.EntitiesEnd = ReadLong();
  header_.BlocksStart = ReadLong();
  header_.BlocksSize = ReadLong();
  header_.BlocksEnd = ReadLong();
  ReadTableHeader(0x2C, header_.Blocks);
  ReadTableHeader(0x36, header_.Layers);
  ReadTableHeader(0x40, header_.Styles);
  ReadTableHeader(0x4A, header_.LTypes);
  if (version_ == acR12) ReadTableHeader(kVPortTableOffset, header_.VPorts);
  if (header_.BlocksEnd == 0) header_.BlocksEnd = static_cast<std::uint32_t>(std::min<std::size_t>(size_, 0xFFFFFFFFu));
  // Where the block section's size is given, it ends there: R11 and R12 drawings keep 32 more
  // bytes between the block section and the part of the file the end field points to.
  if ((header_.BlocksSize & kBlockSizeGiven) != 0) {
    const std::uint64_t end = std::uint64_t{header_.BlocksStart} + (header_.BlocksSize & kBlockOffsetMask);
    if (end <= header_.BlocksEnd) header_.BlocksEnd = static_cast<std::uint32_t>(end);
  }
  if (version_ == acR12) CheckHeader();

  // A header that failed its check value gave its addresses up to the second header; its view is
  // not taken either (the active viewport's record, which carries its own check value, gives the
  // view direction of an R12 drawing).
  Seek(kViewDirectionOffset);
  const TFPoint direction = Read3DPoint();
  if (headerSound_) converter_->SetVPort(direction);
  if (version_ > acR10) {
    Seek(kViewTwistOffset);
    const double twist = ReadAngle();
    if (headerSound_) converter_->SetAngle(static_cast<float>(twist));
  }
}

namespace {

std::uint16_t WordAt(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t LongAt(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(WordAt(p)) | static_cast<std::uint32_t>(WordAt(p + 2)) << 16;
}

bool SameTable(const Tdwg12Table& a, const Tdwg12Table& b) {
  return a.RecordSize == b.RecordSize && a.Count == b.Count && a.Start == b.Start;
}

// The second header: 16 bytes of sentinel, then an RS field count and an RS size (from the count
// to the CRC, included), the entity section's start and end, the block section's start, the
// extra section's start (RL each), 10 bytes of handle settings, an RS table count and per table
// its RS number, RS record size, RS count and RL start, then its own file offset (RL) and its CRC.
constexpr std::size_t kSecondTablesAt = 30;
constexpr std::size_t kSecondTableEntry = 10;
// The second header lies within this many bytes of the end of the file.
constexpr std::size_t kSecondHeaderReach = 4096;

}  // namespace

void Tdwg12Reader::NeedBracketed(Dwg12Part part, std::size_t start, std::size_t end) const {
  if (start < kDwg12SentinelSize || start > end) throw EdwgError(kDwg12HeaderError);
  // A part whose end sentinel lies past the end belongs to a file cut short.
  if (end > size_ || size_ - end < kDwg12SentinelSize) throw EdwgError(kDwg12ReadError);
  const Dwg12Sentinel& begin = Dwg12SentinelBegin(part);
  const Dwg12Sentinel finish = Dwg12SentinelEnd(part);
  if (!std::equal(begin.begin(), begin.end(), data_ + start - kDwg12SentinelSize) ||
      !std::equal(finish.begin(), finish.end(), data_ + end))
    throw EdwgError(kDwg12HeaderError);
}

bool Tdwg12Reader::ReadSecondHeader(Tdwg12Header& second) const {
  constexpr std::size_t kS = kDwg12SentinelSize;
  const Dwg12Sentinel& begin = Dwg12SentinelBegin(Dwg12Part::SecondHeader);
  const Dwg12Sentinel end = Dwg12SentinelEnd(Dwg12Part::SecondHeader);
  if (size_ < 2 * kS + kSecondTablesAt || !std::equal(end.begin(), end.end(), data_ + size_ - kS)) return false;
  // Its begin sentinel, searched back from the end: the size in the body must lead from there to
  // the end sentinel.
  const std::size_t bodyEnd = size_ - kS;
  const std::size_t lowest = bodyEnd > kSecondHeaderReach ? bodyEnd - kSecondHeaderReach : 0;
  std::size_t body = 0;
  for (std::size_t at = bodyEnd - kS - kSecondTablesAt;; --at) {
    if (std::equal(begin.begin(), begin.end(), data_ + at) && WordAt(data_ + at + kS + 2) == bodyEnd - at - kS) {
      body = at + kS;
      break;
    }
    if (at == lowest) return false;
  }
  const std::uint8_t* b = data_ + body;
  const std::size_t n = bodyEnd - body;
  if (Crc(b, n - 2) != WordAt(b + n - 2)) return false;
  const std::size_t tables = WordAt(b + kSecondTablesAt);
  if (kSecondTablesAt + 2 + tables * kSecondTableEntry + 4 + 2 > n) return false;
  const std::size_t ownAt = kSecondTablesAt + 2 + tables * kSecondTableEntry;
  if (LongAt(b + ownAt) != body - kS) return false;
  second.EntitiesStart = LongAt(b + 4);
  second.EntitiesEnd = LongAt(b + 8);
  second.BlocksStart = LongAt(b + 12);
  // The block section ends where its end sentinel and the extra section's begin sentinel end.
  const std::uint32_t extras = LongAt(b + 16);
  if (extras < 2 * kS) return false;
  second.BlocksEnd = extras - 2 * kS;
  int found = 0;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::uint8_t* e = b + kSecondTablesAt + 2 + i * kSecondTableEntry;
    Tdwg12Table t;
    t.RecordSize = WordAt(e + 2);
    t.Count = WordAt(e + 4);
    t.Start = LongAt(e + 6);
    for (const Dwg12TableSlot& slot : kDwg12Tables) {
      if (slot.Number != WordAt(e)) continue;
      Tdwg12Table* into = slot.Part == Dwg12Part::BlockTable   ? &second.Blocks
                          : slot.Part == Dwg12Part::LayerTable ? &second.Layers
                          : slot.Part == Dwg12Part::StyleTable ? &second.Styles
                          : slot.Part == Dwg12Part::LTypeTable ? &second.LTypes
                          : slot.Part == Dwg12Part::VPortTable ? &second.VPorts
                                                               : nullptr;
      if (into == nullptr) continue;
      *into = t;
      ++found;
    }
  }
  // The tables the reader reads must all be there.
  return found == 5;
}

void Tdwg12Reader::CheckHeader() {
  const bool crcHolds = size_ >= kDwg12HeaderCrcAt + 2 &&
                        Crc(data_, kDwg12HeaderCrcAt) == WordAt(data_ + kDwg12HeaderCrcAt);
  Tdwg12Header second;
  const bool secondSound = ReadSecondHeader(second);
  const Dwg12Sentinel& entitiesBegin = Dwg12SentinelBegin(Dwg12Part::Entities);
  const Dwg12Sentinel secondEnd = Dwg12SentinelEnd(Dwg12Part::SecondHeader);
  // Any one of the three marks the file as one that carries them all: a single damaged byte can
  // take away only one.
  fileChecks_ = crcHolds || secondSound ||
                (size_ >= kDwg12EntitiesStart &&
                 std::equal(entitiesBegin.begin(), entitiesBegin.end(), data_ + kDwg12HeaderCrcAt + 2)) ||
                (size_ >= kDwg12SentinelSize &&
                 std::equal(secondEnd.begin(), secondEnd.end(), data_ + size_ - kDwg12SentinelSize));
  if (!fileChecks_) return;
  if (!crcHolds) {
    if (!secondSound) throw EdwgError(kDwg12HeaderError);
    header_.EntitiesStart = second.EntitiesStart;
    header_.EntitiesEnd = second.EntitiesEnd;
    header_.BlocksStart = second.BlocksStart;
    header_.BlocksEnd = second.BlocksEnd;
    header_.BlocksSize = (second.BlocksEnd - std::min(second.BlocksEnd, second.BlocksStart)) | kBlockSizeGiven;
    header_.Blocks = second.Blocks;
    header_.Layers = second.Layers;
    header_.Styles = second.Styles;
    header_.LTypes = second.LTypes;
    header_.VPorts = second.VPorts;
    headerSound_ = false;
  } else if (secondSound) {
    // Both sound: they must give the same drawing.
    if (header_.EntitiesStart != second.EntitiesStart || header_.EntitiesEnd != second.EntitiesEnd ||
        header_.BlocksStart != second.BlocksStart || header_.BlocksEnd != second.BlocksEnd ||
        !SameTable(header_.Blocks, second.Blocks) || !SameTable(header_.Layers, second.Layers) ||
        !SameTable(header_.Styles, second.Styles) || !SameTable(header_.LTypes, second.LTypes) ||
        !SameTable(header_.VPorts, second.VPorts))
      throw EdwgError(kDwg12HeaderError);
  }
  NeedBracketed(Dwg12Part::Entities, header_.EntitiesStart, header_.EntitiesEnd);
  NeedBracketed(Dwg12Part::Blocks, header_.BlocksStart, header_.BlocksEnd);
}

void Tdwg12Reader::CheckTable(const Tdwg12Table& t, std::size_t smallest, Dwg12Part part) const {
  if (t.Count == 0) return;
  // Records smaller than their fields would read over one another, and a record size of 0 would
  // make every record of a count of thousands the same record.
  if (t.RecordSize < smallest) throw EdwgError(kDwg12TableError);
  const std::uint64_t bytes = std::uint64_t{t.Count} * t.RecordSize;
  if (t.Start > size_ || bytes > size_ - t.Start) throw EdwgError(kDwg12ReadError);
  if (!fileChecks_) return;
  NeedBracketed(part, t.Start, t.Start + static_cast<std::size_t>(bytes));
  for (std::size_t i = 0; i < t.Count; ++i) {
    const std::uint8_t* record = data_ + t.Start + i * t.RecordSize;
    if (Crc(record, t.RecordSize - 2u) != WordAt(record + t.RecordSize - 2)) throw EdwgError(kDwg12TableError);
  }
}

void Tdwg12Reader::ReadBlks() {
  blockNames_.clear();
  blockByOffset_.clear();
  const Tdwg12Table& t = header_.Blocks;
  CheckTable(t, OldVer() ? kBlockRecordOld : kBlockRecord, Dwg12Part::BlockTable);
  for (std::uint32_t i = 0; i < t.Count; ++i) {
    Seek(static_cast<std::size_t>(t.Start) + static_cast<std::size_t>(i) * t.RecordSize);
    const std::uint8_t flags = ReadByte();
    Need(kNameSize);
    std::string name = FieldName(data_ + pos_, kNameSize);
    pos_ += kNameSize;
    if (!OldVer()) Skip(2);
    const std::uint32_t offset = ReadLong() & kBlockOffsetMask;
    if (flags & 1) name += std::to_string(i);
    // A deleted entry keeps its index, which inserts name, but places no block: its offset may
    // be that of any record since. The first live block of an offset names it.
    if ((flags & kDeletedEntry) == 0) blockByOffset_.emplace(offset, blockNames_.size());
    blockNames_.emplace_back(std::move(name), offset);
  }
}

void Tdwg12Reader::ReadVPorts() {
  const Tdwg12Table& t = header_.VPorts;
  CheckTable(t, kVPortRecord, Dwg12Part::VPortTable);
  for (std::uint32_t i = 0; i < t.Count; ++i) {
    if (Stopped()) return;
    const std::size_t record = static_cast<std::size_t>(t.Start) + static_cast<std::size_t>(i) * t.RecordSize;
    // A deleted "*ACTIVE" is the view the drawing had before.
    Seek(record);
    if ((ReadByte() & kDeletedEntry) != 0) continue;
    Need(kNameSize);
    if (FieldName(data_ + pos_, kNameSize) != "*ACTIVE") continue;
    Seek(record + 91);
    converter_->SetVPort(Read3DPoint());
    return;
  }
}

TsgDXFLineType* Tdwg12Reader::ReadLType() {
  const std::size_t record = pos_;
  ReadByte();  // flags
  Need(kNameSize);
  const std::string name = FieldName(data_ + pos_, kNameSize);
  auto lt = std::make_unique<TsgDXFLineType>();
  const std::size_t fixed = OldVer() ? kLTypeRecordOld : kLTypeRecord;
  Seek(record + fixed - 1);
  int count = ReadByte();
  if (count > kMaxDashes) count = kMaxDashes;
  // The pattern length and the dashes lie inside the record: no more are read than it holds.
  const std::size_t size = header_.LTypes.RecordSize;
  const std::size_t room = size > fixed + 8 ? (size - fixed - 8) / 8 : 0;
  if (static_cast<std::size_t>(count) > room) count = static_cast<int>(room);
  if (count > 0) {
    ReadDouble();  // the pattern length
    TsgLines* lines = lt->GetLines();
    for (int i = 0; i < count; ++i) {
      const double dash = ReadDouble();
      if (lines != nullptr) lines->AddTick(dash);
    }
  }
  lt->SetName(name);
  converter_->Loads(lt.get());
  return lt.release();
}

TsgDXFLayer* Tdwg12Reader::ReadLayer() {
  const std::size_t record = pos_;
  const std::uint8_t flags = ReadByte();
  Need(kNameSize);
  const std::string name = FieldName(data_ + pos_, kNameSize);
  auto layer = std::make_unique<TsgDXFLayer>();
  layer->SetFlags(flags);
  layer->SetName(name);
  if (name.empty()) return layer.release();
  // Before R12 the colour follows the name directly and the line type follows the colour; R12
  // puts a word between the name and the colour.
  const std::size_t colorAt = OldVer() ? 33 : 35;
  Seek(record + colorAt);
  const std::int16_t color = ReadShort();
  const std::int16_t ltype = ReadShort();
  // A negative colour is a layer switched off: the layer's announcement hides it and keeps the
  // colour of the positive index, and it is written back switched off, not frozen.
  layer->SetColor(IntToColor(color));
  if (ltype >= 0 && ltype < converter_->GetCount(csLTypes)) layer->SetLineType(converter_->GetLType(ltype));
  return layer.release();
}

void Tdwg12Reader::ReadStyles() {
  styles_.clear();
  const Tdwg12Table& t = header_.Styles;
  const std::size_t fixed = OldVer() ? kStyleRecordOld : kStyleRecord;
  CheckTable(t, fixed, Dwg12Part::StyleTable);
  // The big font file's field lies before the record's check value, where the file has them.
  const std::size_t room = t.RecordSize - (fileChecks_ ? std::min<std::size_t>(t.RecordSize, kRecordTail) : 0);
  const bool bigFont = room >= fixed + kFontFileSize;
  TsgDXFGroup* group = converter_->GetSection(csStyles);
  styles_.reserve(t.Count);
  for (std::uint32_t i = 0; i < t.Count; ++i) {
    Seek(static_cast<std::size_t>(t.Start) + static_cast<std::size_t>(i) * t.RecordSize);
    progressDone_ += t.RecordSize;
    if (Stopped()) return;
    const std::uint8_t flags = ReadByte();
    Need(kNameSize);
    const std::string name = FieldName(data_ + pos_, kNameSize);
    pos_ += kNameSize;
    if (!OldVer()) Skip(2);
    auto style = std::make_unique<TsgDXFStyle>();
    style->SetFixedHeight(ReadDouble());
    style->SetWidthFactor(ReadDouble());
    style->SetObliqueAngle(ReadAngle());
    style->SetTextGenFlags(ReadByte());
    style->SetLastHeightUsed(ReadDouble());
    Need(kFontFileSize);
    style->SetPrimaryFont(FieldName(data_ + pos_, kFontFileSize));
    pos_ += kFontFileSize;
    if (bigFont) {
      Need(kFontFileSize);
      style->SetBigFont(FieldName(data_ + pos_, kFontFileSize));
    }
    styles_.push_back(nullptr);
    if ((flags & kDeletedEntry) != 0) continue;
    style->SetName(name);
    style->SetFlags(flags);
    if (group != nullptr && group->AddEntity(style.get())) {
      styles_.back() = style.get();
      converter_->Loads(style.release());
    }
  }
}

TsgDXFStyle* Tdwg12Reader::StyleAt(std::uint16_t index) const {
  return index < styles_.size() ? styles_[index] : nullptr;
}

TsgDXFLineType* Tdwg12Reader::ByBlockLineType() {
  if (TsgDXFLineType* lt = converter_->LTypeByName("BYBLOCK")) return lt;
  TsgDXFGroup* group = converter_->GetSection(csLTypes);
  if (group == nullptr) return nullptr;
  auto lt = std::make_unique<TsgDXFLineType>();
  lt->SetName("BYBLOCK");
  if (!group->AddEntity(lt.get())) return nullptr;
  converter_->Loads(lt.get());
  return lt.release();
}

template <class Item>
void Tdwg12Reader::ReadTable(const Tdwg12Table& t, std::size_t smallest, Dwg12Part part, TsgDXFGroup* group,
                             Item* (Tdwg12Reader::*readRecord)()) {
  CheckTable(t, smallest, part);
  for (std::uint32_t i = 0; i < t.Count; ++i) {
    Seek(static_cast<std::size_t>(t.Start) + static_cast<std::size_t>(i) * t.RecordSize);
    progressDone_ += t.RecordSize;
    if (Stopped()) return;
    std::unique_ptr<Item> item((this->*readRecord)());
    // An item the table refuses is freed here.
    if (group != nullptr && group->AddEntity(item.get())) converter_->Loads(item.release());
  }
}

// --- entities

std::string Tdwg12Reader::NextBlkName() const {
  if (entityOffset_ < header_.BlocksStart) return std::string();
  const std::size_t rel = entityOffset_ - header_.BlocksStart;
  auto it = blockByOffset_.find(rel);
  return it != blockByOffset_.end() ? blockNames_[it->second].first : std::string();
}

TsgDXFBlock* Tdwg12Reader::FindBlock(TsgDXFInsert* insert) {
  const std::uint16_t index = ReadWord();
  const std::string name = index < blockNames_.size() ? blockNames_[index].first : std::string();
  insert->SetConverter(converter_);
  return insert->FindBlock(converter_, name);
}

void Tdwg12Reader::SetCurrentBlock(TsgDXFBlock* block, bool owned) {
  AnnouncePendingPolyline();
  // The block before is complete. Its ENDBLK ends it, but only the next block or the end of the
  // section announces it, so that an entity after a damaged ENDBLK still joins its own block.
  if (currentBlock_ != nullptr && orphanBlock_ == nullptr && !currentBlock_->GetLoadedFlag())
    converter_->Loads(currentBlock_);
  lastMain_ = nullptr;
  sequenceOpen_ = false;
  currentBlock_ = block;
  if (owned)
    orphanBlock_.reset(block);
  else
    orphanBlock_.reset();
}

void Tdwg12Reader::AnnouncePendingPolyline() {
  if (pendingPolyline_ == nullptr) return;
  TsgDXFPolyline* p = pendingPolyline_;
  pendingPolyline_ = nullptr;
  converter_->Loads(p);
}

std::unique_ptr<Tdwg12Object> Tdwg12Reader::NewObject(std::uint8_t kind) {
  std::unique_ptr<Tdwg12Object> obj;
  const TsgClassInfo* cls = nullptr;
  switch (kind) {
    case 1: obj = std::make_unique<Tdwg12Line>(this, kind); cls = &TsgDXFLine::StaticClass(); break;
    case 2: obj = std::make_unique<Tdwg12Point>(this, kind); cls = &TsgDXFPoint::StaticClass(); break;
    case 3: obj = std::make_unique<Tdwg12Circle>(this, kind); cls = &TsgDXFCircle::StaticClass(); break;
    case 4: obj = std::make_unique<Tdwg12Shape>(this, kind); cls = &TsgDXFShape::StaticClass(); break;
    case 7: obj = std::make_unique<Tdwg12Text>(this, kind); cls = &TsgDXFText::StaticClass(); break;
    case 8: obj = std::make_unique<Tdwg12Arc>(this, kind); cls = &TsgDXFArc::StaticClass(); break;
    case 9: obj = std::make_unique<Tdwg12Solid>(this, kind); cls = &TsgDXFTrace::StaticClass(); break;
    case 11: obj = std::make_unique<Tdwg12Solid>(this, kind); cls = &TsgDXFSolid::StaticClass(); break;
    case 12: obj = std::make_unique<Tdwg12Block>(this, kind); cls = &TsgDXFBlock::StaticClass(); break;
    case 13: obj = std::make_unique<Tdwg12EndBlk>(this, kind); break;
    case 14: obj = std::make_unique<Tdwg12Insert>(this, kind); cls = &TsgDXFInsert::StaticClass(); break;
    case 15: obj = std::make_unique<Tdwg12Attdef>(this, kind); cls = &TsgDXFAttdef::StaticClass(); break;
    case 16: obj = std::make_unique<Tdwg12Attrib>(this, kind); cls = &TsgDXFAttrib::StaticClass(); break;
    case 17: obj = std::make_unique<Tdwg12Seqend>(this, kind); cls = &TsgDXFSeqend::StaticClass(); break;
    case 18:
    case 19: obj = std::make_unique<Tdwg12PLine>(this, kind); cls = &TsgDXFPolyline::StaticClass(); break;
    case 20: obj = std::make_unique<Tdwg12Vertex>(this, kind); cls = &TsgDXFVertex::StaticClass(); break;
    case 21: obj = std::make_unique<Tdwg12Line3D>(this, kind); cls = &TsgDXFLine::StaticClass(); break;
    case 22: obj = std::make_unique<Tdwg12Face>(this, kind); cls = &TsgDXF3dFace::StaticClass(); break;
    case 23: obj = std::make_unique<Tdwg12Dim>(this, kind); cls = &TsgDXFDimension::StaticClass(); break;
    default: return nullptr;
  }
  if (cls != nullptr) {
    obj->SetEntity(cls->create());
    if (converter_->OnCreate) converter_->OnCreate(obj->Entity());
  }
  return obj;
}

std::size_t Tdwg12Reader::ReadEntity(std::size_t to) {
  using O = Tdwg12Object;
  const std::size_t start = pos_;
  entityOffset_ = start;
  const std::uint8_t kind = ReadByte();
  const std::uint8_t flags = ReadByte();
  const std::uint16_t length = ReadWord();
  const std::uint16_t layerIndex = ReadWord();
  const std::uint16_t options = ReadWord();
  bool drop = false;

  // Where the block table puts a live block, its BLOCK record must be: any other record there would
  // hand the block's entities to the block before it. An erased block may keep its place. What
  // follows an erased BLOCK record up to its ENDBLK belongs to no block, wherever it lies, and a
  // live entity there fails the load.
  if (inBlocks_ && kind != O::kBlockKind && blockByOffset_.count(start - header_.BlocksStart) != 0 &&
      kind != (O::kBlockKind | O::kErasedBit))
    throw EdwgError(kDwg12RecordError);
  if (inBlocks_ && kind == (O::kBlockKind | O::kErasedBit)) {
    const std::size_t next = RecordEnd(start, length, 0, to, drop);
    if (checked_ && !RecordChecks(start, next)) throw EdwgError(kDwg12RecordError);
    SetCurrentBlock(nullptr, false);
    blockOpen_ = true;
    return next;
  }
  // Blocks and their ends belong to the block section; in the entity section such a record is a
  // damaged one, which must not take the entities after it into a block.
  const bool blockRecord = kind == O::kBlockKind || kind == O::kEndBlkKind;
  std::unique_ptr<Tdwg12Object> obj = inBlocks_ || !blockRecord ? NewObject(kind) : nullptr;
  TsgDXFEntity* e = obj != nullptr ? obj->Entity() : nullptr;
  if (e == nullptr) {
    const std::size_t next = RecordEnd(start, length, 0, to, drop);
    PassOver(kind, obj.get(), start, next);
    return next;
  }
  obj->SetHeaderFlags(flags);
  obj->SetOptions(options);
  e->SetLayer(converter_->GetLayer(layerIndex));
  std::uint8_t extra = 0;
  if (flags & O::kHasExtraFlags) {
    extra = ReadByte();
    if (extra & 0x02) obj->SkipExtendedData();
  }
  if (flags & O::kHasColor) e->SetColor(IntToColor(ReadByte()));
  if (flags & O::kHasLType) {
    const std::uint16_t index = OldVer() ? ReadByte() : ReadWord();
    if (index == (OldVer() ? kOldByBlockLType : kByBlockLType))
      e->SetLineType(ByBlockLineType());
    else if (index < header_.LTypes.Count && index < converter_->GetCount(csLTypes))
      e->SetLineType(converter_->GetLType(index));
  }
  if ((flags & O::kHasElevation) && (version_ == acR09 || kind > 2) && kind != 22)
    obj->SetElevation(ReadDouble());
  if (flags & O::kHasThickness) {
    const double thickness = ReadDouble();
    if (auto* pen = As<TsgDXFPenLine>(e); pen != nullptr && !IsA<TsgDXF3dFace>(e)) pen->SetZThick(thickness);
  }
  if (flags & O::kHasHandle) Skip(ReadByte());
  if (extra & 0x04) obj->SetPaperSpace(ReadWord() != 0);
  obj->ReadData();

  const std::size_t next = RecordEnd(start, length, pos_, to, drop);
  // A record whose check value does not match its bytes is damaged somewhere: in its kind, its
  // flags or its fields.
  if (!drop && checked_ && !RecordChecks(start, next)) drop = true;
  const bool part = kind == O::kAttribKind || kind == O::kSeqendKind || kind == O::kVertexKind;
  if (drop) {
    // A block whose own record is damaged would hand its entities to the block before it.
    if (kind == O::kBlockKind) throw EdwgError(kDwg12RecordError);
    ++skipped_;
    // A main entity left out still ends the run of vertices or attributes before it.
    if (!part) {
      AnnouncePendingPolyline();
      lastMain_ = nullptr;
    }
    sequenceOpen_ = sequenceOpen_ && part;
    return next;
  }
  // A block with no name, neither from the block table nor from its own record, is a damaged
  // record: no insert can name it, and the entities after it belong to another block.
  if (kind == O::kBlockKind && static_cast<TsgDXFBlock*>(e)->GetName().empty()) throw EdwgError(kDwg12RecordError);
  // An entity of the block section that no block holds would land in model space.
  if (inBlocks_ && kind != O::kBlockKind && currentBlock_ == nullptr) throw EdwgError(kDwg12RecordError);
  // A SEQEND closes the run of a polyline or of an insert with attributes; one that closes nothing
  // is a damaged record.
  if (kind == O::kSeqendKind) {
    if (!sequenceOpen_) ++skipped_;
    sequenceOpen_ = false;
  } else if (!part) {
    sequenceOpen_ = false;
  }

  TsgDXFEntity* owner = obj->GetOwner();
  if (owner != nullptr && owner->AddEntity(e)) {
    obj->Accepted();
    obj->Release();
    if (!obj->NoAnnounce()) converter_->Loads(e);
    if (kind == O::kBlockKind) blockOpen_ = true;
    if (kind == O::kPolylineKind || kind == O::kClosedPolylineKind ||
        (kind == O::kInsertKind && (flags & O::kHasAttributes) != 0))
      sequenceOpen_ = true;
  } else if (kind == O::kBlockKind) {
    // A block the drawing refused still receives its entities, and frees them with itself.
    SetCurrentBlock(static_cast<TsgDXFBlock*>(obj->Release()), true);
    blockOpen_ = true;
  } else {
    if (lastMain_ == e) lastMain_ = nullptr;
    if (pendingPolyline_ == e) pendingPolyline_ = nullptr;
    // A vertex without its polyline, an attribute without its insert: left out, and said so. A
    // SEQEND only closes a run and is never kept.
    if (kind != O::kSeqendKind) ++skipped_;
  }
  return next;
}

void Tdwg12Reader::PassOver(std::uint8_t kind, Tdwg12Object* obj, std::size_t start, std::size_t next) {
  using O = Tdwg12Object;
  const bool intact = !checked_ || RecordChecks(start, next);
  if (obj != nullptr && kind == O::kEndBlkKind) {
    // An ENDBLK with no block open, or one whose check value does not match, may be a damaged
    // entity record (the entities after one in the middle of a block still join that block, and
    // its own ENDBLK then closes nothing).
    if (!blockOpen_ || !intact) ++skipped_;
    blockOpen_ = false;
    obj->GetOwner();
    return;
  }
  // A record the user erased is no entity of the drawing, and a paper-space viewport of an R11 or
  // R12 drawing is not read by design; either one whose check value does not match may have been
  // another live record with its kind damaged.
  if ((kind & O::kErasedBit) != 0 || (kind == O::kViewportKind && version_ == acR12)) {
    if (!intact) ++skipped_;
    return;
  }
  // Any other kind is an entity the drawing holds and the model does not get.
  ++skipped_;
}

namespace {

// Record kinds a drawing holds: the entity kinds, and deleted records (bit 7).
bool PlausibleKind(std::uint8_t kind) { return (kind >= 1 && kind <= 23) || (kind & 0x80) != 0; }

}  // namespace

bool Tdwg12Reader::RecordChecks(std::size_t start, std::size_t end) {
  const auto walked = std::lower_bound(walked_.begin(), walked_.end(), start,
                                       [](const KnownCheck& k, std::size_t at) { return k.Start < at; });
  if (walked != walked_.end() && walked->Start == start && walked->End == end) return walked->Matches;
  if (const auto probed = probed_.find(start); probed != probed_.end() && probed->second.End == end)
    return probed->second.Matches;
  return WorkOutCheck(start, end);
}

bool Tdwg12Reader::WorkOutCheck(std::size_t start, std::size_t end) const {
  if (end > size_ || end < start || end - start < kRecordHeader + kRecordTail) return false;
  const std::size_t n = end - start;
  // The length field as it should be: a record whose length alone was damaged and mended from its
  // fields checks as whole.
  const std::uint8_t head[kRecordHeader] = {data_[start],     data_[start + 1],
                                            static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                            data_[start + 4], data_[start + 5], data_[start + 6], data_[start + 7]};
  const std::uint16_t crc =
      Crc(data_ + start + kRecordHeader, n - kRecordHeader - kRecordTail, Crc(head, kRecordHeader));
  return crc == (data_[end - 2] | data_[end - 1] << 8);
}

bool Tdwg12Reader::RecordChecksKept(std::size_t start, std::size_t end) {
  const bool matches = RecordChecks(start, end);
  probed_.insert_or_assign(start, KnownCheck{start, end, matches});
  return matches;
}

bool Tdwg12Reader::FindCheckValues() {
  // The records of the two sections by their lengths, each given to `visit` until it says stop.
  auto walk = [&](const auto& visit) {
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{header_.EntitiesStart, header_.EntitiesEnd},
                                   std::pair<std::size_t, std::size_t>{header_.BlocksStart, header_.BlocksEnd}}) {
      const std::size_t end = std::min(to, size_);
      for (std::size_t p = from; p < end && end - p >= kRecordHeader;) {
        const std::size_t length = static_cast<std::size_t>(data_[p + 2] | (data_[p + 3] << 8));
        if (length < kRecordHeader || length > end - p) break;
        if (!visit(p, p + length)) return;
        p += length;
      }
    }
  };
  std::size_t records = 0;
  walk([&](std::size_t, std::size_t) { return ++records, true; });
  // Check values are worked out only until the answer is known, and kept for the reading.
  std::size_t matching = 0, failing = 0;
  walk([&](std::size_t start, std::size_t end) {
    const bool matches = WorkOutCheck(start, end);
    walked_.push_back({start, end, matches});
    ++(matches ? matching : failing);
    return matching * 2 <= records && failing * 2 < records;
  });
  std::sort(walked_.begin(), walked_.end(),
            [](const KnownCheck& a, const KnownCheck& b) { return a.Start < b.Start; });
  return matching * 2 > records;
}

bool Tdwg12Reader::PlausibleRecord(std::size_t p, std::size_t to) {
  if (!checked_) return PlausibleKind(data_[p]);
  const std::size_t length = static_cast<std::size_t>(data_[p + 2] | (data_[p + 3] << 8));
  // A record that would end past the section is no record of it, whatever its bytes check to.
  if (length < kRecordHeader + kRecordTail || p > to || length > to - p) return false;
  return RecordChecksKept(p, p + length);
}

bool Tdwg12Reader::LengthsLead(std::size_t from, std::size_t to) const {
  std::size_t p = from;
  while (p < to) {
    if (to - p < kRecordHeader) return false;
    const std::size_t length = static_cast<std::size_t>(data_[p + 2] | (data_[p + 3] << 8));
    if (length < kRecordHeader) return false;
    p += length;
  }
  return p == to;
}

bool Tdwg12Reader::LeadsTo(std::size_t at, std::size_t to) {
  if (at < sectionStart_ || at > to) return false;
  std::vector<std::size_t> path;
  bool leads = false;
  std::size_t p = at;
  for (;;) {
    if (p == to) {
      leads = true;
      break;
    }
    if (p > to || to - p < kRecordHeader) break;
    const std::uint8_t known = leads_[p - sectionStart_];
    if (known != 0) {
      leads = known == 1;
      break;
    }
    path.push_back(p);
    const std::size_t length = static_cast<std::size_t>(data_[p + 2] | (data_[p + 3] << 8));
    if (length < kRecordHeader || !PlausibleRecord(p, to)) break;
    p += length;
  }
  for (const std::size_t q : path) leads_[q - sectionStart_] = leads ? 1 : 2;
  return leads;
}

bool Tdwg12Reader::Reaches(std::size_t from, std::size_t to) {
  std::size_t p = from;
  while (p < to) {
    if (to - p < kRecordHeader || !PlausibleRecord(p, to)) return false;
    const std::size_t length = static_cast<std::size_t>(data_[p + 2] | (data_[p + 3] << 8));
    if (length < kRecordHeader) return false;
    p += length;
  }
  return p == to;
}

std::size_t Tdwg12Reader::RecordEnd(std::size_t start, std::uint16_t length, std::size_t fieldsEnd, std::size_t to,
                                    bool& drop) {
  drop = false;
  const std::size_t next = start + length;
  const bool fits = length >= kRecordHeader && next <= to;
  const bool known = fieldsEnd != 0;
  // The length is on the chain of lengths that leads to the section's end.
  const bool lengthLeads = fits && sectionWhole_;
  // A record ends with its fields, or two bytes later in R11 and later drawings. Where the length
  // says otherwise, or the lengths do not lead to the section's end, the records after the fields
  // may: then the length is wrong and the record ends with its fields.
  if (known && !(lengthLeads && (next == fieldsEnd || next == fieldsEnd + kRecordTail))) {
    for (const std::size_t tail : {std::size_t{0}, kRecordTail}) {
      const std::size_t at = fieldsEnd + tail;
      if (at == next || !LeadsTo(at, to)) continue;
      // A length that reached over whole records: they are read, not lost.
      if (!lengthLeads || (at < next && Reaches(at, next))) {
        sectionWhole_ = true;
        return at;
      }
      // Both the length and the fields lead on, to different records: which records are real
      // cannot be told.
      throw EdwgError(kDwg12RecordError);
    }
  }
  if (!fits) throw EdwgError(kDwg12RecordError);
  if (known && fieldsEnd > next) {
    // Fields that run past a length which leads on to the section's end: the record's own data
    // is damaged, and it is left out; the records after it are where the length says.
    if (!lengthLeads) throw EdwgError(kDwg12RecordError);
    drop = true;
  }
  return next;
}

void Tdwg12Reader::ReadEntities(std::size_t from, std::size_t to) {
  // A section that does not lie whole in the file belongs to a file cut short.
  if (from > to || to > size_) throw EdwgError(kDwg12ReadError);
  // Which positions lead on by the records' lengths to the section's end, found once each.
  sectionStart_ = from;
  leads_.assign(to - from + 1, 0);
  sectionWhole_ = LengthsLead(from, to);
  blockOpen_ = false;
  sequenceOpen_ = false;
  pos_ = from;
  while (pos_ < to && !Stopped()) {
    const std::size_t start = pos_;
    const std::size_t next = ReadEntity(to);
    pos_ = next;
    progressDone_ += static_cast<std::int64_t>(next - start);
    DoProgress(1);
  }
  leads_.clear();
  leads_.shrink_to_fit();
  AnnouncePendingPolyline();
  lastMain_ = nullptr;
  sequenceOpen_ = false;
}

void Tdwg12Reader::DoProgress(int stage) {
  if (progress_) progress_(stage, std::min(progressDone_, progressTotal_), progressTotal_);
}

void Tdwg12Reader::ReadObjects() {
  progressDone_ = 0;
  progressTotal_ = static_cast<std::int64_t>(header_.Layers.Count) * header_.Layers.RecordSize +
                   static_cast<std::int64_t>(header_.Styles.Count) * header_.Styles.RecordSize +
                   static_cast<std::int64_t>(header_.LTypes.Count) * header_.LTypes.RecordSize +
                   (static_cast<std::int64_t>(header_.BlocksEnd) - header_.BlocksStart) +
                   (static_cast<std::int64_t>(header_.EntitiesEnd) - header_.EntitiesStart);
  ReadBlks();
  if (version_ == acR12) ReadVPorts();
  DoProgress(0);
  ReadTable(header_.LTypes, OldVer() ? kLTypeRecordOld : kLTypeRecord, Dwg12Part::LTypeTable,
            converter_->GetSection(csLTypes), &Tdwg12Reader::ReadLType);
  ReadTable(header_.Layers, OldVer() ? kLayerRecordOld : kLayerRecord, Dwg12Part::LayerTable,
            converter_->GetSection(csLayers), &Tdwg12Reader::ReadLayer);
  // Before the entities: a text takes its style when it is read.
  ReadStyles();
  // A file that carries its structure's checks carries them in every record.
  checked_ = fileChecks_ || FindCheckValues();
  inBlocks_ = true;
  if (!Stopped()) ReadEntities(header_.BlocksStart, header_.BlocksEnd);
  inBlocks_ = false;
  SetCurrentBlock(nullptr, false);
  if (!Stopped()) ReadEntities(header_.EntitiesStart, header_.EntitiesEnd);
  converter_->Loads(converter_->FEntities());
  if (!Stopped()) progressDone_ = progressTotal_;
  DoProgress(2);
}

void Tdwg12Reader::ReadImage() { ReadObjects(); }

void Tdwg12Reader::ReadFile() {
  ReadHeader();
  ReadObjects();
}

std::int64_t ReadDwg12(TsgDXFConverter& converter, const std::uint8_t* data, std::size_t size,
                       const Tdwg12ProgressEvent& progress, const std::function<bool()>& stop) {
  std::string text;
  if (data != nullptr) text.assign(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 6));
  TsgDWGVersion version = acR09;
  const int code = converter.GetDWGVersion(text, version);
  if (code == 1 || code == 2) throw EdwgError("Unsupported old DWG version ID: \"" + text + "\"");
  if (code != 0 || version > acR12) throw EdwgError("Unsupported new DWG version ID: \"" + text + "\"");
  Tdwg12Reader reader(&converter, data, size);
  reader.SetVersion(version);
  reader.SetProgress(progress);
  reader.SetStopCheck(stop);
  reader.ReadFile();
  return reader.SkippedRecords();
}

}  // namespace quorvi

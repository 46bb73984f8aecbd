#include "cad/formats/dwg/dwg_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include "cad/formats/dwg/dwg_converter.h"
#include "cad/formats/dwg/dwg_crc16.h"
#include "cad/formats/dwg/dwg_entity.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_proxy_graphics.h"
#include "cad/formats/dwg/dwg_read_layouts.h"
#include "cad/formats/dwg/dwg_section_frame.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/formats/dwg/section_rebuild.h"
#include "cad/formats/dwg/sections_2004.h"
#include "cad/model/blocks.h"
#include "cad/model/dimension_style.h"
#include "cad/model/images.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"
#include "cad/model/proxy.h"
#include "cad/model/table_items.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

constexpr TdwgSentinel kClassesSentinel = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                           0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

constexpr TdwgSentinel kClassesEndSentinel = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                              0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};
constexpr TdwgSentinel kFileHeaderEndSentinel = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                                 0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};

// Objects read inside the reading of another (an owner, a layer, a block ...) nest this deep at
// most; a chain deeper than any drawing builds is corrupt and must not exhaust the stack.
constexpr int kMaxObjectDepth = 400;

bool IsExactly(TsgDXFEntity* entity, const TsgClassInfo& cls) { return &entity->ClassInfo() == &cls; }

// The model classes of table entries and blocks, as other objects ask for them by handle.
bool IsTableClass(const TsgClassInfo& cls) {
  for (const TsgClassInfo* table : {&TsgDXFLayer::StaticClass(), &TsgDXFLineType::StaticClass(),
                                    &TsgDXFStyle::StaticClass(), &TsgDXFDimensionStyle::StaticClass(),
                                    &TsgDXFBlock::StaticClass(), &TsgDXFBlockRecord::StaticClass()}) {
    if (&cls == table) return true;
  }
  return false;
}

}  // namespace

bool DwgLaidOutAsR13OrLater(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kDwgLocatorOffset) return false;
  // R13 to 2000: the locators, two bytes of CRC, then the sentinel. No drawing holds more than a
  // few locators; a count from an older header is checked against the bytes present.
  const std::uint32_t count = LoadLE32(data + kDwgLocatorCountOffset);
  if (count <= 64) {
    const std::size_t at = kDwgLocatorOffset + 9 * static_cast<std::size_t>(count) + 2;
    if (at + kFileHeaderEndSentinel.size() <= size &&
        std::memcmp(data + at, kFileHeaderEndSentinel.data(), kFileHeaderEndSentinel.size()) == 0) {
      return true;
    }
  }
  // 2004 and 2010: the encrypted header at 0x80 starts with the file ID.
  constexpr std::size_t kEncryptedHeaderAt = 0x80;
  constexpr char kFileId[] = "AcFssFcAJMB";
  if (size < kEncryptedHeaderAt + sizeof kFileId - 1) return false;
  std::uint8_t id[sizeof kFileId - 1];
  std::memcpy(id, data + kEncryptedHeaderAt, sizeof id);
  DecryptDwg2004Header(id, sizeof id);
  return std::memcmp(id, kFileId, sizeof id) == 0;
}

TdwgReader::TdwgReader(TsgDXFConverter& converter, std::istream& source)
    : converter_(&converter), source_(&source) {
  RegisterAllDwgReaders(kinds_);
}

TdwgReader::~TdwgReader() = default;

void TdwgReader::ReadFile() {
  ReadHeader();
  ReadObjects();
}

bool TdwgReader::Stopped() const {
  const auto* dwg = dynamic_cast<const TsgDWGConverter*>(converter_);
  return dwg != nullptr && dwg->GetStopped();
}

void TdwgReader::DoProgress(int stage) {
  if (progress_) progress_(stage, progressCounter_, static_cast<std::int64_t>(map_.size()) * 2);
}

// --- file access

std::int64_t TdwgReader::DataSize() {
  if (image_ != nullptr) return static_cast<std::int64_t>(imageSize_);
  const std::istream::pos_type here = source_->tellg();
  source_->seekg(0, std::ios::end);
  const std::int64_t size = static_cast<std::int64_t>(source_->tellg());
  source_->seekg(here);
  return size;
}

const std::uint8_t* TdwgReader::CRead(std::int64_t offset, std::int64_t n) {
  if (image_ == nullptr && offset == -1) {
    source_->clear();
    offset = static_cast<std::int64_t>(source_->tellg());
  }
  const std::int64_t size = DataSize();
  if (offset < 0 || n < 0 || offset > size || n > size - offset) throw EdwgError(kDwgHeaderCorrupted);
  if (image_ != nullptr) return image_ + offset;
  buffer_.resize(static_cast<std::size_t>(n));
  source_->clear();
  source_->seekg(offset);
  source_->read(reinterpret_cast<char*>(buffer_.data()), n);
  if (source_->gcount() != n) throw EdwgError(kDwgHeaderCorrupted);
  return buffer_.data();
}

// --- file header

void TdwgReader::ReadHeader() {
  // The drawing is read whole into memory at once; everything after works on that image.
  source_->clear();
  converter_->SetSourceStream(*source_);
  TsgSourceBuffer* source = converter_->GetSource();
  image_ = reinterpret_cast<const std::uint8_t*>(source->data());
  imageSize_ = source->size();

  const std::uint8_t* head = CRead(0, 25);
  const unsigned codePageNumber = static_cast<unsigned>(head[0x13]) | static_cast<unsigned>(head[0x14]) << 8;
  // From 2004 on no check value covers the code page, and no checked part of the file holds it
  // again (the header variables carry none): a number the format does not define is damage, one it
  // defines is taken as the drawing's (up to 2000 the header's CRC tells).
  if (version_ >= acR2004 && codePageNumber > 60) throw EdwgError(kDwgHeaderCorrupted);
  converter_->SetCodePage(codePageNumber > 60 ? 0 : DwgWindowsCodePage(codePageNumber));
  // The security flags of 2004 and later: only data encryption (bit 0) keeps the drawing from
  // being read; a signed (0x10) or time-stamped (0x20) drawing reads as any other.
  if (version_ >= acR2004 && (head[0x18] & 0x01) != 0) throw EdwgError(kDwgEncryptedByPassword);
  std::uint32_t count = version_ >= acR2004 ? 0 : LoadLE32(head + 0x15);
  const std::uint8_t* locators = count > 0 ? CRead(25, static_cast<std::int64_t>(count) * 9) : nullptr;
  if (!DwgNeedsRebuild(version_)) CheckFileHeader(count);

  if (DwgNeedsRebuild(version_)) {
    // The rebuilt image takes the place of the file, which is not needed any more.
    rebuilt_ = RebuildDwgImage(version_, image_, imageSize_, &damagedPages_);
    converter_->FreeSource();
    image_ = rebuilt_.data();
    imageSize_ = rebuilt_.size();
    count = kDwgSlotCount;
    locators = CRead(static_cast<std::int64_t>(kDwgLocatorOffset), static_cast<std::int64_t>(count) * 9);
  }

  // Without its header variables, classes, object map and (rebuilt drawings) objects a drawing
  // cannot be read: such a file is damaged, not empty.
  std::array<bool, 4> present{};
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* loc = locators + static_cast<std::size_t>(i) * 9;
    if (loc[0] < present.size() && LoadLE32(loc + 5) > 0) present[loc[0]] = true;
  }
  if (!present[0] || !present[1] || !present[2] || (DwgNeedsRebuild(version_) && !present[3])) {
    throw EdwgError(kDwgHeaderCorrupted);
  }
  notObjects_.push_back(TdwgByteRange{
      0, DwgNeedsRebuild(version_) ? kDwgImageHeaderSize : kDwgLocatorOffset + 9 * static_cast<std::uint64_t>(count) + 2 + 16});
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* loc = locators + static_cast<std::size_t>(i) * 9;
    const std::int64_t offset = LoadLE32(loc + 1);
    const std::int64_t size = LoadLE32(loc + 5);
    // An empty locator places no section (a rebuilt image leaves the slot of a missing one zero).
    if (size == 0) continue;
    if (!DwgNeedsRebuild(version_) || loc[0] != dsObjects) {
      notObjects_.push_back(TdwgByteRange{static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(size)});
    }
    switch (loc[0]) {
      case 0: ReadHeadVars(offset, size); break;
      case 1: ReadClasses(offset, size); break;
      case 2: ReadObjMap(offset, size); break;
      case 3:
        // The damaged pages were noted from the start of the objects section.
        if (DwgNeedsRebuild(version_)) {
          for (TdwgByteRange& range : damagedPages_) range.Offset += static_cast<std::uint64_t>(offset);
        }
        break;
      case 4:
        if (version_ < acR2004) ReadMeasurement(offset);
        else ReadSummaryInfo(offset, size);
        break;
      case 5:
        if (version_ >= acR2004) ReadTemplate(offset, size);
        break;
      default: break;
    }
  }
  if (map_.empty()) throw EdwgError(kDwgHeaderCorrupted);
}

void TdwgReader::CheckFileHeader(std::uint32_t count) {
  // The header of R13 to 2000 ends with the CRC of everything before it (the code page and the
  // section locators among it), then a sentinel: a damaged locator would move or drop a section,
  // a damaged code page would garble every text.
  const std::int64_t length = 25 + static_cast<std::int64_t>(count) * 9;
  const std::uint8_t* head = CRead(0, length + 2 + 16);
  const std::uint16_t stored = static_cast<std::uint16_t>(head[length] | head[length + 1] << 8);
  if (DwgCrc16(head, static_cast<std::size_t>(length)) != stored ||
      std::memcmp(head + length + 2, kFileHeaderEndSentinel.data(), kFileHeaderEndSentinel.size()) != 0) {
    throw EdwgError(kDwgHeaderCorrupted);
  }
}

// --- classes

void TdwgReader::ReadClasses(std::int64_t offset, std::int64_t size) {
  const std::uint8_t* data = CRead(offset, size);
  // Objects of the classes a damaged section would not name would be gone from the drawing (or read
  // as other kinds): a section that fails its frame fails the load.
  if (!DwgFramedSectionSize(data, static_cast<std::size_t>(size), kClassesSentinel, kClassesEndSentinel,
                            version_ >= acR2010)) {
    throw EdwgError(kDwgClassesCorrupted);
  }
  // The frame checks, so a record that cannot be taken apart, or runs past the class data, was
  // written wrong: the objects of its class and of the classes after it would be lost or read as
  // other kinds, so the section fails by its own name, as a damaged frame does.
  try {
    ReadClassRecords(data, size);
  } catch (const EdwgError&) {
    throw EdwgError(kDwgClassesCorrupted);
  }
}

void TdwgReader::ReadClassRecords(const std::uint8_t* data, std::int64_t size) {
  TdwgBitCursor cursor(data, static_cast<std::size_t>(size), 16 * 8);
  const std::int64_t s = static_cast<std::uint32_t>(ReadRawLong(cursor));
  if (s < 20) return;  // too short for a record
  if (version_ >= acR2010) ReadRawLong(cursor);
  const std::uint64_t end = cursor.Position() + static_cast<std::uint64_t>(s) * 8 - 20;
  // A second cursor that ends where the class data ends, so that no record reads beyond it.
  TdwgEntity strings(version_);
  std::uint64_t namesEnd = end;
  // Where the records must end: the class data's end, or (2007 and later) where its texts start.
  std::uint64_t recordsEnd = end + 20;
  std::uint64_t recordsStop = end;
  if (version_ == acR2004) {
    SkipBits(cursor, 35);
  } else if (version_ >= acR2007) {
    const std::uint64_t start = cursor.Position();
    Init2007ObjectData(start, cursor, true, 0, strings.StrCursor, strings.HndCursor);
    namesEnd = strings.HndCursor.Position();
    // The records stop where the texts start: read on, the texts would be taken for records.
    recordsEnd = recordsStop = std::min(end, strings.StrCursor.Position());
    ReadBitShort(cursor);
    ReadRawChar(cursor);
    ReadRawChar(cursor);
    ReadBit(cursor);
  }
  while (cursor.Position() < recordsStop && cursor.Position() < namesEnd) {
    const int number = static_cast<std::uint16_t>(ReadBitShort(cursor));
    ReadBitShort(cursor);
    std::string dxfName;
    if (version_ >= acR2007) {
      ReadBoundedUnicodeText(strings.StrCursor, namesEnd);
      ReadBoundedUnicodeText(strings.StrCursor, namesEnd);
      dxfName = from_utf16(ReadBoundedUnicodeText(strings.StrCursor, namesEnd), CodePage::Cp949);
    } else {
      ReadAnsiText(cursor);
      ReadAnsiText(cursor);
      dxfName = ReadAnsiText(cursor);
    }
    ReadBit(cursor);
    const int itemClassId = static_cast<std::uint16_t>(ReadBitShort(cursor));
    if (version_ >= acR2004) {
      const int pair = ReadBitPair(cursor);
      if (pair <= 1) ReadRawChar(cursor);
      if (pair == 0) SkipBits(cursor, 24);
      for (int i = 0; i < 4; ++i) ReadBitShort(cursor);
    }
    if (cursor.Position() > recordsEnd) throw EdwgError(kDwgClassesCorrupted);
    if (number < kDwgFirstClassCode) continue;
    const int code = DwgClassCode(dxfName, itemClassId);
    if (code == 0) continue;
    const std::size_t index = static_cast<std::size_t>(number - kDwgFirstClassCode);
    if (classCodes_.size() <= index) classCodes_.resize(index + 1, 0);
    classCodes_[index] = code;
  }
}

// --- object map

void TdwgReader::ReadObjMap(std::int64_t offset, std::int64_t size) {
  const std::uint8_t* data = CRead(offset, size);
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  std::vector<MapItem> items;
  // Each block ends with the CRC of its bytes, size included, most significant byte first; so does
  // the closing block of size 2. A block of objects cut off before its CRC is damaged; the closing
  // block holds none. A map that carries no check values at all (every one stored as 0: a writer
  // that leaves them out) is read as it is.
  struct Block {
    std::size_t First = 0;  // its pairs in `items`
    std::size_t Last = 0;
    bool Sound = false;
    bool Readable = true;      // its pairs could be taken apart
    bool Closing = false;      // the block of size 2 or less that ends the map: it holds no pairs
    std::int64_t Located = 0;  // the objects it locates, as far as its bytes tell
  };
  std::vector<Block> blocks;
  bool checked = false;
  bool closedAtEnd = false;  // the closing block, and nothing after it but its CRC
  while (end - p >= 2) {
    const std::size_t blockSize = static_cast<std::size_t>(p[0]) << 8 | p[1];
    const std::size_t counted = std::max<std::size_t>(blockSize, 2);
    if (counted > static_cast<std::size_t>(end - p)) throw EdwgError(kDwgObjectMapCorrupted);
    const std::uint8_t* blockEnd = p + counted;
    Block block;
    block.First = block.Last = items.size();
    if (end - blockEnd >= 2) {
      const std::uint16_t stored = static_cast<std::uint16_t>(blockEnd[0] << 8 | blockEnd[1]);
      checked = checked || stored != 0;
      block.Sound = DwgCrc16(p, counted) == stored;
    } else {
      block.Sound = blockSize <= 2;
    }
    if (blockSize <= 2) {
      block.Closing = true;
      closedAtEnd = end - blockEnd <= 2;
      blocks.push_back(block);
      break;
    }
    p += 2;
    // Each pair ends in two bytes with the top bit clear, one of the handle, one of the location:
    // one damaged bit leaves their count, halved and rounded up, at least the block's pairs.
    block.Located = (std::count_if(p, blockEnd, [](std::uint8_t b) { return (b & 0x80) == 0; }) + 1) / 2;
    std::uint64_t handle = 0;
    std::int64_t location = version_ >= acR2004 ? offset + size : 0;
    try {
      while (p < blockEnd) {
        handle += ReadUnsignedVarInt(p, blockEnd);
        location += ReadModularChar(p, blockEnd);
        items.push_back(MapItem{handle, location});
      }
    } catch (const EdwgError&) {
      block.Readable = false;
    }
    block.Last = items.size();
    blocks.push_back(block);
    p = blockEnd + std::min<std::ptrdiff_t>(2, end - blockEnd);
  }
  std::size_t damaged = 0;
  bool unreadable = false;
  bool located = false;  // a block that matches its check value locates objects
  for (const Block& block : blocks) {
    damaged += block.Sound ? 0 : 1;
    // Pairs that cannot be taken apart in a block that matches its check value, or in a map without
    // check values, are damage the map cannot tell apart from its objects.
    unreadable = unreadable || (!block.Readable && (block.Sound || !checked));
    located = located || (block.Sound && block.Last > block.First);
  }
  if (unreadable) throw EdwgError(kDwgObjectMapCorrupted);
  const auto bad = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) { return !b.Sound; });
  if (checked && bad != blocks.end()) {
    // One damaged block among blocks that match their check values: the objects it locates are
    // left out and counted, and the rest of the drawing loads. More damage, a block whose size
    // moved the others, or a map that ends early is not one block's loss: the load fails.
    if (damaged > 1 || !closedAtEnd || !located || (mapGap_ && !bad->Closing)) {
      throw EdwgError(kDwgObjectMapCorrupted);
    }
    if (!bad->Closing) {
      // The blocks follow one another in handle order: the lost handles lie between the block
      // before and the block after.
      mapGap_ = true;
      mapGapLow_ = 0;
      mapGapHigh_ = std::numeric_limits<std::uint64_t>::max();
      for (auto b = blocks.begin(); b != bad; ++b) {
        if (b->Last > b->First) mapGapLow_ = items[b->Last - 1].Handle;
      }
      for (auto b = std::next(bad); b != blocks.end(); ++b) {
        if (b->Last > b->First) {
          mapGapHigh_ = items[b->First].Handle;
          break;
        }
      }
      skipped_ += bad->Located;
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(bad->First),
                  items.begin() + static_cast<std::ptrdiff_t>(bad->Last));
    }
  }
  // Sorted by handle; of two pairs for one handle the later one counts. Writers give the pairs in
  // handle order, so they are sorted only when they are not. The map is built anew from them: a map
  // taken over as read (or read at its size) moves the point where the allocator gives the heap back
  // at the end of a load, and repeated loads of a large drawing took up to twice the fresh pages.
  const auto byHandle = [](const MapItem& a, const MapItem& b) { return a.Handle < b.Handle; };
  if (!std::is_sorted(items.begin(), items.end(), byHandle)) std::stable_sort(items.begin(), items.end(), byHandle);
  std::vector<MapItem> merged;
  merged.reserve(items.size() + map_.size());
  std::merge(map_.begin(), map_.end(), items.begin(), items.end(), std::back_inserter(merged), byHandle);
  map_.clear();
  for (MapItem& item : merged) {
    if (!map_.empty() && map_.back().Handle == item.Handle) {
      map_.back() = item;
    } else {
      map_.push_back(item);
    }
  }
}

std::optional<std::size_t> TdwgReader::FindLocation(std::uint64_t handle) const {
  auto it = std::lower_bound(map_.begin(), map_.end(), handle,
                             [](const MapItem& item, std::uint64_t h) { return item.Handle < h; });
  if (it == map_.end() || it->Handle != handle) return std::nullopt;
  return static_cast<std::size_t>(it - map_.begin());
}

// --- kinds

int TdwgReader::VarCode(int code) const {
  if (code >= kDwgFirstClassCode) {
    const std::size_t index = static_cast<std::size_t>(code - kDwgFirstClassCode);
    if (index < classCodes_.size() && classCodes_[index] != 0) return classCodes_[index];
  }
  return code;
}

std::unique_ptr<TdwgObject> TdwgReader::NewObject(int code) {
  if (code == 54 || code == 55) return nullptr;  // only their class-defined forms are read
  if (code >= kDwgFirstClassCode) code = VarCode(code);
  if (code == kDwgEntityClassId) code = kDwgProxyCode;
  const TdwgKind* kind = kinds_.Find(code);
  if (kind == nullptr) return nullptr;
  std::unique_ptr<TdwgObject> object = kind->Reader(version_);
  object->Reader = this;
  object->CodePage = converter_->GetCodePage();
  object->Entity = kind->Model();
  if (converter_->OnCreate) converter_->OnCreate(object->Entity);
  return object;
}

// --- objects

bool TdwgReader::InDamagedPage(std::size_t slot, const std::optional<ObjectExtent>& extent) const {
  if (damagedPages_.empty()) return false;
  const std::uint64_t from = static_cast<std::uint64_t>(map_[slot].Offset);
  const std::uint64_t to = extent ? extent->End + 2 : from + 1;
  return std::any_of(damagedPages_.begin(), damagedPages_.end(), [&](const TdwgByteRange& page) {
    return from < page.Offset + page.Size && page.Offset < to;
  });
}

const char* TdwgReader::DamagedObjectMessage(std::size_t slot) {
  const MapItem& item = map_[slot];
  const std::optional<ObjectExtent> extent = FindObjectExtent(item.Offset);
  if (InDamagedPage(slot, extent)) return kDwgObjectsPageCorrupted;
  switch (item.Judged) {
    // An entry that points inside another object, or outside the objects, is the map's damage; one
    // that names a whole object of another handle too.
    case MapItem::Entry::Inside: return kDwgObjectMapCorrupted;
    case MapItem::Entry::NoObject: return AmongObjects(item.Offset) ? kDwgObjectsCorrupted : kDwgObjectMapCorrupted;
    case MapItem::Entry::OtherObject: return IsSound(slot) ? kDwgObjectMapCorrupted : kDwgObjectsCorrupted;
    default: return kDwgObjectsCorrupted;
  }
}

TsgDXFEntity* TdwgReader::ObjByHandle(const TsgClassInfo* cls, std::uint64_t handle) {
  const std::optional<std::size_t> slot = FindLocation(handle);
  if (!slot) {
    // A table entry or block that the damaged block of the object map may have located: the object
    // that asks for it cannot be read as it was.
    if (cls != nullptr && IsTableClass(*cls) && InMapGap(handle)) throw EdwgError(kDwgObjectMapCorrupted);
    return nullptr;
  }
  if (!map_[*slot].Read) ReadObject(*slot);
  TsgDXFEntity* entity = map_[*slot].Read && !map_[*slot].Busy ? map_[*slot].Entity : nullptr;
  if (entity == nullptr) {
    // A table entry or block asked for by handle whose entry names no object of its own, or whose
    // object failed its check value: whatever its damaged type reads as, the object that asks for
    // it cannot be read as it was.
    if (cls != nullptr && IsTableClass(*cls) &&
        (map_[*slot].Judged != MapItem::Entry::Own || (!IsSound(*slot) && CarriesChecks()))) {
      throw EdwgError(DamagedObjectMessage(*slot));
    }
    return nullptr;
  }
  if (cls != nullptr && !entity->ClassInfo().InheritsFrom(*cls)) return nullptr;
  return entity;
}

TsgDXFLineType* TdwgReader::LTypeByIndex(std::int64_t index) {
  if (index < 0 || static_cast<std::uint64_t>(index) >= ltypeHandles_.size()) return nullptr;
  return ObjByHandle<TsgDXFLineType>(ltypeHandles_[static_cast<std::size_t>(index)]);
}

std::optional<TdwgReader::ObjectExtent> TdwgReader::FindObjectExtent(std::int64_t offset) const {
  if (offset <= 0 || static_cast<std::uint64_t>(offset) >= imageSize_) return std::nullopt;
  try {
    const std::uint8_t* p = image_ + offset;
    ObjectExtent extent;
    extent.Size = ReadModularShort(p, image_ + imageSize_);
    extent.SizeEnd = static_cast<std::uint64_t>(p - image_) * 8;
    extent.DataStart = extent.SizeEnd;
    if (version_ >= acR2010) {
      TdwgBitCursor cursor(image_, imageSize_, extent.SizeEnd);
      extent.HandleBits = ReadBitModularUnsigned(cursor);
      extent.DataStart = cursor.Position();
    }
    extent.End = extent.DataStart / 8 + extent.Size;
    // An object without any data, cut off by the end of the file, or whose handle stream is larger
    // than the object, is damaged.
    if (extent.Size == 0 || extent.End > imageSize_ || extent.HandleBits > extent.Size * 8) return std::nullopt;
    return extent;
  } catch (const EdwgError&) {
    return std::nullopt;
  }
}

std::optional<std::uint64_t> TdwgReader::OwnHandle(const ObjectExtent& extent) const {
  try {
    TdwgBitCursor cursor(image_, imageSize_, extent.DataStart);
    if (version_ >= acR2010) {
      ReadObjectType(cursor);
    } else {
      ReadBitShort(cursor);
    }
    // The size of the object's data in bits, from 2000 to 2007.
    if (version_ >= acR2000 && version_ <= acR2007) SkipBits(cursor, 32);
    int code = 0;
    const std::uint64_t handle = ReadHandle(cursor, code, nullptr, 0);
    // Its data ends where its handle stream starts (2010), else with the object.
    if (cursor.Position() > extent.DataStart + extent.Size * 8 - extent.HandleBits) return std::nullopt;
    return handle;
  } catch (const EdwgError&) {
    return std::nullopt;
  }
}

bool TdwgReader::AmongObjects(std::int64_t offset) const {
  if (offset <= 0 || static_cast<std::uint64_t>(offset) >= imageSize_) return false;
  const auto at = static_cast<std::uint64_t>(offset);
  return std::none_of(notObjects_.begin(), notObjects_.end(), [&](const TdwgByteRange& range) {
    return at >= range.Offset && at - range.Offset < range.Size;
  });
}

void TdwgReader::JudgeEntries() {
  // Slots are kept in 32 bits; a map of more entries than that would need gigabytes of map bytes.
  if (map_.size() >= kNoSlot) throw EdwgError(kDwgObjectMapCorrupted);
  const auto count = static_cast<std::uint32_t>(map_.size());
  // The slots in file order, of one offset in slot order. Writers put the objects in handle order
  // as a rule, so the map is often in file order already and needs no order of its own; the order
  // is four bytes an entry, freed before the first object is read.
  std::vector<std::uint32_t> order;
  const auto descends = [&](const MapItem& a, const MapItem& b) { return b.Offset < a.Offset; };
  if (std::adjacent_find(map_.begin(), map_.end(), descends) != map_.end()) {
    // Otherwise the slots are sorted by offset, and by slot within an offset. A real map comes in
    // many short runs (a small drawing's in a few dozen), which merging run by run pays for with a
    // pass and a buffer per merge; one sort takes the same order at a fraction of the work. Where
    // the drawing's offsets fit in 32 bits (any drawing a machine holds in memory), each slot is
    // sorted as one number, its offset above its slot; an offset outside the drawing names no
    // object, whatever its place among such offsets.
    order.resize(count);
    if (imageSize_ <= std::numeric_limits<std::uint32_t>::max()) {
      std::vector<std::uint64_t> keys(count);
      for (std::uint32_t slot = 0; slot < count; ++slot) {
        const std::int64_t offset = map_[slot].Offset;
        const std::uint64_t at = offset <= 0 ? 0 : std::min<std::uint64_t>(static_cast<std::uint64_t>(offset), imageSize_);
        keys[slot] = at << 32 | slot;
      }
      std::sort(keys.begin(), keys.end());
      for (std::uint32_t k = 0; k < count; ++k) order[k] = static_cast<std::uint32_t>(keys[k]);
    } else {
      for (std::uint32_t slot = 0; slot < count; ++slot) order[slot] = slot;
      std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::int64_t oa = map_[a].Offset;
        const std::int64_t ob = map_[b].Offset;
        return oa < ob || (oa == ob && a < b);
      });
    }
  }
  const auto at = [&](std::uint32_t k) { return order.empty() ? k : order[k]; };
  // Each offset by the checks that cost a few bytes: where it lies, the extent the object there
  // states, the handle it carries. They are the same for every entry of the offset, so a map that
  // names one offset many times, or many offsets that hold no object of their own, costs a few
  // reads per offset, and nothing of an object's data is parsed before its entry is judged.
  std::uint64_t ownEnd = 0;           // past the check value of the last object of its own handle
  std::uint32_t lastFirst = kNoSlot;  // the slot that holds the check of the last offset planned
  for (std::uint32_t k = 0; k < count;) {
    const std::int64_t offset = map_[at(k)].Offset;
    std::uint32_t next = k + 1;
    while (next < count && map_[at(next)].Offset == offset) ++next;
    std::optional<ObjectExtent> extent;
    std::optional<std::uint64_t> handle;
    if (AmongObjects(offset)) extent = FindObjectExtent(offset);
    if (extent) handle = OwnHandle(*extent);
    bool own = false;
    for (std::uint32_t i = k; i < next && handle; ++i) own = own || map_[at(i)].Handle == *handle;
    // An entry of another handle at an object of its own handle, or inside one, is a stray: it
    // costs that one entry, and neither bounds nor takes the object's check.
    const bool inside = handle && !own && static_cast<std::uint64_t>(offset) < ownEnd;
    if (own) ownEnd = extent->End + 2;
    std::uint32_t first = kNoSlot;
    for (std::uint32_t i = k; i < next; ++i) {
      MapItem& item = map_[at(i)];
      item.Shared = false;
      if (!handle) {
        item.Judged = MapItem::Entry::NoObject;
      } else if (item.Handle == *handle) {
        item.Judged = MapItem::Entry::Own;
      } else {
        item.Judged = own || inside ? MapItem::Entry::Inside : MapItem::Entry::OtherObject;
      }
      if (item.Judged != MapItem::Entry::Own && item.Judged != MapItem::Entry::OtherObject) continue;
      if (first == kNoSlot) {
        first = at(i);
        if (lastFirst != kNoSlot) map_[lastFirst].Span = first;
        lastFirst = first;
        item.Span = kNoSlot;
      } else {
        item.Shared = true;
        item.Span = first;
      }
    }
    k = next;
  }
  judgedSlots_ = map_.size();
}

std::uint64_t TdwgReader::CheckLimit(std::size_t first) const {
  // The offset of the next object in the file that an entry names, or the image's end.
  const std::uint32_t next = map_[first].Span;
  if (next == kNoSlot || map_[next].Offset <= 0) return imageSize_;
  return std::min<std::uint64_t>(static_cast<std::uint64_t>(map_[next].Offset), imageSize_);
}

bool TdwgReader::CheckObject(std::size_t slot, const std::optional<ObjectExtent>& extent) {
  EnsureJudged();
  const MapItem::Entry judged = map_[slot].Judged;
  if (judged != MapItem::Entry::Own && judged != MapItem::Entry::OtherObject) {
    map_[slot].Checked = MapItem::Check::Failed;
    return false;
  }
  const std::size_t holder = CheckFirst(slot);
  MapItem::Check& checked = map_[holder].Checked;
  if (checked == MapItem::Check::Unknown) {
    bool ok = false;
    if (extent && extent->End + 2 <= CheckLimit(holder)) {
      const std::size_t first = static_cast<std::size_t>(map_[slot].Offset);
      const std::size_t last = static_cast<std::size_t>(extent->End);
      const std::uint16_t stored = static_cast<std::uint16_t>(image_[last] | image_[last + 1] << 8);
      ok = DwgCrc16(image_ + first, last - first) == stored;
      checkedBytes_ += last - first;
    }
    checked = ok ? MapItem::Check::Sound : MapItem::Check::Failed;
  }
  map_[slot].Checked = checked;
  return checked == MapItem::Check::Sound;
}

bool TdwgReader::IsSound(std::size_t slot) {
  switch (map_[slot].Checked) {
    case MapItem::Check::Sound: return true;
    case MapItem::Check::Failed: return false;
    case MapItem::Check::Unknown: break;
  }
  return CheckObject(slot, FindObjectExtent(map_[slot].Offset));
}

bool TdwgReader::CarriesChecks() {
  if (checks_ != Checks::Unknown) return checks_ == Checks::Carried;
  EnsureJudged();
  // Only objects that carry their entry's handle tell of the writer: entries that name no object of
  // their own, however many, cannot turn the checks off. The objects of a page that failed its own
  // check value say nothing of the writer either: where others lie outside such pages, those decide.
  std::size_t counted = 0;
  std::size_t sound = 0;
  const auto own = [&](std::size_t slot) { return map_[slot].Judged == MapItem::Entry::Own; };
  if (!damagedPages_.empty()) {
    for (std::size_t slot = 0; slot < map_.size(); ++slot) {
      if (!own(slot) || InDamagedPage(slot, std::nullopt)) continue;
      ++counted;
      sound += IsSound(slot) ? 1 : 0;
    }
  }
  if (counted == 0) {
    for (std::size_t slot = 0; slot < map_.size(); ++slot) counted += own(slot) ? 1 : 0;
    sound = SoundObjects();
  }
  checks_ = sound * 2 > counted ? Checks::Carried : Checks::Absent;
  return checks_ == Checks::Carried;
}

std::size_t TdwgReader::SoundObjects() {
  EnsureJudged();
  std::size_t sound = 0;
  for (std::size_t slot = 0; slot < map_.size(); ++slot) {
    sound += map_[slot].Judged == MapItem::Entry::Own && IsSound(slot) ? 1 : 0;
  }
  return sound;
}

bool TdwgReader::FailedCheck(std::uint64_t handle) {
  const std::optional<std::size_t> slot = FindLocation(handle);
  if (!slot) return InMapGap(handle);
  EnsureJudged();
  return map_[*slot].Judged != MapItem::Entry::Own || (!IsSound(*slot) && CarriesChecks());
}

void TdwgReader::JudgeOtherObject(std::size_t slot) {
  const std::optional<ObjectExtent> extent = FindObjectExtent(map_[slot].Offset);
  if (!extent) return;
  int code = 0;
  try {
    TdwgBitCursor cursor(image_, imageSize_, extent->DataStart);
    code = VarCode(version_ >= acR2010 ? ReadObjectType(cursor) : static_cast<std::uint16_t>(ReadBitShort(cursor)));
  } catch (const EdwgError&) {
    return;
  }
  if (IsSound(slot)) {
    // A whole object that its own handle's entry does not name (the map's entries were swapped, or
    // its own was lost): a table entry or block header is gone from the drawing.
    const std::optional<std::uint64_t> handle = OwnHandle(*extent);
    const std::optional<std::size_t> own = handle ? FindLocation(*handle) : std::nullopt;
    if (DwgTableKind(code) && !(own && map_[*own].Judged == MapItem::Entry::Own)) {
      throw EdwgError(InDamagedPage(slot, extent) ? kDwgObjectsPageCorrupted : kDwgObjectMapCorrupted);
    }
    return;
  }
  // A damaged object whose handle was damaged too, taken as a damaged object is.
  if (CarriesChecks()) {
    if (DwgTableKind(code)) throw EdwgError(InDamagedPage(slot, extent) ? kDwgObjectsPageCorrupted : kDwgObjectsCorrupted);
  } else if (InDamagedPage(slot, extent)) {
    throw EdwgError(kDwgObjectsPageCorrupted);
  }
}

void TdwgReader::ReadObjects() {
  if (map_.empty()) return;
  progressCounter_ = 0;
  DoProgress(0);
  ReadPart(0, map_.size(), nullptr);
  LoadHeaderHandles();
  LoadProxySubEntities(*converter_, proxies_);
  proxies_.clear();
  // A sheet that holds nothing while an object the file puts on it was left out lost what it held;
  // the model drops an empty sheet (other than the model's) at the end of the load, so the sheet
  // is counted too.
  std::unordered_set<const TsgDXFEntity*> lostContent;
  for (const SheetContent& c : sheetContents_) {
    const std::optional<std::size_t> slot = FindLocation(c.Handle);
    if (slot ? map_[*slot].LeftOut : InMapGap(c.Handle)) lostContent.insert(c.Sheet);
  }
  for (std::int32_t i = 1; i < converter_->GetLayoutsCount() && !lostContent.empty(); ++i) {
    TsgDXFLayout* layout = converter_->GetLayout(i);
    if (layout != nullptr && layout->GetEmpty() &&
        (lostContent.count(layout) != 0 || lostContent.count(layout->SpaceBlockIfAny()) != 0)) {
      ++skipped_;
    }
  }
  DoProgress(2);
}

void TdwgReader::ReadPart(std::size_t first, std::size_t last, const std::vector<std::uint64_t>* owned) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  const std::uint64_t saved = nextHandle_;
  nextHandle_ = 0;
  const std::size_t end = map_.size();
  std::size_t i = first;
  std::size_t ownedNext = 0;
  if (owned != nullptr) {
    i = end;
    nextHandle_ = owned->empty() ? 0 : (*owned)[0];
    ownedNext = 1;
  }
  bool stopped = false;
  for (;;) {
    if (Stopped()) {
      stopped = true;
      break;
    }
    std::size_t looked = kNone;
    std::size_t candidate = kNone;
    if (nextHandle_ != 0) {
      const std::optional<std::size_t> slot = FindLocation(nextHandle_);
      if (slot) {
        looked = *slot;
        if (!map_[*slot].Read) candidate = *slot;
      }
      if (candidate == kNone) nextHandle_ = 0;
    } else if (i < end) {
      looked = candidate = i;
      ++i;
    }
    if (candidate != kNone && !map_[candidate].Read) ReadObject(candidate);
    if (looked != kNone && looked == last) break;
    if (owned != nullptr) nextHandle_ = ownedNext < owned->size() ? (*owned)[ownedNext++] : 0;
    if (nextHandle_ == 0 && i >= last) break;
  }
  if (!stopped) nextHandle_ = saved;
}

TsgDXFEntity* TdwgReader::ReadObject(std::size_t slot) {
  Pending saved = pending_;
  nextHandle_ = 0;
  const std::uint64_t handle = map_[slot].Handle;
  const std::int64_t offset = map_[slot].Offset;

  // Whatever happens below, the object is not read again through this slot.
  auto settle = [&](TsgDXFEntity* result) {
    map_[slot].Read = true;
    map_[slot].Busy = false;
    map_[slot].Entity = result;
    return result;
  };
  // An object whose data cannot be read is left out of the drawing and counted, and the load goes
  // on with the next one.
  auto skip = [&] {
    ++skipped_;
    map_[slot].LeftOut = true;
    return settle(nullptr);
  };
  // A chain of objects read inside one another deeper than any drawing builds is corrupt; it must
  // not exhaust the stack.
  if (depth_ >= kMaxObjectDepth) return skip();
  // Every object carries its own handle, so an entry is judged by its cheap checks before any of
  // its object's data is read. One that names no object of its own (outside the objects, cut off
  // by the end of the file, without any data, or of another handle) is a damaged entry, left out
  // and counted, or fails the load where a table entry or block header is concerned. So an object
  // is read only under its own handle, once, however many entries name it.
  EnsureJudged();
  switch (map_[slot].Judged) {
    case MapItem::Entry::Own: break;
    case MapItem::Entry::OtherObject:
      JudgeOtherObject(slot);
      return skip();
    default: return skip();
  }
  // The object's check value is worked out here, over the bytes its extent spans, once.
  const std::optional<ObjectExtent> extent = FindObjectExtent(offset);
  const bool sound = map_[slot].Checked == MapItem::Check::Unknown ? CheckObject(slot, extent)
                                                                   : map_[slot].Checked == MapItem::Check::Sound;
  if (!extent) return skip();

  // Reads are bounded by the image, not by the object: some kinds pass over fixed-size areas that
  // well-formed drawings store shorter, and their texts and handles come from their own streams.
  TdwgBitCursor cursor(image_, imageSize_, extent->DataStart);
  TdwgBitCursor str2010, hnd2010;
  const std::uint64_t d = extent->SizeEnd;
  const std::uint64_t dataEnd = extent->End * 8;
  std::uint64_t handleStreamStart = 0;
  int type = 0;
  try {
    if (version_ >= acR2010) {
      const std::uint64_t dataBits = extent->Size * 8 - extent->HandleBits;
      Init2010ObjectData(cursor, dataBits, str2010, hnd2010);
      handleStreamStart = extent->DataStart + dataBits;
      type = ReadObjectType(cursor);
    } else {
      type = static_cast<std::uint16_t>(ReadBitShort(cursor));
    }
  } catch (const EdwgError&) {
    return skip();
  }
  // Where the drawing's objects carry check values, one whose bytes fail theirs is not read: a
  // damaged type may name another kind the model keeps, and the data would be read as that kind.
  // A table entry or block header is found by handle from other objects: without it the drawing
  // cannot be read as it was.
  if (!sound && CarriesChecks()) {
    if (DwgTableKind(VarCode(type))) throw EdwgError(InDamagedPage(slot, extent) ? kDwgObjectsPageCorrupted : kDwgObjectsCorrupted);
    return skip();
  }
  // Without check values the damaged objects of a page that failed its own cannot be told from its
  // sound ones.
  if (!sound && InDamagedPage(slot, extent)) throw EdwgError(kDwgObjectsPageCorrupted);
  // Whether the object's bytes match their check value is asked again of an
  // object that ends outside the drawing: a kind the model does not hold (a dictionary, a control
  // object, an application id …) is left out as meant, but a damaged type may name such a kind, or
  // none, for an entity or a table item, which would then be gone without a word.

  std::unique_ptr<TdwgObject> object = NewObject(type);
  if (object != nullptr && nested_ && VarCode(type) == 82) {
    // Layouts are read in the main pass only; the map keeps this one unread.
    delete object->Entity;
    return nullptr;
  }
  progressCounter_ += 2;
  DoProgress(1);
  if (object == nullptr) return sound ? settle(nullptr) : skip();

  ++depth_;
  // The object's own data. Nothing outside the object can reach its model entity before its
  // references are resolved, so an object whose data is damaged is dropped whole.
  try {
    object->Handle = handle;
    if (version_ == acR2007) {
      Init2007ObjectData(d, cursor, true, 0, object->StrCursor, object->HndCursor);
      object->DataEnd = dataEnd;
    } else if (version_ >= acR2010) {
      object->StrCursor = str2010;
      object->HndCursor = hnd2010;
      object->HandleStreamStart = handleStreamStart;
      object->DataEnd = dataEnd;
    }
    settle(object->Entity);
    map_[slot].Busy = true;
    object->SetObjectBeginning(d);
    object->Entity->SetHandle(handle);
    if (version_ == acR2000 || version_ == acR2004) {
      object->SetBitSize(static_cast<std::uint32_t>(ReadRawLong(cursor)));
    }
    int code = 0;
    ReadHandle(cursor, code, nullptr, 0);  // the object's own handle
    auto* entityReader = dynamic_cast<TdwgEntity*>(object.get());
    for (;;) {
      const std::uint64_t n = static_cast<std::uint16_t>(ReadBitShort(cursor));
      if (n == 0) break;
      ReadHandle(cursor, code, nullptr, 0);  // the application
      if (n * 8 > cursor.BitsLeft()) throw EdwgError(kDwgHeaderCorrupted);
      if (entityReader != nullptr) {
        entityReader->ReadExtendedData(cursor, cursor.Position(), cursor.Position() + n * 8);
      }
      SkipBits(cursor, n * 8);
    }
    object->ReadData(cursor);
    // A kind may have replaced its model object while reading (a solid fill becomes a polygon).
    map_[slot].Entity = object->Entity;
  } catch (const EdwgError&) {
    --depth_;
    DropUnplaced(object->Entity);
    return skip();
  }

  bool placed = false;
  TsgDXFEntity* result = nullptr;
  try {
    pending_ = Pending{};
    object->References(*this);
    pending_ = saved;

    if (saved.Object != nullptr) {
      // This object was read because the pending object asked for its owner: place that one now,
      // inside this owner, before this owner is announced.
      TsgDXFEntity* placedPending = FinishObject(saved.Object, object->Entity);
      map_[saved.Slot].Read = true;
      map_[saved.Slot].Entity = placedPending;
      saved = Pending{nullptr, saved.Slot, placedPending, true};
    }
    pending_ = Pending{object.get(), slot, nullptr, false};
    TsgDXFEntity* owner = object->GetOwner(*this);
    if (pending_.Object == object.get()) {
      result = FinishObject(object.get(), owner);
    } else if (pending_.Finished) {
      result = pending_.Placed;
    }
    // The owner read for this object placed it inside itself, then went with it (and counted it).
    if (map_[slot].LeftOut) result = nullptr;
    placed = result != nullptr || placed_.count(object.get()) != 0;
  } catch (...) {
    // Other objects may hold this one's model entity by now: the load cannot go on without it.
    --depth_;
    pending_ = saved;
    const bool wasPlaced = placed_.erase(object.get()) != 0;
    if (!wasPlaced) DropUnplaced(object->Entity);
    settle(nullptr);
    throw;
  }
  --depth_;
  pending_ = saved;
  const bool wasPlaced = placed_.erase(object.get()) != 0;
  if (result == nullptr && !wasPlaced && !placed) {
    // Only the placeholders of settings objects belong nowhere (unless their bytes are damaged: the
    // type may have been another's); anything else whose owner is missing or refuses it was cut
    // loose by damage to the file.
    if (!IsExactly(object->Entity, TsgDXFSeqend::StaticClass()) || !sound) {
      ++skipped_;
      map_[slot].LeftOut = true;
    }
    DropUnplaced(object->Entity);
  }
  return settle(result);
}

void TdwgReader::DropUnplaced(TsgDXFEntity* entity) {
  if (entity == nullptr) return;
  // What an owner read later placed inside this one (its pending objects, theirs in turn).
  std::unordered_set<const TsgDXFEntity*> tree{entity};
  std::vector<TsgDXFEntity*> open{entity};
  while (!open.empty()) {
    TsgDXFEntity* e = open.back();
    open.pop_back();
    auto visit = [&](TsgDXFEntity* child) {
      if (child != nullptr && tree.insert(child).second) open.push_back(child);
    };
    if (auto* polyline = As<TsgDXFPolyline>(e)) {
      for (int i = 0; i < polyline->VertexCount(); ++i) visit(polyline->GetVertex(i));
    }
    for (std::int32_t i = 0; i < e->GetCount(); ++i) visit(e->GetEntity(i));
  }
  if (tree.size() > 1) {
    for (MapItem& item : map_) {
      if (!item.Read || tree.count(item.Entity) == 0) continue;
      // An object placed inside this one before it was to be placed itself (read first, it asked
      // for this one as its owner) goes with it: it is lost, and counted.
      if (item.Entity != entity) {
        ++skipped_;
        item.LeftOut = true;
      }
      item.Entity = nullptr;
    }
  }
  std::erase_if(proxies_, [&](const TsgDXFProxy* proxy) { return tree.count(proxy) != 0; });
  delete entity;
}

TsgDXFEntity* TdwgReader::FinishObject(TdwgObject* object, TsgDXFEntity* owner) {
  TsgDXFEntity* entity = object->Entity;
  auto place = [&] {
    placed_.insert(object);
    if (const std::optional<std::size_t> own = FindLocation(object->Handle)) map_[*own].Busy = false;
  };
  if (IsExactly(entity, TsgDXFLayout::StaticClass()) || IsExactly(entity, TsgDXFImageDef::StaticClass()) ||
      IsExactly(entity, TsgDXFSortEntsTable::StaticClass())) {
    // A layout that names no block as its space block record was not filed: it belongs nowhere.
    if (const auto* layout = dynamic_cast<const TdwgLayout*>(object); layout != nullptr && !layout->Filed) return nullptr;
    place();
    converter_->Loads(entity);
    return entity;
  }
  if (owner == nullptr || !owner->AddEntity(entity)) return nullptr;
  place();
  if (object->FirstOwned != 0 && object->LastOwned != 0) {
    const std::optional<std::size_t> first = FindLocation(object->FirstOwned);
    const std::optional<std::size_t> last = FindLocation(object->LastOwned);
    const std::vector<std::uint64_t>* list = object->OwnedHandles ? &*object->OwnedHandles : nullptr;
    if ((first && last) || list != nullptr) {
      NoteSheetContent(entity, list != nullptr ? (list->empty() ? 0 : list->front()) : object->FirstOwned);
      if (const std::optional<std::size_t> own = FindLocation(object->Handle)) {
        map_[*own].Read = true;
        map_[*own].Entity = entity;
      }
      const Pending pending = pending_;
      pending_ = Pending{};
      const bool nested = nested_;
      nested_ = true;
      try {
        ReadPart(first ? *first : map_.size(), last ? *last : map_.size(), list);
      } catch (...) {
        nested_ = nested;
        pending_ = pending;
        throw;
      }
      nested_ = nested;
      pending_ = pending;
    }
  }
  if (auto* proxy = As<TsgDXFProxy>(entity)) {
    proxies_.push_back(proxy);
    return entity;
  }
  converter_->Loads(entity);
  return entity;
}

}  // namespace quorvi

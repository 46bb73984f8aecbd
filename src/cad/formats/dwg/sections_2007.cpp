#include "cad/formats/dwg/sections_2007.h"

#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "cad/formats/dwg/decompressor.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_page_checks.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/formats/dwg/rs_coder.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

constexpr std::size_t kHeaderOffset = 0x80;
constexpr std::size_t kHeaderCodedSize = 0x400;
constexpr std::size_t kHeaderSize = 0x110;
constexpr std::size_t kHeaderCrcOffset = 0x108;
constexpr std::uint64_t kPageBase = 0x480;

[[noreturn]] void Corrupted() { throw EdwgError(kDwgHeaderCorrupted); }

struct PageRecord2007 {
  std::int64_t id = 0;
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
};

// Where a system page (the page map or the section map) lies and what the file header states of it.
struct SystemPage2007 {
  std::uint64_t Offset = 0;
  std::uint64_t Compressed = 0;    // its compressed size
  std::uint64_t Uncompressed = 0;  // its decompressed size
  std::uint64_t Correction = 0;    // its coded size is its compressed size, rounded up to 8, times this
  std::uint64_t CompressedCrc = 0;
  std::uint64_t UncompressedCrc = 0;
  const char* Damaged = nullptr;   // the message when the page fails its checks
};

// A system page: Reed-Solomon coded with t = 8, then 2007-compressed; its CRCs over the compressed
// and the decompressed bytes must match.
std::vector<std::uint8_t> ReadSystemPage2007(const std::uint8_t* file, std::size_t size, const SystemPage2007& page) {
  const std::uint64_t offset = page.Offset;
  const std::uint64_t compressed = page.Compressed;
  const std::uint64_t uncompressed = page.Uncompressed;
  const std::uint64_t correction = page.Correction;
  if (compressed > size || correction > size || offset > size) Corrupted();
  const std::uint64_t coded = ((compressed + 7) & ~std::uint64_t{7}) * correction;
  // The coded data comes from the file, with parity on top, so it cannot be larger than the file.
  if (coded > size || uncompressed > DwgRebuildBudget(size)) Corrupted();
  const std::uint64_t blocks = (coded + 238) / 239;
  const std::uint64_t to_read = (blocks * 255 + 255) & ~std::uint64_t{255};
  const std::size_t available = static_cast<std::size_t>(to_read < size - offset ? to_read : size - offset);
  std::vector<std::uint8_t> decoded(static_cast<std::size_t>(coded), 0);
  DeinterleaveRSBlocks(decoded.data(), file + offset, decoded.size(), TsgRSCoder::SystemCoder(),
                       static_cast<std::size_t>(blocks), available);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(uncompressed), 0);
  if (compressed > coded || DwgPage2007Crc(decoded.data(), static_cast<std::size_t>(compressed)) != page.CompressedCrc) {
    throw EdwgError(page.Damaged);
  }
  // A map that decompresses to less than its stated size is damaged past what the coding could tell
  // (the rest would stay zero and read as empty entries).
  TsgDWG2007Decompressor decompressor;
  if (decompressor.Decompress(decoded.data(), static_cast<std::size_t>(compressed), out.size(), out.data()) !=
          out.size() ||
      DwgPage2007Crc(out.data(), out.size()) != page.UncompressedCrc) {
    throw EdwgError(page.Damaged);
  }
  return out;
}

int SlotByName2007(std::string_view name) {
  static constexpr std::string_view kNames[] = {"AcDb:Header",      "AcDb:Classes",     "AcDb:Handles",
                                                "AcDb:AcDbObjects", "AcDb:SummaryInfo", "AcDb:Template"};
  for (int i = 0; i < 6; ++i) {
    if (ascii_iequal(name, kNames[i])) return i;
  }
  return -1;
}

// Reads one page into `place`, room for its decompressed size.
void LoadPage2007(const std::uint8_t* file, std::size_t size, const std::map<std::uint64_t, PageRecord2007>& records,
                  const TsgDWG2007PageDescription& page, bool coded, std::uint8_t* place) {
  const std::uint64_t id = page.PageId < 0 ? 0 - static_cast<std::uint64_t>(page.PageId)
                                           : static_cast<std::uint64_t>(page.PageId);
  const auto record = records.find(id);
  if (record == records.end()) Corrupted();
  const std::uint64_t offset = record->second.offset + kPageBase;
  const std::uint64_t page_size = record->second.size;
  if (offset < record->second.offset || offset > size || page_size > size - offset) Corrupted();
  const std::uint8_t* raw = file + offset;
  std::vector<std::uint8_t> decoded;
  const std::uint8_t* input = raw;
  std::uint64_t input_size = page_size;
  if (coded) {
    const std::uint64_t rounded = (page.CompressedSize + 7) & ~std::uint64_t{7};
    if (page.CompressedSize > page_size || rounded > page_size) Corrupted();
    const std::uint64_t blocks = (rounded + 250) / 251;
    decoded.assign(static_cast<std::size_t>(blocks * 251), 0);
    DeinterleaveRSBlocks(decoded.data(), raw, decoded.size(), TsgRSCoder::DataCoder(),
                         static_cast<std::size_t>(blocks), static_cast<std::size_t>(page_size));
    input = decoded.data();
    input_size = decoded.size();
  }
  if (page.CompressedSize > input_size) Corrupted();
  if (page.CompressedSize == page.UncompressedSize) {
    std::memcpy(place, input, static_cast<std::size_t>(page.CompressedSize));
  } else {
    // A page that no longer decompresses to its stated size is damaged: the rest of it would stay
    // zero and read as data (an object map whose check values are zero reads as one written
    // without them).
    TsgDWG2007Decompressor decompressor;
    const std::size_t written = decompressor.Decompress(input, static_cast<std::size_t>(page.CompressedSize),
                                                        static_cast<std::size_t>(page.UncompressedSize), place);
    if (written != page.UncompressedSize) Corrupted();
  }
  // The code corrects two bytes of a block and finds most worse damage, but now and then takes a
  // block for another code word; the page's sum over its data tells. (The upper half of the stored
  // value is not part of the sum.)
  const std::uint32_t sum = DwgPage2007Checksum(place, static_cast<std::size_t>(page.UncompressedSize));
  if (sum != static_cast<std::uint32_t>(page.Checksum)) Corrupted();
  if (DwgPage2007Crc(input, static_cast<std::size_t>(page.CompressedSize)) != page.Crc) Corrupted();
}

// A section the reader uses, as the section map describes it.
struct UsedSection2007 {
  std::size_t slot = 0;
  TsgDWG2007Section section;
};

// The size of each used section in the image, the decompressed sizes of its pages, when each slot
// is used once and the pages stay within `budget`; nothing otherwise.
std::optional<TdwgSlotSizes> PlanSections2007(const std::vector<UsedSection2007>& used, std::uint64_t budget) {
  TdwgSlotSizes sizes;
  for (const UsedSection2007& entry : used) {
    if (sizes[entry.slot]) return std::nullopt;
    std::size_t bytes = 0;
    for (const TsgDWG2007PageDescription& page : entry.section.Pages) {
      if (page.UncompressedSize > budget) return std::nullopt;
      budget -= page.UncompressedSize;
      bytes += static_cast<std::size_t>(page.UncompressedSize);
    }
    sizes[entry.slot] = bytes;
  }
  return sizes;
}

}  // namespace

std::vector<std::uint8_t> ReadDwg2007FileHeader(const std::uint8_t* file, std::size_t size) {
  if (size < kHeaderOffset + kHeaderCodedSize) Corrupted();
  std::vector<std::uint8_t> decoded(3 * 239, 0);
  DeinterleaveRSBlocks(decoded.data(), file + kHeaderOffset, decoded.size(), TsgRSCoder::SystemCoder(), 3,
                       kHeaderCodedSize);
  const std::uint32_t length = LoadLE32(decoded.data() + 24);
  if (length > kHeaderSize) throw EdwgError(kDwg2007HeaderError);
  // The coding corrects eight bytes of each block and finds most worse damage; the CRCs of the
  // compressed and the decompressed header tell the rest.
  if (DwgHeader2007Crc(decoded.data() + 32, length) != LoadLE64(decoded.data() + 16)) Corrupted();
  std::vector<std::uint8_t> header(kHeaderSize, 0);
  TsgDWG2007Decompressor decompressor;
  if (decompressor.Decompress(decoded.data() + 32, length, header.size(), header.data()) != header.size()) {
    throw EdwgError(kDwg2007HeaderError);
  }
  std::array<std::uint8_t, kHeaderSize> unchecked;
  std::memcpy(unchecked.data(), header.data(), kHeaderSize);
  std::memset(unchecked.data() + kHeaderCrcOffset, 0, 8);
  if (DwgHeader2007Crc(unchecked.data(), kHeaderSize) != LoadLE64(header.data() + kHeaderCrcOffset)) Corrupted();
  return header;
}

std::vector<std::uint8_t> RebuildDwg2007(const std::uint8_t* file, std::size_t size, TdwgDamagedPages* damaged) {
  const std::vector<std::uint8_t> header = ReadDwg2007FileHeader(file, size);
  const auto field = [&](std::size_t offset) { return LoadLE64(header.data() + offset); };
  const std::uint64_t largest_id = field(0x68);

  // Page map.
  const std::uint64_t page_map_offset = field(0x38) + kPageBase;
  if (page_map_offset < kPageBase) Corrupted();
  const std::vector<std::uint8_t> page_map = ReadSystemPage2007(
      file, size,
      SystemPage2007{page_map_offset, field(0x50), field(0x58), field(0x18), field(0x10), field(0x80), kDwgPageMapCorrupted});
  std::map<std::uint64_t, PageRecord2007> records;
  std::uint64_t offset = 0;
  for (std::size_t i = 0; i + 16 <= page_map.size(); i += 16) {
    const std::uint64_t page_size = LoadLE64(page_map.data() + i);
    const std::int64_t id = static_cast<std::int64_t>(LoadLE64(page_map.data() + i + 8));
    const std::uint64_t key = id < 0 ? 0 - static_cast<std::uint64_t>(id) : static_cast<std::uint64_t>(id);
    if (key > largest_id) continue;
    records[key] = PageRecord2007{id, page_size, offset};
    offset += page_size;
  }

  // Section map.
  const auto map_record = records.find(field(0xC0));
  if (map_record == records.end()) Corrupted();
  const std::uint64_t map_offset = map_record->second.offset + kPageBase;
  if (map_offset < kPageBase) Corrupted();
  const std::vector<std::uint8_t> map = ReadSystemPage2007(
      file, size,
      SystemPage2007{map_offset, field(0xB0), field(0xC8), field(0xD8), field(0xD0), field(0xA8), kDwgSectionMapCorrupted});

  // The sections the reader uses, with their pages, in the order of the map.
  std::vector<UsedSection2007> used;
  std::size_t pos = 0;
  while (pos + 64 <= map.size()) {
    TsgDWG2007Section section;
    TsgDWG2007SectionDescription& d = section.Description;
    const std::uint8_t* p = map.data() + pos;
    d.DataSize = LoadLE64(p);
    d.MaxSize = LoadLE64(p + 8);
    d.Encryption = LoadLE64(p + 16);
    d.HashCode = LoadLE64(p + 24);
    d.NameLength = LoadLE64(p + 32);
    d.Unknown = LoadLE64(p + 40);
    d.Encoding = LoadLE64(p + 48);
    d.PageCount = LoadLE64(p + 56);
    pos += 64;
    if (d.NameLength == 0 && d.PageCount == 0) continue;
    if (d.NameLength > map.size() - pos) break;
    std::u16string name16;
    for (std::size_t i = 0; i + 1 < d.NameLength; i += 2) {
      name16.push_back(static_cast<char16_t>(map[pos + i] | map[pos + i + 1] << 8));
    }
    if (!name16.empty() && name16.back() == u'\0') name16.pop_back();
    section.Name = from_utf16(name16, CodePage::Cp1252);
    pos += static_cast<std::size_t>(d.NameLength);
    if (d.PageCount == 0 || (largest_id < UINT64_MAX && d.PageCount > largest_id + 1)) continue;
    if (d.PageCount > (map.size() - pos) / 56) break;
    const std::size_t pages_at = pos;
    pos += static_cast<std::size_t>(d.PageCount) * 56;
    const int slot = SlotByName2007(section.Name);
    if (slot < 0) continue;

    for (std::uint64_t i = 0; i < d.PageCount; ++i) {
      const std::uint8_t* q = map.data() + pages_at + 56 * static_cast<std::size_t>(i);
      TsgDWG2007PageDescription page;
      page.DataOffset = LoadLE64(q);
      page.PageSize = LoadLE64(q + 8);
      page.PageId = static_cast<std::int64_t>(LoadLE64(q + 16));
      page.UncompressedSize = LoadLE64(q + 24);
      page.CompressedSize = LoadLE64(q + 32);
      page.Checksum = LoadLE64(q + 40);
      page.Crc = LoadLE64(q + 48);
      section.Pages.push_back(page);
    }
    used.push_back(UsedSection2007{static_cast<std::size_t>(slot), std::move(section)});
  }

  // Each section is read straight into its place in the image, laid out from its pages' sizes;
  // where a slot is named twice (the last one whole is kept) or the pages pass what the file can
  // rebuild into, each is read into a buffer of its own as it comes, and the image built from those.
  std::uint64_t budget = DwgRebuildBudget(size);
  const std::optional<TdwgSlotSizes> plan = PlanSections2007(used, budget);
  TdwgImageBuilder image("AC1021", 6);
  if (plan) image.Plan(*plan);
  TdwgSlotData slots;
  for (const UsedSection2007& entry : used) {
    const std::size_t slot = entry.slot;
    const TsgDWG2007Section& section = entry.section;
    std::vector<std::uint8_t> own;
    TdwgSectionPages data = plan ? TdwgSectionPages(image.Section(slot), *(*plan)[slot]) : TdwgSectionPages(&own);
    bool whole = true;
    for (const TsgDWG2007PageDescription& page : section.Pages) {
      // The page's place is kept even when it cannot be loaded, so that the pages after it stay
      // at their offsets in the section.
      if (page.UncompressedSize > budget) Corrupted();
      budget -= page.UncompressedSize;
      const std::size_t at = data.Add(static_cast<std::size_t>(page.UncompressedSize));
      bool loaded = false;
      try {
        LoadPage2007(file, size, records, page, section.Description.Encoding == 4, data.Data() + at);
        loaded = true;
      } catch (const EdwgError&) {
      } catch (const EsgRSCoderError&) {
      }
      if (!loaded) {
        whole = false;
        if (slot == dsObjects && damaged != nullptr) damaged->push_back(TdwgByteRange{at, page.UncompressedSize});
      }
    }
    // A section with a page beyond repair fails the load, except the objects, whose other pages are
    // still read (those of the lost page are counted as skipped), and the summary, which is not read.
    if (whole || slot == dsObjects) {
      if (!plan) slots[slot] = std::move(own);
    } else if (slot != dsSummaryInfo) {
      throw EdwgError(DwgSectionPageMessage(slot));
    } else if (plan) {
      image.Drop(slot);
    }
  }
  if (plan) return image.Finish();
  return BuildDwgImage("AC1021", 6, slots);
}

}  // namespace quorvi

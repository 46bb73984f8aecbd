#include "cad/formats/dwg/sections_2004.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "cad/formats/dwg/decompressor.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_page_checks.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

constexpr std::size_t kEncryptedHeaderOffset = 0x80;
constexpr std::size_t kFirstPageAddress = 0x100;
constexpr std::size_t kSystemPageHeaderSize = 20;
constexpr std::size_t kDataPageHeaderSize = 32;
constexpr std::uint32_t kPageMapType = 0x41630E3B;
constexpr std::uint32_t kSectionMapType = 0x4163003B;
constexpr std::uint32_t kDataPageType = 0x4163043B;
constexpr std::uint32_t kDataPageMask = 0x4164536B;
constexpr std::size_t kPageTableSize2004 = 4096;

// The most a 2004-compressed stream of n bytes can grow to: a long count adds 255 per input byte.
std::uint64_t MaxExpansion2004(std::uint64_t n) { return n * 256 + 64; }

// Whether a system page's header at `head` (its compressed data following) matches its check
// value: the page sum of the header with the value zeroed, carried on over the compressed data.
bool SystemPageSound(const std::uint8_t* head, std::size_t available) {
  const std::uint32_t compressed = LoadLE32(head + 8);
  if (compressed > available) return false;
  std::uint8_t fields[kSystemPageHeaderSize];
  std::memcpy(fields, head, sizeof fields);
  std::memset(fields + 16, 0, 4);
  const std::uint32_t sum = DwgPageChecksum(DwgPageChecksum(0, fields, sizeof fields), head + kSystemPageHeaderSize,
                                            compressed);
  return sum == LoadLE32(head + 16);
}

// Whether the data page at `address` matches its check values: the page sum of its compressed data
// (the last word of its header), and that of the decrypted header with its own value zeroed,
// carried on from the data's (the word before).
bool DataPageSound(const std::uint8_t* file, std::size_t size, std::uint64_t address) {
  if (address > size || size - address < kDataPageHeaderSize) return false;
  std::uint32_t head[8];
  const std::uint32_t mask = kDataPageMask ^ static_cast<std::uint32_t>(address);
  for (int i = 0; i < 8; ++i) head[i] = LoadLE32(file + address + 4 * static_cast<std::size_t>(i)) ^ mask;
  const std::uint32_t data_size = head[2];
  if (head[0] != kDataPageType || data_size > size - address - kDataPageHeaderSize) return false;
  const std::uint32_t data_sum = DwgPageChecksum(0, file + address + kDataPageHeaderSize, data_size);
  if (data_sum != head[7]) return false;
  std::uint8_t fields[kDataPageHeaderSize];
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t word = i == 6 ? 0 : head[i];
    for (int k = 0; k < 4; ++k) fields[4 * i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  return DwgPageChecksum(data_sum, fields, sizeof fields) == head[6];
}

// Whether the encrypted file header (decrypted, 0x6C bytes) matches the CRC-32 it ends with, taken
// with that CRC zeroed.
bool FileHeaderSound(const std::uint8_t* header) {
  std::uint8_t copy[0x6C];
  std::memcpy(copy, header, sizeof copy);
  std::memset(copy + 0x68, 0, 4);
  return DwgCrc32(copy, sizeof copy) == LoadLE32(header + 0x68);
}

// A system page (page map or section map) read by the 2004 rules: its data, the compressed size
// minus 3 bytes, decompressed into the decompressed size + 4 bytes whose last 4 are zero.
// Nothing when the page does not lie in the file or claims more than its data can hold.
std::optional<std::vector<std::uint8_t>> ReadSystemPage2004(const std::uint8_t* file, std::size_t size,
                                                            std::uint64_t address) {
  if (address > size || size - address < kSystemPageHeaderSize) return std::nullopt;
  const std::uint8_t* head = file + address;
  const std::uint32_t decompressed = LoadLE32(head + 4);
  const std::uint32_t compressed = LoadLE32(head + 8);
  const std::size_t data_at = static_cast<std::size_t>(address) + kSystemPageHeaderSize;
  std::size_t input = compressed >= 3 ? compressed - 3 : 0;
  if (input > size - data_at) input = size - data_at;
  // The claim is weighed against the data actually present, not the size the header gives.
  if (decompressed > MaxExpansion2004(input)) return std::nullopt;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(decompressed) + 4, 0);
  TsgDWG2010Decompressor decompressor(T2004Overrun::Clip);
  try {
    decompressor.Decompress(file + data_at, input, out.size(), out.data());
  } catch (const EdwgError&) {
    // What was decompressed before the damage stays.
  }
  std::memset(out.data() + out.size() - 4, 0, 4);
  return out;
}

// The 2004 slot of a section name after "AcDb:" (exact case). The template section holds the
// drawing's measurement system.
int Slot2004(std::string_view name) {
  static constexpr std::string_view kNames[] = {"Header", "Classes", "Handles", "AcDbObjects", "SummaryInfo",
                                                "Template"};
  for (int i = 0; i < 6; ++i) {
    if (name == kNames[i]) return i;
  }
  return -1;
}

// The 2010 (and 2007) slot of a full section name, compared without regard to ASCII case.
int SlotByFullName(std::string_view name) {
  static constexpr std::string_view kNames[] = {"AcDb:Header",      "AcDb:Classes",     "AcDb:Handles",
                                                "AcDb:AcDbObjects", "AcDb:SummaryInfo", "AcDb:Template"};
  for (int i = 0; i < 6; ++i) {
    if (ascii_iequal(name, kNames[i])) return i;
  }
  return -1;
}

[[noreturn]] void Corrupted() { throw EdwgError(kDwgHeaderCorrupted); }

}  // namespace

void DecryptDwg2004Header(std::uint8_t* block, std::size_t n) {
  std::uint32_t s = 1;
  for (std::size_t i = 0; i < n; ++i) {
    s = s * 0x343FDu + 0x269EC3u;
    block[i] ^= static_cast<std::uint8_t>(s >> 16);
  }
}

// ---------------------------------------------------------------------------------------------
// 2004

std::vector<std::uint8_t> RebuildDwg2004(const std::uint8_t* file, std::size_t size, TdwgDamagedPages* damaged) {
  if (size < kEncryptedHeaderOffset + 0x80) Corrupted();
  std::uint8_t header[0x80];
  std::memcpy(header, file + kEncryptedHeaderOffset, sizeof header);
  DecryptDwg2004Header(header, sizeof header);
  // The header places the page map and the section map: one damaged bit of it moves either.
  if (!FileHeaderSound(header)) Corrupted();

  // The sections are read straight into their places in the image.
  TdwgImageBuilder image("AC1018", 6);
  const auto build = [&] { return image.Finish(); };

  const std::uint64_t page_map_address = LoadLE64(header + 0x54) + kFirstPageAddress;
  // Every page is found through the page map, every section through the section map: one that
  // fails its check value would move pages or sections, so it fails the load.
  if (page_map_address <= size && size - page_map_address >= kSystemPageHeaderSize &&
      !SystemPageSound(file + page_map_address, size - page_map_address - kSystemPageHeaderSize)) {
    throw EdwgError(kDwgPageMapCorrupted);
  }
  const auto page_map = ReadSystemPage2004(file, size, page_map_address);
  if (!page_map) return build();

  // Page table: each entry points at the data of its page, past the 32-byte page header.
  std::vector<std::uint64_t> table(kPageTableSize2004, 0);
  std::uint64_t address = kFirstPageAddress + kDataPageHeaderSize;
  for (std::size_t i = 0; i + 8 <= page_map->size(); i += 8) {
    const std::uint32_t number = LoadLE32(page_map->data() + i);
    const std::int32_t page_size = static_cast<std::int32_t>(LoadLE32(page_map->data() + i + 4));
    if (number < kPageTableSize2004) table[number] = address;
    if (page_size >= 0 && static_cast<std::uint64_t>(page_size) < size) address += static_cast<std::uint32_t>(page_size);
  }

  const std::uint32_t section_map_id = LoadLE32(header + 0x5C);
  if (section_map_id >= kPageTableSize2004 || table[section_map_id] < kDataPageHeaderSize) return build();
  const std::uint64_t map_address = table[section_map_id] - kDataPageHeaderSize;
  if (map_address <= size && size - map_address >= kSystemPageHeaderSize &&
      !SystemPageSound(file + map_address, size - map_address - kSystemPageHeaderSize)) {
    throw EdwgError(kDwgSectionMapCorrupted);
  }
  const auto map = ReadSystemPage2004(file, size, map_address);
  if (!map) return build();

  struct Description {
    std::uint64_t size = 0;
    std::size_t pages_at = 0;  // offset of the page entries in the map
    std::uint32_t page_count = 0;
    bool compressed = true;  // 2 compressed, 1 stored as it is
  };
  std::array<std::optional<Description>, kDwgSlotCount> found;
  const std::size_t map_size = map->size();
  std::size_t pos = 0x74;
  while (pos + 96 <= map_size) {
    const std::uint8_t* d = map->data() + pos;
    const std::uint32_t page_count = LoadLE32(d + 8);
    if (static_cast<std::uint64_t>(page_count) * 16 > map_size - pos - 96) break;
    const char* name_field = reinterpret_cast<const char*>(d + 32 + 5);
    const std::string name(name_field, strnlen(name_field, 59));
    if (name.empty()) break;
    const int slot = Slot2004(name);
    if (slot >= 0 && page_count > 0) {
      Description description;
      description.size = LoadLE64(d);
      // The Classes section keeps its trailing 8 bytes out of the image.
      if (slot == dsClasses) description.size = description.size >= 8 ? description.size - 8 : 0;
      description.pages_at = pos + 96;
      description.page_count = page_count;
      description.compressed = LoadLE32(d + 20) != 1;
      found[static_cast<std::size_t>(slot)] = description;
    }
    pos += 96 + static_cast<std::size_t>(page_count) * 16;
  }

  // No page holds more than a full page, and the whole image stays within what the file can give.
  std::uint64_t total = 0;
  for (auto& description : found) {
    if (!description) continue;
    const std::uint64_t most = static_cast<std::uint64_t>(description->page_count) * kDwgPageSize;
    if (description->size > most) description->size = most;
    total += description->size;
  }
  if (total > DwgRebuildBudget(size)) Corrupted();

  TdwgSlotSizes sizes;
  for (std::size_t slot = 0; slot < found.size(); ++slot) {
    if (found[slot]) sizes[slot] = static_cast<std::size_t>(found[slot]->size);
  }
  image.Plan(sizes);
  TsgDWG2010Decompressor decompressor(T2004Overrun::Clip);
  for (std::size_t slot = 0; slot < found.size(); ++slot) {
    if (!found[slot]) continue;
    const Description& description = *found[slot];
    std::uint8_t* const data = image.Section(slot);
    std::uint64_t remaining = description.size;
    std::size_t at = 0;
    bool whole = true;
    for (std::uint32_t p = 0; p < description.page_count && remaining > 0; ++p) {
      const std::uint8_t* entry = map->data() + description.pages_at + 16 * static_cast<std::size_t>(p);
      const std::uint32_t number = LoadLE32(entry);
      const std::uint32_t data_size = LoadLE32(entry + 4);
      if (number >= kPageTableSize2004) {
        whole = false;
        if (slot == dsObjects && damaged != nullptr) damaged->push_back(TdwgByteRange{at, remaining});
        break;
      }
      const std::size_t out_length = static_cast<std::size_t>(remaining < kDwgPageSize ? remaining : kDwgPageSize);
      const std::uint64_t source = table[number];
      // The objects carry check values of their own, which tell the damaged objects of a page from
      // its sound ones: a page of theirs that fails its own is still read, and noted. Any other
      // section's page must match its own.
      const bool sound = source != 0 && DataPageSound(file, size, source - kDataPageHeaderSize);
      bool page_whole = false;
      if ((sound || slot == dsObjects) && source != 0 && source < size && data_size <= size - source) {
        try {
          if (description.compressed) {
            decompressor.Decompress(file + source, data_size, out_length, data + at);
          } else {
            std::memcpy(data + at, file + source, std::min<std::size_t>(data_size, out_length));
          }
          page_whole = sound;
        } catch (const EdwgError&) {
          // A damaged page keeps what came before the damage; the rest of it stays zero.
        }
      }
      if (!page_whole) {
        whole = false;
        if (slot == dsObjects && damaged != nullptr) damaged->push_back(TdwgByteRange{at, out_length});
      }
      at += out_length;
      remaining -= out_length;
    }
    // A section with a page missing, cut off or damaged fails the load, except the objects, whose
    // other pages are still read (those of the lost page are counted as skipped), and the summary,
    // which is not read.
    if (!whole && slot != dsObjects) {
      if (slot != dsSummaryInfo) throw EdwgError(DwgSectionPageMessage(slot));
      image.Drop(slot);
    }
  }
  return build();
}

// ---------------------------------------------------------------------------------------------
// 2010

namespace {

struct PageRecord2010 {
  std::int32_t number = 0;
  std::uint32_t size = 0;
  std::uint64_t address = 0;
};

// A system page of 2010 at `address`: the header's type must be `type` and its compression 2.
std::vector<std::uint8_t> ReadSystemPage2010(const std::uint8_t* file, std::size_t size, std::uint64_t address,
                                             std::uint32_t type) {
  // Each failure names the map the page holds.
  const auto damaged = [&] { throw EdwgError(type == kPageMapType ? kDwgPageMapCorrupted : kDwgSectionMapCorrupted); };
  if (address > size || size - address < kSystemPageHeaderSize) damaged();
  const std::uint8_t* head = file + address;
  if (LoadLE32(head) != type || LoadLE32(head + 12) != 2) damaged();
  const std::uint32_t decompressed = LoadLE32(head + 4);
  const std::uint32_t compressed = LoadLE32(head + 8);
  const std::size_t data_at = static_cast<std::size_t>(address) + kSystemPageHeaderSize;
  if (compressed > size - data_at || decompressed > MaxExpansion2004(compressed)) damaged();
  if (!SystemPageSound(head, size - data_at)) damaged();
  std::vector<std::uint8_t> out(decompressed, 0);
  TsgDWG2010Decompressor decompressor(T2004Overrun::Strict);
  decompressor.Decompress(file + data_at, compressed, out.size(), out.data());
  return out;
}

// The page an entry of a section's page list names, when it is one the page map places; entries
// naming no such page are passed over.
const PageRecord2010* PageOfEntry(const std::map<std::int32_t, PageRecord2010>& pages, std::uint32_t array_size,
                                  const std::uint8_t* entry) {
  const std::int32_t number = static_cast<std::int32_t>(LoadLE32(entry));
  if (number < 0 || static_cast<std::uint32_t>(number) > array_size) return nullptr;
  const auto record = pages.find(number);
  if (record == pages.end() || record->second.address == 0 || record->second.size == 0) return nullptr;
  return &record->second;
}

// A section the reader uses, as the section map describes it.
struct UsedSection2010 {
  std::size_t slot = 0;
  const std::uint8_t* entries = nullptr;  // its page list
  std::uint32_t page_count = 0;
  bool compressed = true;
};

// The pages of one section, each in a slot of a full page. A page that fails to load or fails its
// check value raises EdwgError, unless `keep_damaged` is set: a page that fails its check value is
// then still read, one that fails to load stays zero, the pages after it load, and each such page's
// slot is added to `damaged` when given.
void LoadSection2010(const std::uint8_t* file, std::size_t size, const std::map<std::int32_t, PageRecord2010>& pages,
                     std::uint32_t array_size, const UsedSection2010& used, bool keep_damaged, std::uint64_t& budget,
                     TdwgDamagedPages* damaged, TdwgSectionPages& section) {
  TsgDWG2010Decompressor decompressor(T2004Overrun::Strict);
  for (std::uint32_t p = 0; p < used.page_count; ++p) {
    const PageRecord2010* record = PageOfEntry(pages, array_size, used.entries + 16 * static_cast<std::size_t>(p));
    if (record == nullptr) continue;
    if (budget < kDwgPageSize) Corrupted();
    budget -= kDwgPageSize;
    const std::size_t at = section.Add(kDwgPageSize);
    try {
      const std::uint64_t address = record->address;
      if (address > size || size - address < kDataPageHeaderSize) Corrupted();
      std::uint32_t head[8];
      const std::uint32_t mask = kDataPageMask ^ static_cast<std::uint32_t>(address);
      for (int i = 0; i < 8; ++i) head[i] = LoadLE32(file + address + 4 * static_cast<std::size_t>(i)) ^ mask;
      if (head[0] != kDataPageType) Corrupted();
      const std::uint32_t data_size = head[2];
      const std::size_t data_at = static_cast<std::size_t>(address) + kDataPageHeaderSize;
      if (data_size > size - data_at) Corrupted();
      // The objects carry check values of their own, which tell the damaged objects of a page from
      // its sound ones; any other section's page must match its own.
      if (!DataPageSound(file, size, address)) {
        if (!keep_damaged) Corrupted();
        if (damaged != nullptr) damaged->push_back(TdwgByteRange{at, kDwgPageSize});
      }
      if (used.compressed) {
        decompressor.Decompress(file + data_at, data_size, kDwgPageSize, section.Data() + at);
      } else {
        const std::size_t n = data_size < kDwgPageSize ? data_size : kDwgPageSize;
        std::memcpy(section.Data() + at, file + data_at, n);
      }
    } catch (const EdwgError&) {
      if (!keep_damaged) throw;
      std::fill(section.Data() + at, section.Data() + section.Size(), 0);
      if (damaged != nullptr && (damaged->empty() || damaged->back().Offset != at)) {
        damaged->push_back(TdwgByteRange{at, kDwgPageSize});
      }
    }
  }
}

// The size of each used section in the image, a full page for each page the map places, when each
// slot is used once and the pages stay within `budget`; nothing otherwise.
std::optional<TdwgSlotSizes> PlanSections2010(const std::vector<UsedSection2010>& used,
                                              const std::map<std::int32_t, PageRecord2010>& pages,
                                              std::uint32_t array_size, std::uint64_t budget) {
  TdwgSlotSizes sizes;
  for (const UsedSection2010& section : used) {
    if (sizes[section.slot]) return std::nullopt;
    std::size_t bytes = 0;
    for (std::uint32_t p = 0; p < section.page_count; ++p) {
      if (PageOfEntry(pages, array_size, section.entries + 16 * static_cast<std::size_t>(p)) == nullptr) continue;
      if (budget < kDwgPageSize) return std::nullopt;
      budget -= kDwgPageSize;
      bytes += kDwgPageSize;
    }
    sizes[section.slot] = bytes;
  }
  return sizes;
}

}  // namespace

std::vector<std::uint8_t> RebuildDwg2010(const std::uint8_t* file, std::size_t size, TdwgDamagedPages* damaged) {
  if (size < kEncryptedHeaderOffset + 0x6C) Corrupted();
  std::uint8_t header[0x6C];
  std::memcpy(header, file + kEncryptedHeaderOffset, sizeof header);
  DecryptDwg2004Header(header, sizeof header);
  if (std::memcmp(header, "AcFssFcAJMB", 11) != 0 || !FileHeaderSound(header)) Corrupted();
  std::memset(header + 0x68, 0, 4);
  const auto word = [&](std::size_t offset) { return LoadLE32(header + offset); };
  if (word(0x0C) != 0 || word(0x10) != 0x6C || word(0x14) != 4) Corrupted();
  if (word(0x44) != 0x20 || word(0x48) != 0x80 || word(0x4C) != 0x40 || word(0x68) != 0) Corrupted();
  const std::uint32_t last_page_id = word(0x28);
  const std::uint64_t last_page_end = LoadLE64(header + 0x2C);
  const std::uint64_t page_map_address = LoadLE64(header + 0x54) + kFirstPageAddress;
  const std::uint32_t section_map_id = word(0x5C);
  const std::uint32_t array_size = word(0x60);

  const std::vector<std::uint8_t> page_map = ReadSystemPage2010(file, size, page_map_address, kPageMapType);
  std::map<std::int32_t, PageRecord2010> pages;
  std::uint64_t address = kFirstPageAddress;
  std::int32_t last_number = 0;
  for (std::size_t i = 0; i + 8 <= page_map.size();) {
    const std::int32_t number = static_cast<std::int32_t>(LoadLE32(page_map.data() + i));
    const std::uint32_t page_size = LoadLE32(page_map.data() + i + 4);
    i += 8;
    last_number = number;
    if (number < 0) {
      i += 16;  // a gap entry carries 16 more bytes
    } else {
      if (static_cast<std::uint32_t>(number) > array_size) Corrupted();
      pages[number] = PageRecord2010{number, page_size, address};
    }
    address += page_size;
  }
  if (static_cast<std::uint32_t>(last_number) != last_page_id || (last_page_end >> 32) != 0 ||
      address != last_page_end + kFirstPageAddress) {
    Corrupted();
  }
  if (section_map_id > array_size) Corrupted();
  const auto map_record = pages.find(static_cast<std::int32_t>(section_map_id));
  if (map_record == pages.end()) Corrupted();

  const std::vector<std::uint8_t> map = ReadSystemPage2010(file, size, map_record->second.address, kSectionMapType);
  if (map.size() < 20) Corrupted();
  if (LoadLE32(map.data() + 4) != 2 || LoadLE32(map.data() + 8) != kDwgPageSize || LoadLE32(map.data() + 12) != 0) {
    Corrupted();
  }

  // The sections the reader uses, in the order of the map. A description whose page list the map
  // cannot hold ends the list, and fails the load once the sections before it are read.
  std::vector<UsedSection2010> used;
  bool map_cut = false;
  std::size_t pos = 20;
  while (pos + 96 <= map.size()) {
    const std::uint8_t* d = map.data() + pos;
    const std::uint32_t page_count = LoadLE32(d + 8);
    const bool compressed = LoadLE32(d + 20) == 2;
    const char* name_field = reinterpret_cast<const char*>(d + 32);
    const std::string name(name_field, strnlen(name_field, 64));
    pos += 96;
    if (name.empty() || page_count == 0 || page_count > static_cast<std::uint64_t>(array_size) + 1) continue;
    if (static_cast<std::uint64_t>(page_count) * 16 > map.size() - pos) {
      map_cut = true;
      break;
    }
    const std::uint8_t* entries = map.data() + pos;
    pos += static_cast<std::size_t>(page_count) * 16;
    const int slot = SlotByFullName(name);
    if (slot < 0) continue;
    used.push_back(UsedSection2010{static_cast<std::size_t>(slot), entries, page_count, compressed});
  }

  // Each section is read straight into its place in the image, laid out from the pages the map
  // gives it; where a slot is named twice (the last one read is kept) or the pages pass what the
  // file can rebuild into, each is read into a buffer of its own as it comes, and the image built
  // from those.
  std::uint64_t budget = DwgRebuildBudget(size);
  const std::optional<TdwgSlotSizes> plan = PlanSections2010(used, pages, array_size, budget);
  TdwgImageBuilder image("AC1024", 6);
  if (plan) image.Plan(*plan);
  TdwgSlotData slots;
  for (const UsedSection2010& section : used) {
    std::vector<std::uint8_t> own;
    TdwgSectionPages pages_out =
        plan ? TdwgSectionPages(image.Section(section.slot), *(*plan)[section.slot]) : TdwgSectionPages(&own);
    try {
      // The objects of a damaged page are counted as skipped by the reader; any other section
      // with a damaged page fails the load, but for the summary, which is not read.
      LoadSection2010(file, size, pages, array_size, section, section.slot == dsObjects, budget,
                      section.slot == dsObjects ? damaged : nullptr, pages_out);
      if (!plan) slots[section.slot] = std::move(own);
    } catch (const EdwgError&) {
      if (section.slot != dsSummaryInfo) throw EdwgError(DwgSectionPageMessage(section.slot));
      if (plan) {
        image.Drop(section.slot);
      } else {
        slots[section.slot].reset();
      }
    }
  }
  if (map_cut) Corrupted();
  if (plan) return image.Finish();
  return BuildDwgImage("AC1024", 6, slots);
}

}  // namespace quorvi

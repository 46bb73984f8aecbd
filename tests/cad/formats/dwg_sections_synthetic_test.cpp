// 2004 and 2010 drawings built in the test, page by page, to reach what the sample drawings do not
// show: gap entries in the page map, sections of several pages, stored sections, sections that are
// ignored, and damaged pages and headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_page_checks.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/formats/dwg/sections_2004.h"

namespace quorvi {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Add32(Bytes& b, std::uint32_t v) { Put32(b, b.size(), v); }
void Add64(Bytes& b, std::uint64_t v) {
  Add32(b, static_cast<std::uint32_t>(v));
  Add32(b, static_cast<std::uint32_t>(v >> 32));
}

// The 2004 compression with literal runs only (at least 4 bytes), ended by the end marker.
Bytes Compress(const Bytes& data) {
  Bytes out;
  const std::size_t n = data.size();
  if (n <= 18) {
    out.push_back(static_cast<std::uint8_t>(n - 3));
  } else {
    out.push_back(0x00);
    std::size_t c = n - 18;
    while (c > 255) {
      out.push_back(0x00);
      c -= 255;
    }
    out.push_back(static_cast<std::uint8_t>(c));
  }
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), {0x11, 0x00, 0x00});
  return out;
}

Bytes Pattern(std::size_t n, std::uint32_t seed) {
  Bytes b(n);
  for (auto& x : b) {
    seed = seed * 1103515245u + 12345u;
    x = static_cast<std::uint8_t>(seed >> 16);
  }
  return b;
}

struct Section {
  std::string name;
  Bytes data;          // the section's content
  bool compressed = true;
  std::uint32_t page_count_claim = 0;  // when set, the description claims this many pages
};

struct Options {
  bool gap = false;              // a gap entry in the page map (2010 only)
  bool bad_page_type = false;    // the first data page of the first section has a wrong type
  bool bad_fixed_word = false;   // a fixed word of the file header is wrong
  bool bad_end_marker = false;   // the section map's end marker is followed by data
};

constexpr std::size_t kPage = 0x7400;

// A system page: its header (type, sizes, compression 2, the sum of the header with the sum 0
// carried on over the stored data), then the stored data.
void AddSystemPage(Bytes& file, std::uint32_t type, std::uint32_t size, const Bytes& stored) {
  Bytes head;
  for (const std::uint32_t w : {type, size, static_cast<std::uint32_t>(stored.size()), 2u, 0u}) Add32(head, w);
  Put32(head, 16, DwgPageChecksum(DwgPageChecksum(0, head.data(), head.size()), stored.data(), stored.size()));
  file.insert(file.end(), head.begin(), head.end());
  file.insert(file.end(), stored.begin(), stored.end());
}

// A drawing of the given sections. Pages follow each other from 0x100: the data pages in order,
// an optional gap, the section map, the page map.
Bytes Build(const std::vector<Section>& sections, const Options& options) {
  Bytes file(0x100, 0);
  std::memcpy(file.data(), "AC1024", 6);
  struct PageEntry {
    std::int32_t number;
    std::uint32_t size;
  };
  std::vector<PageEntry> map_pairs;
  std::uint32_t number = 0;
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> section_pages(sections.size());
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const Section& section = sections[s];
    for (std::size_t at = 0; at < section.data.size(); at += kPage) {
      const std::size_t n = std::min(kPage, section.data.size() - at);
      const Bytes content(section.data.begin() + static_cast<std::ptrdiff_t>(at),
                          section.data.begin() + static_cast<std::ptrdiff_t>(at + n));
      const Bytes stored = section.compressed ? Compress(content) : content;
      const std::uint32_t address = static_cast<std::uint32_t>(file.size());
      std::uint32_t head[8] = {0x4163043B, static_cast<std::uint32_t>(s + 1), static_cast<std::uint32_t>(stored.size()),
                               static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(at), 0, 0, 0};
      if (options.bad_page_type && s == 0 && at == 0) head[0] = 0x12345678;
      // The sums: of the stored data, then of the header (its own sum 0) carried on from it.
      head[7] = DwgPageChecksum(0, stored.data(), stored.size());
      Bytes fields;
      for (const std::uint32_t w : head) Add32(fields, w);
      head[6] = DwgPageChecksum(head[7], fields.data(), fields.size());
      for (const std::uint32_t w : head) Add32(file, w ^ 0x4164536B ^ address);
      file.insert(file.end(), stored.begin(), stored.end());
      ++number;
      map_pairs.push_back({static_cast<std::int32_t>(number), static_cast<std::uint32_t>(32 + stored.size())});
      section_pages[s].push_back({number, static_cast<std::uint32_t>(stored.size())});
    }
  }
  if (options.gap) {
    map_pairs.push_back({-1, 64});
    file.resize(file.size() + 64, 0xCC);
  }

  // Section map: head, an empty first description, then one per section.
  Bytes map;
  Add32(map, static_cast<std::uint32_t>(sections.size() + 1));
  Add32(map, 2);
  Add32(map, kPage);
  Add32(map, 0);
  Add32(map, 0);
  map.resize(map.size() + 96, 0);
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const Section& section = sections[s];
    Add64(map, section.data.size());
    const std::uint32_t pages = static_cast<std::uint32_t>(section_pages[s].size());
    Add32(map, section.page_count_claim != 0 ? section.page_count_claim : pages);
    Add32(map, kPage);
    Add32(map, 1);
    Add32(map, section.compressed ? 2 : 1);
    Add32(map, static_cast<std::uint32_t>(s + 1));
    Add32(map, 0);
    Bytes name(64, 0);
    std::memcpy(name.data(), section.name.data(), section.name.size());
    map.insert(map.end(), name.begin(), name.end());
    if (section.page_count_claim != 0) continue;  // a claim the reader must pass over
    std::uint64_t offset = 0;
    for (const auto& [page, size] : section_pages[s]) {
      Add32(map, page);
      Add32(map, size);
      Add64(map, offset);
      offset += kPage;
    }
  }
  Bytes map_stored = Compress(map);
  if (options.bad_end_marker) map_stored[map_stored.size() - 1] = 0x01;
  const std::uint32_t map_id = ++number;
  // With room left in the output the end marker is reached and its two bytes are checked.
  const std::size_t declared = map.size() + (options.bad_end_marker ? 4 : 0);
  AddSystemPage(file, 0x4163003Bu, static_cast<std::uint32_t>(declared), map_stored);
  map_pairs.push_back({static_cast<std::int32_t>(map_id), static_cast<std::uint32_t>(20 + map_stored.size())});

  // Page map, listing itself last; its compressed length depends only on its length.
  const std::uint32_t page_map_id = ++number;
  const std::size_t pairs_bytes = (map_pairs.size() + 1) * 8 + (options.gap ? 16 : 0);
  const std::size_t page_map_stored_size = Compress(Bytes(pairs_bytes, 0)).size();
  map_pairs.push_back({static_cast<std::int32_t>(page_map_id), static_cast<std::uint32_t>(20 + page_map_stored_size)});
  Bytes pairs;
  for (const PageEntry& e : map_pairs) {
    Add32(pairs, static_cast<std::uint32_t>(e.number));
    Add32(pairs, e.size);
    if (e.number < 0) pairs.resize(pairs.size() + 16, 0);
  }
  const Bytes pairs_stored = Compress(pairs);
  const std::uint32_t page_map_address = static_cast<std::uint32_t>(file.size());
  AddSystemPage(file, 0x41630E3Bu, static_cast<std::uint32_t>(pairs.size()), pairs_stored);
  const std::uint64_t end_address = file.size() - 0x100;

  // The file header, encrypted.
  Bytes header(0x6C, 0);
  std::memcpy(header.data(), "AcFssFcAJMB", 12);
  Put32(header, 0x0C, 0);
  Put32(header, 0x10, 0x6C);
  Put32(header, 0x14, options.bad_fixed_word ? 5 : 4);
  Put32(header, 0x28, page_map_id);
  Put32(header, 0x2C, static_cast<std::uint32_t>(end_address));
  Put32(header, 0x30, 0);
  Put32(header, 0x44, 0x20);
  Put32(header, 0x48, 0x80);
  Put32(header, 0x4C, 0x40);
  Put32(header, 0x54, page_map_address - 0x100);
  Put32(header, 0x5C, map_id);
  Put32(header, 0x60, page_map_id);
  Put32(header, 0x68, DwgCrc32(header.data(), header.size()));  // taken with itself 0
  DecryptDwg2004Header(header.data(), header.size());
  std::memcpy(file.data() + 0x80, header.data(), header.size());
  return file;
}

const Bytes kHeaderData = Pattern(kPage * 2 + 10, 1);
const Bytes kClassesData = Pattern(300, 2);
const Bytes kSummaryData = Pattern(100, 3);

std::vector<Section> Sections() {
  return {{"AcDb:Header", kHeaderData},
          {"AcDb:Preview", Pattern(50, 4)},
          {"AcDb:Classes", kClassesData},
          {"AcDb:SummaryInfo", kSummaryData, false},
          {"AcDb:Template", Pattern(40, 5), true, 1000}};
}

Bytes Slot(const Bytes& image, std::size_t slot) {
  const auto l = ReadDwgImageLocators(image).at(slot);
  return Bytes(image.begin() + l.Offset, image.begin() + l.Offset + l.Size);
}

Bytes Padded(const Bytes& data, std::size_t pages) {
  Bytes b = data;
  b.resize(pages * kPage, 0);
  return b;
}

// 2010: a page map with a gap, a section of three pages in three whole pages, a stored section,
// and the sections the reader does not use or whose page count is impossible left out.
TEST(DwgSyntheticSections, A2010DrawingPageByPage) {
  Options options;
  options.gap = true;
  const Bytes file = Build(Sections(), options);
  const Bytes image = RebuildDwg2010(file.data(), file.size());
  ASSERT_EQ(std::string(image.begin(), image.begin() + 6), "AC1024");
  EXPECT_EQ(Slot(image, dsHeader), Padded(kHeaderData, 3));
  EXPECT_EQ(Slot(image, dsClasses), Padded(kClassesData, 1));
  EXPECT_EQ(Slot(image, dsSummaryInfo), Padded(kSummaryData, 1));
  for (const std::size_t empty : {std::size_t{dsHandles}, std::size_t{dsObjects}, std::size_t{dsTemplate}}) {
    EXPECT_EQ(ReadDwgImageLocators(image)[empty].Size, 0u) << empty;
  }
  EXPECT_EQ(image.size(), kDwgImageHeaderSize + 5 * kPage);
}

// 2004: the same drawing (the 2004 page map has no gaps): a section of 0x7400 * 2 + 10 bytes comes
// out as exactly that, and the Classes section keeps all but its last 8 bytes.
TEST(DwgSyntheticSections, A2004DrawingPageByPage) {
  std::vector<Section> sections = Sections();
  sections.pop_back();  // the 2004 scan stops at a description it cannot hold
  const Bytes file = Build(sections, Options{});
  const Bytes image = RebuildDwg2004(file.data(), file.size());
  ASSERT_EQ(std::string(image.begin(), image.begin() + 6), "AC1018");
  EXPECT_EQ(ReadDwgImageLocators(image).size(), 6u);
  EXPECT_EQ(Slot(image, dsHeader), kHeaderData);
  EXPECT_EQ(Slot(image, dsClasses), Bytes(kClassesData.begin(), kClassesData.end() - 8));
  EXPECT_EQ(ReadDwgImageLocators(image)[dsHandles].Size, 0u);
  EXPECT_EQ(ReadDwgImageLocators(image)[dsSummaryInfo].Size, kSummaryData.size());
}

// The summary is not read: a page of it that fails its check value leaves it out of the image, and
// the template after it takes its place, right after the sections before it.
TEST(DwgSyntheticSections, ADamagedSummaryIsLeftOutAndTheTemplateFollowsTheSectionsBefore) {
  const Bytes template_data = Pattern(40, 5);
  const std::vector<Section> sections = {{"AcDb:Header", kHeaderData},
                                         {"AcDb:Classes", kClassesData},
                                         {"AcDb:SummaryInfo", kSummaryData, false},
                                         {"AcDb:Template", template_data}};
  Bytes file = Build(sections, Options{});
  const auto stored = std::search(file.begin(), file.end(), kSummaryData.begin(), kSummaryData.end());
  ASSERT_NE(stored, file.end());
  stored[7] ^= 0x10;
  struct Case {
    const char* version;
    Bytes (*rebuild)(const std::uint8_t*, std::size_t, TdwgDamagedPages*);
    Bytes header, classes, templ;  // as each version lays them out
  };
  const Case cases[] = {
      {"2004", RebuildDwg2004, kHeaderData, Bytes(kClassesData.begin(), kClassesData.end() - 8), template_data},
      {"2010", RebuildDwg2010, Padded(kHeaderData, 3), Padded(kClassesData, 1), Padded(template_data, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const Bytes image = c.rebuild(file.data(), file.size(), nullptr);
    const auto locators = ReadDwgImageLocators(image);
    EXPECT_EQ(locators[dsSummaryInfo].Size, 0u);
    EXPECT_EQ(locators[dsSummaryInfo].Offset, 0u);
    EXPECT_EQ(Slot(image, dsHeader), c.header);
    EXPECT_EQ(Slot(image, dsClasses), c.classes);
    EXPECT_EQ(Slot(image, dsTemplate), c.templ);
    EXPECT_EQ(locators[dsTemplate].Offset, locators[dsClasses].Offset + locators[dsClasses].Size);
    EXPECT_EQ(image.size(), kDwgImageHeaderSize + c.header.size() + c.classes.size() + c.templ.size());
  }
}

// A section named twice in the map: the last one is kept, in its slot's place, and the sections
// after it in the image follow it.
TEST(DwgSyntheticSections, ASectionNamedTwiceKeepsTheLast) {
  const Bytes first = Pattern(700, 7);
  const Bytes last = Pattern(300, 8);
  const Bytes template_data = Pattern(40, 5);
  const std::vector<Section> sections = {{"AcDb:Classes", first},
                                         {"AcDb:Header", kHeaderData},
                                         {"AcDb:Classes", last},
                                         {"AcDb:Template", template_data}};
  const Bytes file = Build(sections, Options{});
  const Bytes image2010 = RebuildDwg2010(file.data(), file.size());
  EXPECT_EQ(Slot(image2010, dsHeader), Padded(kHeaderData, 3));
  EXPECT_EQ(Slot(image2010, dsClasses), Padded(last, 1));
  EXPECT_EQ(Slot(image2010, dsTemplate), Padded(template_data, 1));
  EXPECT_EQ(image2010.size(), kDwgImageHeaderSize + 5 * kPage);
  const Bytes image2004 = RebuildDwg2004(file.data(), file.size());
  EXPECT_EQ(Slot(image2004, dsHeader), kHeaderData);
  EXPECT_EQ(Slot(image2004, dsClasses), Bytes(last.begin(), last.end() - 8));
  EXPECT_EQ(Slot(image2004, dsTemplate), template_data);
}

// A section the reader needs with a bad page is not left out quietly: the rebuild fails by the
// section's name (the first page of the header variables).
TEST(DwgSyntheticSections, A2010SectionWithABadPageFailsTheRebuild) {
  Options options;
  options.bad_page_type = true;
  const Bytes file = Build(Sections(), options);
  try {
    RebuildDwg2010(file.data(), file.size());
    ADD_FAILURE() << "rebuilt";
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "DWG header variables section page is corrupted");
  }
}

TEST(DwgSyntheticSections, A2010HeaderOrMapFailingItsChecksIsRefused) {
  struct Case {
    const char* name;
    Options options;
    const char* message;
  };
  Options fixed_word;
  fixed_word.bad_fixed_word = true;
  Options end_marker;
  end_marker.bad_end_marker = true;
  const Case cases[] = {
      {"a fixed word of the header", fixed_word, "DWG file header is corrupted"},
      {"data after the section map's end marker", end_marker,
       "Unexpected error has occurred while DWG file decompressing"},
  };
  for (const Case& c : cases) {
    const Bytes file = Build(Sections(), c.options);
    try {
      RebuildDwg2010(file.data(), file.size());
      ADD_FAILURE() << c.name;
    } catch (const EdwgError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
  // The file cut short before its page map.
  const Bytes whole = Build(Sections(), Options{});
  const Bytes cut(whole.begin(), whole.end() - 30);
  EXPECT_THROW(RebuildDwg2010(cut.data(), cut.size()), EdwgError);
  // The same cut 2004 drawing: its page map cannot be checked.
  std::vector<Section> sections = Sections();
  sections.pop_back();
  const Bytes whole2004 = Build(sections, Options{});
  const Bytes cut2004(whole2004.begin(), whole2004.end() - 30);
  try {
    RebuildDwg2004(cut2004.data(), cut2004.size());
    ADD_FAILURE() << "rebuilt";
  } catch (const EdwgError& e) {
    EXPECT_STREQ(e.what(), "DWG page map is corrupted");
  }
}

}  // namespace
}  // namespace quorvi

// The check values of the parts of R13-to-2010 drawings that hold no objects: the file header's
// CRC (R13 to 2000) or its CRC-32 (2004, 2010), the frames of the header variables and the classes,
// and the sums of the page map, the section map and the data pages of 2004 and 2010. A damaged
// copy of a real drawing fails the load, by name where the part has one, or loads as the drawing
// it was: never with other header values, another code page or fewer objects without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/decompressor.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dwg/dwg_crc16.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/formats/dwg/rs_coder.h"
#include "cad/formats/dwg/sections_2004.h"
#include "cad/formats/dwg/sections_2007.h"
#include "cad/model/mtext.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"
#include "cad/formats/dwg_model_walk.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using dwgtest::LoadBytes;
using dwgtest::ModelObject;

const fs::path kDwgDir = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";

std::uint32_t Le32(const std::string& b, std::size_t at) {
  return LoadLE32(reinterpret_cast<const std::uint8_t*>(b.data()) + at);
}

// Where a part of a drawing lies in its file.
struct Span {
  std::size_t offset = 0;
  std::size_t size = 0;
};

// The parts of an R13-to-2000 file: the file header with its CRC and sentinel, and the sections of
// the header variables and the classes, by their locators.
std::map<std::string, Span> PartsR2000(const std::string& file) {
  const std::uint32_t count = Le32(file, 0x15);
  std::map<std::string, Span> parts{{"file header", {0, 25 + 9 * static_cast<std::size_t>(count) + 2 + 16}}};
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t loc = 25 + 9 * static_cast<std::size_t>(i);
    const std::uint8_t record = static_cast<std::uint8_t>(file[loc]);
    if (record == 0) parts["header variables"] = {Le32(file, loc + 1), Le32(file, loc + 5)};
    if (record == 1) parts["classes"] = {Le32(file, loc + 1), Le32(file, loc + 5)};
  }
  return parts;
}

// The sections of 2004 to 2010 that are parts of their own when they take one page.
constexpr std::pair<const char*, const char*> kSinglePageParts[] = {{"header variables", "AcDb:Header"},
                                                                    {"classes", "AcDb:Classes"},
                                                                    {"object map", "AcDb:Handles"},
                                                                    {"template", "AcDb:Template"}};

// A system page of 2004 or 2010 decompressed, from its header at `at`.
std::vector<std::uint8_t> SystemPage(const std::string& file, std::size_t at) {
  const auto* head = reinterpret_cast<const std::uint8_t*>(file.data()) + at;
  std::vector<std::uint8_t> out(LoadLE32(head + 4) + 64, 0);
  TsgDWG2010Decompressor(T2004Overrun::Clip).Decompress(head + 20, LoadLE32(head + 8), LoadLE32(head + 4), out.data());
  out.resize(LoadLE32(head + 4));
  return out;
}

// The parts of a 2004 or 2010 file: the file header up to the first page, the page map and the
// section map (system pages: header and compressed data), and the data pages (header and
// compressed data) of the header variables, the classes, the object map and the template (where
// each takes one page), and of the objects ("objects page 0" ...).
std::map<std::string, Span> Parts2004(const std::string& file) {
  std::uint8_t header[0x6C];
  std::memcpy(header, file.data() + 0x80, sizeof header);
  DecryptDwg2004Header(header, sizeof header);
  std::map<std::string, Span> parts{{"file header", {0, 0x100}}};
  const std::size_t pageMapAt = static_cast<std::size_t>(LoadLE64(header + 0x54)) + 0x100;
  parts["page map"] = {pageMapAt, 20 + Le32(file, pageMapAt + 8)};
  // Page addresses: from 0x100 on, each page after the one before.
  std::map<std::int32_t, std::size_t> address;
  const std::vector<std::uint8_t> pageMap = SystemPage(file, pageMapAt);
  std::size_t at = 0x100;
  for (std::size_t i = 0; i + 8 <= pageMap.size(); i += 8) {
    const auto number = static_cast<std::int32_t>(LoadLE32(pageMap.data() + i));
    address[number] = at;
    at += LoadLE32(pageMap.data() + i + 4);
    if (number < 0) i += 16;
  }
  const std::size_t sectionMapAt = address.at(static_cast<std::int32_t>(LoadLE32(header + 0x5C)));
  parts["section map"] = {sectionMapAt, 20 + Le32(file, sectionMapAt + 8)};
  const std::vector<std::uint8_t> map = SystemPage(file, sectionMapAt);
  for (std::size_t pos = 20; pos + 96 <= map.size();) {
    const std::uint8_t* d = map.data() + pos;
    const std::uint32_t pages = LoadLE32(d + 8);
    const std::string name(reinterpret_cast<const char*>(d + 32), strnlen(reinterpret_cast<const char*>(d + 32), 64));
    const auto dataPage = [&](std::uint32_t k) {
      const std::size_t page = address.at(static_cast<std::int32_t>(LoadLE32(d + 96 + 16 * static_cast<std::size_t>(k))));
      const std::uint32_t compressed = Le32(file, page + 8) ^ 0x4164536Bu ^ static_cast<std::uint32_t>(page);
      return Span{page, 32 + compressed};
    };
    for (const auto& [part, section] : kSinglePageParts) {
      if (name == section && pages == 1) parts[part] = dataPage(0);
    }
    if (name == "AcDb:AcDbObjects") {
      for (std::uint32_t k = 0; k < pages; ++k) parts["objects page " + std::to_string(k)] = dataPage(k);
    }
    pos += 96 + 16 * static_cast<std::size_t>(pages);
  }
  return parts;
}

// A system page of 2007 (page map or section map) decoded and decompressed.
std::vector<std::uint8_t> SystemPage2007(const std::string& file, std::size_t at, std::uint64_t compressed,
                                         std::uint64_t size, std::uint64_t correction) {
  const std::uint64_t coded = ((compressed + 7) & ~std::uint64_t{7}) * correction;
  const std::size_t blocks = static_cast<std::size_t>((coded + 238) / 239);
  std::vector<std::uint8_t> decoded(static_cast<std::size_t>(coded), 0);
  DeinterleaveRSBlocks(decoded.data(), reinterpret_cast<const std::uint8_t*>(file.data()) + at, decoded.size(),
                       TsgRSCoder::SystemCoder(), blocks, file.size() - at);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size), 0);
  TsgDWG2007Decompressor().Decompress(decoded.data(), static_cast<std::size_t>(compressed), out.size(), out.data());
  return out;
}

// Where the pages of a 2007 file lie, and its sections with their pages, from its page map and
// section map.
struct Page2007 {
  std::uint64_t id = 0;
  std::uint64_t compressed = 0;  // the size of its compressed data
};
struct Section2007 {
  std::string name;
  bool coded = false;  // its pages are Reed-Solomon coded, 251 data bytes in each block of 255
  std::vector<Page2007> pages;
};
struct Layout2007 {
  std::map<std::uint64_t, Span> pages;  // by id
  std::vector<Section2007> sections;
  std::size_t pageMapAt = 0;
  std::size_t pageMapSize = 0;  // coded
  Span sectionMap;               // coded
};

Layout2007 ReadLayout2007(const std::string& file) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  const std::vector<std::uint8_t> header = ReadDwg2007FileHeader(bytes, file.size());
  const auto field = [&](std::size_t at) { return LoadLE64(header.data() + at); };
  const auto codedSize = [](std::uint64_t compressed, std::uint64_t correction) {
    const std::uint64_t coded = ((compressed + 7) & ~std::uint64_t{7}) * correction;
    return static_cast<std::size_t>((coded + 238) / 239 * 255);
  };
  Layout2007 layout;
  layout.pageMapAt = static_cast<std::size_t>(field(0x38)) + 0x480;
  layout.pageMapSize = codedSize(field(0x50), field(0x18));
  const std::vector<std::uint8_t> pageMap =
      SystemPage2007(file, layout.pageMapAt, field(0x50), field(0x58), field(0x18));
  std::size_t at = 0x480;
  for (std::size_t i = 0; i + 16 <= pageMap.size(); i += 16) {
    const std::uint64_t size = LoadLE64(pageMap.data() + i);
    const auto id = static_cast<std::int64_t>(LoadLE64(pageMap.data() + i + 8));
    layout.pages[static_cast<std::uint64_t>(id < 0 ? -id : id)] = {at, static_cast<std::size_t>(size)};
    at += static_cast<std::size_t>(size);
  }
  layout.sectionMap = {layout.pages.at(field(0xC0)).offset, codedSize(field(0xB0), field(0xD8))};
  const std::vector<std::uint8_t> map =
      SystemPage2007(file, layout.sectionMap.offset, field(0xB0), field(0xC8), field(0xD8));
  for (std::size_t pos = 0; pos + 64 <= map.size();) {
    const std::uint64_t nameLength = LoadLE64(map.data() + pos + 32);
    const std::uint64_t encoding = LoadLE64(map.data() + pos + 48);
    const std::uint64_t pageCount = LoadLE64(map.data() + pos + 56);
    pos += 64;
    Section2007 section;
    section.coded = encoding == 4;
    for (std::size_t i = 0; i + 1 < nameLength; i += 2) {
      if (map[pos + i] != 0) section.name.push_back(static_cast<char>(map[pos + i]));
    }
    pos += static_cast<std::size_t>(nameLength);
    for (std::uint64_t k = 0; k < pageCount; ++k, pos += 56) {
      section.pages.push_back({LoadLE64(map.data() + pos + 16), LoadLE64(map.data() + pos + 32)});
    }
    layout.sections.push_back(std::move(section));
  }
  return layout;
}

// The parts of a 2007 file: the file header (its plain part and its coded block up to the first
// page), the page map and the section map (their coded blocks), and the coded pages of the header
// variables, the classes, the object map and the template.
std::map<std::string, Span> Parts2007(const std::string& file) {
  const Layout2007 layout = ReadLayout2007(file);
  std::map<std::string, Span> parts{{"file header", {0, 0x480}},
                                    {"page map", {layout.pageMapAt, layout.pageMapSize}},
                                    {"section map", layout.sectionMap}};
  for (const Section2007& s : layout.sections) {
    for (const auto& [part, section] : kSinglePageParts) {
      if (s.name == section && s.pages.size() == 1) parts[part] = layout.pages.at(s.pages[0].id);
    }
  }
  return parts;
}

std::map<std::string, Span> Parts(const std::string& file) {
  const std::string version = file.substr(0, 6);
  if (version == "AC1021") return Parts2007(file);
  return version == "AC1018" || version == "AC1024" ? Parts2004(file) : PartsR2000(file);
}

// What a load of a drawing gave: its objects by handle and kind, and the header values, code page
// and measurement the model draws with, as text.
struct Load {
  std::vector<ModelObject> objects;
  std::string values;
  std::int64_t skipped = 0;
  std::map<std::uint64_t, std::string> texts;  // by handle: the value of a text, the name of a table entry
};

// The texts of the model by handle: the values of texts and the names of table entries, which a
// damaged code page or string stream would change while every object stays.
std::map<std::uint64_t, std::string> Texts(TsgDWGConverter& conv) {
  std::map<std::uint64_t, std::string> texts;
  dwgtest::WalkModel(conv, [&](TsgDXFEntity* e) {
    if (auto* text = As<TsgDXFText>(e)) texts[e->GetHandle()] = text->GetText();
    if (auto* mtext = As<TsgDXFMText>(e)) texts[e->GetHandle()] = mtext->GetText();
    if (auto* item = As<TsgDXFPenTableItem>(e)) texts[e->GetHandle()] = item->GetName();
  });
  return texts;
}

std::string Values(TsgDWGConverter& conv) {
  const TsgHeadVarStruct& h = conv.HeadVar();
  const TsgDimStyle& d = h.DimProps;
  std::ostringstream o;
  o.precision(17);
  const auto p = [&](const TFPoint& q) { o << q.X << ',' << q.Y << ',' << q.Z << ' '; };
  o << conv.GetCodePage() << ' ' << int{h.Measurement} << ' ' << h.TileMode << ' ' << h.LTScale << ' ' << h.TextSize << ' '
    << h.CELTScale << ' ' << h.CELWeight << ' ' << h.FilletRadius << ' ' << h.InsUnits << ' ' << h.PointDisplayMode
    << ' ' << h.PointDisplaySize << ' ' << h.CEColor << ' ' << h.CLayer << ' ' << h.CELType << ' ' << h.TextStyle << ' ';
  p(h.ExtMin), p(h.ExtMax), p(h.UCSOrigin), p(h.UCSXDir), p(h.UCSYDir);
  o << d.Alt << d.Tih << d.Toh << ' ' << d.AltF << ' ' << d.Asz << ' ' << d.Exe << ' ' << d.Exo << ' ' << d.Gap << ' '
    << d.LFac << ' ' << d.Scale << ' ' << d.Txt << ' ' << d.Tad << ' ' << d.Tix << ' ' << d.Dec << ' ' << d.ClrD << ' '
    << d.ClrE << ' ' << d.ClrT << ' ' << d.LwD << ' ' << d.LwE << ' ' << d.Post << '|' << d.APost << ' ' << int{d.Blk}
    << ' ' << int{d.Blk1} << ' ' << int{d.Blk2} << ' ' << conv.GetLScale();
  return o.str();
}

// The load of `bytes`, or the reader's message.
Load LoadCopy(const std::string& bytes, std::string& message) {
  TsgDWGImage image;
  std::istringstream in(bytes);
  message.clear();
  try {
    image.LoadFromStream(in);
  } catch (const EdwgError& e) {
    message = e.what();
    return {};
  }
  return {dwgtest::ModelObjects(*image.Converter()), Values(*image.Converter()), image.SkippedObjects(),
          Texts(*image.Converter())};
}

// The texts of objects both loads hold that differ.
std::size_t ChangedTexts(const Load& whole, const Load& load) {
  std::size_t changed = 0;
  for (const auto& [handle, text] : load.texts) {
    const auto it = whole.texts.find(handle);
    changed += it != whole.texts.end() && it->second != text ? 1 : 0;
  }
  return changed;
}

enum class Outcome { Failed, Whole, Reported, Silent };

// A damaged copy against the intact load: it fails, or loads with the same values and objects, or
// says it left out at least as many objects as it lost (with the same values).
// With `valuesMayFollowLoss`, a load that leaves out and counts at least the objects it lost has
// said so even where its header values differ: the lost objects may be the table entries the values
// name (the current layer, line type or text style), which then read as their defaults.
Outcome Judge(const Load& whole, const std::string& bytes, std::string& detail, bool valuesMayFollowLoss = false) {
  const Load load = LoadCopy(bytes, detail);
  if (!detail.empty()) return Outcome::Failed;
  const std::size_t lost = dwgtest::LostObjects(whole.objects, load.objects);
  detail = std::to_string(lost) + " lost, " + std::to_string(load.skipped) + " reported";
  if (valuesMayFollowLoss && load.skipped > 0 && static_cast<std::int64_t>(lost) <= load.skipped) {
    return Outcome::Reported;
  }
  if (load.values != whole.values) {
    detail += "; values " + load.values + " instead of " + whole.values;
    return Outcome::Silent;
  }
  if (const std::size_t changed = ChangedTexts(whole, load); changed != 0) {
    detail += "; " + std::to_string(changed) + " texts changed";
    return Outcome::Silent;
  }
  if (lost == 0 && load.skipped == 0) return Outcome::Whole;
  return static_cast<std::int64_t>(lost) <= load.skipped ? Outcome::Reported : Outcome::Silent;
}

// --- named damage

// One damaged bit of each part of the example drawings, at a place where the drawing was read as
// whole or with other values before the parts' check values were read.
TEST(DwgSectionChecks, ADamagedPartFailsTheLoadByName) {
  if (!fs::exists(kDwgDir)) GTEST_SKIP() << "fixtures absent: " << kDwgDir;
  const char* kHeader = "DWG file header is corrupted";
  const char* kVars = "DWG header variables section is corrupted";
  const char* kClasses = "DWG classes section is corrupted";
  const struct {
    const char* file;
    const char* part;
    std::size_t at;  // from the part's start; -n: n bytes before its end
    std::uint8_t mask;
    const char* message;
  } cases[] = {
      {"example_r14.dwg", "file header", 0x23, 0x01, kHeader},                 // the classes' offset
      {"example_r14.dwg", "file header", 0x13, 0x08, kHeader},                 // the code page
      {"example_2000.dwg", "file header", 0x13, 0x02, kHeader},
      {"example_r13.dwg", "file header", 0x47, 0x10, kHeader},                 // the CRC
      {"example_2000.dwg", "file header", std::size_t(-3), 0x01, kHeader},     // the sentinel
      {"example_r14.dwg", "header variables", 3, 0x04, kVars},                 // the sentinel
      {"example_r14.dwg", "header variables", 17, 0x01, kVars},                // the size
      {"example_r14.dwg", "header variables", 200, 0x20, kVars},               // the data
      {"example_2000.dwg", "header variables", std::size_t(-17), 0x80, kVars}, // the CRC
      {"example_2000.dwg", "header variables", std::size_t(-1), 0x01, kVars},  // the end sentinel
      {"example_r14.dwg", "classes", 0, 0x40, kClasses},
      {"example_2000.dwg", "classes", 0, 0x01, kClasses},
      {"example_r13.dwg", "classes", 18, 0x02, kClasses},
      {"example_r14.dwg", "classes", 900, 0x08, kClasses},
      {"example_2000.dwg", "classes", std::size_t(-8), 0x10, kClasses},
      {"example_2004.dwg", "file header", 0x80 + 0x30, 0x01, kHeader},          // encrypted: a page id
      {"example_2010.dwg", "file header", 0x80 + 0x2A, 0x04, kHeader},
      {"example_2004.dwg", "page map", 20 + 40, 0x02, "DWG page map is corrupted"},
      {"example_2010.dwg", "page map", 9, 0x01, "DWG page map is corrupted"},
      {"example_2004.dwg", "section map", 20 + 100, 0x08, "DWG section map is corrupted"},
      {"example_2010.dwg", "section map", 20 + 7, 0x40, "DWG section map is corrupted"},
      {"example_2004.dwg", "header variables", 32 + 60, 0x01, "DWG header variables section page is corrupted"},
      {"example_2010.dwg", "header variables", 32 + 5, 0x10, "DWG header variables section page is corrupted"},
      {"example_2004.dwg", "classes", 32 + 300, 0x80, "DWG classes section page is corrupted"},
      {"example_2010.dwg", "classes", 4, 0x01, "DWG classes section page is corrupted"},
      {"example_2004.dwg", "object map", 32 + 17, 0x04, "DWG object map section page is corrupted"},
      {"example_2010.dwg", "object map", 8, 0x20, "DWG object map section page is corrupted"},
      {"example_2004.dwg", "template", 32 + 2, 0x01, "DWG template section page is corrupted"},
      {"example_2010.dwg", "template", 20, 0x02, "DWG template section page is corrupted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", " + c.part + " " + std::to_string(static_cast<std::ptrdiff_t>(c.at)));
    std::string bytes = LoadBytes(kDwgDir / c.file);
    const Span span = Parts(bytes).at(c.part);
    const std::size_t at = span.offset + (static_cast<std::ptrdiff_t>(c.at) < 0 ? span.size + c.at : c.at);
    ASSERT_LT(at, span.offset + span.size);
    bytes[at] = static_cast<char>(bytes[at] ^ c.mask);
    std::string message;
    LoadCopy(bytes, message);
    EXPECT_EQ(message, c.message);
  }
}

// One bit of the version text of a later drawing that names an older version the R12 reader reads:
// that reader failed with "Stream read error", a part of a layout the file does not have. The
// message names the version text. Every other flip of the version text fails too: as a version the
// readers do not know, or by the file header's CRC (R13 to 2000), which covers the text.
TEST(DwgSectionChecks, AFlippedVersionTextIsNamed) {
  if (!fs::exists(kDwgDir)) GTEST_SKIP() << "fixtures absent: " << kDwgDir;
  const std::string kNotTheFiles = "DWG version ID is not one the reader knows for a file laid out as R13 or later: ";
  const struct {
    const char* file;
    std::size_t at;
    std::uint8_t mask;
    const char* text;  // the version text after the flip
  } cases[] = {
      {"example_r13.dwg", 4, 0x01, "AC1002"},
      {"example_r14.dwg", 4, 0x01, "AC1004"},
      {"example_2010.dwg", 4, 0x02, "AC1004"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string bytes = LoadBytes(kDwgDir / c.file);
    bytes[c.at] = static_cast<char>(bytes[c.at] ^ c.mask);
    std::string message;
    LoadCopy(bytes, message);
    EXPECT_EQ(message, kNotTheFiles + '"' + c.text + '"');
  }
  for (const char* file : {"example_r13.dwg", "example_r14.dwg", "example_2000.dwg", "example_2004.dwg",
                           "example_2007.dwg", "example_2010.dwg"}) {
    std::string bytes = LoadBytes(kDwgDir / file);
    std::map<std::string, int> messages;
    for (std::size_t at = 0; at < 6; ++at) {
      for (int bit = 0; bit < 8; ++bit) {
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
        std::string message;
        LoadCopy(bytes, message);
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
        const bool named = message.rfind("Unsupported old DWG version ID: ", 0) == 0 ||
                           message.rfind("Unsupported new DWG version ID: ", 0) == 0 ||
                           message.rfind(kNotTheFiles, 0) == 0 || message == "DWG file header is corrupted";
        EXPECT_TRUE(named) << file << " byte " << at << ", bit " << bit << ": " << message;
        ++messages[message.substr(0, message.find(':'))];
      }
    }
    std::printf("%s, every bit of the version text:", file);
    for (const auto& [text, count] : messages) std::printf(" %d %s;", count, text.c_str());
    std::printf("\n");
  }
}

// A classes section whose frame checks but whose last record is cut off by its size (the CRC and the
// end sentinel written after the shorter data, as a faulty writer would) fails by its own name;
// before, the record was read on from the check bytes and the load said nothing.
TEST(DwgSectionChecks, AClassRecordThatCannotBeReadFailsTheClassesSection) {
  if (!fs::exists(kDwgDir)) GTEST_SKIP() << "fixtures absent: " << kDwgDir;
  const struct {
    const char* file;
    std::size_t cut;  // bytes taken off the class data
  } cases[] = {{"example_r13.dwg", 1}, {"example_r14.dwg", 3}, {"example_2000.dwg", 2}, {"example_2000.dwg", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", " + std::to_string(c.cut) + " bytes cut");
    std::string bytes = LoadBytes(kDwgDir / c.file);
    const Span span = Parts(bytes).at("classes");
    const std::size_t size = Le32(bytes, span.offset + 16) - c.cut;
    for (int i = 0; i < 4; ++i) bytes[span.offset + 16 + i] = static_cast<char>(size >> (8 * i));
    const auto* section = reinterpret_cast<const std::uint8_t*>(bytes.data()) + span.offset;
    const std::uint16_t crc = DwgCrc16(section + 16, 4 + size);
    const std::size_t at = span.offset + 20 + size;
    bytes[at] = static_cast<char>(crc & 0xFF);
    bytes[at + 1] = static_cast<char>(crc >> 8);
    // The end sentinel: the start sentinel with every bit inverted.
    for (std::size_t i = 0; i < 16; ++i) bytes[at + 2 + i] = static_cast<char>(~bytes[span.offset + i]);
    std::string message;
    LoadCopy(bytes, message);
    EXPECT_EQ(message, "DWG classes section is corrupted");
  }
}

// The Reed-Solomon code of a 2007 data page corrects two bytes in a block and finds most worse
// damage, but now and then takes a block with more for another code word. Damage of that kind in
// public drawings: five bytes of a block of the object map's page made the page decompress to 274
// of its 676 bytes, and the zeros after them read as a map written without check values (the
// drawing loaded without its line); three bytes of the template's page turned its measurement from
// metric to imperial. Both loaded without a word; the page's size and sum tell.
TEST(DwgSectionChecks, A2007PageTheCodeMisreadsFailsTheLoad) {
  struct Change {
    std::size_t at;
    std::uint8_t mask;
  };
  const struct {
    const char* file;
    const char* section;
    std::vector<Change> damage;
    const char* message;
  } cases[] = {
      {"2007/Line.dwg",
       "AcDb:Handles",
       {{0xef61, 0x18}, {0xef4c, 0x06}, {0xee14, 0xf3}, {0xedc0, 0xaf}, {0xeea1, 0xc3}},
       "DWG object map section page is corrupted"},
      {"example_2007.dwg",
       "AcDb:Template",
       {{0x6b340, 0xd3}, {0x6b385, 0x31}, {0x6b3fb, 0xa5}},
       "DWG template section page is corrupted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = kDwgDir / c.file;
    if (!fs::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
    std::string bytes = LoadBytes(path);
    const Layout2007 layout = ReadLayout2007(bytes);
    const auto section = std::find_if(layout.sections.begin(), layout.sections.end(),
                                      [&](const Section2007& s) { return s.name == c.section; });
    ASSERT_NE(section, layout.sections.end());
    const Span page = layout.pages.at(section->pages.at(0).id);
    for (const Change& d : c.damage) {
      ASSERT_GE(d.at, page.offset);
      ASSERT_LT(d.at, page.offset + page.size);
      bytes[d.at] = static_cast<char>(bytes[d.at] ^ d.mask);
    }
    std::string message;
    LoadCopy(bytes, message);
    EXPECT_EQ(message, c.message);
  }
}

// A page whose code is sound but whose bytes are not the ones the section map states: the template
// page of one public 2007 drawing (imperial) in the place of another's (metric), both one code
// block of the same size. It loaded as the other drawing's measurement without a word.
TEST(DwgSectionChecks, A2007PageOtherThanTheMapStatesFailsTheLoad) {
  const fs::path target = kDwgDir / "example_2007.dwg";
  const fs::path source = kDwgDir / "2007" / "Line.dwg";
  if (!fs::exists(target) || !fs::exists(source)) GTEST_SKIP() << "fixtures absent: " << kDwgDir;
  std::string bytes = LoadBytes(target);
  const std::string other = LoadBytes(source);
  const auto templatePage = [](const std::string& file) {
    const Layout2007 layout = ReadLayout2007(file);
    for (const Section2007& s : layout.sections) {
      if (s.name == "AcDb:Template") return layout.pages.at(s.pages.at(0).id);
    }
    return Span{};
  };
  const Span to = templatePage(bytes);
  const Span from = templatePage(other);
  ASSERT_EQ(to.size, from.size);
  ASSERT_NE(to.size, 0u);
  ASSERT_NE(bytes.substr(to.offset, to.size), other.substr(from.offset, from.size));
  bytes.replace(to.offset, to.size, other, from.offset, from.size);
  std::string message;
  LoadCopy(bytes, message);
  EXPECT_EQ(message, "DWG template section page is corrupted");
}

// One bit of an objects data page of the public 2004 example (found by a denser sweep of its pages)
// changes how the page decompresses, so that an entry of the object map points at a whole object
// of another handle: read under the entry's handle it changed a text and lost three objects, where
// the load said it left out 16 of them. The page's sum tells the damage, and the object's own handle
// tells the entry names another object: the load fails naming the objects section's page.
TEST(DwgSectionChecks, ADamagedPageThatMovesAnObjectUnderAnotherEntryFailsTheLoad) {
  const fs::path path = kDwgDir / "example_2004.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "fixture absent: " << path;
  std::string bytes = LoadBytes(path);
  std::string message;
  Load whole = LoadCopy(bytes, message);
  ASSERT_EQ(message, "");
  const Span page = Parts(bytes).at("objects page 3");
  ASSERT_LT(12400u, page.size);
  bytes[page.offset + 12400] ^= 0x10;
  std::string detail;
  EXPECT_EQ(Judge(whole, bytes, detail), Outcome::Failed) << detail;
  EXPECT_EQ(detail, "DWG objects section page is corrupted");
}

// --- sweeps

// Each damaged load of a large drawing costs as much as the intact one while the damage is not
// found. The sweeps take one bit of every k-th byte of a part (k so that about 64 bytes are
// taken, the bit moving with the byte); with QUORVI_FULL_DAMAGE_SWEEPS set in the environment they
// take every bit of every byte.
bool FullSweeps() { return std::getenv("QUORVI_FULL_DAMAGE_SWEEPS") != nullptr; }

// Flips bits of `span` one at a time, loads each damaged copy and judges it against the intact
// load; `seen(place in the span, bit, outcome, detail)` takes each. One bit of every k-th byte, k
// so that about `bytesTaken` bytes are taken and the bit moving with the byte; every bit of every
// byte with full sweeps. The bytes are given back as they were. Returns what was taken, for the
// report.
template <typename Seen>
std::string FlipEachBit(std::string& bytes, const Span& span, std::size_t bytesTaken, const Load& whole, Seen&& seen) {
  const bool every = FullSweeps();
  const std::size_t stride = every ? 1 : std::max<std::size_t>(1, span.size / bytesTaken);
  for (std::size_t p = span.offset; p < span.offset + span.size; p += stride) {
    for (int bit = 0; bit < 8; ++bit) {
      if (!every && static_cast<std::size_t>(bit) != (p / stride) % 8) continue;
      const char mask = static_cast<char>(1 << bit);
      bytes[p] ^= mask;
      std::string detail;
      const Outcome o = Judge(whole, bytes, detail);
      bytes[p] ^= mask;
      seen(p - span.offset, bit, o, detail);
    }
  }
  return every ? "every bit" : "one bit of every " + std::to_string(stride) + "th byte";
}

// Only the drawing's own objects count: the model gives what it makes itself (the lines of a
// region's outline, the blocks of dimensions) handles after the drawing's, which shift when an
// object is left out. `image` is the drawing's rebuilt sections, whose object map names them;
// false when it names none.
bool KeepTheDrawingsOwnObjects(Load& whole, const std::vector<std::uint8_t>& image) {
  std::set<std::uint64_t> mapped;
  for (const auto& object : dwgtest::ObjectMap(std::string(image.begin(), image.end()))) mapped.insert(object.first);
  std::erase_if(whole.objects, [&](const ModelObject& o) { return mapped.count(o.Handle) == 0; });
  std::erase_if(whole.texts, [&](const auto& text) { return mapped.count(text.first) == 0; });
  return !mapped.empty();
}

struct Sweep {
  const char* file;
  const char* part;
};

std::string SweepName(const ::testing::TestParamInfo<Sweep>& info) {
  std::string name = std::string(info.param.file) + "_" + info.param.part;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

std::vector<Sweep> Sweeps() {
  std::vector<Sweep> sweeps;
  for (const char* file : {"example_r13.dwg", "example_r14.dwg", "example_2000.dwg", "example_2004.dwg", "example_2007.dwg",
                           "example_2010.dwg"}) {
    for (const char* part : {"file header", "header variables", "classes"}) sweeps.push_back(Sweep{file, part});
  }
  for (const char* file : {"example_2004.dwg", "example_2007.dwg", "example_2010.dwg"}) {
    for (const char* part : {"page map", "section map"}) sweeps.push_back(Sweep{file, part});
  }
  return sweeps;
}

class DwgSectionChecksSweep : public ::testing::TestWithParam<Sweep> {};

TEST_P(DwgSectionChecksSweep, FlippedBitsFailOrLoadAsTheDrawing) {
  const fs::path path = kDwgDir / GetParam().file;
  if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  std::string bytes = LoadBytes(path);
  std::string message;
  const Load whole = LoadCopy(bytes, message);
  ASSERT_EQ(message, "");
  const Span span = Parts(bytes).at(GetParam().part);
  // From 2004 on the code page word of the file header (0x13) is covered by no check value, and
  // no checked part of the file holds the code page again (the header variables carry none): a
  // flip to another code page the format defines cannot be told from a drawing saved with it.
  const std::string version = bytes.substr(0, 6);
  const bool unguardedCodePage = version == "AC1018" || version == "AC1021" || version == "AC1024";
  std::array<int, 4> tally{};
  int unguarded = 0;
  const std::string taken =
      FlipEachBit(bytes, span, 64, whole, [&](std::size_t at, int bit, Outcome o, const std::string& detail) {
        if (o == Outcome::Silent && unguardedCodePage && (span.offset + at == 0x13 || span.offset + at == 0x14)) {
          ++unguarded;
          return;
        }
        ++tally[static_cast<std::size_t>(o)];
        EXPECT_NE(o, Outcome::Silent) << GetParam().part << " byte " << at << ", bit " << bit << ": " << detail;
      });
  std::printf("%s, %s (%zu bytes), %s: %d failed, %d whole, %d reported, %d silent, %d code page (unguarded)\n",
              GetParam().file, GetParam().part, span.size, taken.c_str(), tally[0], tally[1], tally[2], tally[3],
              unguarded);
}

INSTANTIATE_TEST_SUITE_P(RealDrawings, DwgSectionChecksSweep, ::testing::ValuesIn(Sweeps()), SweepName);

// One bit of a data page of the objects section of a 2004 or 2010 drawing: the page's sum tells the
// damage, and the page's place in the section tells which objects lie in it. The load fails naming
// the objects section's page, or leaves out and counts what it lost, or is the drawing; never
// silent, never another part's message (a damaged table entry or block header, which other objects
// find by handle, said the file header was damaged). The sweep takes one bit of every k-th byte of
// each page (about 24 a page); with QUORVI_FULL_DAMAGE_SWEEPS every bit of every byte.
class DwgObjectPagesSweep : public ::testing::TestWithParam<const char*> {};

TEST_P(DwgObjectPagesSweep, FlippedBitsFailByTheObjectsPageOrAreReported) {
  const fs::path path = kDwgDir / GetParam();
  if (!fs::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
  std::string bytes = LoadBytes(path);
  std::string message;
  Load whole = LoadCopy(bytes, message);
  ASSERT_EQ(message, "");
  const auto* file = reinterpret_cast<const std::uint8_t*>(bytes.data());
  ASSERT_TRUE(KeepTheDrawingsOwnObjects(whole, bytes.substr(0, 6) == "AC1018" ? RebuildDwg2004(file, bytes.size())
                                                                               : RebuildDwg2010(file, bytes.size())));
  std::map<std::string, int> messages;
  std::array<int, 4> tally{};
  int pages = 0;
  for (const auto& [part, span] : Parts(bytes)) {
    if (part.rfind("objects page ", 0) != 0) continue;
    ++pages;
    FlipEachBit(bytes, span, 24, whole, [&](std::size_t at, int bit, Outcome o, const std::string& detail) {
      ++tally[static_cast<std::size_t>(o)];
      if (o == Outcome::Failed) {
        ++messages[detail];
        EXPECT_EQ(detail, "DWG objects section page is corrupted") << part << " byte " << at;
      }
      EXPECT_NE(o, Outcome::Silent) << part << " byte " << at << ", bit " << bit << ": " << detail;
    });
  }
  ASSERT_GT(pages, 0);
  std::printf("%s, %d objects pages, %s: %d failed, %d whole, %d reported, %d silent\n", GetParam(), pages,
              FullSweeps() ? "every bit" : "one bit of about 24 bytes a page", tally[0], tally[1], tally[2], tally[3]);
  for (const auto& [text, count] : messages) std::printf("  %d: %s\n", count, text.c_str());
}

INSTANTIATE_TEST_SUITE_P(RealDrawings, DwgObjectPagesSweep, ::testing::Values("example_2004.dwg", "example_2010.dwg"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, 12);
                         });

// Damage beyond what the code of a 2007 data page corrects: a few bytes changed in one block of 255
// (the code corrects two). The load fails, or leaves out and counts what it lost, or is the drawing;
// never silent. The sweep takes a few blocks of every coded page of two drawings with five bytes in
// a block; with QUORVI_FULL_DAMAGE_SWEEPS it takes every 2007 drawing, more blocks, and three, five
// and nine bytes.
TEST(DwgSectionChecks2007, DamageBeyondWhatTheCodeCorrectsFailsOrIsReported) {
  if (!fs::exists(kDwgDir / "2007")) GTEST_SKIP() << "fixtures absent: " << kDwgDir / "2007";
  const bool every = FullSweeps();
  std::vector<fs::path> files{kDwgDir / "example_2007.dwg", kDwgDir / "2007" / "Line.dwg"};
  if (every) {
    for (const auto& e : fs::directory_iterator(kDwgDir / "2007")) {
      if (e.path().extension() == ".dwg" && e.path().filename() != "Line.dwg") files.push_back(e.path());
    }
  }
  const std::vector<int> errorCounts = every ? std::vector<int>{3, 5, 9} : std::vector<int>{5};
  const std::size_t blocksPerPage = every ? 24 : 3;
  std::uint32_t state = 12345;
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<std::size_t>(state >> 8);
  };
  for (const fs::path& path : files) {
    std::string bytes = LoadBytes(path);
    std::string message;
    Load whole = LoadCopy(bytes, message);
    ASSERT_EQ(message, "") << path;
    ASSERT_TRUE(KeepTheDrawingsOwnObjects(whole, RebuildDwg2007(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())))
        << path;
    const Layout2007 layout = ReadLayout2007(bytes);
    std::array<int, 4> tally{};
    for (const int errors : errorCounts) {
      for (const Section2007& section : layout.sections) {
        if (!section.coded) continue;
        for (const Page2007& page : section.pages) {
          const Span span = layout.pages.at(page.id);
          const std::size_t blocks = static_cast<std::size_t>((((page.compressed + 7) & ~std::uint64_t{7}) + 250) / 251);
          for (std::size_t t = 0; t < std::min(blocks, blocksPerPage); ++t) {
            const std::size_t block = (t * 7919) % blocks;
            // Byte i of block j lies at j + i * blocks; the damage goes into the data bytes.
            std::vector<std::pair<std::size_t, char>> changes;
            std::set<std::size_t> rows;
            while (rows.size() < static_cast<std::size_t>(errors)) {
              const std::size_t row = next() % 251;
              if (!rows.insert(row).second) continue;
              changes.emplace_back(span.offset + block + row * blocks, static_cast<char>(1 + next() % 255));
            }
            for (const auto& [at, mask] : changes) bytes[at] = static_cast<char>(bytes[at] ^ mask);
            std::string detail;
            const Outcome o = Judge(whole, bytes, detail, true);
            for (const auto& [at, mask] : changes) bytes[at] = static_cast<char>(bytes[at] ^ mask);
            ++tally[static_cast<std::size_t>(o)];
            EXPECT_NE(o, Outcome::Silent) << path.filename() << ", " << section.name << " page " << page.id << " block "
                                          << block << ", " << errors << " bytes: " << detail;
          }
        }
      }
    }
    std::printf("%s, damage beyond the code of the data pages: %d failed, %d whole, %d reported, %d silent\n",
                path.filename().c_str(), tally[0], tally[1], tally[2], tally[3]);
  }
}

}  // namespace
}  // namespace quorvi

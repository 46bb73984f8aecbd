// The template drawings' records laid out as the CAD program's own R11 drawings lay out theirs: every
// entity record's fields end where its check value begins; a record of a kind, header flags and
// options that a real drawing also holds has its fields at the same offsets and, without a text,
// the same length; every SEQEND gives the offset of the record that begins its sequence; and the
// table records hold their fields where the real drawings' records hold them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cad/formats/dwg12_record_layout.h"
#include "cad/formats/dwg12_test_bits.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const char* const kTemplates[] = {"Init.dll",   "f4d001.dll", "f6d001.dll", "f6d002.dll",
                                  "f7d001.dll", "f7d002.dll", "f14d001.dll"};
const char* const kRealR11[] = {"r11/entities-2d.dwg", "r11/entities-3d.dwg"};

Bytes LoadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path RealPath(const char* name) { return fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg" / name; }
fs::path TemplatePath(const char* name) { return fs::path(QUORVI_PROGRAM_DIR) / name; }

std::vector<std::size_t> Records(const Bytes& b) { return dwgtest::R12Records(std::string(b.begin(), b.end())); }

std::uint32_t Le(const Bytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b.at(at + static_cast<std::size_t>(i));
  return v;
}

double Rd(const Bytes& b, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | b.at(at + static_cast<std::size_t>(i));
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(TemplateLayout, EntityRecordsAsTheCadProgramLaysThemOut) {
  std::map<std::pair<int, int>, std::vector<dwg12test::RecordLayout>> real;
  for (const char* name : kRealR11) {
    if (!fs::exists(RealPath(name))) GTEST_SKIP() << "fixture absent: " << RealPath(name);
    const Bytes b = LoadFile(RealPath(name));
    for (const std::size_t p : Records(b)) {
      const auto layout = dwg12test::LayoutOf(b, p);
      if (!layout) continue;  // a kind the templates do not write
      EXPECT_EQ(layout->FieldsEnd() + 2, layout->Length) << name << ": record at " << p;
      real[{layout->Kind, layout->Flags}].push_back(*layout);
    }
  }
  std::set<std::pair<int, int>> compared;
  for (const char* name : kTemplates) {
    const Bytes b = LoadFile(TemplatePath(name));
    ASSERT_FALSE(b.empty()) << TemplatePath(name);
    for (const std::size_t p : Records(b)) {
      const auto layout = dwg12test::LayoutOf(b, p);
      ASSERT_TRUE(layout) << name << ": record at " << p << " of kind " << int(b[p]);
      EXPECT_EQ(layout->FieldsEnd() + 2, layout->Length) << name << ": record at " << p << " of kind " << int(b[p]);
      const auto same = real.find({layout->Kind, layout->Flags});
      if (same == real.end()) continue;
      for (const dwg12test::RecordLayout& r : same->second) {
        if (r.Options != layout->Options) continue;
        EXPECT_EQ(dwg12test::Signature(*layout), dwg12test::Signature(r)) << name << ": record at " << p;
        if (!layout->HasText) {
          EXPECT_EQ(layout->Length, r.Length) << name << ": record at " << p;
        }
        compared.insert({layout->Kind, layout->Flags});
      }
    }
  }
  // The lines and the ends of sequences are written with the flags the real drawings use.
  EXPECT_EQ(compared, (std::set<std::pair<int, int>>{{1, 0}, {17, 0}}));
}

// The record that begins each sequence: an INSERT followed by attributes, or a POLYLINE.
void ExpectSeqendsNameTheirSequences(const Bytes& b, const std::string& name, int& seqends) {
  std::size_t first = 0;
  for (const std::size_t p : Records(b)) {
    const std::uint8_t kind = b[p], flags = b[p + 1];
    if ((kind == 14 && (flags & 0x80) != 0) || kind == 19) first = p;
    if (kind != 17) continue;
    const auto layout = dwg12test::LayoutOf(b, p);
    ASSERT_TRUE(layout) << name << ": SEQEND at " << p;
    EXPECT_NE(first, 0u) << name << ": SEQEND at " << p << " closes nothing";
    EXPECT_EQ(Le(b, p + layout->Fields.back().Offset, 4), first) << name << ": SEQEND at " << p;
    ++seqends;
  }
}

TEST(TemplateLayout, EachSeqendGivesTheRecordThatBeginsItsSequence) {
  int real = 0, ours = 0;
  for (const char* name : kRealR11) {
    if (!fs::exists(RealPath(name))) GTEST_SKIP() << "fixture absent: " << RealPath(name);
    ExpectSeqendsNameTheirSequences(LoadFile(RealPath(name)), name, real);
  }
  for (const char* name : kTemplates) ExpectSeqendsNameTheirSequences(LoadFile(TemplatePath(name)), name, ours);
  EXPECT_EQ(real, 4);
  EXPECT_GT(ours, 0);
}

// What a table record holds at a fixed offset, the same in the real drawings' records and ours.
struct TableField {
  std::size_t header;  // the table's header in the file header
  const char* what;
  std::function<bool(const Bytes&, std::size_t)> holds;  // record bytes, record offset
};

TEST(TemplateLayout, TableRecordsHoldTheirFieldsWhereRealDrawingsDo) {
  auto text = [](std::size_t at, const char* s) {
    return [at, s](const Bytes& b, std::size_t r) { return std::memcmp(b.data() + r + at, s, std::strlen(s) + 1) == 0; };
  };
  auto rd = [](std::size_t at, double v) { return [at, v](const Bytes& b, std::size_t r) { return Rd(b, r + at) == v; }; };
  auto positive = [](std::size_t at) { return [at](const Bytes& b, std::size_t r) { return Rd(b, r + at) > 0.0; }; };
  auto rs = [](std::size_t at, std::uint32_t v) { return [at, v](const Bytes& b, std::size_t r) { return Le(b, r + at, 2) == v; }; };
  auto rc = [](std::size_t at, std::uint32_t v) { return [at, v](const Bytes& b, std::size_t r) { return b.at(r + at) == v; }; };
  const TableField fields[] = {
      {0x36, "layer: the word after the name", rs(33, 0xFFFF)},
      {0x36, "layer: colour 7", rs(35, 7)},
      {0x36, "layer: line type 0", rs(37, 0)},
      {0x40, "style: the word after the name", rs(33, 0xFFFF)},
      {0x40, "style: width factor", rd(43, 1.0)},
      // The font file: the real drawings' "txt", the forms' Korean face by its file.
      {0x40, "style: font",
       [&](const Bytes& b, std::size_t r) { return text(68, "txt")(b, r) || text(68, "malgun.ttf")(b, r); }},
      {0x4A, "line type: name", text(1, "CONTINUOUS")},
      {0x4A, "line type: the word after the name", rs(33, 0xFFFF)},
      {0x4A, "line type: description", text(35, "Solid line")},
      {0x4A, "line type: alignment", rc(83, 'A')},
      {0x4A, "line type: no dashes", rc(84, 0)},
      {0x500, "viewport: name", text(1, "*ACTIVE")},
      {0x500, "viewport: the word after the name", rs(33, 0xFFFF)},
      {0x500, "viewport: upper right corner", [&](const Bytes& b, std::size_t r) { return rd(51, 1.0)(b, r) && rd(59, 1.0)(b, r); }},
      {0x500, "viewport: view direction", [&](const Bytes& b, std::size_t r) { return rd(91, 0)(b, r) && rd(99, 0)(b, r) && rd(107, 1)(b, r); }},
      {0x500, "viewport: view height", positive(123)},
      {0x500, "viewport: aspect", positive(147)},
      {0x500, "viewport: lens length", rd(155, 50.0)},
      {0x500, "viewport: circle zoom", rs(181, 100)},
      {0x500, "viewport: snap spacing", [&](const Bytes& b, std::size_t r) { return rd(219, 1.0)(b, r) && rd(227, 1.0)(b, r); }},
  };
  // The first record of the table that is not deleted.
  auto firstRecord = [](const Bytes& b, std::size_t header) -> std::size_t {
    const std::size_t size = Le(b, header, 2), count = Le(b, header + 2, 2), start = Le(b, header + 6, 4);
    for (std::size_t i = 0; i < count; ++i)
      if ((b.at(start + i * size) & 0x80) == 0) return start + i * size;
    return 0;
  };
  std::vector<std::pair<std::string, Bytes>> files;
  for (const char* name : kRealR11) {
    if (!fs::exists(RealPath(name))) GTEST_SKIP() << "fixture absent: " << RealPath(name);
    files.emplace_back(name, LoadFile(RealPath(name)));
  }
  for (const char* name : kTemplates) files.emplace_back(name, LoadFile(TemplatePath(name)));
  for (const auto& [name, b] : files) {
    for (const TableField& f : fields) {
      const std::size_t r = firstRecord(b, f.header);
      ASSERT_NE(r, 0u) << name << ": " << f.what;
      EXPECT_TRUE(f.holds(b, r)) << name << ": " << f.what;
    }
  }
}

}  // namespace
}  // namespace quorvi

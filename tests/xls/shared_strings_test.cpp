// The shared-string table across record boundaries: every record at most 8,224 bytes, a text's
// count and flags never split, a continued text resuming with its flags byte, a UTF-16 character
// never cut. Checked by reading the records back by those rules, and by the outside reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "xls/record.h"
#include "xls/shared_strings.h"
#include "xls/xls.h"
#include "xls_test_support.h"

namespace quorvi::xls {
namespace {

struct Record {
  std::uint16_t id;
  std::vector<std::uint8_t> data;
};

std::vector<Record> records_of(const ByteSink& out) {
  std::vector<Record> records;
  const auto& b = out.data();
  for (std::size_t pos = 0; pos + 4 <= b.size();) {
    const std::size_t len = static_cast<std::size_t>(b[pos + 2] | b[pos + 3] << 8);
    records.push_back({static_cast<std::uint16_t>(b[pos] | b[pos + 1] << 8),
                       std::vector<std::uint8_t>(b.begin() + static_cast<long>(pos) + 4,
                                                 b.begin() + static_cast<long>(pos + 4 + len))});
    pos += 4 + len;
  }
  return records;
}

// Reads the texts of SST and its CONTINUE records back; fails the test on a broken rule.
std::vector<std::u16string> read_sst(const std::vector<Record>& records) {
  std::vector<std::u16string> texts;
  EXPECT_EQ(records.at(0).id, rec::kSst);
  std::size_t r = 0, pos = 8;
  const std::uint32_t unique = records[0].data[4] | records[0].data[5] << 8 | records[0].data[6] << 16 |
                               static_cast<std::uint32_t>(records[0].data[7]) << 24;
  for (std::uint32_t i = 0; i < unique; ++i) {
    if (pos == records[r].data.size()) {
      ++r;
      pos = 0;
      EXPECT_EQ(records.at(r).id, rec::kContinue);
    }
    const auto* d = &records[r].data;
    EXPECT_LE(pos + 3, d->size()) << "the count and flags of text " << i << " are split";
    std::size_t left = static_cast<std::size_t>((*d)[pos] | (*d)[pos + 1] << 8);
    bool wide = (*d)[pos + 2] & 1;
    pos += 3;
    std::u16string text;
    while (true) {
      const std::size_t unit = wide ? 2 : 1;
      const std::size_t avail = (d->size() - pos) / unit;
      const std::size_t take = std::min(avail, left);
      for (std::size_t k = 0; k < take; ++k, pos += unit) {
        text += wide ? static_cast<char16_t>((*d)[pos] | (*d)[pos + 1] << 8) : static_cast<char16_t>((*d)[pos]);
      }
      left -= take;
      if (left == 0) break;
      EXPECT_EQ(pos, d->size()) << "a UTF-16 character of text " << i << " is cut";
      ++r;
      EXPECT_EQ(records.at(r).id, rec::kContinue);
      d = &records[r].data;
      wide = (*d)[0] & 1;  // a continued text resumes with its flags
      pos = 1;
    }
    texts.push_back(text);
  }
  return texts;
}

struct SplitCase {
  const char* name;
  std::size_t first_length;  // Latin characters of the first text
  std::u16string second;
  std::size_t sst_data;       // bytes of the SST record's data
  std::size_t continue_data;  // bytes of the first CONTINUE record's data
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SstSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SstSplit, RecordsFollowTheRules) {
  const SplitCase& c = GetParam();
  const std::u16string first(c.first_length, u'a');
  std::vector<std::u16string_view> texts = {first, c.second};
  ByteSink out;
  write_sst(out, 0, 2, texts);
  const auto records = records_of(out);
  ASSERT_GE(records.size(), 3u);  // SST, CONTINUE, EXTSST
  for (const Record& r : records) EXPECT_LE(r.data.size(), kMaxRecordData);
  EXPECT_EQ(records[0].data.size(), c.sst_data);
  EXPECT_EQ(records[1].data.size(), c.continue_data);
  EXPECT_EQ(records.back().id, rec::kExtSst);
  const auto back = read_sst(records);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], first);
  EXPECT_EQ(back[1], c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, SstSplit,
    ::testing::Values(
        // 8 bytes of counts, 3 of count and flags: 8,213 Latin characters fill the record.
        SplitCase{"straddling", 10000, u"b", 8224, 1 + 1787 + 4},
        // After the first text exactly 3 bytes are left: the next text's count and flags would fit
        // but not its first character, so it starts in the CONTINUE record.
        SplitCase{"header_at_boundary", 8210, u"hello", 8221, 3 + 5},
        // 4 bytes left: count, flags and one character here, the rest after a flags byte.
        SplitCase{"one_character_fits", 8209, u"hello", 8224, 1 + 4},
        // 8 bytes left for a UTF-16 text: count, flags and two characters; the odd byte stays
        // empty rather than cut the third character.
        SplitCase{"utf16_character_at_boundary", 8205, u"측량부", 8223, 1 + 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SstSplit, ManyTextsKeepTheirOrderAndExtSstPointsAtThem) {
  std::vector<std::u16string> owned;
  for (int i = 0; i < 3000; ++i) owned.push_back(u"측점-" + std::u16string(static_cast<std::size_t>(i % 17), u'x'));
  std::vector<std::u16string_view> texts(owned.begin(), owned.end());
  ByteSink out;
  out.zeros(100);  // the SST starts at stream offset 100
  write_sst(out, 0, 3000, texts);
  ByteSink sst;
  sst.bytes(std::span(out.data()).subspan(100));
  const auto records = records_of(sst);
  for (const Record& r : records) EXPECT_LE(r.data.size(), kMaxRecordData);
  const auto back = read_sst(records);
  ASSERT_EQ(back.size(), owned.size());
  for (std::size_t i = 0; i < owned.size(); ++i) EXPECT_EQ(back[i], owned[i]) << i;
  // EXTSST: buckets of 24 texts (3,000 / 128 rounded up); each entry at a text's count field.
  const Record& ext = records.back();
  ASSERT_EQ(ext.id, rec::kExtSst);
  EXPECT_EQ(ext.data[0] | ext.data[1] << 8, 24);
  EXPECT_EQ(ext.data.size(), 2 + 8 * 125u);
  const std::uint32_t first = ext.data[2] | ext.data[3] << 8 | ext.data[4] << 16;
  const std::uint16_t offset = static_cast<std::uint16_t>(ext.data[6] | ext.data[7] << 8);
  EXPECT_EQ(first, 100 + 4 + 8u);  // the first text follows the SST header and its counts
  EXPECT_EQ(offset, 12);            // from the start of its record's header
}

// The same boundaries, read by the outside reader: the SST's layout depends only on its texts,
// so a sheet with these texts in order puts them at the same places.
TEST(SstSplit, OutsideReaderReadsTextsAcrossBoundaries) {
  test::ScratchDir dir;
  Book book;
  Sheet* sheet = book.AddSheet("Sheet1");
  const std::string korean = cp949("측량부 ₁₂ △");
  const std::vector<std::string> texts = {std::string(8206, 'a'), korean, std::string(8210, 'b'), "hello",
                                          std::string(20000, 'c'), korean + korean};
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) ASSERT_TRUE(sheet->WriteText(i, 0, texts[static_cast<std::size_t>(i)]));
  ASSERT_TRUE(book.Save(dir.file("sst.xls")));
  const auto dump = test::dump_xls(dir.file("sst.xls"));
  ASSERT_EQ(dump.error, "") << dump.output.substr(0, 2000);
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    EXPECT_EQ(dump.text(0, i, 0), to_utf8(texts[static_cast<std::size_t>(i)])) << i;
  }
}

}  // namespace
}  // namespace quorvi::xls

// The elevation computation book against its form, with and without its pictures.
#include <gtest/gtest.h>

#include "reports/reports.h"
#include "report_test_source.h"

namespace quorvi::test {
namespace {

// Every cell of the form shares hor 2 and vert 1, and only the four edges differ. An edge is 2
// where the cell lies on the form's outer left, right, top or bottom side, and 1 inside.
Look frame(int l, int r, int t, int b) { return Look{.hor = 2, .vert = 1, .left = l, .right = r, .top = t, .bottom = b}; }
const Look kPictureLeft = frame(2, 1, 2, 1);
const Look kPictureRight = frame(1, 2, 2, 1);
const Look kLabel = frame(2, 1, 1, 1);
const Look kValueRight = frame(1, 2, 1, 1);
const Look kValue = frame(1, 1, 1, 1);
const Look kLastLabel = frame(2, 1, 1, 2);
const Look kLastRight = frame(1, 2, 1, 2);
const Look kLastValue = frame(1, 1, 1, 2);

// col and last give the first and last column a value covers. text is the index of the form text
// expected there.
struct Value {
  int col, last, text;
  const Look* look;
};
struct Row {
  int row;
  // Row 8 has no label of its own, because row 7's label is merged down over it.
  const char* label;  // nullptr: covered by the label above
  std::vector<Value> values;
};

// Four texts: 2; 3; 4 over 4-5; 6 value-right. Two texts: 2 over 2-3; 4 over 4-6 value-right.
Row four(int row, const char* label, int k) {
  // The four values take texts k to k+3 in turn, so four(2, ..., 0) expects texts 0 to 3 in row 2.
  return {row, label, {{2, 2, k, &kValue}, {3, 3, k + 1, &kValue}, {4, 5, k + 2, &kValue}, {6, 6, k + 3, &kValueRight}}};
}
Row two(int row, const char* label, int k) { return {row, label, {{2, 3, k, &kValue}, {4, 6, k + 1, &kValueRight}}}; }

// Text indices run on without a gap from 0 to 39 down the rows (four values take 4, two take 2).
// Row 15 then adds 40 to 42, which makes the 43 texts the full form fills.
const std::vector<Row> kRows = {
    four(2, "기지점명", 0),       two(3, "소구점명", 4),        four(4, "평면거리(D)", 6),
    four(5, "기계고(i₁)", 10),    two(6, "기계고(i₂)", 14),     four(7, "GPS변환성과", 16),
    two(8, nullptr, 20),          four(9, "△h", 22),            four(10, "기지점표고(H₁)", 26),
    four(11, "소구점표고(H₂)", 30), two(12, "평 균", 34),         two(13, "교 차", 36),
    two(14, "공 차", 38),
};

// When entered is false, every value cell is expected to be empty, while labels, looks, sizes and
// merges are checked the same either way.
void check_book(const XlsDump& d, bool entered) {
  ASSERT_EQ(d.error, "") << d.output;
  EXPECT_EQ(d.sheets, (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
  expect_widths(d, 0, {{0, 0.38}, {1, 16.01}, {2, 14.87}, {3, 14.87}, {4, 7.12}, {5, 7.01}, {6, 14.87}, {7, 0.3}});
  std::vector<std::pair<int, double>> heights = {{0, 54}, {1, 213.75}};
  for (int r = 2; r <= 15; ++r) heights.push_back({r, 30});
  expect_heights(d, 0, heights);
  // The text expected for index k is doc_text(k) when the form was filled, and empty otherwise.
  auto t = [&](int k) { return entered ? doc_text(k) : std::string(); };

  // Row 1 holds the two picture areas, columns 1 to 2 and 3 to 6. Column 1 of rows 7 and 8 is
  // merged under one label.
  std::vector<std::array<int, 4>> merges = {{1, 1, 1, 2}, {1, 1, 3, 6}, {7, 8, 1, 1}};
  expect_cell(d, 0, 1, 1, "", kPictureLeft);
  expect_cell(d, 0, 1, 2, "", kPictureLeft);
  for (int c = 3; c <= 6; ++c) expect_cell(d, 0, 1, c, "", kPictureRight);
  for (const Row& row : kRows) {
    if (row.label) expect_cell(d, 0, row.row, 1, row.label, kLabel);
    for (const Value& v : row.values) {
      expect_cell(d, 0, row.row, v.col, t(v.text), *v.look);
      // The cells a merged value covers are expected to be empty but drawn with the same look as
      // their first cell.
      for (int c = v.col + 1; c <= v.last; ++c) expect_cell(d, 0, row.row, c, "", *v.look);
      // Only values wider than one column add a merge. In a row of four, only the value over
      // columns 4 to 5 adds one.
      if (v.last > v.col) merges.push_back({row.row, row.row, v.col, v.last});
    }
  }
  expect_cell(d, 0, 8, 1, "", kLabel);  // covered by "GPS변환성과"
  // Row 15 is the form's last row, so its cells take the looks with a bottom edge of 2.
  expect_cell(d, 0, 15, 1, "계산자", kLastLabel);
  expect_cell(d, 0, 15, 2, t(40), kLastValue);
  expect_cell(d, 0, 15, 3, t(41), kLastValue);
  expect_cell(d, 0, 15, 4, "", kLastValue);
  expect_cell(d, 0, 15, 5, t(42), kLastRight);
  expect_cell(d, 0, 15, 6, "", kLastRight);
  merges.push_back({15, 15, 3, 4});
  merges.push_back({15, 15, 5, 6});
  expect_merges(d, 0, merges);
}

TEST(ElevationBook, FormWithTheFortyThreeTextsAndBothPictures) {
  ScratchDir dir;
  FakeForm form;
  form.dif14.Count = 43;
  fill_texts(form.dif14.Texts, 43);
  // A return of 1 is what the writer gives on success here. The dump is only read after that
  // holds.
  ASSERT_EQ(reports::WriteElevationBookXls(form, dir.file("elevation.xls")), 1);
  const auto d = dump_xls(dir.file("elevation.xls"));
  check_book(d, true);
  // P1 and P2 from the program folder: one drawing group and two pictures on Sheet1.
  EXPECT_EQ(d.record_kinds.at({0, 0x00EB}), 1);
  EXPECT_EQ(d.record_kinds.at({1, 0x00EC}), 2);
  EXPECT_EQ(d.record_kinds.at({1, 0x005D}), 2);
}

TEST(ElevationBook, MissingPicturesLeaveTheRestOfTheBook) {
  ScratchDir dir;
  FakeForm form;
  // Pointing the program folder at the empty scratch folder takes away both pictures, while the
  // book is still written and reports success.
  form.program_dir = dir.path().string();  // no P1.bmp, no P2.bmp here
  ASSERT_EQ(reports::WriteElevationBookXls(form, dir.file("elevation.xls")), 1);
  const auto d = dump_xls(dir.file("elevation.xls"));
  check_book(d, false);
  // count() is used here so that an absent record reads as zero without throwing.
  EXPECT_EQ(d.record_kinds.count({0, 0x00EB}), 0u);
  EXPECT_EQ(d.record_kinds.count({1, 0x00EC}), 0u);
}

TEST(ElevationBook, PicturesShipInTheProgramFolder) {
  // The build lays the two diagrams beside the program, sized to fit their areas.
  for (const char* name : {"P1.bmp", "P2.bmp"}) {
    const std::string bytes = read_file_bytes(std::string(QUORVI_PROGRAM_DIR) + "/" + name);
    // A BMP's file header and info header take 54 bytes together, so a larger file holds pixel
    // data. Byte 28 is the info header's bits per pixel, which must be 24.
    ASSERT_GT(bytes.size(), 54u) << name;
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24) << name;
  }
}

}  // namespace
}  // namespace quorvi::test

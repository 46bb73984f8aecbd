// The cover of the satellite survey book against its form.
#include <gtest/gtest.h>

#include "reports/reports.h"
#include "report_test_source.h"

namespace quorvi::test {
namespace {

// Checks the cover sheet that WriteSurveyBookXls writes from the nine document texts of dif4.
// check_cover compares column widths, hand-set row heights and a border-only frame around rows 1
// to 20 and columns 1 to 16. It also checks the one-row merged areas of kCells, whose texts become
// doc_text(N) when the header was entered and blanks when it was not. It then checks that no rows
// repeat and that a page-setup record is present. The two tests run it once with the texts filled
// and once with dif4 untouched.
const Look kTopLeft{.hor = 2, .vert = 1, .left = 1, .top = 1};
const Look kTop{.hor = 2, .vert = 1, .top = 1};
const Look kTopRight{.right = 1, .top = 1};
const Look kLeft{.left = 1};
const Look kRight{.right = 1};
const Look kBottomLeft{.left = 1, .bottom = 1};
const Look kBottom{.bottom = 1};
const Look kBottomRight{.right = 1, .bottom = 1};
const Look kMiddle{.vert = 1};
const Look kTitle{.size = 16, .bold = 1, .hor = 2, .vert = 1};
const Look kBoxed{.hor = 2, .vert = 1, .left = 1, .right = 1, .top = 1, .bottom = 1};
const Look kCentred{.hor = 2, .vert = 1};
const Look kLeftAligned{.hor = 1, .vert = 1};

// One row: the text at col, merged with the cells up to last on the same row.
struct Fixed {
  int row, col, last;
  std::string text;  // "tN": document text N
  const Look* look;
};

const Fixed kCells[] = {
    {2, 2, 5, "t0", &kMiddle},          {4, 3, 14, "위성측량부", &kTitle},
    {6, 3, 5, "측량구분", &kBoxed},     {7, 3, 5, "측량기법", &kBoxed},
    {6, 6, 14, "t1", &kBoxed},          {7, 6, 14, "t2", &kBoxed},
    {9, 3, 14, "t3", &kCentred},        {11, 4, 13, "t4", &kCentred},
    {13, 5, 7, "측량일자:", &kLeftAligned}, {13, 8, 13, "t5", &kLeftAligned},
    {15, 5, 7, "측 량 자:", &kLeftAligned}, {15, 8, 11, "t6", &kLeftAligned},
    {15, 12, 14, "(서명 또는 인)", &kLeftAligned}, {17, 5, 7, "검사일자:", &kLeftAligned},
    {17, 8, 13, "t7", &kLeftAligned},   {19, 5, 7, "검 사 자:", &kLeftAligned},
    {19, 8, 11, "t8", &kLeftAligned},   {19, 12, 14, "(서명 또는 인)", &kLeftAligned},
};

void check_cover(const XlsDump& d, bool entered) {
  ASSERT_EQ(d.error, "") << d.output;
  EXPECT_EQ(d.sheets, (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
  EXPECT_EQ(d.fonts.at(0).name, "맑은 고딕");
  EXPECT_EQ(d.fonts.at(0).size, 11);
  expect_widths(d, 0, {{0, 1.87}, {1, 1.63}, {2, 4.26}, {3, 4.26}, {4, 4.26}, {5, 4.26}, {6, 4.26}, {7, 4.26},
                       {8, 4.26}, {9, 4.26}, {10, 4.26}, {11, 4.26}, {12, 4.01}, {13, 4.26}, {14, 4.26},
                       {15, 4.26}, {16, 2.75}, {17, 1.63}});
  // Heights for rows 0 to 20, each set by hand; row 12 at 150 points is the tallest.
  expect_heights(d, 0, {{0, 19.5}, {1, 20.25}, {2, 24},  {3, 38.25}, {4, 41.25}, {5, 36.75}, {6, 30},
                        {7, 30},   {8, 69.75}, {9, 24},  {10, 15},   {11, 24},   {12, 150},  {13, 24},
                        {14, 15},  {15, 24},   {16, 15}, {17, 24},   {18, 15},   {19, 24},   {20, 33.75}});

  // The frame: formats only.
  expect_cell(d, 0, 1, 1, "", kTopLeft);
  // Row 1 between the corners carries only the top border; the side cells of rows 2 to 19 carry
  // the left or the right border, and row 20 the bottom ones.
  for (int c = 2; c <= 15; ++c) expect_cell(d, 0, 1, c, "", kTop);
  expect_cell(d, 0, 1, 16, "", kTopRight);
  for (int r = 2; r <= 19; ++r) {
    expect_cell(d, 0, r, 1, "", kLeft);
    expect_cell(d, 0, r, 16, "", kRight);
  }
  expect_cell(d, 0, 20, 1, "", kBottomLeft);
  for (int c = 2; c <= 15; ++c) expect_cell(d, 0, 20, c, "", kBottom);
  expect_cell(d, 0, 20, 16, "", kBottomRight);

  std::vector<std::array<int, 4>> merges;
  for (const Fixed& f : kCells) {
    std::string text = f.text;
    // Every fixed label here starts with a Korean character, so a leading 't' marks a document
    // text.
    if (text[0] == 't') text = entered ? doc_text(std::stoi(text.substr(1))) : "";
    expect_cell(d, 0, f.row, f.col, text, *f.look);
    // The cells an area covers take its first cell's format.
    for (int c = f.col + 1; c <= f.last; ++c) expect_cell(d, 0, f.row, c, "", *f.look);
    // Each entry spans at least two columns, so each is one expected merge; expect_merges then
    // allows no others.
    merges.push_back({f.row, f.row, f.col, f.last});
  }
  expect_merges(d, 0, merges);
  EXPECT_TRUE(d.titles.empty());
  // A4 portrait with its margins: the page-setup records are there (LibreOffice reads them).
  EXPECT_EQ(d.record_kinds.at({1, 0x00A1}), 1);
}

TEST(SurveyBook, FormFilledWithTheNineDocumentTexts) {
  ScratchDir dir;
  FakeForm form;
  form.dif4.Count = 9;
  fill_texts(form.dif4.Texts, 9);
  ASSERT_EQ(reports::WriteSurveyBookXls(form, dir.file("cover.xls")), 1);
  check_cover(dump_xls(dir.file("cover.xls")), true);
}

// dif4 stays as constructed: the nine text cells must be blank formatted cells while the labels
// and the frame stay the same.
TEST(SurveyBook, HeaderNeverEnteredWritesEmptyTextsAndTheFixedLabels) {
  ScratchDir dir;
  FakeForm form;
  ASSERT_EQ(reports::WriteSurveyBookXls(form, dir.file("cover.xls")), 1);
  check_cover(dump_xls(dir.file("cover.xls")), false);
}

}  // namespace
}  // namespace quorvi::test

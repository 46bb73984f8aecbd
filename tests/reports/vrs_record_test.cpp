// The VRS record workbooks of the control-point and the status kind against their forms.
#include <gtest/gtest.h>

#include "pages/grid2.h"
#include "pages/grid_cl.h"
#include "reports/reports.h"
#include "report_test_source.h"

namespace quorvi::test {
namespace {

// Number format carried by every boxed look, so each expected cell is checked with it whatever its
// text holds.
const std::string kAngle = "###°##'##.00000''";
// Look of each sheet's title on row 0; unlike the boxed looks below, it has no borders.
const Look kTitle{.size = 14, .bold = 1, .hor = 2, .vert = 1};
// Builds the bordered, wrapped 9-point look. Colour 64 gets fill pattern 0 and every other colour
// gets pattern 1, so kValue and kData have no pattern while kHeader, kLabel and kFailed do.
Look boxed(int hor, int colour) {
  return Look{.size = 9, .hor = hor, .vert = 1, .wrap = 1, .left = 1, .right = 1, .top = 1, .bottom = 1,
              .pattern = colour == 64 ? 0 : 1, .colour = colour, .num_format = kAngle};
}
// kHeader and kData take hor 2, kLabel and kValue hor 1; labels and table headers share colour 22,
// values and data share 64, and kFailed differs from kData only in its colour 10.
const Look kHeader = boxed(2, 22);
const Look kLabel = boxed(1, 22);
const Look kValue = boxed(1, 64);
const Look kData = boxed(2, 64);
const Look kFailed = boxed(2, 10);

// One expected area of a sheet: the text and look at its top-left cell (row, col), reaching down
// to last_row and across to last_col, both inclusive.
struct Put {
  int row, last_row, col, last_col;
  std::string text;
  const Look* look;
};

// For each Put, checks the top-left cell, then every other cell of the area as empty with the same
// look. Any area wider or taller than one cell appends {row, last_row, col, last_col} to merges:
// {10, 11, 0, 0} adds {10, 11, 0, 0}, while {4, 4, 14, 14} adds nothing. The caller seeds merges
// with areas no Put describes and then passes the whole list to expect_merges.
void check_puts(const XlsDump& d, int sheet, const std::vector<Put>& puts, std::vector<std::array<int, 4>>& merges) {
  for (const Put& p : puts) {
    expect_cell(d, sheet, p.row, p.col, p.text, *p.look);
    for (int r = p.row; r <= p.last_row; ++r) {
      for (int c = p.col; c <= p.last_col; ++c) {
        if (r != p.row || c != p.col) expect_cell(d, sheet, r, c, "", *p.look);
      }
    }
    if (p.last_row > p.row || p.last_col > p.col) merges.push_back({p.row, p.last_row, p.col, p.last_col});
  }
}

// Text expected in header field n: edit(5) gives "편집5", but field 11 is the antenna height and
// reads "1.500".
std::string edit(int n) { return n == 11 ? "1.500" : "편집" + std::to_string(n); }

// Expected rows 0 to 11 of the record sheet that both kinds share: the title, the labelled header
// fields on rows 2 to 8 and the two-row table header on rows 10 and 11. vertical picks which box
// of the antenna-height cell is marked.
std::vector<Put> record_head(bool vertical) {
  std::vector<Put> puts = {
      {0, 0, 0, 16, "네트워크 RTK 관측기록부", &kTitle},
      {2, 2, 0, 2, "작업명", &kLabel},        {2, 2, 3, 16, edit(5), &kValue},
      {3, 3, 0, 2, "관측일자", &kLabel},      {3, 3, 3, 8, edit(4), &kValue},
      {3, 3, 9, 11, "GNSS 수신기 제조사/모델", &kLabel}, {3, 3, 12, 16, edit(7), &kValue},
      {4, 4, 0, 2, "관측자", &kLabel},        {4, 4, 3, 8, edit(3), &kValue},
      {4, 4, 9, 11, "GNSS 수신기 일련번호", &kLabel}, {4, 4, 12, 13, edit(8), &kValue},
      {4, 4, 14, 14, "펌웨어Ver.", &kLabel},  {4, 4, 15, 16, edit(12), &kValue},
      {5, 5, 0, 2, "관측지점명", &kLabel},    {5, 5, 3, 8, edit(2), &kValue},
      {5, 5, 9, 11, "안테나 제조사/모델", &kLabel}, {5, 5, 12, 16, edit(9), &kValue},
      {6, 6, 0, 2, "작업시작시간", &kLabel},  {6, 6, 3, 8, edit(1), &kValue},
      {6, 6, 9, 11, "안테나 일련번호", &kLabel}, {6, 6, 12, 16, edit(10), &kValue},
      {7, 7, 0, 2, "작업종료시간", &kLabel},  {7, 7, 3, 8, edit(6), &kValue},
      {7, 7, 9, 11, "안테나고", &kLabel},
      {7, 7, 12, 16, (vertical ? "▣ 수직 □ 사거리  " : "□ 수직 ▣ 사거리  ") + edit(11), &kValue},
      {8, 8, 0, 2, "비고", &kLabel},          {8, 8, 3, 16, edit(13), &kValue},
  };
  // Columns 0 to 6, and column 16 below, each have one header spanning rows 10 and 11.
  const char* singles[] = {"관측ID", "세션번호", "관측시작", "관측종료", "PDOP", "Epoch수", "위성수"};
  for (int c = 0; c < 7; ++c) puts.push_back({10, 11, c, c, singles[c], &kHeader});
  puts.push_back({10, 11, 16, 16, "비고", &kHeader});
  const char* groups[] = {"정밀도[cm]", "관측값[m]", "세션평균[m]"};
  const char* parts[3][3] = {{"N/X", "E/Y", "H/Z"}, {"N/X", "E/Y", "H(타원체고)"}, {"N/X", "E/Y", "H(타원체고)"}};
  // Group g spans columns 7 + 3g to 9 + 3g on row 10, with one sub-header per column on row 11; g
  // = 2 covers columns 13 to 15.
  for (int g = 0; g < 3; ++g) {
    puts.push_back({10, 10, 7 + 3 * g, 9 + 3 * g, groups[g], &kHeader});
    for (int k = 0; k < 3; ++k) puts.push_back({11, 11, 7 + 3 * g + k, 7 + 3 * g + k, parts[g][k], &kHeader});
  }
  return puts;
}

// Sheet 0's column widths, its row heights and a titles area of rows 10 to 11 over columns 0 to
// 255, the same for the control-point and status kinds.
void check_record_frame(const XlsDump& d) {
  expect_widths(d, 0, {{0, 5.0}, {1, 4.0}, {2, 7.5}, {3, 7.5}, {4, 4.87}, {5, 4.87}, {6, 4.87}, {7, 4.87}, {8, 4.87},
                       {9, 4.87}, {10, 9.75}, {11, 9.75}, {12, 9.75}, {13, 9.75}, {14, 9.75}, {15, 9.75}, {16, 9.75}});
  expect_heights(d, 0, {{0, 30.75}, {1, 14.25}, {2, 15.75}, {3, 15.75}, {4, 15.75}, {5, 15.75}, {6, 15.75},
                        {7, 15.75}, {8, 15.75}, {9, 22.5}, {10, 15.75}});
  // Rows 11 and 12 carry no height of their own.
  expect_default_height(d, 0, 11);
  expect_default_height(d, 0, 12);
  EXPECT_EQ(d.titles.at(0), (std::array<int, 4>{10, 11, 0, 255}));
}

// Expected results sheet: a title, a header block on rows 2 to 4, and three data rows 5 to 7 whose
// text names the row and column, so row 6, column 2 reads "성과2-3".
std::vector<Put> results_table() {
  std::vector<Put> puts = {
      {0, 0, 0, 5, "성과표", &kTitle},         {2, 4, 0, 0, "측점", &kHeader},
      {2, 2, 1, 5, "GRS80", &kHeader},         {3, 4, 1, 1, "위도", &kHeader},
      {3, 4, 2, 2, "경도", &kHeader},          {3, 4, 3, 3, "타원체고(m)", &kHeader},
      {3, 3, 4, 5, "투영평면좌표", &kHeader},  {4, 4, 4, 4, "N(X)좌표(m)", &kHeader},
      {4, 4, 5, 5, "E(Y)좌표(m)", &kHeader},
  };
  for (int j = 1; j <= 3; ++j) {
    for (int c = 0; c <= 5; ++c) {
      puts.push_back({4 + j, 4 + j, c, c, "성과" + std::to_string(j) + "-" + std::to_string(c + 1), &kData});
    }
  }
  return puts;
}

void check_results(const XlsDump& d) {
  // Row 1 is merged across columns 0 to 5 though no Put describes it, so the list starts with it.
  std::vector<std::array<int, 4>> merges = {{1, 1, 0, 5}};
  check_puts(d, 1, results_table(), merges);
  expect_merges(d, 1, merges);
  expect_widths(d, 1, {{1, 19.12}, {2, 19.12}, {3, 11.37}, {4, 12.26}, {5, 12.26}});
  expect_heights(d, 1, {{0, 30.75}, {1, 22.5}});
  EXPECT_EQ(d.titles.at(1), (std::array<int, 4>{2, 4, 0, 255}));
  // Nothing on row 8: only the three results rows are written.
  EXPECT_EQ(d.cell(1, 8, 0), nullptr);
}

TEST(ControlPointVrs, RecordResultsAndChecklist) {
  ScratchDir dir;
  FakeForm form;
  fill_sessions(form);
  fill_vrs_header(form);
  // Twelve checklist items are held in the form's code page, while the sheet is read back as
  // UTF-8.
  for (int n = 1; n <= 12; ++n) form.gridcl.SetCell(grid_cl::kItem, n, cp949("점검 항목 " + std::to_string(n)));
  // The second argument matches the checklist item, counted from 0, that sheet 2 expects answered
  // "아니오": item 1 in the first block and item 12 in the second.
  form.points = {control_point("측점가", 0), control_point("측점나", 11)};
  // The writer returns 1 when the book is saved.
  ASSERT_EQ(reports::WriteControlPointVrsXls(form, dir.file("vrs.xls")), 1);

  const auto d = dump_xls(dir.file("vrs.xls"));
  ASSERT_EQ(d.error, "") << d.output.substr(0, 3000);
  EXPECT_EQ(d.sheets, (std::vector<std::string>{"(기준점)네트워크RTK(VRS) 관측기록부", "(기준점)성과표",
                                                "(기준점)네트워크RTK체크리스트"}));
  EXPECT_EQ(d.fonts.at(0).name, "돋음");  // written as the form gives it
  EXPECT_EQ(d.fonts.at(0).size, 11);

  // Sheet 0.
  check_record_frame(d);
  // Rows 1 and 9 are merged over all 17 columns without any Put.
  std::vector<std::array<int, 4>> merges = {{1, 1, 0, 16}, {9, 9, 0, 16}};
  check_puts(d, 0, record_head(true), merges);
  // Session j lands on sheet row 11 + j, and its column c comes from grid2 column kPointName + c.
  // Only the PDOP cell of session 2 is expected in kFailed.
  for (int j = 1; j <= 6; ++j) {
    for (int c = 0; c <= 16; ++c) {
      const std::string text = form.grid2.Cell(grid2::kPointName + c, j);
      const Look& look = (j == 2 && grid2::kPointName + c == grid2::kPdop) ? kFailed : kData;
      expect_cell(d, 0, 11 + j, c, to_utf8(text), look);
    }
  }
  // Runs of sessions: 가 on rows 12 to 14, 다 on rows 16 to 17; 나 alone is no area.
  for (int c : {0, 13, 14, 15}) {
    // Column 0 and the session-mean columns 13 to 15 are merged down each run; the lone session on
    // row 15 adds no merge.
    merges.push_back({12, 14, c, c});
    merges.push_back({16, 17, c, c});
  }
  expect_merges(d, 0, merges);

  check_results(d);

  // Sheet 2: blocks at rows 2 to 17 and 18 to 33.
  expect_widths(d, 2, {{0, 7.25}, {1, 7.25}, {2, 7.25}, {3, 7.25}, {4, 7.25}, {5, 7.25}, {6, 7.25}, {7, 7.25},
                       {8, 7.25}, {9, 7.25}});
  // The checklist's titles area is rows 0 to 1.
  EXPECT_EQ(d.titles.at(2), (std::array<int, 4>{0, 1, 0, 255}));
  // Row 1 is merged across columns 0 to 9 without a Put.
  std::vector<std::array<int, 4>> list_merges = {{1, 1, 0, 9}};
  std::vector<Put> list = {{0, 0, 0, 9, "네트워크 RTK 체크리스트", &kTitle}};
  std::vector<std::pair<int, double>> heights = {{0, 30.75}, {1, 22.5}};
  for (int i = 0; i < 2; ++i) {
    // Each control point takes 16 rows from u = 2 + 16i. The point and its times go on u and u +
    // 1, the item header on u + 2, the items on u + 3 to u + 14, and an empty row of height 20 on
    // u + 15; for i = 1 that is rows 18 to 33.
    const int u = 2 + 16 * i;
    const std::string name = i == 0 ? "측점가" : "측점나";
    const int no_item = i == 0 ? 0 : 11;
    list.push_back({u, u, 0, 1, "측점 번호", &kHeader});
    list.push_back({u, u, 2, 9, name, &kData});
    list.push_back({u + 1, u + 1, 0, 1, "관측시작시간", &kHeader});
    list.push_back({u + 1, u + 1, 2, 4, "2024-05-01 09:00:00", &kData});
    list.push_back({u + 1, u + 1, 5, 6, "관측종료시간", &kHeader});
    list.push_back({u + 1, u + 1, 7, 9, "2024-05-01 10:30:00", &kData});
    list.push_back({u + 2, u + 2, 0, 0, "번호", &kHeader});
    list.push_back({u + 2, u + 2, 1, 7, "항목", &kHeader});
    list.push_back({u + 2, u + 2, 8, 8, "확인", &kHeader});
    list.push_back({u + 2, u + 2, 9, 9, "비고", &kHeader});
    for (int n = 1; n <= 12; ++n) {
      const int r = u + 2 + n;
      list.push_back({r, r, 0, 0, std::to_string(n), &kData});
      list.push_back({r, r, 1, 7, "점검 항목 " + std::to_string(n), &kValue});
      // Only the item whose index from 0 equals no_item is answered "아니오" with "확인 필요"; every
      // other item is "예" with an empty remark.
      list.push_back({r, r, 8, 8, n - 1 == no_item ? "아니오" : "예", &kData});
      list.push_back({r, r, 9, 9, n - 1 == no_item ? "확인 필요" : "", &kData});
    }
    for (int r = u; r <= u + 14; ++r) heights.push_back({r, 43.5});
    heights.push_back({u + 15, 20});
    EXPECT_EQ(d.cell(2, u + 15, 0), nullptr);
  }
  check_puts(d, 2, list, list_merges);
  expect_merges(d, 2, list_merges);
  expect_heights(d, 2, heights);
  // Nothing at row 34, so only the two blocks were written.
  EXPECT_EQ(d.cell(2, 34, 0), nullptr);
}

TEST(ControlPointVrs, SlantHeightAndNoData) {
  ScratchDir dir;
  FakeForm form;
  fill_vrs_header(form);
  form.rb1 = false;  // rb2 "사거리" with 1.500
  ASSERT_EQ(reports::WriteControlPointVrsXls(form, dir.file("vrs.xls")), 1);
  const auto d = dump_xls(dir.file("vrs.xls"));
  ASSERT_EQ(d.error, "") << d.output.substr(0, 3000);
  // The unchecked vertical box and the checked slant box come before the height.
  EXPECT_EQ(d.text(0, 7, 12), "□ 수직 ▣ 사거리  1.500");
  std::vector<std::array<int, 4>> merges = {{1, 1, 0, 16}, {9, 9, 0, 16}};
  check_puts(d, 0, record_head(false), merges);
  expect_merges(d, 0, merges);
  // With no sessions, nothing is written below the table header.
  EXPECT_EQ(d.cell(0, 12, 0), nullptr);
  EXPECT_EQ(d.cell(2, 2, 0), nullptr);  // no control points, no blocks
}

// Rows stop at 9,999; a run of sessions that goes on past it is merged down to 9,999 only.
TEST(ControlPointVrs, DataStopAtRow9999AndRunsAtTheLastRowWritten) {
  ScratchDir dir;
  FakeForm form;
  // Row count 10001 gives data rows 1 to 10000. kPoint reads "Q" up to row 9980 and "P" after it,
  // and the expected runs follow that column rather than kPointName.
  form.grid2.SetRowCount(10001);
  for (int j = 1; j <= 10000; ++j) {
    form.grid2.SetCell(grid2::kPointName, j, j == 1 ? "P" : "");
    form.grid2.SetCell(grid2::kSession, j, std::to_string(j));
    form.grid2.SetCell(grid2::kPoint, j, j <= 9980 ? "Q" : "P");
  }
  ASSERT_EQ(reports::WriteControlPointVrsXls(form, dir.file("vrs.xls")), 1);
  const auto d = dump_xls(dir.file("vrs.xls"), "9990-10005");
  ASSERT_EQ(d.error, "") << d.output.substr(0, 3000);
  // Session j goes to row 11 + j, so row 9999 holds session 9988, and sessions 9989 to 10000 are
  // dropped.
  EXPECT_EQ(d.text(0, 9999, 1), "9988");
  EXPECT_EQ(d.cell(0, 10000, 1), nullptr);
  for (int c : {0, 13, 14, 15}) {
    // Sessions 1 to 9980 sit on rows 12 to 9991; the "P" run starts on row 9992 and is cut at
    // 9999.
    EXPECT_TRUE(d.merged(0, 12, 9991, c, c));      // rows of "Q"
    EXPECT_TRUE(d.merged(0, 9992, 9999, c, c));    // the run of "P", cut at the last row written
  }
}

TEST(ControlPointVrs, MoreControlPointsThanTheChecklistHoldsFails) {
  ScratchDir dir;
  FakeForm form;
  form.points.assign(4096, control_point("측점", 0));  // block 4,096 would end on row 65,537
  // Block k, counted from 1, ends on row 16k + 1. So 4,096 blocks pass the last row an .xls sheet
  // holds, and the writer returns 0 and leaves no file.
  EXPECT_EQ(reports::WriteControlPointVrsXls(form, dir.file("vrs.xls")), 0);
  EXPECT_TRUE(dir.entries().empty());
  form.points.resize(4095);  // the last block ends on row 65,521
  EXPECT_EQ(reports::WriteControlPointVrsXls(form, dir.file("vrs.xls")), 1);
}

TEST(SurveyPointVrs, RecordAndResultsWithEmptySessionMeans) {
  ScratchDir dir;
  FakeForm form;
  fill_sessions(form);
  fill_vrs_header(form);
  // The status kind writes two sheets and no checklist.
  ASSERT_EQ(reports::WriteSurveyPointVrsXls(form, dir.file("status.xls")), 1);
  const auto d = dump_xls(dir.file("status.xls"));
  ASSERT_EQ(d.error, "") << d.output.substr(0, 3000);
  EXPECT_EQ(d.sheets, (std::vector<std::string>{"(측점)네트워크RTK(VRS) 관측기록부", "(측점)성과표"}));
  EXPECT_EQ(d.fonts.at(0).name, "돋음");
  check_record_frame(d);
  std::vector<std::array<int, 4>> merges = {{1, 1, 0, 16}, {9, 9, 0, 16}};
  check_puts(d, 0, record_head(true), merges);
  for (int j = 1; j <= 6; ++j) {
    // Columns 0 to 12 come from grid2, the session means in 13 to 15 stay empty, and column 16
    // holds the remark "비고j".
    for (int c = 0; c <= 12; ++c) {
      const Look& look = (j == 2 && grid2::kPointName + c == grid2::kPdop) ? kFailed : kData;
      expect_cell(d, 0, 11 + j, c, to_utf8(form.grid2.Cell(grid2::kPointName + c, j)), look);
    }
    for (int c = 13; c <= 15; ++c) expect_cell(d, 0, 11 + j, c, "", kData);
    expect_cell(d, 0, 11 + j, 16, "비고" + std::to_string(j), kData);
  }
  expect_merges(d, 0, merges);  // no runs of sessions
  check_results(d);
}

}  // namespace
}  // namespace quorvi::test

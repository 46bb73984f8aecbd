// The two RTK observation records against their forms: head, table head, data rows at the
// first, the last and the cap, footnotes.
#include <gtest/gtest.h>

#include <filesystem>

#include "reports/reports.h"
#include "report_test_source.h"

namespace quorvi::test {
namespace {

// Checks the network and the single-base RTK observation records cell by cell against their forms.
// Each form is a list of Put areas: the head, a two-row table head at row h, one row per
// observation and four footnotes. check_puts compares each area with the dump and collects the
// areas into the exact list of merges expected for the sheet. check_record joins these with the
// frame check of widths, row heights and repeated rows. The last test gives more observations than
// the sheet takes and checks that the record stops at a cap.
const Look kTitle{.size = 14, .bold = 1, .hor = 2, .vert = 1};
const Look kHeading{.vert = 1};
const Look kBoxed{.size = 9, .hor = 2, .vert = 1, .left = 1, .right = 1, .top = 1, .bottom = 1};
// As kBoxed but without the right border; the heads use it for document text 1 only.
const Look kOpenRight{.size = 9, .hor = 2, .vert = 1, .left = 1, .top = 1, .bottom = 1};
// The two halves of the unmerged first column of the table head: the top one open at the bottom,
// the bottom one open at the top, so together they read as one box.
const Look kHeadTop{.size = 9, .hor = 2, .vert = 1, .left = 1, .right = 1, .top = 1};
const Look kHeadBottom{.size = 9, .hor = 2, .vert = 1, .left = 1, .right = 1, .bottom = 1};
const Look kNote{.size = 9, .hor = 1, .vert = 1};

// A cell of a form: text at (row, col), merged over rows row..last_row and columns col..last_col.
struct Put {
  // Both ranges are inclusive; a one-cell area has last_row == row and last_col == col and adds no
  // merge.
  int row, last_row, col, last_col;
  std::string text;  // "tN": document text N
  const Look* look;
};

// Checks every Put of a form and appends its merged areas to merges, so several calls build the
// sheet's whole list for expect_merges. With entered false each tN is expected as an empty
// formatted cell, as a header never filled in is written.
void check_puts(const XlsDump& d, const std::vector<Put>& puts, bool entered,
                std::vector<std::array<int, 4>>& merges) {
  for (const Put& p : puts) {
    std::string text = p.text;
    // Only 't' followed by a digit marks a document text, so "t12" becomes doc_text(12) while a
    // fixed label is compared as written.
    if (text.size() > 1 && text[0] == 't' && isdigit(static_cast<unsigned char>(text[1]))) {
      text = entered ? doc_text(std::stoi(text.substr(1))) : "";
    }
    expect_cell(d, 0, p.row, p.col, text, *p.look);
    // Every other cell the area covers must exist as a blank with the area's look, so the borders
    // run around the whole merged area.
    for (int r = p.row; r <= p.last_row; ++r) {
      for (int c = p.col; c <= p.last_col; ++c) {
        if (r != p.row || c != p.col) expect_cell(d, 0, r, c, "", *p.look);
      }
    }
    if (p.last_row > p.row || p.last_col > p.col) merges.push_back({p.row, p.last_row, p.col, p.last_col});
  }
}

// Network head: title and heading over columns 0 to 19, then rows 2 to 5 of label and value pairs
// holding document texts 0 to 7. Row 6 stays empty and the results heading sits on row 7, just
// above the table head at row 8.
std::vector<Put> network_head() {
  return {
      {0, 0, 0, 19, "네트워크 RTK 위성측량 관측기록부", &kTitle}, {1, 1, 0, 19, "1.관측환경", &kHeading},
      {2, 2, 0, 3, "측정년월일", &kBoxed},    {2, 2, 4, 9, "t0", &kBoxed},
      {2, 2, 10, 14, "수신기 명", &kBoxed},   {2, 2, 15, 19, "t4", &kBoxed},
      {3, 3, 0, 3, "지구특성", &kBoxed},      {3, 3, 4, 9, "t1", &kOpenRight},
      {3, 3, 10, 14, "안테나 명", &kBoxed},   {3, 3, 15, 19, "t5", &kBoxed},
      {4, 4, 0, 3, "사업지구 명칭", &kBoxed}, {4, 4, 4, 9, "t2", &kBoxed},
      {4, 4, 10, 14, "데이터 수신 간격", &kBoxed}, {4, 4, 15, 19, "t6", &kBoxed},
      {5, 5, 0, 3, "비    고", &kBoxed},      {5, 5, 4, 9, "t3", &kBoxed},
      {5, 5, 10, 14, "안테나 높이", &kBoxed}, {5, 5, 15, 19, "t7", &kBoxed},
      {7, 7, 0, 19, "2.측량성과", &kHeading},
  };
}

// Single-base head: separate label columns for the base station and the rover, document texts 0 to
// 12 on rows 2 to 6, and the remark merged over rows 5 and 6. Row 7 stays empty and the results
// heading is on row 8, so the table head starts at row 9.
std::vector<Put> single_base_head() {
  return {
      {0, 0, 0, 19, "단일기준국 RTK 위성측량 관측기록부", &kTitle}, {1, 1, 0, 19, "1.관측환경", &kHeading},
      {2, 2, 0, 3, "측정년월일", &kBoxed},       {2, 2, 4, 9, "t0", &kBoxed},
      {2, 2, 10, 11, "기준국 점명", &kBoxed},    {2, 2, 12, 14, "t4", &kBoxed},
      {2, 2, 15, 19, "이동국", &kBoxed},
      {3, 3, 0, 3, "지구특성", &kBoxed},         {3, 3, 4, 9, "t1", &kOpenRight},
      {3, 3, 10, 11, "수신기 명", &kBoxed},      {3, 3, 12, 14, "t5", &kBoxed},
      {3, 3, 15, 17, "수신기 명", &kBoxed},      {3, 3, 18, 19, "t9", &kBoxed},
      {4, 4, 0, 3, "사업지구 명칭", &kBoxed},    {4, 4, 4, 9, "t2", &kBoxed},
      {4, 4, 10, 11, "안테나 명", &kBoxed},      {4, 4, 12, 14, "t6", &kBoxed},
      {4, 4, 15, 17, "안테나 명", &kBoxed},      {4, 4, 18, 19, "t10", &kBoxed},
      {5, 6, 0, 3, "비    고", &kBoxed},         {5, 6, 4, 9, "t3", &kBoxed},
      {5, 5, 10, 11, "안테나 높이", &kBoxed},    {5, 5, 12, 14, "t7", &kBoxed},
      {5, 5, 15, 17, "안테나 높이", &kBoxed},    {5, 5, 18, 19, "t11", &kBoxed},
      {6, 6, 10, 11, "데이터 수신 간격", &kBoxed}, {6, 6, 12, 14, "t8", &kBoxed},
      {6, 6, 15, 17, "데이터 수신 간격", &kBoxed}, {6, 6, 18, 19, "t12", &kBoxed},
      {8, 8, 0, 19, "2.측량성과", &kHeading},
  };
}

// Table head over rows h and h+1: most titles merge down both rows, while precision and plane
// coordinates put a group title on row h over their parts on row h+1.
std::vector<Put> table_head(int h) {
  return {
      {h, h + 1, 1, 2, "시작시간", &kBoxed},   {h, h + 1, 3, 4, "종료시간", &kBoxed},
      {h, h + 1, 5, 5, "에포크", &kBoxed},     {h, h, 6, 8, "정밀도(cm)", &kBoxed},
      {h + 1, h + 1, 6, 7, "수평", &kBoxed},   {h + 1, h + 1, 8, 8, "수직", &kBoxed},
      {h, h, 9, 14, "평면직각좌표", &kBoxed},  {h + 1, h + 1, 9, 10, "X", &kBoxed},
      {h + 1, h + 1, 11, 12, "Y", &kBoxed},    {h + 1, h + 1, 13, 14, "H", &kBoxed},
      {h, h + 1, 15, 15, "PDOP", &kBoxed},     {h, h + 1, 16, 17, "HDOP", &kBoxed},
      {h, h + 1, 18, 18, "VDOP", &kBoxed},     {h, h + 1, 19, 19, "비고", &kBoxed},
      {h, h, 0, 0, "경계점", &kHeadTop},       {h + 1, h + 1, 0, 0, "번호", &kHeadBottom},
  };
}

// Observation g of fill_grid1 (the RTK record rows) at sheet row `row`.
std::vector<Put> data_row(int row, int g) {
  // Each triple is first sheet column, last sheet column, Grid1 column. Grid column 1 gives the
  // point name, 13 the remark and the rest the "g.c" numbers of fill_grid1; for g = 2, {6, 7, 5}
  // expects "2.5" merged over sheet columns 6 and 7.
  const int cols[][3] = {{0, 0, 1},   {1, 2, 2},   {3, 4, 3},   {5, 5, 4},    {6, 7, 5},    {8, 8, 6},   {9, 10, 7},
                         {11, 12, 8}, {13, 14, 9}, {15, 15, 10}, {16, 17, 11}, {18, 18, 12}, {19, 19, 13}};
  std::vector<Put> puts;
  for (const auto& c : cols) {
    std::string text = c[2] == 1    ? "경계점" + std::to_string(g)
                       : c[2] == 13 ? "비고" + std::to_string(g)
                                    : std::to_string(g) + "." + std::to_string(c[2]);
    puts.push_back({row, row, c[0], c[1], text, &kBoxed});
  }
  return puts;
}

// The four footnote rows from row f, each merged over its own width, from columns 0 to 12 down to
// 0 to 5.
std::vector<Put> notes(int f) {
  return {
      {f, f, 0, 12, "※ 비고란에는 수시로 측정시작 시간을 기록하고, 신호단절/재초기화 등 필요한 조치사항, 관측 환경 등을 기록한다.", &kNote},
      {f + 1, f + 1, 0, 9, "※ 이동측량의 경우에는 안테나폴을 이용하며, 규격에 나와 있는 높이를 기록한다.", &kNote},
      {f + 2, f + 2, 0, 5, "※ 이동관측점의 경우에는 필요한 일부점만 기록", &kNote},
      {f + 3, f + 3, 0, 7, "※ 부속 소프트웨어의 출력물이 있을 경우 출력물로 대체 가능", &kNote},
  };
}

void check_frame(const XlsDump& d, int h) {
  ASSERT_EQ(d.error, "") << d.output.substr(0, 3000);
  EXPECT_EQ(d.sheets, (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
  EXPECT_EQ(d.fonts.at(0).name, "맑은 고딕");
  EXPECT_EQ(d.fonts.at(0).size, 11);
  // Widths for columns 0 to 22, exactly these 23 and no more, each within 1/256 of a character.
  expect_widths(d, 0, {{0, 9.35},  {1, 4.26},  {2, 4.26},  {3, 4.26},  {4, 4.26},  {5, 6.01},  {6, 3.75},  {7, 3.75},
                       {8, 7.87},  {9, 5.37},  {10, 5.75}, {11, 5.63}, {12, 5.75}, {13, 4.26}, {14, 4.26}, {15, 6.76},
                       {16, 3.12}, {17, 3.01}, {18, 6.76}, {19, 8.01}, {20, 1.01}, {21, 0.84}, {22, 1.01}});
  // Rows h and h+1, the table head, repeat on every printed page; columns 0 to 255 make the range
  // whole rows.
  EXPECT_EQ(d.titles.at(0), (std::array<int, 4>{h, h + 1, 0, 255}));
  EXPECT_EQ(d.titles.size(), 1u);
}

// A whole record: its head, the table head at row h, the observations below it, the footnotes.
void check_record(const XlsDump& d, const std::vector<Put>& head, int h, int observations, bool entered) {
  check_frame(d, h);
  // Rows 0 and 1 hold the title and the first heading, rows 2 to h-3 the head, h-2 the empty gap
  // and h-1 the results heading; for the network record (h = 8) the head is rows 2 to 5. Data rows
  // and footnotes get no height check here.
  std::vector<std::pair<int, double>> heights = {{0, 30.75}, {1, 22.5}, {h - 2, 11.25}, {h - 1, 22.5}, {h, 15.75},
                                                 {h + 1, 15.75}};
  for (int r = 2; r <= h - 3; ++r) heights.push_back({r, 15.75});
  expect_heights(d, 0, heights);
  std::vector<std::array<int, 4>> merges;
  check_puts(d, head, entered, merges);
  check_puts(d, table_head(h), entered, merges);
  // Observation g sits on row h+1+g, so the first data row is h+2 and the footnotes start at
  // h+2+observations. For the network record with three observations that gives data rows 10 to 12
  // and footnotes 13 to 16.
  for (int g = 1; g <= observations; ++g) check_puts(d, data_row(h + 1 + g, g), entered, merges);
  check_puts(d, notes(h + 2 + observations), entered, merges);
  // Compared exactly, so a merge the writer adds beyond the form also fails.
  expect_merges(d, 0, merges);
  EXPECT_EQ(d.cell(0, h - 2, 0), nullptr);  // the empty row above the results' heading
}

void check_network(const XlsDump& d, int observations, bool entered) {
  check_record(d, network_head(), 8, observations, entered);
}

TEST(NetworkRtkRecord, ThreeObservations) {
  ScratchDir dir;
  FakeForm form;
  form.dif6.Count = 8;
  fill_texts(form.dif6.Texts, 8);
  fill_grid1(form.rtk_grid, 3);
  fill_grid1(form.grid1, 5);  // the survey list (metres) is not what the record shows
  ASSERT_EQ(reports::WriteNetworkRtkRecordXls(form, dir.file("network.xls")), 1);
  const auto d = dump_xls(dir.file("network.xls"));
  check_network(d, 3, true);
  EXPECT_EQ(d.text(0, 10, 0), "경계점1");  // data rows 10 to 12, footnotes 13 to 16
  EXPECT_EQ(d.text(0, 12, 19), "비고3");
  EXPECT_EQ(d.text(0, 16, 0), "※ 부속 소프트웨어의 출력물이 있을 경우 출력물로 대체 가능");
}

TEST(NetworkRtkRecord, NoObservationsAndAHeaderNeverEntered) {
  ScratchDir dir;
  FakeForm form;
  // dif6 is left as constructed, so every document text is expected blank and only the labels are
  // checked.
  fill_grid1(form.rtk_grid, 0);
  ASSERT_EQ(reports::WriteNetworkRtkRecordXls(form, dir.file("network.xls")), 1);
  const auto d = dump_xls(dir.file("network.xls"));
  check_network(d, 0, false);  // footnotes at rows 10 to 13
  // The first three bytes, the UTF-8 form of ※, are enough to show the first footnote right below
  // the table head.
  EXPECT_EQ(d.text(0, 10, 0).substr(0, 3), "※");
}

void check_single_base(const XlsDump& d, int observations, bool entered) {
  check_record(d, single_base_head(), 9, observations, entered);
}

TEST(SingleBaseRtkRecord, ThreeObservations) {
  ScratchDir dir;
  FakeForm form;
  form.dif7.Count = 13;
  fill_texts(form.dif7.Texts, 13);
  fill_grid1(form.rtk_grid, 3);
  ASSERT_EQ(reports::WriteSingleBaseRtkRecordXls(form, dir.file("single.xls")), 1);
  check_single_base(dump_xls(dir.file("single.xls")), 3, true);
}

TEST(SingleBaseRtkRecord, NoObservationsAndAHeaderNeverEntered) {
  ScratchDir dir;
  FakeForm form;
  fill_grid1(form.rtk_grid, 0);
  ASSERT_EQ(reports::WriteSingleBaseRtkRecordXls(form, dir.file("single.xls")), 1);
  check_single_base(dump_xls(dir.file("single.xls")), 0, false);  // footnotes at rows 11 to 14
}

// The cap: 65,490 observations fill rows 10 to 65,499; the footnotes take 65,500 to 65,503. One
// more observation is left out. The file is far above 7 MB, so its container needs more than 109
// FAT sectors (the part of the sector table beyond the header's own list).
TEST(NetworkRtkRecord, CapOfTheSheetInALargeWorkbook) {
  ScratchDir dir;
  FakeForm form;
  fill_grid1(form.rtk_grid, 65491);
  ASSERT_EQ(reports::WriteNetworkRtkRecordXls(form, dir.file("large.xls")), 1);
  // 7u << 20 is 7,340,032 bytes.
  EXPECT_GT(std::filesystem::file_size(dir.file("large.xls")), 7u << 20);
  const auto d = dump_xls(dir.file("large.xls"), "0-11,65498-65535");
  ASSERT_EQ(d.error, "") << d.output.substr(0, 3000);
  std::vector<std::array<int, 4>> merges;
  check_puts(d, data_row(10, 1), true, merges);
  // Observation 65,490 is the last written, on row 10 + 65,490 - 1 = 65,499.
  check_puts(d, data_row(65499, 65490), true, merges);
  check_puts(d, notes(65500), true, merges);
  EXPECT_EQ(d.text(0, 65503, 0), "※ 부속 소프트웨어의 출력물이 있을 경우 출력물로 대체 가능");
  EXPECT_EQ(d.cell(0, 65504, 0), nullptr);
  // The highest row of any dumped cell must be the last footnote row 65,503, so observation 65,491
  // left no cell behind.
  int last_row = 0;
  for (const auto& [key, cell] : d.cells) last_row = std::max(last_row, std::get<1>(key));
  EXPECT_EQ(last_row, 65503);
}

}  // namespace
}  // namespace quorvi::test

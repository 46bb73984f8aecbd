// The survey data list: Grid1 as it stands, without formats, header row included.
#include <gtest/gtest.h>

#include "pages/grid1.h"
#include "reports/reports.h"
#include "report_test_source.h"

namespace quorvi::test {
namespace {

// Checks the plain survey list WriteGridXls makes from Grid1. fill_grid1 with n observations gives
// a header row and n rows, and the workbook must hold them on the first of three sheets, one cell
// per grid column after column 0. Every cell is in the default font with no format, merges, widths
// or repeated rows. The expected texts show the shift: grid column 7 of observation 3, "3.7",
// lands in sheet column 6. The last test sets the size limit: a grid with more rows than a sheet
// has makes the writer return 0.
TEST(SurveyDataList, ThreeObservationsGiveFourRowsOfThirteenColumns) {
  ScratchDir dir;
  FakeForm form;
  fill_grid1(form.grid1, 3);
  ASSERT_EQ(reports::WriteGridXls(form, dir.file("list.xls")), 1);

  const auto d = dump_xls(dir.file("list.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  EXPECT_EQ(d.sheets, (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
  EXPECT_EQ(d.fonts.at(0).name, "맑은 고딕");
  EXPECT_EQ(d.fonts.at(0).size, 11);
  EXPECT_EQ(d.text(0, 0, 0), "번호");
  EXPECT_EQ(d.text(0, 0, 12), "비고");
  EXPECT_EQ(d.text(0, 1, 0), "경계점1");
  EXPECT_EQ(d.text(0, 3, 0), "경계점3");
  EXPECT_EQ(d.text(0, 3, 6), "3.7");
  EXPECT_EQ(d.text(0, 3, 12), "비고3");
  int cells = 0;
  for (const auto& [key, cell] : d.cells) {
    const auto [sheet, row, col] = key;
    EXPECT_EQ(sheet, 0);
    EXPECT_LE(row, 3);
    EXPECT_LE(col, 12);
    expect_look(d, sheet, row, col, Look{}, "list cell");  // no format: the default font alone
    ++cells;
  }
  // Header plus three observations, 4 rows of 13 columns: 52 cells, matching the 52 cell records
  // counted on the first sheet and none on the other two.
  EXPECT_EQ(cells, 4 * 13);
  EXPECT_EQ(d.record_counts, (std::vector<int>{52, 0, 0}));
  EXPECT_TRUE(d.merges.empty());
  EXPECT_TRUE(d.widths.empty());
  EXPECT_TRUE(d.titles.empty());
  EXPECT_EQ(d.record_kinds.count({1, 0x00A1}), 0u);  // no page setup
}

TEST(SurveyDataList, EmptyGridGivesTheHeaderRowAlone) {
  ScratchDir dir;
  FakeForm form;
  fill_grid1(form.grid1, 0);
  ASSERT_EQ(reports::WriteGridXls(form, dir.file("list.xls")), 1);
  const auto d = dump_xls(dir.file("list.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  // Thirteen records: the header row alone, one cell per list column.
  EXPECT_EQ(d.record_counts.at(0), 13);
  EXPECT_EQ(d.text(0, 0, 1), "시작시간");
}

TEST(SurveyDataList, MoreRowsThanTheSheetHoldsFailsInsteadOfCutting) {
  ScratchDir dir;
  FakeForm form;
  form.grid1 = StringGrid(3, 65537);  // the header and 65,536 observations
  form.grid1.SetCell(grid1::kPointName, 65536, "last");
  EXPECT_EQ(reports::WriteGridXls(form, dir.file("list.xls")), 0);
  // A failed write leaves the scratch folder empty, with no partial file.
  EXPECT_TRUE(dir.entries().empty());
  form.grid1.SetRowCount(65536);  // 65,535 observations fit
  EXPECT_EQ(reports::WriteGridXls(form, dir.file("list.xls")), 1);
}

}  // namespace
}  // namespace quorvi::test

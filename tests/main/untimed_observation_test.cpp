// An observation whose LLH line has no HDOP line has no times: the readers leave its start and end
// 0, which is no midnight. Every place a time reaches the user shows it empty: the grids, the RTK
// record pages and workbooks, the VRS workbook and the work times; an observation across midnight
// keeps both its times.
#include <QTabBar>

#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid1.h"
#include "pages/grid2.h"
#include "platform/datetime.h"
#include "survey/data_sets.h"
#include "xls/xls_test_support.h"

namespace quorvi::test {
namespace {

class UntimedObservationTest : public MainWindowTest {
 protected:
  // P1 without times first, P2 over midnight, P3 a single epoch (a start, no end).
  std::filesystem::path WriteSurvey() {
    std::vector<EltObservation> obs = NumberedObservations(3);
    obs[0].timed = false;
    obs[1].start = "2023-05-01 23:59:50";
    obs[1].end = "2023-05-02 00:00:10";
    obs[2].start = "2023-05-02 00:05:00";
    obs[2].epochs = 1;
    const auto path = Work("untimed.ELT");
    WriteElt(path, obs);
    return path;
  }

  // Start and end as each output shows them, row by row: P1, P2, P3.
  static constexpr const char* kTimes[3][2] = {{"", ""}, {"23:59:50", "00:00:10"}, {"00:05:00", ""}};

  // The start and end cells of the three data rows of a workbook's sheet 0, from sheet row `first`.
  void ExpectWorkbookTimes(const std::filesystem::path& path, int first, int start_col, int end_col) {
    const XlsDump d = dump_xls(path.string());
    ASSERT_EQ(d.error, "") << d.output.substr(0, 2000);
    for (int r = 0; r < 3; ++r) {
      for (const auto& [col, want] : {std::pair{start_col, kTimes[r][0]}, std::pair{end_col, kTimes[r][1]}}) {
        const DumpCell* c = d.cell(0, first + r, col);
        ASSERT_NE(c, nullptr) << path << " row " << first + r << " col " << col;
        EXPECT_EQ(c->text, want) << path << " row " << first + r << " col " << col;
      }
    }
  }
};

TEST_F(UntimedObservationTest, TheCadastralGridPagesWorkbooksAndDialogsShowNoTimeTheFileLacks) {
  std::optional<TDateTime> preset;
  dialogs_.fi6.push_back([&](DiF6&, int&, std::optional<TDateTime> date) {
    preset = date;
    return false;
  });
  OpenCadastral(WriteSurvey());
  ASSERT_EQ(CadastralSet.Observations[0].Start, 0.0);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(F().Grid1.Cell(grid1::kStart, r + 1), kTimes[r][0]) << r;
    EXPECT_EQ(F().Grid1.Cell(grid1::kEnd, r + 1), kTimes[r][1]) << r;
  }

  // The header dialogs take the first time the survey holds as its date, not day 0.
  F().AdvGlowButton8Click();
  ASSERT_TRUE(preset);
  EXPECT_EQ(format_date_time("YYYY-MM-DD HH:NN:SS", *preset), "2023-05-01 23:59:50");

  // The record pages show the rows of Grid1: the prototype row, then the added rows.
  F().aPager1->setCurrentIndex(pgNetworkRtk);
  for (const auto& [layer, column] : {std::pair{"B002", 0}, std::pair{"B003", 1}}) {
    const std::vector<DrawnText> texts = LayerTexts(F().NetworkRtkFrame, layer);
    ASSERT_EQ(texts.size(), 3u) << layer;
    for (int r = 0; r < 3; ++r) EXPECT_EQ(texts[static_cast<std::size_t>(r)].text, kTimes[r][column]) << layer << r;
  }

  const auto network = Work("network.xls");
  ui_.save_file_answers.push_back(network);
  F().AdvGlowButton9Click();
  ExpectWorkbookTimes(network, 10, 1, 3);
  const auto single = Work("single.xls");
  ui_.save_file_answers.push_back(single);
  F().AdvGlowButton27Click();
  ExpectWorkbookTimes(single, 11, 1, 3);
  const auto list = Work("list.xls");
  ui_.save_file_answers.push_back(list);
  F().AdvGlowButton4Click();
  const XlsDump d = dump_xls(list.string());
  ASSERT_EQ(d.error, "") << d.output.substr(0, 2000);
  // The list leaves out Grid1's row numbers: its columns start at the point name.
  constexpr int kListStart = grid1::kStart - grid1::kPointName;
  ASSERT_NE(d.cell(0, 1, kListStart), nullptr);
  EXPECT_EQ(d.cell(0, 1, kListStart)->text, "");
  EXPECT_EQ(d.cell(0, 2, kListStart)->text, "23:59:50");
}

TEST_F(UntimedObservationTest, TheStatusRecordItsWorkbookAndTheWorkTimesShowNoTimeTheFileLacks) {
  F().btnSHClick();
  OpenPublic(WriteSurvey());
  ASSERT_EQ(StatusSet.Observations[0].Start, 0.0);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(F().Grid2.Cell(grid2::kStart, r + 1), kTimes[r][0]) << r;
    EXPECT_EQ(F().Grid2.Cell(grid2::kEnd, r + 1), kTimes[r][1]) << r;
  }
  // The work runs from the first real start to the last real end, across midnight.
  EXPECT_EQ(TF1::Text(F().Edit4), "2023-05-01");
  EXPECT_EQ(TF1::Text(F().Edit1), "23:59:50");
  EXPECT_EQ(TF1::Text(F().Edit6), "00:00:10");

  const auto path = Work("vrs.xls");
  ui_.save_file_answers.push_back(path);
  F().AdvGlowButton30Click();
  ExpectWorkbookTimes(path, 12, 2, 3);
}

}  // namespace
}  // namespace quorvi::test

// Observations read before the first coordinate line of their file have no position, and one whose
// LLH line has no HDOP line has no DOPs and no satellite count: the readers leave zeros there. No
// output states those zeros: the grids, the record pages and workbooks and the VRS record show
// empty cells, the regulation check passes none of them, and the drawings leave such points out,
// so the drawing's extent and label height come from the points that have a position. A saved
// project keeps the distinction.
#include <QLineEdit>
#include <QTabBar>

#include "frame/frame_paint_box.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid1.h"
#include "pages/grid2.h"
#include "pages/grid3.h"
#include "platform/numbers.h"
#include "survey/data_sets.h"
#include "xls/xls_test_support.h"

namespace quorvi::test {
namespace {

class UnlocatedObservationTest : public MainWindowTest {
 protected:
  // P1 and P2 before any coordinate line, P2 also without its HDOP line; P3 and P4 placed as
  // usual (453203 / 198703 and 453204 / 198704).
  std::filesystem::path WriteSurvey(const std::string& file = "unlocated.ELT") {
    std::vector<EltObservation> obs = NumberedObservations(4);
    obs[0].located = false;
    obs[1].located = false;
    obs[1].timed = false;
    const auto path = Work(file);
    WriteElt(path, obs);
    return path;
  }

  // The same two placed observations without the two before them.
  std::filesystem::path WritePlacedOnly() {
    std::vector<EltObservation> obs = NumberedObservations(4);
    obs.erase(obs.begin(), obs.begin() + 2);
    const auto path = Work("placed.ELT");
    WriteElt(path, obs);
    return path;
  }

  // Row by row (P1 … P4): N as shown, and PDOP as shown.
  static constexpr const char* kN[4] = {"", "", "453203.000", "453204.000"};
  static constexpr const char* kPdop[4] = {"1.500", "", "1.500", "1.500"};

  // The cells of the four data rows of a workbook's sheet, from sheet row `first`.
  static void ExpectWorkbookColumn(const XlsDump& d, int sheet, int first, int col, const char* const (&want)[4]) {
    for (int r = 0; r < 4; ++r) {
      const DumpCell* c = d.cell(sheet, first + r, col);
      ASSERT_NE(c, nullptr) << "sheet " << sheet << " row " << first + r << " col " << col;
      EXPECT_EQ(c->text, want[r]) << "sheet " << sheet << " row " << first + r << " col " << col;
    }
  }

  static XlsDump Dump(const std::filesystem::path& path) {
    XlsDump d = dump_xls(path.string());
    EXPECT_EQ(d.error, "") << d.output.substr(0, 2000);
    return d;
  }

  // The drawing as the user sees it: the points and the label height.
  struct Drawing {
    std::vector<std::pair<double, double>> points;
    std::size_t labels = 0;
    int markers = 0;
    double label_height = 0;
    bool operator==(const Drawing&) const = default;
  };
  Drawing DrawingOf(TframePaintBox* frame, QLineEdit* height) {
    return {LayerPoints(frame, "_MeasPts"), LayerTexts(frame, "_PtNo").size(), OverlayCount(frame, "_MeasPts"),
            read_double(TF1::Text(height))};
  }
};

TEST_F(UnlocatedObservationTest, TheCadastralKindShowsAndDrawsOnlyWhatTheFileHolds) {
  OpenCadastral(WritePlacedOnly());
  const Drawing placed = DrawingOf(F().SurveyFrame, F().edTextHt);
  ASSERT_EQ(placed.points.size(), 2u);
  ASSERT_GT(placed.label_height, 0);

  OpenCadastral(WriteSurvey());
  ASSERT_EQ(CadastralSet.ObservationCount, 4);
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    for (int c : {grid1::kX, grid1::kY, grid1::kH}) EXPECT_EQ(F().Grid1.Cell(c, r + 1) == "", r < 2) << c;
    EXPECT_EQ(F().Grid1.Cell(grid1::kX, r + 1), kN[r]);
    for (int c : {grid1::kPdop, grid1::kHdop, grid1::kVdop}) EXPECT_EQ(F().Grid1.Cell(c, r + 1) == "", r == 1) << c;
  }

  // Drawn as if the two were not there: the same points, the same label height.
  const Drawing drawn = DrawingOf(F().SurveyFrame, F().edTextHt);
  EXPECT_EQ(drawn, placed);
  EXPECT_EQ(drawn.points[0], (std::pair<double, double>{198703, 453203}));
  // Choosing a row without a position marks nothing.
  F().Grid1SelectCell(grid1::kPointName, 1);
  EXPECT_EQ(OverlayCount(F().SurveyFrame, "_SelectedPt"), 0);

  // Both RTK records, each on its page: the table's texts are the record rows'.
  const std::string n_layer = "B" + format_float("000", grid1::kX);
  const std::string pdop_layer = "B" + format_float("000", grid1::kPdop);
  for (const auto& [page, frame] : {std::pair{pgNetworkRtk, F().NetworkRtkFrame},
                                    std::pair{pgSingleBaseRtk, F().SingleBaseRtkFrame}}) {
    F().aPager1->setCurrentIndex(page);
    const auto n = LayerTexts(frame, n_layer);
    const auto pdop = LayerTexts(frame, pdop_layer);
    ASSERT_EQ(n.size(), 4u) << page;
    ASSERT_EQ(pdop.size(), 4u) << page;
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(n[static_cast<std::size_t>(r)].text, kN[r]) << page << " row " << r;
      EXPECT_EQ(pdop[static_cast<std::size_t>(r)].text, kPdop[r]) << page << " row " << r;
    }
  }

  // The workbooks: the two records (sheet columns 9 for N, 15 for PDOP) and the survey list
  // (Grid1's columns from the point name).
  const auto network = Work("network.xls");
  ui_.save_file_answers.push_back(network);
  F().AdvGlowButton9Click();
  ExpectWorkbookColumn(Dump(network), 0, 10, 9, kN);
  ExpectWorkbookColumn(Dump(network), 0, 10, 15, kPdop);
  const auto single = Work("single.xls");
  ui_.save_file_answers.push_back(single);
  F().AdvGlowButton27Click();
  ExpectWorkbookColumn(Dump(single), 0, 11, 9, kN);
  ExpectWorkbookColumn(Dump(single), 0, 11, 15, kPdop);
  const auto list = Work("list.xls");
  ui_.save_file_answers.push_back(list);
  F().AdvGlowButton4Click();
  ExpectWorkbookColumn(Dump(list), 0, 1, grid1::kX - grid1::kPointName, kN);
  ExpectWorkbookColumn(Dump(list), 0, 1, grid1::kPdop - grid1::kPointName, kPdop);

  // Saved and opened again: the same cells and the same drawing.
  const StringGrid shown = F().Grid1;
  const auto project = Work("unlocated.ZQJ");
  ui_.save_file_answers.push_back(project);
  F().AdvGlowButton5Click();
  Restart();
  F().btnSJClick();
  ui_.open_file_answers.push_back(project);
  F().AdvGlowButton20Click();
  ASSERT_EQ(F().Grid1.RowCount(), 5);
  for (int r = 1; r <= 4; ++r) {
    for (int c = 0; c < grid1::kColumnCount; ++c) EXPECT_EQ(F().Grid1.Cell(c, r), shown.Cell(c, r)) << c << " " << r;
  }
  EXPECT_EQ(DrawingOf(F().SurveyFrame, F().edTextHt), placed);
}

// A file none of whose observations has a position: its rows are shown, nothing is drawn, and the
// label height stays empty as for no data (not one made up from an empty drawing).
TEST_F(UnlocatedObservationTest, NoPositionAtAllDrawsNothing) {
  OpenCadastral(WritePlacedOnly());
  ASSERT_NE(TF1::Text(F().edTextHt), "");
  std::vector<EltObservation> obs = NumberedObservations(2);
  for (EltObservation& o : obs) o.located = false;
  const auto path = Work("nowhere.ELT");
  WriteElt(path, obs);
  for (const bool status : {false, true}) {
    SCOPED_TRACE(status ? "status" : "cadastral");
    if (status) {
      F().btnSHClick();
      OpenPublic(path);
      EXPECT_EQ(F().Grid2.RowCount(), 3);
    } else {
      OpenCadastral(path);
      EXPECT_EQ(F().Grid1.RowCount(), 3);
    }
    TframePaintBox* frame = status ? F().StatusDrawingFrame : F().SurveyFrame;
    EXPECT_EQ(LayerPointCount(frame, "_MeasPts"), 0);
    EXPECT_EQ(LayerTexts(frame, "_PtNo").size(), 0u);
    EXPECT_EQ(OverlayCount(frame, "_MeasPts"), 0);
    EXPECT_EQ(TF1::Text(status ? F().edTexElttHt : F().edTextHt), "");
  }
}

TEST_F(UnlocatedObservationTest, TheStatusRecordAndItsCheckShowAndPassNothingTheFileLacks) {
  F().btnSHClick();
  OpenPublic(WriteSurvey());
  ASSERT_EQ(StatusSet.ObservationCount, 4);
  const char* const satellites[4] = {"12", "", "12", "12"};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(F().Grid2.Cell(grid2::kN, r + 1), kN[r]);
    EXPECT_EQ(F().Grid2.Cell(grid2::kE, r + 1) == "", r < 2);
    EXPECT_EQ(F().Grid2.Cell(grid2::kEllHeight, r + 1), "70.000");
    EXPECT_EQ(F().Grid2.Cell(grid2::kPdop, r + 1), kPdop[r]);
    EXPECT_EQ(F().Grid2.Cell(grid2::kSatellites, r + 1), satellites[r]);
    EXPECT_EQ(F().Grid3.Cell(grid3::kN, r + 1), kN[r]);
    EXPECT_EQ(F().Grid3.Cell(grid3::kE, r + 1) == "", r < 2);
  }
  // The status drawing leaves out the points without a position.
  EXPECT_EQ(LayerPoints(F().StatusDrawingFrame, "_MeasPts").size(), 2u);

  // The check: P2's PDOP and satellites are no values, so they meet no limit; the others pass.
  F().btn_chk_Pnl_6Click();
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(F().Grid2X.Cell(grid2::kPdop, r), r == 2 ? grid2::kMark : "") << r;
    EXPECT_EQ(F().Grid2X.Cell(grid2::kSatellites, r), r == 2 ? grid2::kMark : "") << r;
  }

  // The VRS workbook: its sheet columns are Grid2's from the point name, the results table's
  // Grid3's.
  const auto vrs = Work("vrs.xls");
  ui_.save_file_answers.push_back(vrs);
  F().AdvGlowButton30Click();
  const XlsDump d = Dump(vrs);
  ExpectWorkbookColumn(d, 0, 12, grid2::kN - grid2::kPointName, kN);
  ExpectWorkbookColumn(d, 0, 12, grid2::kPdop - grid2::kPointName, kPdop);
  ExpectWorkbookColumn(d, 0, 12, grid2::kSatellites - grid2::kPointName, satellites);
  ExpectWorkbookColumn(d, 1, 5, grid3::kN - grid3::kPointName, kN);

  // Saved and opened again: the same record.
  const StringGrid grid2 = F().Grid2;
  const StringGrid grid3 = F().Grid3;
  const auto project = Work("unlocated.ZQH");
  ui_.save_file_answers.push_back(project);
  F().AdvGlowButton5Click();
  Restart();
  F().btnSHClick();
  ui_.open_file_answers.push_back(project);
  F().AdvGlowButton20Click();
  ASSERT_EQ(F().Grid2.RowCount(), 5);
  for (int r = 1; r <= 4; ++r) {
    for (int c = 0; c < grid2::kColumnCount; ++c) EXPECT_EQ(F().Grid2.Cell(c, r), grid2.Cell(c, r)) << c << " " << r;
    for (int c = 0; c < grid3::kColumnCount; ++c) EXPECT_EQ(F().Grid3.Cell(c, r), grid3.Cell(c, r)) << c << " " << r;
  }
  EXPECT_EQ(LayerPoints(F().StatusDrawingFrame, "_MeasPts").size(), 2u);
}

}  // namespace
}  // namespace quorvi::test

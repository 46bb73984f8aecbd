// The VRS record of page 5 and the results table of page 6.
#include <QLabel>
#include <QLineEdit>
#include <fstream>
#include <iterator>

#include "main/grid_view.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/dms_cases.h"
#include "pages/grid2.h"
#include "pages/grid3.h"
#include "survey/data_sets.h"

namespace quorvi::test {
namespace {

TEST(FormatDms, PackedAndDecimalMinuteAngles) {
  for (const DmsCase& c : kDmsCases) {
    EXPECT_EQ(TF1::FormatDms(c.mode, c.value), K(c.expected)) << c.mode << " " << c.value;
  }
}

class VrsTest : public MainWindowTest {};

// Sessions of points A, A, B, A: the first session of each point carries its name and means.
// A header text longer than its edit is read from its beginning, however it came into the edit:
// a project opened, or the kind's own texts given back after a switch to the other kind.
TEST_F(VrsTest, ALongHeaderTextShowsItsBeginning) {
  std::string name;
  for (int i = 1; i <= 12; ++i) name += "제" + std::to_string(i) + "공구 기준점 측량 ";
  OpenPublic(TestData() / "survey" / "sample.CDF");
  TF1::SetText(F().Edit5, K(name.c_str()));
  const auto path = Work("long.ZQG");
  ui_.save_file_answers.push_back(path);
  F().AdvGlowButton5Click();

  Start();
  const auto shows_its_beginning = [&](const char* how) {
    ProcessEvents();
    QLineEdit* edit = F().Edit5;
    ASSERT_EQ(TF1::Text(edit), K(name.c_str())) << how;
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width()) << how << ": longer than its edit";
    // The first character stands at the edit's left: none of the beginning is scrolled away.
    EXPECT_EQ(edit->cursorPosition(), 0) << how;
    EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8) << how;
  };
  F().btnSGClick();
  ui_.open_file_answers.push_back(path);
  F().AdvGlowButton20Click();
  shows_its_beginning("opened");
  F().btnSHClick();
  F().btnSGClick();
  shows_its_beginning("switched back");
}

TEST_F(VrsTest, ControlPointRowsAreGroupedByPoint) {
  const auto cdf = Work("group.CDF");
  std::vector<CdfSession> sessions = {{"A", 1}, {"A", 2}, {"B", 1}, {"A", 3}};
  sessions[1].start = "2023-05-01 10:10:00";
  sessions[1].end = "2023-05-01 10:13:00";
  sessions[2].start = "2023-05-01 11:00:00";
  sessions[2].end = "2023-05-01 11:03:00";
  sessions[3].start = "2023-05-01 10:20:00";
  sessions[3].end = "2023-05-01 10:23:00";
  WriteCdf(cdf, sessions, {{"A"}, {"B", 37.2, 127.2, 71, 453300, 198800}});
  OpenPublic(cdf);
  // The reader orders the sessions by point, B-1; rows of A after its first lose
  // the name and means.
  const StringGrid& g = F().Grid2;
  ASSERT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.Cell(grid2::kPointName, 1), "A");
  EXPECT_EQ(g.Cell(grid2::kMeanN, 1), "453210.000");
  for (int r : {2, 3}) {
    EXPECT_EQ(g.Cell(grid2::kPointName, r), "") << r;
    EXPECT_EQ(g.Cell(grid2::kMeanN, r), "") << r;
    EXPECT_EQ(g.Cell(grid2::kPoint, r), "A") << r;  // the name stays in the hidden column
  }
  EXPECT_EQ(g.Cell(grid2::kPointName, 4), "B");
  EXPECT_EQ(g.Cell(grid2::kMeanE, 4), "198800.000");
  EXPECT_EQ(g.Cell(grid2::kSession, 3), "3");
  EXPECT_EQ(g.Cell(grid2::kStart, 1), "10:00:00");
  EXPECT_EQ(g.Cell(grid2::kPrecisionN, 1), "1.000");  // 0.01 m in centimetres
  EXPECT_EQ(g.Cell(grid2::kHdop, 1), "0.9");
  EXPECT_EQ(F().Grid2X.RowCount(), 5);
  EXPECT_TRUE(g.ColHidden(grid2::kPoint) && g.ColHidden(grid2::kVrms));
  // The date and the work start and end.
  EXPECT_EQ(TF1::Text(F().Edit4), "2023-05-01");
  EXPECT_EQ(TF1::Text(F().Edit1), "10:00:00");
  EXPECT_EQ(TF1::Text(F().Edit6), "11:03:00");
}

TEST_F(VrsTest, TheGroupingScanStopsAtAnEmptiedRow) {
  // Rows as the reader would never deliver them: A, A, B, A kept in this order by a project file.
  ControlPointSet.Clear();
  for (const char* name : {"A", "A", "B", "A"}) {
    TCPData2 s;
    std::snprintf(s.PointName, sizeof s.PointName, "%s", name);
    std::snprintf(s.Start, sizeof s.Start, "%s", "2023-05-01 10:00:00");
    ControlPointSet.Sessions.push_back(s);
  }
  ControlPointSet.SessionCount = 4;
  F().FillControlPointVrsGrid();
  const StringGrid& g = F().Grid2;
  EXPECT_EQ(g.Cell(grid2::kPointName, 1), "A");
  EXPECT_EQ(g.Cell(grid2::kPointName, 2), "");
  EXPECT_EQ(g.Cell(grid2::kPointName, 3), "B");
  EXPECT_EQ(g.Cell(grid2::kPointName, 4), "");  // reached from row 1, since no row is empty before it
  // A session whose point index is outside the points leaves the means empty.
  EXPECT_EQ(g.Cell(grid2::kMeanN, 1), "");
}

TEST_F(VrsTest, WorkTimesOverTwoDaysCompareDatesWithTimes) {
  const auto cdf = Work("days.CDF");
  std::vector<CdfSession> sessions = {{"A", 1}, {"B", 1}};
  sessions[0].start = "2023-05-01 23:00:00";
  sessions[0].end = "2023-05-01 23:30:00";
  sessions[1].start = "2023-05-02 00:30:00";
  sessions[1].end = "2023-05-02 01:00:00";
  WriteCdf(cdf, sessions, {{"A"}, {"B"}});
  OpenPublic(cdf);
  EXPECT_EQ(TF1::Text(F().Edit4), "2023-05-01");
  EXPECT_EQ(TF1::Text(F().Edit1), "23:00:00");
  EXPECT_EQ(TF1::Text(F().Edit6), "01:00:00");
}

TEST_F(VrsTest, AStartWithoutBlankIsADateAndNoTime) {
  ControlPointSet.Clear();
  TCPData2 s;
  std::snprintf(s.PointName, sizeof s.PointName, "%s", "A");
  std::snprintf(s.Start, sizeof s.Start, "%s", "2023-05-01");
  ControlPointSet.Sessions.push_back(s);
  ControlPointSet.SessionCount = 1;
  F().FillControlPointVrsGrid();
  EXPECT_EQ(F().Grid2.Cell(grid2::kStart, 1), "");
  EXPECT_EQ(TF1::Text(F().Edit4), "2023-05-01");
}

TEST_F(VrsTest, NoSessionsLeaveOnlyTheHeaderRow) {
  const auto cdf = Work("empty.CDF");
  WriteCdf(cdf, {}, {});
  OpenPublic(cdf);
  EXPECT_EQ(F().Grid2.RowCount(), 1);
  EXPECT_EQ(F().Grid2X.RowCount(), 1);
  EXPECT_EQ(F().Grid3.RowCount(), 1);
}

TEST_F(VrsTest, ResultsTableOfControlPointsAndEllipsoid) {
  OpenPublic(TestData() / "survey" / "sample.CDF");
  const StringGrid& g = F().Grid3;
  ASSERT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.Cell(grid3::kPointName, 1), "P1");
  EXPECT_EQ(g.Cell(grid3::kLatitude, 1), K("37°12'34.56789\""));
  EXPECT_EQ(g.Cell(grid3::kN, 1), "453210.120");
  EXPECT_EQ(TF1::Text(F().Pnl_7G), " GRS80");  // the blank after the colon belongs to the value
}

TEST_F(VrsTest, StatusKindRowsAndResults) {
  F().btnSHClick();
  const auto elt = Work("status.ELT");
  std::vector<EltObservation> obs = NumberedObservations(2);
  obs[0].lat = 3730.4520;  // 37°30.452' = 37°30'27.1200"
  obs[1].epochs = 1;       // a single epoch has no end
  WriteElt(elt, obs);
  OpenPublic(elt);
  const StringGrid& g = F().Grid2;
  ASSERT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.Cell(grid2::kPointName, 1), "P1");
  EXPECT_EQ(g.Cell(grid2::kSession, 1), "1");
  EXPECT_EQ(g.Cell(grid2::kEnd, 1), "10:00:30");
  EXPECT_EQ(g.Cell(grid2::kEnd, 2), "");
  EXPECT_EQ(g.Cell(grid2::kMeanN, 1), "");
  EXPECT_EQ(F().Grid3.Cell(grid3::kLatitude, 1), K("37°30'27.1200\""));
  EXPECT_EQ(TF1::Text(F().Pnl_7G), " GRS80");
  EXPECT_EQ(TF1::Text(F().Edit4), "2023-05-01");
  EXPECT_EQ(TF1::Text(F().Edit1), "10:00:00");
  EXPECT_EQ(TF1::Text(F().Edit6), "10:00:30");
}

// An observation without its HDOP line has no times: it is a row of the record but gives no date
// or time to the edits (its zero would read 1899-12-30 00:00:00). A survey over midnight starts on
// its first day and ends after midnight.
TEST_F(VrsTest, StatusWorkTimesSkipObservationsWithoutTimesAndCrossMidnight) {
  F().btnSHClick();
  std::vector<EltObservation> obs = NumberedObservations(3);
  obs[1].start = "2023-05-01 23:50:00";
  obs[1].end = "2023-05-01 23:55:00";
  obs[2].start = "2023-05-02 00:05:00";
  obs[2].end = "2023-05-02 00:10:00";
  const auto elt = Work("night.ELT");
  WriteElt(elt, obs);
  std::string text;
  {
    std::ifstream in(elt, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t hdop = text.find(";HDOP");
  ASSERT_NE(hdop, std::string::npos);
  text.erase(hdop, text.find('\n', hdop) + 1 - hdop);  // the first observation loses its times
  std::ofstream(elt, std::ios::binary) << text;
  OpenPublic(elt);
  ASSERT_EQ(F().Grid2.RowCount(), 4);
  ASSERT_EQ(StatusSet.Observations[0].Start, 0.0);
  EXPECT_EQ(TF1::Text(F().Edit4), "2023-05-01");
  EXPECT_EQ(TF1::Text(F().Edit1), "23:50:00");
  EXPECT_EQ(TF1::Text(F().Edit6), "00:10:00");
}

TEST_F(VrsTest, AHeadIndexOutsideTheHeadsLeavesTheEllipsoidCaption) {
  F().btnSHClick();
  StatusSet.Clear();
  TGPSData d;
  d.HeadIndex = 7;
  StatusSet.Observations.push_back(d);
  StatusSet.ObservationCount = 1;
  TF1::SetText(F().Pnl_7G, "GRS80");
  F().FillStatusResultsGrid();
  EXPECT_EQ(TF1::Text(F().Pnl_7G), "GRS80");
  EXPECT_EQ(F().Grid3.RowCount(), 2);
}

TEST_F(VrsTest, SelectingAPrecisionCellShowsTheRms) {
  OpenPublic(TestData() / "survey" / "sample.CDF");
  F().Grid2SelectCell(grid2::kPrecisionE, 1);
  EXPECT_EQ(TF1::Text(F().StatusPanel1),
            "HRms[m]: " + F().Grid2.Cell(grid2::kHrms, 1) + "  VRms[m]: " + F().Grid2.Cell(grid2::kVrms, 1));
  EXPECT_NE(F().Grid2.Cell(grid2::kHrms, 1), "");
  F().Grid2SelectCell(grid2::kStart, 1);
  EXPECT_EQ(TF1::Text(F().StatusPanel1), "");
  F().Grid2.SetCell(grid2::kHrms, 2, "");
  F().Grid2.SetCell(grid2::kVrms, 2, "");
  F().Grid2SelectCell(grid2::kPrecisionN, 2);
  EXPECT_EQ(TF1::Text(F().StatusPanel1), "HRms[m]:   VRms[m]: ");
  F().Grid2Exit();
  EXPECT_EQ(TF1::Text(F().StatusPanel1), "");
}

TEST_F(VrsTest, AlignmentsAreTheModelsRoles) {
  F().SyncGridViews();
  StringGridModel* model = F().Grid2View->Model();
  ASSERT_GT(model->columnCount(), 2);
  const auto header = model->headerData(grid2::kPointName, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
  EXPECT_EQ(header, static_cast<int>(Qt::AlignHCenter | Qt::AlignVCenter));
  EXPECT_EQ(F().Grid2GetAlignment(grid2::kPointName, 3), Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_EQ(F().Grid2GetAlignment(grid2::kPdop, 3), Qt::AlignLeft | Qt::AlignVCenter);
  EXPECT_EQ(F().Grid3GetAlignment(grid3::kLongitude, 2), Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_EQ(F().Grid3GetAlignment(grid3::kEllHeight, 2), Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace
}  // namespace quorvi::test

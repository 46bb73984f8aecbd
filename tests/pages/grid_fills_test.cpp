#include "pages/grid_fills.h"
#include "pages/rtk_record_rows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pages/data_views.h"
#include "pages/grid1.h"
#include "pages/grid2.h"
#include "pages/grid3.h"
#include "platform/codepage.h"
#include "platform/datetime.h"
#include "survey/fixed_text.h"

namespace quorvi {
namespace {

TDateTime At(int year, int month, int day, int hour, int minute, int second) {
  return *encode_date_time({year, month, day, hour, minute, second, 0});
}

TCPData2 Session(const char* name, int session, const char* start, const char* end) {
  TCPData2 s;
  set_text(s.PointName, name);
  set_text(s.Start, start);
  set_text(s.End, end);
  s.Session = session;
  return s;
}

TCPTail Point(const char* name, double n) {
  TCPTail p;
  set_text(p.PointName, name);
  p.N = n;
  p.E = 200;
  p.EllHeight = 70.5;
  return p;
}

// Both public kinds go through the one row writer: the same columns from a session and from an
// observation.
TEST(VrsGrid, ASessionAndAnObservationFillTheSameColumns) {
  TControlPointSet cp;
  TCPData2 s = Session("P1", 2, "2023-05-01 10:00:00", "2023-05-01 10:03:00");
  s.PDOP = 1.25;
  s.Epochs = 180;
  s.Satellites = 12;
  s.PrecN = 0.011;
  s.PrecE = 0.012;
  s.PrecH = 0.0215;
  s.N = 453210.1234;
  s.E = 198765.4321;
  s.EllHeight = 70.1;
  s.HDOP = 0.9;
  s.VDOP = -1;
  set_text(s.Remark, cp949("비고"));
  s.PointIndex = 0;
  cp.Sessions = {s};
  cp.SessionCount = 1;
  cp.Points = {Point("P1", 453210.5)};
  cp.PointCount = 1;

  TMeasurementSet status;
  TGPSData d;
  set_text(d.PointName, "P1");
  d.Start = At(2023, 5, 1, 10, 0, 0);
  d.End = At(2023, 5, 1, 10, 3, 0);
  d.PDOP = s.PDOP;
  d.Epochs = s.Epochs;
  d.Satellites = s.Satellites;
  d.PrecN = s.PrecN;
  d.PrecE = s.PrecE;
  d.PrecH = s.PrecH;
  d.N = s.N;
  d.E = s.E;
  d.EllHeight = s.EllHeight;
  d.HDOP = s.HDOP;
  d.VDOP = s.VDOP;
  set_text(d.Remark, cp949("비고"));
  status.Observations.push_back(d);
  status.ObservationCount = 1;

  using namespace grid2;
  const std::vector<std::string> same = {"1", "P1", "", "10:00:00", "10:03:00", "1.250", "180", "12", "1.100",
                                         "1.200", "2.150", "453210.123", "198765.432", "70.100"};
  for (const bool control_point : {true, false}) {
    SCOPED_TRACE(control_point ? "control point" : "status");
    StringGrid g = grid2::Make();
    const auto rows = control_point ? ControlPointVrsRows(cp) : StatusVrsRows(status);
    const WorkTimes times = FillVrsGrid(g, rows, "0.000");
    ASSERT_EQ(g.RowCount(), 2);
    for (int c = 0; c < kMeanN; ++c) {
      if (c == kSession) continue;
      EXPECT_EQ(g.Cell(c, 1), same[static_cast<std::size_t>(c)]) << c;
    }
    EXPECT_EQ(g.Cell(kSession, 1), control_point ? "2" : "1");
    EXPECT_EQ(g.Cell(kMeanN, 1), control_point ? "453210.500" : "");
    EXPECT_EQ(g.Cell(kMeanEllHeight, 1), control_point ? "70.500" : "");
    EXPECT_EQ(g.Cell(kRemark, 1), cp949("비고"));
    EXPECT_EQ(g.Cell(kPoint, 1), "P1");
    EXPECT_EQ(g.Cell(kHdop, 1), "0.9");
    EXPECT_EQ(g.Cell(kVdop, 1), "-1");
    EXPECT_EQ(g.Cell(kHrms, 1), "");
    EXPECT_EQ(times.date, "2023-05-01");
    EXPECT_EQ(times.start, "10:00:00");
    EXPECT_EQ(times.end, "10:03:00");
  }
}

// Sessions of points A, A, B, A in this order: the scan from the first row reaches the fourth, the
// scan from the third stops at the emptied fourth; a session whose point is missing has no means.
TEST(VrsGrid, PointRowsAreGroupedUpToAnEmptiedRow) {
  TControlPointSet cp;
  const char* names[] = {"A", "A", "B", "A"};
  for (const char* name : names) cp.Sessions.push_back(Session(name, 1, "2023-05-01 10:00:00", ""));
  cp.Sessions[2].PointIndex = 0;
  cp.Sessions[3].PointIndex = 5;  // no such point
  cp.SessionCount = 4;
  cp.Points = {Point("B", 1)};
  cp.PointCount = 1;
  StringGrid g = grid2::Make();
  FillVrsGrid(g, ControlPointVrsRows(cp), "0.000");
  GroupPointRows(g);
  using namespace grid2;
  const char* shown[] = {"A", "", "B", ""};
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(g.Cell(kPointName, r), shown[r - 1]) << r;
    EXPECT_EQ(g.Cell(kPoint, r), names[r - 1]) << r;
  }
  EXPECT_EQ(g.Cell(kMeanN, 3), "1.000");
  EXPECT_EQ(g.Cell(kMeanN, 4), "");
}

// The grouping as the scan row by row does it: from every named row down to the first row
// without a name (empty from the start, or emptied by an earlier scan), the rows of the same name
// lose their name and means. Every sequence of up to six rows of three names (a blank one among
// them) and empty names groups the same way.
TEST(VrsGrid, GroupingMatchesTheScanRowByRow) {
  using namespace grid2;
  const auto scan = [](StringGrid& g) {
    const int last = g.RowCount() - 1;
    for (int p = 1; p <= last; ++p) {
      const std::string name = g.Cell(kPointName, p);
      if (!NotEmpty(name)) continue;
      for (int r = p + 1; r <= last && NotEmpty(g.Cell(kPointName, r)); ++r) {
        if (g.Cell(kPointName, r) != name) continue;
        for (int c : {kPointName, kMeanN, kMeanE, kMeanEllHeight}) g.SetCell(c, r, "");
      }
    }
  };
  const char* names[] = {"", "A", "B", " "};
  int checked = 0;
  for (int rows = 1; rows <= 6; ++rows) {
    int count = 1;
    for (int i = 0; i < rows; ++i) count *= 4;
    for (int code = 0; code < count; ++code) {
      StringGrid g = grid2::Make();
      g.SetRowCount(rows + 1);
      std::string what;
      for (int r = 1, k = code; r <= rows; ++r, k /= 4) {
        g.SetCell(kPointName, r, names[k % 4]);
        for (int c : {kMeanN, kMeanE, kMeanEllHeight, kPoint}) g.SetCell(c, r, std::to_string(r));
        what += k % 4 == 0 ? "-" : k % 4 == 3 ? "_" : names[k % 4];
      }
      StringGrid expected = g;
      scan(expected);
      GroupPointRows(g);
      for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < g.ColCount(); ++c) ASSERT_EQ(g.Cell(c, r), expected.Cell(c, r)) << what << " row " << r;
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 4 + 16 + 64 + 256 + 1024 + 4096);
}

TEST(VrsGrid, WorkTimes) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> sessions;  // start and end texts
    WorkTimes expected;
  };
  const Case cases[] = {
      {"over midnight",
       {{"2023-05-01 23:00:00", "2023-05-01 23:30:00"}, {"2023-05-02 00:30:00", "2023-05-02 01:00:00"}},
       {"2023-05-01", "23:00:00", "01:00:00"}},
      {"no ends: the latest start",
       {{"2023-05-01 10:00:00", ""}, {"2023-05-01 11:00:00", ""}}, {"2023-05-01", "10:00:00", "11:00:00"}},
      {"a start without a blank is a date and no time", {{"2023-05-01", ""}}, {"2023-05-01", "", ""}},
      {"blanks are no times", {{" ", " "}}, {"", "", ""}},
      {"none", {}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    TControlPointSet cp;
    for (const auto& [start, end] : c.sessions) cp.Sessions.push_back(Session("A", 1, start, end));
    cp.SessionCount = static_cast<std::int32_t>(cp.Sessions.size());
    StringGrid g = grid2::Make();
    const WorkTimes times = FillVrsGrid(g, ControlPointVrsRows(cp), "0.000");
    EXPECT_EQ(times.date, c.expected.date) << c.name;
    EXPECT_EQ(times.start, c.expected.start) << c.name;
    EXPECT_EQ(times.end, c.expected.end) << c.name;
  }
}

// An observation without an HDOP line has zero times: it shows none and gives the work times
// nothing.
TEST(VrsGrid, AnObservationWithoutTimesGivesNone) {
  TMeasurementSet status;
  TGPSData timed;
  timed.Start = At(2023, 5, 1, 22, 0, 0);
  timed.End = At(2023, 5, 2, 1, 0, 0);
  status.Observations.push_back(TGPSData{});
  status.Observations.push_back(timed);
  status.ObservationCount = 2;
  StringGrid g = grid2::Make();
  const WorkTimes times = FillVrsGrid(g, StatusVrsRows(status), "0.000");
  EXPECT_EQ(g.Cell(grid2::kStart, 1), "");
  EXPECT_EQ(g.Cell(grid2::kEnd, 1), "");
  EXPECT_EQ(times.date, "2023-05-01");
  EXPECT_EQ(times.start, "22:00:00");
  EXPECT_EQ(times.end, "01:00:00");
}

TEST(VrsGrid, AFillReplacesEveryEarlierRowAndNeverReadsPastTheCount) {
  TControlPointSet cp;
  cp.Sessions = {Session("A", 1, "", ""), Session("B", 1, "", "")};
  cp.SessionCount = 9;  // more than the sessions held
  StringGrid g = grid2::Make();
  g.SetRowCount(6);
  g.SetCell(grid2::kRemark, 5, "old");
  FillVrsGrid(g, ControlPointVrsRows(cp), "0.000");
  EXPECT_EQ(g.RowCount(), 3);
  cp.SessionCount = 0;
  FillVrsGrid(g, ControlPointVrsRows(cp), "0.000");
  EXPECT_EQ(g.RowCount(), 1);
  EXPECT_EQ(g.Cell(grid2::kPointName, 0), cp949("관측 ID"));
}

TEST(ResultsGrid, ControlPointsAndObservationsWithTheirAngles) {
  TControlPointSet cp;
  TCPTail p = Point("P1", 453210.12);
  p.Lat = 37.304512346;
  p.Lon = 127.1;
  cp.Points = {p};
  cp.PointCount = 1;
  TMeasurementSet status;
  TGPSData d;
  set_text(d.PointName, "S1");
  d.Lat = 3730.752;
  d.Lon = 12706.0;
  d.EllHeight = 70.5;
  d.N = 1;
  d.E = 2;
  status.Observations.push_back(d);
  status.ObservationCount = 1;

  using namespace grid3;
  StringGrid g = grid3::Make();
  FillResultsGrid(g, ControlPointResultsRows(cp), "0.000");
  const std::vector<std::string> cp_row = {"1", "P1", cp949("37°30'45.12346\""), cp949("127°10'00.00000\""),
                                           "70.500", "453210.120", "200.000"};
  for (int c = 0; c < kColumnCount; ++c) EXPECT_EQ(g.Cell(c, 1), cp_row[static_cast<std::size_t>(c)]) << c;
  FillResultsGrid(g, StatusResultsRows(status), "0.00");
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Cell(kLatitude, 1), cp949("37°30'45.1200\""));
  EXPECT_EQ(g.Cell(kLongitude, 1), cp949("127°06'00.0000\""));
  EXPECT_EQ(g.Cell(kE, 1), "2.00");
}

TEST(ResultsGrid, TheStatusEllipsoidIsThatOfTheFirstObservationsHead) {
  TMeasurementSet status;
  EXPECT_FALSE(StatusEllipsoid(status));
  TGPSHead head;
  set_text(head.Ellipsoid, "Bessel");
  status.Heads = {TGPSHead{}, head};
  status.HeadCount = 2;
  TGPSData d;
  d.HeadIndex = 1;
  status.Observations.push_back(d);
  status.ObservationCount = 1;
  EXPECT_EQ(StatusEllipsoid(status), "Bessel");
  status.HeadCount = 1;  // the head lies beyond the stored count
  EXPECT_FALSE(StatusEllipsoid(status));
}

TEST(SurveyGrid, OneRowPerCadastralObservation) {
  TMeasurementSet set;
  TGPSData d;
  set_text(d.PointName, cp949("경계1"));
  d.Start = At(2023, 5, 1, 10, 40, 0);
  d.End = d.Start;  // not later: no end shown
  d.Epochs = 1;
  d.PrecN = 0.03;
  d.PrecE = 0.04;
  d.PrecH = 0.0305;
  d.N = 453230;
  d.E = 198780;
  d.H = 47;
  d.PDOP = 1.7;
  d.HDOP = 1;
  d.VDOP = 1.4;
  set.Observations.push_back(d);
  set.ObservationCount = 1;
  StringGrid g = grid1::Make();
  FillSurveyGrid(g, set, "0.000");
  const std::vector<std::string> row = {"1",       cp949("경계1"), "10:40:00", "", "1", "0.050", "0.031",
                                        "453230.000", "198780.000", "47.000", "1.700", "1.000", "1.400", ""};
  for (int c = 0; c < grid1::kColumnCount; ++c) EXPECT_EQ(g.Cell(c, 1), row[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(g.Cell(grid1::kRemark, 0), cp949("비고"));
}

// The start and end of an observation as Grid1 and the status rows of Grid2 show them. The zero
// the readers leave where a file gives no time is no midnight: it shows nothing. A real midnight
// and an observation across midnight keep their times; a single epoch has no end.
TEST(ObservationTimes, OnlyTimesTheFileGaveAreShown) {
  struct Case {
    const char* name;
    TDateTime start;
    TDateTime end;
    const char* shown_start;
    const char* shown_end;
  };
  const Case cases[] = {
      {"no HDOP line: no times", 0, 0, "", ""},
      {"a single epoch", At(2023, 5, 1, 10, 30, 0), 0, "10:30:00", ""},
      {"from a real midnight", At(2023, 5, 2, 0, 0, 0), At(2023, 5, 2, 0, 0, 30), "00:00:00", "00:00:30"},
      {"across midnight", At(2023, 5, 1, 23, 59, 50), At(2023, 5, 2, 0, 0, 10), "23:59:50", "00:00:10"},
      {"to a real midnight", At(2023, 5, 1, 23, 59, 0), At(2023, 5, 2, 0, 0, 0), "23:59:00", "00:00:00"},
  };
  for (const Case& c : cases) {
    TMeasurementSet set;
    TGPSData d;
    d.Start = c.start;
    d.End = c.end;
    set.Observations.push_back(d);
    set.ObservationCount = 1;
    StringGrid g1 = grid1::Make();
    FillSurveyGrid(g1, set, "0.000");
    EXPECT_EQ(g1.Cell(grid1::kStart, 1), c.shown_start) << c.name;
    EXPECT_EQ(g1.Cell(grid1::kEnd, 1), c.shown_end) << c.name;
    StringGrid g2 = grid2::Make();
    FillVrsGrid(g2, StatusVrsRows(set), "0.000");
    EXPECT_EQ(g2.Cell(grid2::kStart, 1), c.shown_start) << c.name;
    EXPECT_EQ(g2.Cell(grid2::kEnd, 1), c.shown_end) << c.name;
  }
}

// Values an observation's file did not give show as empty cells in every grid that shows them:
// the position of an observation read before any coordinate line (Grid1, the RTK record rows,
// Grid2's observed N and E, Grid3's N and E), and the DOPs and satellites of one without its HDOP
// line (no start). A real position 0 and real zero DOPs are values and show as numbers.
TEST(ObservationValues, OnlyValuesTheFileGaveAreShown) {
  struct Case {
    const char* name;
    bool coordinates;  // a coordinate line preceded the observation
    bool hdop_line;
    double value;  // N, E, H, the DOPs and the satellites
    const char* position;  // as shown: N in Grid1 and Grid2, H in Grid1, E in Grid3
    const char* dop;       // PDOP in Grid1 and Grid2, HDOP in Grid2
    const char* satellites;
  };
  const Case cases[] = {
      {"both given", true, true, 2, "2.000", "2.000", "2"},
      {"both given as 0", true, true, 0, "0.000", "0.000", "0"},
      {"no coordinate line", false, true, 0, "", "0.000", "0"},
      {"no HDOP line", true, false, 0, "0.000", "", ""},
      {"neither", false, false, 0, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMeasurementSet set;
    TGPSData d;
    d.N = d.E = d.H = c.value;
    d.CoordinatesRead = c.coordinates ? 1 : 0;
    d.PDOP = d.HDOP = d.VDOP = c.value;
    d.Satellites = static_cast<std::int32_t>(c.value);
    if (c.hdop_line) d.Start = At(2023, 5, 1, 10, 0, 0);
    d.EllHeight = 70.5;
    set.Observations.push_back(d);
    set.ObservationCount = 1;

    StringGrid g1 = grid1::Make();
    FillSurveyGrid(g1, set, "0.000");
    // The RTK records read these cells of Grid1 (RtkRecordRows).
    for (const StringGrid* g : {&g1}) {
      for (int col : {grid1::kX, grid1::kY, grid1::kH}) EXPECT_EQ(g->Cell(col, 1), c.position) << col;
      for (int col : {grid1::kPdop, grid1::kHdop, grid1::kVdop}) EXPECT_EQ(g->Cell(col, 1), c.dop) << col;
    }

    StringGrid g2 = grid2::Make();
    FillVrsGrid(g2, StatusVrsRows(set), "0.000");
    EXPECT_EQ(g2.Cell(grid2::kN, 1), c.position);
    EXPECT_EQ(g2.Cell(grid2::kE, 1), c.position);
    EXPECT_EQ(g2.Cell(grid2::kEllHeight, 1), "70.500");  // the LLH line's, always given
    EXPECT_EQ(g2.Cell(grid2::kPdop, 1), c.dop);
    EXPECT_EQ(g2.Cell(grid2::kSatellites, 1), c.satellites);
    // The hidden DOP columns show the plain number.
    EXPECT_EQ(g2.Cell(grid2::kHdop, 1), c.hdop_line ? (c.value == 0 ? "0" : "2") : "");
    EXPECT_EQ(g2.Cell(grid2::kVdop, 1), g2.Cell(grid2::kHdop, 1));

    StringGrid g3 = grid3::Make();
    FillResultsGrid(g3, StatusResultsRows(set), "0.000");
    EXPECT_EQ(g3.Cell(grid3::kN, 1), c.position);
    EXPECT_EQ(g3.Cell(grid3::kE, 1), c.position);
    EXPECT_EQ(g3.Cell(grid3::kEllHeight, 1), "70.500");
  }
}

// The RTK records head their precisions "정밀도(cm)": their rows are Grid1's, with the two
// precisions in centimetres computed from the metres held (not from Grid1's rounded texts), in the
// same decimal format as the VRS record's.
TEST(RtkRecordRows, GridOneWithThePrecisionsInCentimetres) {
  TMeasurementSet set;
  TGPSData d;
  set_text(d.PointName, cp949("경계1"));
  d.Start = At(2023, 5, 1, 10, 40, 0);
  d.End = At(2023, 5, 1, 10, 41, 0);
  d.Epochs = 60;
  d.PrecN = 0.008;
  d.PrecE = 0.007;
  d.PrecH = 0.015;
  d.N = 453230;
  d.PDOP = 1.7;
  set_text(d.Remark, cp949("비고"));
  set.Observations = {d, d};
  set.Observations[1].PrecN = 0.0004;  // 0.0004 m: 0.000 in Grid1, 0.040 cm in the record
  set.Observations[1].PrecE = 0;
  set.Observations[1].PrecH = 0.1234;
  set.ObservationCount = 2;
  StringGrid g1 = grid1::Make();
  RtkRecordRows rows(g1);
  FillSurveyGrid(g1, set, "0.000");
  rows.Fill(set, "0.000");
  ASSERT_EQ(rows.RowCount(), 3);
  const char* const expected[2][4] = {{"0.011", "0.015", "1.063", "1.500"}, {"0.000", "0.123", "0.040", "12.340"}};
  for (int r = 1; r <= 2; ++r) {
    const auto& e = expected[r - 1];
    EXPECT_EQ(g1.Cell(grid1::kHorizontalPrecision, r), e[0]) << r;
    EXPECT_EQ(g1.Cell(grid1::kVerticalPrecision, r), e[1]) << r;
    EXPECT_EQ(rows.Cell(grid1::kHorizontalPrecision, r), e[2]) << r;
    EXPECT_EQ(rows.Cell(grid1::kVerticalPrecision, r), e[3]) << r;
    for (int c = 0; c < grid1::kColumnCount; ++c) {
      if (c == grid1::kHorizontalPrecision || c == grid1::kVerticalPrecision) continue;
      EXPECT_EQ(rows.Cell(c, r), g1.Cell(c, r)) << "column " << c << " row " << r;
    }
  }
  // A later fill of fewer observations leaves none of the earlier rows.
  set.ObservationCount = 1;  // the fill goes by the stored count
  FillSurveyGrid(g1, set, "0.000");
  rows.Fill(set, "0.000");
  EXPECT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.Cell(grid1::kVerticalPrecision, 1), "1.500");
  EXPECT_EQ(rows.Cell(grid1::kVerticalPrecision, 2), "");
  // The rows read the set they were filled from and keep no copy of it: a set emptied before the
  // grid is filled again leaves its rows without precisions (neither a record past the set's end
  // nor Grid1's metres under the records' centimetre head), the other cells as Grid1 shows them.
  set.Clear();
  EXPECT_EQ(rows.Cell(grid1::kVerticalPrecision, 1), "");
  EXPECT_EQ(rows.Cell(grid1::kHorizontalPrecision, 1), "");
  EXPECT_EQ(rows.Cell(grid1::kPointName, 1), g1.Cell(grid1::kPointName, 1));
  // Cleared with Grid1, the rows hold nothing of the set.
  g1.ClearRowsFrom(1);
  g1.SetRowCount(1);
  rows.Clear();
  EXPECT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(rows.Cell(grid1::kHorizontalPrecision, 1), "");
}

}  // namespace
}  // namespace quorvi

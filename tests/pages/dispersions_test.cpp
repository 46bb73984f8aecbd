#include "pages/dispersions.h"

#include <gtest/gtest.h>

#include <fstream>

#include "survey/control_point_reader.h"
#include "survey/fixed_text.h"

namespace quorvi {
namespace {

TCPTail Point(const char* name, double n) {
  TCPTail p;
  set_text(p.PointName, name);
  p.N = n;
  return p;
}

TCPData2 Session(const char* name, double n, std::int32_t link) {
  TCPData2 s;
  set_text(s.PointName, name);
  s.N = n;
  s.PointIndex = link;
  return s;
}

// A session belongs to the first point of its name; a session of no point's name keeps its link
// and counts for none; a point with one session has no dispersion.
TEST(Dispersions, SessionsBelongToTheFirstPointOfTheirName) {
  TControlPointSet set;
  set.Points = {Point("A", 100), Point("A", 200), Point("B", 10)};
  set.PointCount = 3;
  set.Sessions = {Session("A", 99, 1), Session("A", 101, -1), Session("B", 12, 2), Session("Z", 0, 1)};
  set.SessionCount = 4;
  RecomputeDispersions(set);
  EXPECT_EQ(set.Sessions[0].PointIndex, 0);
  EXPECT_EQ(set.Sessions[1].PointIndex, 0);
  EXPECT_EQ(set.Sessions[2].PointIndex, 2);
  EXPECT_EQ(set.Sessions[3].PointIndex, 1) << "no point of its name: its link stays";
  EXPECT_DOUBLE_EQ(set.Points[0].VarN, 2.0);
  EXPECT_DOUBLE_EQ(set.Points[1].VarN, 0.0);
  EXPECT_DOUBLE_EQ(set.Points[2].VarN, 0.0);
}

TEST(Dispersions, NeverBeyondTheStoredCounts) {
  TControlPointSet set;
  set.Points = {Point("A", 100)};
  set.PointCount = 1;
  set.Sessions = {Session("A", 99, -1), Session("A", 101, -1), Session("A", 1000, -1)};
  set.SessionCount = 2;  // the third session is not part of the data
  RecomputeDispersions(set);
  EXPECT_DOUBLE_EQ(set.Points[0].VarN, 2.0);
  EXPECT_EQ(set.Sessions[2].PointIndex, -1);
  set.PointCount = 0;
  RecomputeDispersions(set);
  EXPECT_EQ(set.Sessions[0].PointIndex, 0) << "no point within the count: links stay as they were";
}

// The check recomputes exactly what the reader computed when the data has not changed.
TEST(Dispersions, TheSameAsTheReadersForAReadFile) {
  std::ifstream in(std::string(QUORVI_TEST_DATA) + "/survey/sample.CDF", std::ios::binary);
  ASSERT_TRUE(in);
  TControlPointSet read;
  ASSERT_EQ(read_control_points(in, read).status, SurveyStatus::Ok);
  TControlPointSet again = read;
  for (TCPTail& p : again.Points) p.VarN = p.VarE = p.VarH = -1;
  for (TCPData2& s : again.Sessions) s.PointIndex = -1;
  RecomputeDispersions(again);
  ASSERT_FALSE(read.Points.empty());
  for (std::size_t i = 0; i < read.Points.size(); ++i) {
    EXPECT_EQ(again.Points[i].VarN, read.Points[i].VarN) << i;
    EXPECT_EQ(again.Points[i].VarE, read.Points[i].VarE) << i;
    EXPECT_EQ(again.Points[i].VarH, read.Points[i].VarH) << i;
  }
  EXPECT_GT(read.Points[0].VarN, 0.0);
  for (std::size_t k = 0; k < read.Sessions.size(); ++k) {
    EXPECT_EQ(again.Sessions[k].PointIndex, read.Sessions[k].PointIndex) << k;
  }
}

}  // namespace
}  // namespace quorvi

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "survey/control_point_reader.h"
#include "survey/fixed_text.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

// A session line: the ID, then fields 2 to 22 (or as many as asked), with N in field 10.
std::string session(std::string_view id, double n = 100.0, int fields = 22) {
  std::vector<std::string> f = {std::string(id), "2023-05-01 10:00:00", "2023-05-01 10:03:00", "1.5", "180", "12",
                                "0.01", "0.02", "0.03", std::to_string(n), "200", "30", "37.1", "127.1", "70",
                                "0", "0", "4", "VRS01", "7", "0.8", "1.2"};
  std::string line;
  for (int i = 0; i < fields; ++i) {
    if (i > 0) line += ',';
    line += f[static_cast<std::size_t>(i)];
  }
  return line + "\n";
}

std::string point(std::string_view name, double n = 100.0) {
  return std::string(name) + " 37.1 127.1 70 " + std::to_string(n) + " 200 0\n";
}

std::string file(const std::string& sessions, const std::string& points) {
  return ";측번,시작,끝\n" + sessions + ";측점 데이타: \n" + points;
}

TControlPointSet read_ok(const std::string& utf8) {
  TControlPointSet set;
  auto in = test::cp949_stream(utf8);
  const ReadResult result = read_control_points(in, set);
  EXPECT_TRUE(result.ok()) << status_code(result.status) << " at line " << result.line;
  return set;
}

std::vector<std::string> ids(const TControlPointSet& set) {
  std::vector<std::string> out;
  for (const TCPData2& s : set.Sessions) out.emplace_back(text_of(s.ObsId));
  return out;
}

TEST(ControlPointReader, ReadsTheSampleFile) {
  TControlPointSet set;
  std::ifstream in(test::survey_data("sample.CDF"), std::ios::binary);
  ASSERT_TRUE(in);
  const ReadResult result = read_control_points(in, set);
  ASSERT_TRUE(result.ok()) << result.line;
  EXPECT_EQ(text_of(set.Ellipsoid), " GRS80");
  EXPECT_EQ(text_of(set.Projection), " TM");
  EXPECT_EQ(text_of(set.Origin), cp949(" 중부원점"));
  ASSERT_EQ(set.PointCount, 2);
  ASSERT_EQ(set.SessionCount, 4);
  EXPECT_EQ(ids(set), (std::vector<std::string>{"P1-1", "P1-2", "P2-1", "P2-2"}));  // Q9-1 has no point

  const TCPTail& p1 = set.Points[0];
  EXPECT_EQ(text_of(p1.PointName), "P1");
  EXPECT_DOUBLE_EQ(p1.Lat, 37.123456789);
  EXPECT_DOUBLE_EQ(p1.N, 453210.12);
  EXPECT_EQ(p1.SessionCount, 2);
  EXPECT_EQ(text_of(p1.Start), "2023-05-01 10:00:00");
  EXPECT_EQ(text_of(p1.End), "2023-05-01 10:10:00");
  EXPECT_NEAR(p1.VarN, 0.0002, 1e-9);
  EXPECT_NEAR(p1.VarE, 0.0002, 1e-9);
  EXPECT_NEAR(p1.VarH, 0.0002, 1e-9);
  const TCPTail& p2 = set.Points[1];
  EXPECT_EQ(text_of(p2.Start), "2023-05-01 11:00:00");
  EXPECT_EQ(text_of(p2.End), "2023-05-01 11:10:00");
  EXPECT_NEAR(p2.VarH, 0.0018, 1e-9);

  const TCPData2& s = set.Sessions[0];
  EXPECT_EQ(s.PointIndex, 0);
  EXPECT_EQ(text_of(s.PointName), "P1");
  EXPECT_EQ(s.Session, 1);
  EXPECT_DOUBLE_EQ(s.PDOP, 1.5);
  EXPECT_EQ(s.Epochs, 180);
  EXPECT_EQ(s.Satellites, 12);
  EXPECT_DOUBLE_EQ(s.PrecH, 0.020);
  EXPECT_DOUBLE_EQ(s.EllHeight, 70.11);
  EXPECT_EQ(s.Mode, 4);
  EXPECT_EQ(text_of(s.Field19), "VRS01");
  EXPECT_EQ(s.Field20, 1);
  EXPECT_DOUBLE_EQ(s.HDOP, 0.8);
  EXPECT_DOUBLE_EQ(s.VDOP, 1.2);
  // A line of 20 fields has no HDOP and VDOP.
  EXPECT_EQ(set.Sessions[1].HDOP, -1);
  EXPECT_EQ(set.Sessions[1].VDOP, -1);
  EXPECT_EQ(set.Sessions[3].PointIndex, 1);
}

TEST(ControlPointReader, OrdersSessionsByPointAndNumber) {
  struct Case {
    const char* name;
    std::string sessions;
    std::string points;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"later duplicate dropped", session("P1-2", 1) + session("P1-1") + session("P1-2", 2), point("P1"),
       {"P1-1", "P1-2"}},
      {"gap in the numbers", session("P1-3") + session("P1-1"), point("P1"), {"P1-1", "P1-3"}},
      {"points in file order", session("B-1") + session("A-1") + session("B-2"), point("A") + point("B"),
       {"A-1", "B-1", "B-2"}},
      {"no point of that name", session("P9-1"), point("P1"), {}},
      {"session 0 dropped", session("P1-0") + session("P1-1"), point("P1"), {"P1-1"}},
      {"names are case-sensitive", session("p1-1"), point("P1"), {}},
  };
  for (const Case& c : cases) {
    const TControlPointSet set = read_ok(file(c.sessions, c.points));
    EXPECT_EQ(ids(set), c.expected) << c.name;
    EXPECT_EQ(set.SessionCount, static_cast<int>(c.expected.size())) << c.name;
  }
  // The first P1-2 read is the one kept.
  const TControlPointSet set = read_ok(file(session("P1-2", 1) + session("P1-1") + session("P1-2", 2), point("P1")));
  EXPECT_DOUBLE_EQ(set.Sessions[1].N, 1);
}

TEST(ControlPointReader, SplitsTheIdAtItsLastDash) {
  struct Case {
    const char* id;
    const char* point;
    int session;
  };
  const Case cases[] = {
      {"P7", "P7", 1},     {"A-B-3", "A-B", 3}, {"-5", "-5", 1},
      {"P1-x", "P1", 0},  // no digits after the dash: session 0, which is dropped
  };
  for (const Case& c : cases) {
    const TControlPointSet set = read_ok(file(session(c.id), point(c.point)));
    if (c.session < 1) {
      EXPECT_EQ(set.SessionCount, 0) << c.id;
      continue;
    }
    ASSERT_EQ(set.SessionCount, 1) << c.id;
    EXPECT_EQ(text_of(set.Sessions[0].PointName), c.point) << c.id;
    EXPECT_EQ(set.Sessions[0].Session, c.session) << c.id;
    EXPECT_EQ(set.Sessions[0].PointIndex, 0) << c.id;
  }
}

TEST(ControlPointReader, VariancesAreSampleVariancesWithoutRoot) {
  // N of 100.01 and 100.03 about a point N of 100: (0.0001 + 0.0009) / 1.
  TControlPointSet set = read_ok(file(session("P1-1", 100.01) + session("P1-2", 100.03), point("P1", 100.0)));
  ASSERT_EQ(set.PointCount, 1);
  EXPECT_NEAR(set.Points[0].VarN, 0.001, 1e-12);
  EXPECT_EQ(set.Points[0].VarE, 0);
  set = read_ok(file(session("P1-1", 105), point("P1", 100.0)));
  EXPECT_EQ(set.Points[0].VarN, 0);  // one session
  set = read_ok(file("", point("P1", 100.0)));
  EXPECT_EQ(set.Points[0].SessionCount, 0);
  EXPECT_EQ(set.Points[0].VarN, 0);
  EXPECT_EQ(text_of(set.Points[0].Start), "");
}

TEST(ControlPointReader, EveryCommaSeparatesAField) {
  // An empty field 19 stays empty and field 20 stays field 20.
  std::string line = session("P1-1");
  const std::size_t at = line.find("VRS01");
  line.replace(at, 5, "");
  TControlPointSet set = read_ok(file(line, point("P1")));
  ASSERT_EQ(set.SessionCount, 1);
  EXPECT_EQ(text_of(set.Sessions[0].Field19), "");
  EXPECT_EQ(set.Sessions[0].Field20, 7);
  EXPECT_DOUBLE_EQ(set.Sessions[0].HDOP, 0.8);
  // An empty number is 0; empty optional fields are present (0), not absent (-1).
  set = read_ok(file("P1-1,,,,,,,,,,,,,,,,,,,,,\n", point("P1")));
  ASSERT_EQ(set.SessionCount, 1);
  EXPECT_EQ(set.Sessions[0].PDOP, 0);
  EXPECT_EQ(set.Sessions[0].Mode, 0);
  EXPECT_EQ(set.Sessions[0].HDOP, 0);
}

TEST(ControlPointReader, ABlockEndsAtTheNextSemicolonLine) {
  const std::string text = ";측번,시작,끝\n" + session("P1-1") + "; a comment ends the block\n" +
                           "this line is outside any block\n" + ";측점 데이타: \n" + point("P1") +
                           ";원점: 서부원점\n";
  const TControlPointSet set = read_ok(text);
  EXPECT_EQ(set.PointCount, 1);
  EXPECT_EQ(set.SessionCount, 1);
  EXPECT_EQ(text_of(set.Origin), cp949(" 서부원점"));
}

TEST(ControlPointReader, ShortOrEmptyBlockLinesFailTheRead) {
  struct Case {
    const char* name;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"session line of 19 fields", file(session("P1-1", 100, 19), point("P1")), 2},
      {"point line of 6 tokens", file(session("P1-1"), "P1 1 2 3 4 5\n"), 4},
      {"blank last line in a point block", file(session("P1-1"), point("P1") + "\n"), 5},
      {"empty line in a session block", ";측번,시작,끝\n\n" + session("P1-1"), 2},
  };
  for (const Case& c : cases) {
    TControlPointSet set;
    set_text(set.Ellipsoid, "old");
    auto in = test::cp949_stream(";타원체: GRS80\n" + c.text);
    const ReadResult result = read_control_points(in, set);
    EXPECT_EQ(result.status, SurveyStatus::ControlPointReadFailed) << c.name;
    EXPECT_EQ(result.line, c.line + 1) << c.name;
    EXPECT_EQ(text_of(set.Ellipsoid), "") << c.name;
    EXPECT_TRUE(set.Points.empty()) << c.name;
    EXPECT_TRUE(set.Sessions.empty()) << c.name;
    EXPECT_EQ(set.PointCount, 0) << c.name;
  }
}

TEST(ControlPointReader, HostileNumbersAndNamesStayHarmless) {
  // A huge session number must not make the reader count up to it.
  TControlPointSet set = read_ok(file(session("P1-2147483647") + session("P1-99999999999999"), point("P1")));
  ASSERT_EQ(set.SessionCount, 1);  // both saturate to the same number
  EXPECT_EQ(set.Sessions[0].Session, 2147483647);
  // A point named twice takes its sessions once.
  set = read_ok(file(session("P1-1") + session("P1-2"), point("P1") + point("P1")));
  EXPECT_EQ(set.SessionCount, 2);
  EXPECT_EQ(set.Points[0].SessionCount, 2);
  EXPECT_EQ(set.Points[1].SessionCount, 0);
  // Over-long texts are cut to their fields.
  set = read_ok(file(session(std::string(300, 'A') + "-1"), point(std::string(300, 'A'))));
  EXPECT_EQ(text_of(set.Points[0].PointName).size(), 32u);
  EXPECT_EQ(set.SessionCount, 1);
}

TEST(ControlPointReaderFiles, ReportThroughTheUi) {
  ScriptedUi ui;
  ControlPointSet.Clear();
  set_text(ControlPointSet.Ellipsoid, "old");
  ControlPointSet.Points.resize(1);
  ControlPointSet.PointCount = 1;
  EXPECT_EQ(ReadControlPointFile(test::survey_data("missing.CDF"), ui), SurveyStatus::ControlPointOpenFailed);
  EXPECT_EQ(ui.last_text(), cp949("공공기준점 파일 열기 실패 [A0005]"));
  EXPECT_EQ(ui.records.back().caption, cp949("주의"));
  EXPECT_TRUE(ControlPointSet.Points.empty());
  EXPECT_EQ(ControlPointSet.PointCount, 0);
  EXPECT_EQ(text_of(ControlPointSet.Ellipsoid), "old");

  EXPECT_EQ(ReadControlPointFile(test::survey_data("sample.CDF"), ui), SurveyStatus::Ok);
  EXPECT_EQ(ControlPointSet.SessionCount, 4);
  EXPECT_EQ(ui.records.size(), 1u);

  test::ScratchDir dir;
  test::write_bytes(dir / "bad.CDF", cp949(file(session("P1-1", 1, 5), point("P1"))));
  EXPECT_EQ(ReadControlPointFile(dir / "bad.CDF", ui), SurveyStatus::ControlPointReadFailed);
  EXPECT_EQ(ui.last_text(), cp949("공공기준점 파일 읽기 실패 [A0006]"));
  EXPECT_EQ(ControlPointSet.PointCount, 0);
  ControlPointSet.Clear();
}

}  // namespace
}  // namespace quorvi

/*
 * Checks the project file of a control-point set in both directions: control_point_file_text
 * writes a set with its seven limit texts and thirteen header texts, and load_control_point reads
 * those bytes back into a TControlPointSet. It returns a ProjectLoadResult with the status, the
 * failing line and, once their sections are reached, the limits and headers. The tests edit the
 * written lines one at a time. They show which faults keep everything read before a missing
 * section marker and which clear the whole set. The last two tests go through SaveControlPointFile
 * and LoadControlPointFile, which work on the shared ControlPointSet and report through a
 * ScriptedUi, so each clears that set before it returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "survey/control_point_file.h"
#include "survey/fixed_text.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

using test::join;
using test::lines_of;

// Builds a point whose text fields cover both writer cases: a point with sessions gets a start and
// end time, and one without keeps them empty and is written as its name followed by two empty
// fields. Only checklist entries 1 and 11 get remarks, and only entry 1 gets a 0 answer; entries
// left alone are written with an answer of 1, as the expected lines show.
TCPTail make_point(std::string_view name, int sessions) {
  TCPTail p;
  set_text(p.PointName, name);
  if (sessions > 0) {
    set_text(p.Start, "2023-05-01 10:00:00");
    set_text(p.End, "2023-05-01 10:10:00");
  }
  // Latitude and longitude carry nine decimals and the other values at most four, matching the
  // decimals the writer keeps for each, so the written text reads back as these same numbers.
  p.Lat = 37.123456789;
  p.Lon = 127.000000001;
  p.EllHeight = 70.12;
  p.N = 453210.12;
  p.E = 198765.43;
  p.PointValue6 = 1;
  // Variances are written with ten decimals, so these small values keep all their digits.
  p.VarN = 0.0002;
  p.VarE = 0.0001;
  p.VarH = 0.0018;
  p.SessionCount = sessions;
  p.Answers[1] = 0;
  // A Hangul remark in cp949 checks that multibyte text passes through the pipe-separated lines
  // unchanged.
  set_text(p.Remarks[1], cp949("재측량 필요"));
  set_text(p.Remarks[11], "ok");
  return p;
}

// Builds session number of point index point with ObsId name-number. Session 2 gets -1 for HDOP
// and VDOP, the value the reader gives an absent DOP. Only session 1 gets a remark, so both the
// filled and the empty form of those fields are written.
TCPData2 make_session(std::int32_t point, std::string_view name, int number) {
  TCPData2 s;
  s.PointIndex = point;
  set_text(s.PointName, name);
  set_text(s.ObsId, std::string(name) + "-" + std::to_string(number));
  s.Session = number;
  set_text(s.Start, "2023-05-01 10:00:00");
  set_text(s.End, "2023-05-01 10:03:00");
  s.PDOP = 1.5;
  s.HDOP = number == 2 ? -1 : 0.8;
  s.VDOP = number == 2 ? -1 : 1.2;
  s.Epochs = 180;
  s.Satellites = 12;
  s.PrecN = 0.01;
  s.PrecE = 0.011;
  s.PrecH = 0.02;
  s.N = 453210.11;
  s.E = 198765.44;
  s.Field12 = 46.1;
  s.Lat = 37.123456788;
  s.Lon = 127.123456787;
  s.EllHeight = 70.11;
  s.Field16 = 0.5;
  s.Field17 = -2.25;
  s.Mode = 4;
  set_text(s.Field19, "VRS01");
  s.Field20 = 1;
  if (number == 1) set_text(s.Remark, cp949("양호"));
  return s;
}

// Two points, the first with two sessions and the second with none. The head texts keep the
// leading space a CDF read leaves on them. PointCount and SessionCount are set by hand to match
// the vectors.
TControlPointSet sample_set() {
  TControlPointSet set;
  set_text(set.Ellipsoid, " GRS80");
  set_text(set.Projection, " TM");
  set_text(set.Origin, cp949(" 중부원점"));
  set.Points = {make_point("P1", 2), make_point(cp949("기준2"), 0)};
  set.PointCount = 2;
  set.Sessions = {make_session(0, "P1", 1), make_session(0, "P1", 2)};
  set.SessionCount = 2;
  return set;
}

// Seven limit texts in the order of the line after CHK.
LimitTexts limits() { return {"3", "4", "0.05", "0.05", "0.03", "0.05", "Fixed"}; }
VrsHeaderTexts headers() {
  VrsHeaderTexts h;
  for (std::size_t i = 0; i < h.size(); ++i) h[i] = cp949("머리 ") + std::to_string(i);
  h[6] = "";
  return h;
}

// Wraps the bytes in a string stream so that each test can feed edited text to the loader.
ProjectLoadResult load(const std::string& bytes, TControlPointSet& set) {
  std::istringstream in(bytes);
  return load_control_point(in, set);
}

// Besides field-by-field equality, writing the read set again must reproduce the same bytes, so
// the loader fills in nothing that the writer would put out differently.
TEST(ControlPointFile, WriteThenReadGivesIdenticalRecords) {
  const TControlPointSet written = sample_set();
  const std::string text = control_point_file_text(written, limits(), headers());
  TControlPointSet read;
  const ProjectLoadResult result = load(text, read);
  ASSERT_TRUE(result.ok()) << status_code(result.status) << " line " << result.line;
  EXPECT_EQ(text_of(read.Ellipsoid), text_of(written.Ellipsoid));
  EXPECT_EQ(text_of(read.Origin), text_of(written.Origin));
  EXPECT_EQ(read.PointCount, 2);
  EXPECT_EQ(read.SessionCount, 2);
  EXPECT_EQ(read.Points, written.Points);
  EXPECT_EQ(read.Sessions, written.Sessions);
  ASSERT_TRUE(result.limits && result.headers);
  EXPECT_EQ(*result.limits, limits());
  EXPECT_EQ(*result.headers, headers());
  EXPECT_EQ(control_point_file_text(read, *result.limits, *result.headers), text);
}

TEST(ControlPointFile, WritesTheLinesOfTheFormat) {
  const std::vector<std::string> lines = lines_of(control_point_file_text(sample_set(), limits(), headers()));
  // The count follows the layout. There are six lines up to the point count (magic, second line,
  // HEAD, head texts, TAIL, count) and fifteen per point. Then come DATA and the session count,
  // six lines per session, CHK, the limit line, H_IN, thirteen header texts and END: 6 + 30 + 2 +
  // 12 + 3 + 13 + 1 = 67.
  ASSERT_EQ(lines.size(), 6u + 2 * 15 + 2 + 2 * 6 + 3 + 13 + 1);
  EXPECT_EQ(lines[0], "QUORVI G 1.2");
  EXPECT_EQ(lines[2], "HEAD");
  EXPECT_EQ(lines[3], " GRS80| TM|" + cp949(" 중부원점"));
  EXPECT_EQ(lines[5], "2");
  EXPECT_EQ(lines[6], "P1|2023-05-01 10:00:00|2023-05-01 10:10:00");
  // Heights, grid values and PointValue6 use four decimals; the next line ends the variances with
  // the point's session count.
  EXPECT_EQ(lines[7], "37.123456789|127.000000001|70.1200|453210.1200|198765.4300|1.0000");
  EXPECT_EQ(lines[8], "0.0002000000|0.0001000000|0.0018000000|2");
  EXPECT_EQ(lines[9], "1|");
  EXPECT_EQ(lines[10], "0|" + cp949("재측량 필요"));
  EXPECT_EQ(lines[20], "1|ok");
  // A point without sessions: its name and two empty fields.
  EXPECT_EQ(lines[21], cp949("기준2") + "||");
  EXPECT_EQ(lines[36], "DATA");
  // The first of a session's six lines holds point index, ObsId, point name and session number.
  EXPECT_EQ(lines[38], "0|P1-1|P1|1");
  EXPECT_EQ(lines[39], "2023-05-01 10:00:00|2023-05-01 10:03:00|1.5000|0.8000|1.2000|180|12");
  EXPECT_EQ(lines[40], "0.0100|0.0110|0.0200|453210.1100|198765.4400|46.1000");
  EXPECT_EQ(lines[41], "37.123456788|127.123456787");
  EXPECT_EQ(lines[42], "70.1100|0.5000|-2.2500|4");
  EXPECT_EQ(lines[43], "VRS01|1|" + cp949("양호"));
  EXPECT_EQ(lines[50], "CHK");
  EXPECT_EQ(lines[51], "3|4|0.05|0.05|0.03|0.05|Fixed");
  EXPECT_EQ(lines[52], "H_IN");
  // Header 6 is the empty text set in headers().
  EXPECT_EQ(lines[59], "");
  EXPECT_EQ(lines.back(), "END");
}

// Reads a file in the 1.1 layout, whose sessions carry no HDOP or VDOP (they load as -1) and whose
// variances were written with four decimals rather than ten.
TEST(ControlPointFile, ReadsVersionOneOne) {
  TControlPointSet set;
  const ProjectLoadResult result = load(test::read_bytes(test::survey_data("sample_v11.ZQG")), set);
  ASSERT_TRUE(result.ok()) << status_code(result.status) << " line " << result.line;
  ASSERT_EQ(set.PointCount, 1);
  ASSERT_EQ(set.SessionCount, 2);
  EXPECT_EQ(set.Points[0].Answers[1], 0);
  EXPECT_EQ(text_of(set.Points[0].Remarks[1]), cp949("재측량 필요"));
  // Checklist entry 0 has answer 1 and no remark, like the entries make_point leaves alone.
  EXPECT_EQ(set.Points[0].Answers[0], 1);
  EXPECT_EQ(text_of(set.Points[0].Remarks[0]), "");
  // Older saves wrote the variances with four decimals.
  EXPECT_DOUBLE_EQ(set.Points[0].VarN, 0.0002);
  for (const TCPData2& s : set.Sessions) {
    EXPECT_EQ(s.HDOP, -1);
    EXPECT_EQ(s.VDOP, -1);
    EXPECT_EQ(s.Epochs, 180);
  }
  EXPECT_EQ(set.Sessions[1].Satellites, 13);
  EXPECT_DOUBLE_EQ(set.Sessions[1].Lat, 37.12345679);
  ASSERT_TRUE(result.limits && result.headers);
  EXPECT_EQ((*result.limits)[6], "Fixed");
  EXPECT_EQ((*result.headers)[0], cp949("기준점 측량"));
  EXPECT_EQ((*result.headers)[12], "2.0");
}

TEST(ControlPointFile, LenientLines) {
  std::vector<std::string> lines = lines_of(control_point_file_text(sample_set(), limits(), headers()));
  // The magic line and the section markers are matched regardless of case.
  lines[0] = "quorvi g 1.2";
  lines[1] = "";  // reads as 0
  lines[2] = "head";
  lines[51] = "3|4";  // missing limit fields are empty texts
  TControlPointSet set;
  const ProjectLoadResult result = load(join(lines), set);
  ASSERT_TRUE(result.ok()) << status_code(result.status) << " line " << result.line;
  EXPECT_EQ(set.SessionCount, 2);
  ASSERT_TRUE(result.limits);
  // The short limit line yields all seven texts, the last five empty.
  EXPECT_EQ(*result.limits, (LimitTexts{"3", "4", "", "", "", "", ""}));
}

// A marker replaced by other text stops the load with a status naming that marker. Points,
// sessions and limits read in earlier sections stay in the set and result, and header texts are
// never returned from a failed load.
TEST(ControlPointFile, AMissingMarkerKeepsWhatWasReadBeforeIt) {
  const std::vector<std::string> good = lines_of(control_point_file_text(sample_set(), limits(), headers()));
  struct Case {
    const char* name;
    std::size_t line;  // replaced by "X"
    SurveyStatus status;
    int points, sessions;
    bool limits_back;
  };
  // Points survive once the DATA position is reached, sessions once CHK is reached, and limits
  // only when H_IN is the missing marker, since the limit line before it was read.
  const Case cases[] = {
      {"HEAD", 2, SurveyStatus::ControlPointLoadNoHead, 0, 0, false},
      {"TAIL", 4, SurveyStatus::ControlPointLoadNoTail, 0, 0, false},
      {"DATA", 36, SurveyStatus::ControlPointLoadNoData, 2, 0, false},
      {"CHK", 50, SurveyStatus::ControlPointLoadNoChk, 2, 2, false},
      {"H_IN", 52, SurveyStatus::ControlPointLoadNoHIn, 2, 2, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = good;
    lines[c.line] = "X";
    TControlPointSet set;
    const ProjectLoadResult result = load(join(lines), set);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(set.PointCount, c.points) << c.name;
    EXPECT_EQ(static_cast<int>(set.Points.size()), c.points) << c.name;
    EXPECT_EQ(set.SessionCount, c.sessions) << c.name;
    EXPECT_EQ(result.limits.has_value(), c.limits_back) << c.name;
    EXPECT_FALSE(result.headers.has_value()) << c.name;
  }
  // A file cut off between two sections lacks the marker of the next one; one cut off after its
  // header texts lacks "END", and its last text may have been cut short.
  const Case cuts[] = {
      {"ends where the point count is due", 5, SurveyStatus::ControlPointLoadNoData, 0, 0, false},
      {"ends where the session count is due", 37, SurveyStatus::ControlPointLoadNoChk, 2, 0, false},
      {"ends after the sessions", 50, SurveyStatus::ControlPointLoadNoChk, 2, 2, false},
      {"ends after CHK", 51, SurveyStatus::ControlPointLoadNoHIn, 2, 2, false},
      {"ends after the header texts", 66, SurveyStatus::ControlPointLoadNoHIn, 2, 2, true},
  };
  for (const Case& c : cuts) {
    std::vector<std::string> lines = good;
    lines.resize(c.line);
    TControlPointSet set;
    const ProjectLoadResult result = load(join(lines), set);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(set.PointCount, c.points) << c.name;
    EXPECT_EQ(set.SessionCount, c.sessions) << c.name;
    // The head texts read before the cut are kept in every case.
    EXPECT_EQ(text_of(set.Ellipsoid), " GRS80") << c.name;
    EXPECT_EQ(result.limits.has_value(), c.limits_back) << c.name;
    EXPECT_FALSE(result.headers.has_value()) << c.name;
  }
}

// The "END" line shows the last header text whole: a file cut inside that text or inside "END"
// fails like a missing "H_IN"; the line end after "END" is not needed.
TEST(ControlPointFile, TheEndLineShowsTheLastHeaderTextWhole) {
  const std::string text = control_point_file_text(sample_set(), limits(), headers());
  // The text ends with the last header, CRLF, END and CRLF; before_end drops the five bytes of END
  // and its line end.
  ASSERT_TRUE(text.ends_with(cp949("머리 12") + "\r\nEND\r\n"));
  const std::string before_end = text.substr(0, text.size() - 5);
  struct Case {
    const char* name;
    std::string bytes;
    SurveyStatus status;
  };
  // Dropping three more bytes removes the final '2' of the last header text and its CRLF, leaving
  // that text shorter than written.
  const Case cases[] = {
      {"last header text cut", before_end.substr(0, before_end.size() - 3), SurveyStatus::ControlPointLoadNoHIn},
      {"cut inside END", before_end + "EN", SurveyStatus::ControlPointLoadNoHIn},
      {"no END but more text", before_end + cp949("머리 13") + "\r\n", SurveyStatus::ControlPointLoadNoHIn},
      {"END without its line end", before_end + "END", SurveyStatus::Ok},
  };
  for (const Case& c : cases) {
    TControlPointSet set;
    const ProjectLoadResult result = load(c.bytes, set);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(set.SessionCount, 2) << c.name;
    // Every case got past the limit line, so the limits come back even when the load fails.
    EXPECT_TRUE(result.limits.has_value()) << c.name;
    EXPECT_EQ(result.headers.has_value(), c.status == SurveyStatus::Ok) << c.name;
    if (result.headers) {
      EXPECT_EQ(*result.headers, headers()) << c.name;
    }
  }
}

// Faults other than a missing marker or a cut between sections clear the set completely, head
// texts included, even when it held data before the load. They also return no limits or headers.
TEST(ControlPointFile, OtherFaultsClearTheSet) {
  const std::vector<std::string> good = lines_of(control_point_file_text(sample_set(), limits(), headers()));
  using Edit = std::function<void(std::vector<std::string>&)>;
  const auto set_line = [](std::size_t i, std::string text) {
    return Edit([i, text](std::vector<std::string>& l) { l[i] = text; });
  };
  const auto cut_at = [](std::size_t n) { return Edit([n](std::vector<std::string>& l) { l.resize(n); }); };
  struct Case {
    const char* name;
    Edit edit;
    SurveyStatus status;
  };
  const Case cases[] = {
      {"unknown version", set_line(0, "QUORVI G 1.3"), SurveyStatus::ControlPointLoadBadMagic},
      {"empty file", cut_at(0), SurveyStatus::ControlPointLoadBadMagic},
      {"second line 1", set_line(1, "1"), SurveyStatus::ControlPointLoadBadSecondLine},
      {"short head texts", set_line(3, "GRS80|TM"), SurveyStatus::ControlPointLoadBadContent},
      {"short point line", set_line(7, "1|2|3|4|5"), SurveyStatus::ControlPointLoadBadContent},
      {"checklist line of one field", set_line(12, "1"), SurveyStatus::ControlPointLoadBadContent},
      {"negative point count", set_line(5, "-1"), SurveyStatus::ControlPointLoadBadContent},
      {"point count past the file", set_line(5, "1000000000"), SurveyStatus::ControlPointLoadBadContent},
      {"session of point 2 of 2", set_line(38, "2|P1-1|P1|1"), SurveyStatus::ControlPointLoadBadContent},
      {"session of point -2", set_line(38, "-2|P1-1|P1|1"), SurveyStatus::ControlPointLoadBadContent},
      {"version 1.1 line in a 1.2 file", set_line(39, "a|b|1.5|180|12"), SurveyStatus::ControlPointLoadBadContent},
      {"header lines missing", cut_at(60), SurveyStatus::ControlPointLoadBadContent},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = good;
    c.edit(lines);
    // Starting from a full set shows that the load itself does the clearing.
    TControlPointSet set = sample_set();
    const ProjectLoadResult result = load(join(lines), set);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_TRUE(set.Points.empty()) << c.name;
    EXPECT_TRUE(set.Sessions.empty()) << c.name;
    EXPECT_EQ(set.PointCount, 0) << c.name;
    EXPECT_EQ(set.SessionCount, 0) << c.name;
    EXPECT_EQ(text_of(set.Ellipsoid), "") << c.name;
    EXPECT_FALSE(result.limits.has_value()) << c.name;
    EXPECT_FALSE(result.headers.has_value()) << c.name;
  }
  // A session not linked to any point (-1) is a legal record.
  std::vector<std::string> lines = good;
  lines[38] = "-1|P1-1|P1|1";
  TControlPointSet set;
  EXPECT_TRUE(load(join(lines), set).ok());
  EXPECT_EQ(set.Sessions[0].PointIndex, -1);
}

// Variances of a few millimetres squared (sigma 2.5 to 10 mm) are what the regulation check
// judges: a saved and reopened project must give the check the same numbers.
TEST(ControlPointFile, VariancesSurviveASaveAndReopen) {
  // Each value has at most ten decimal places, so the ten-decimal text holds it within the 1e-12
  // tolerance used below.
  const double variances[][3] = {
      {1.6637e-5, 6.3641e-6, 5.0518e-5},
      {9.9999e-5, 1.0001e-6, 2.5003e-6},
      {4.2871e-5, 0.0, 7.7777e-6},
      {1.2345e-3, 0.031416, 2.7183},  // larger ones keep their digits as well
  };
  TControlPointSet written = sample_set();
  written.Points.clear();
  for (const auto& v : variances) {
    // Points are named P1, P2, ... from the running count; sessions are removed below so only the
    // variance lines differ.
    TCPTail p = make_point("P" + std::to_string(written.Points.size() + 1), 2);
    p.VarN = v[0];
    p.VarE = v[1];
    p.VarH = v[2];
    written.Points.push_back(p);
  }
  written.PointCount = static_cast<std::int32_t>(written.Points.size());
  written.SessionCount = 0;
  written.Sessions.clear();

  test::ScratchDir dir;
  ScriptedUi ui;
  const auto path = dir / "variances.ZQG";
  // SaveControlPointFile writes the shared ControlPointSet, so the set is placed there and cleared
  // before reloading, which shows the values come from the file.
  ControlPointSet = written;
  ASSERT_EQ(SaveControlPointFile(path, ui, limits(), headers(), AntennaHeightMethod::kVertical), SurveyStatus::Ok);
  ControlPointSet.Clear();
  ASSERT_TRUE(LoadControlPointFile(path, ui).ok());
  ASSERT_EQ(ControlPointSet.PointCount, written.PointCount);
  for (std::size_t i = 0; i < written.Points.size(); ++i) {
    const TCPTail& a = written.Points[i];
    const TCPTail& b = ControlPointSet.Points[i];
    EXPECT_NEAR(b.VarN, a.VarN, 1e-12) << i;
    EXPECT_NEAR(b.VarE, a.VarE, 1e-12) << i;
    EXPECT_NEAR(b.VarH, a.VarH, 1e-12) << i;
  }
  EXPECT_EQ(lines_of(test::read_bytes(path))[8], "0.0000166370|0.0000063641|0.0000505180|2");
  ControlPointSet.Clear();
}

// Saving shows a confirmation message, a successful load shows none, a missing file leaves the
// shared set as it was, and bad content clears it.
TEST(ControlPointFile, SavesAndLoadsThroughTheUi) {
  test::ScratchDir dir;
  ScriptedUi ui;
  ControlPointSet = sample_set();
  const auto path = dir / "work.ZQG";
  ASSERT_EQ(SaveControlPointFile(path, ui, limits(), headers(), AntennaHeightMethod::kVertical), SurveyStatus::Ok);
  EXPECT_EQ(ui.last_text(), path.string() + cp949("\n\n자료 파일 저장 완료!"));
  EXPECT_EQ(ui.records.back().caption, cp949("확인"));

  ControlPointSet.Clear();
  ProjectLoadResult result = LoadControlPointFile(path, ui);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(ControlPointSet.SessionCount, 2);
  // The save's message is still the only record, so a load that succeeds shows nothing.
  EXPECT_EQ(ui.records.size(), 1u);

  result = LoadControlPointFile(dir / "missing.ZQG", ui);
  EXPECT_EQ(result.status, SurveyStatus::ControlPointLoadOpenFailed);
  EXPECT_EQ(ui.last_text(), (dir / "missing.ZQG").string() + cp949("\n\n자료 파일 열기 실패 [A0023]\n파일이 없습니다."));
  // The failed open kept the set from the earlier load.
  EXPECT_EQ(ControlPointSet.SessionCount, 2);

  test::write_bytes(dir / "bad.ZQG", "QUORVI G 1.2\r\n0\r\nHEAD\r\nA|B|C\r\nTAIL\r\n1\r\n");
  result = LoadControlPointFile(dir / "bad.ZQG", ui);
  EXPECT_EQ(result.status, SurveyStatus::ControlPointLoadBadContent);
  EXPECT_EQ(ui.last_text(), (dir / "bad.ZQG").string() + cp949("\n\n자료 파일 열기 실패 [A0031]\n6번째 줄: 파일이 이 줄에서 끝났습니다. "
                                                             "다음에 측점 1의 15줄 중 1번째 줄이 와야 합니다."));
  // Bad content cleared the shared set.
  EXPECT_EQ(ControlPointSet.PointCount, 0);
  ControlPointSet.Clear();
}

}  // namespace
}  // namespace quorvi

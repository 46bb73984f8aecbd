// What a failed read tells the user: the file, the line and what was wrong there, the code of the
// failure, and for a read that keeps what came before the failure, how much it kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "survey/cadastral_file.h"
#include "survey/control_point_file.h"
#include "survey/control_point_reader.h"
#include "survey/measurement_reader.h"
#include "survey/status_file.h"
#include "support/scripted_ui.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

using test::cp949_stream;
using test::join;
using test::lines_of;
using test::read_bytes;

// What a failed read reports; detail is UTF-8.
struct Expected {
  SurveyStatus status;
  int line;
  ReadProblem problem;
  std::string detail = {};
  std::optional<KeptRecords> kept = {};
};

void expect_failure(const ReadResult& result, const Expected& expected, const std::string& name) {
  EXPECT_EQ(result.status, expected.status) << name;
  EXPECT_EQ(result.line, expected.line) << name;
  EXPECT_EQ(result.problem, expected.problem) << name;
  EXPECT_EQ(result.detail, cp949(expected.detail)) << name;
  EXPECT_EQ(result.kept, expected.kept) << name;
}

constexpr const char* kLlh = ";LLH 37.1 127.1 70.1 0.5 0.01 0.01 0.02 4 1\r\n";
constexpr const char* kHdop = ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:00:00 0.5\r\n";

TEST(ReadFailures, MeasurementFilesNameTheLineAndWhatWasWrong) {
  struct Case {
    std::string name;
    std::string text;  // UTF-8
    MeasurementKind kind;
    Expected expected;
  };
  const std::string two = std::string(kLlh) + kHdop + "P2\r\n";
  const std::vector<Case> cases = {
      {"short LLH line", two + ";LLH 37.1 127.1 70.1 0.5 0.01\r\n" + kHdop, MeasurementKind::Cadastral,
       {SurveyStatus::CadastralMeasurementReadFailed, 4, ReadProblem::ShortLlhLine}},
      {"HDOP line cut after its date", two + kLlh + ";HDOP 0.8 1.2 1.5 12 2023-05-01\r\n", MeasurementKind::Status,
       {SurveyStatus::StatusMeasurementReadFailed, 5, ReadProblem::ShortHdopLine}},
      {"no date", two + kLlh + ";HDOP 0.8 1.2 1.5 12 2023-13-45 10:00:00 0.5\r\n", MeasurementKind::Cadastral,
       {SurveyStatus::CadastralMeasurementReadFailed, 5, ReadProblem::BadDateTime, "2023-13-45 10:00:00"}},
      // The cadastral reader takes no 60th second; the message quotes the time as the file has it.
      {"60th second", two + kLlh + ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:60.00 0.5\r\n",
       MeasurementKind::Cadastral,
       {SurveyStatus::CadastralMeasurementReadFailed, 5, ReadProblem::BadDateTime, "2023-05-01 10:21:60.00"}},
  };
  for (const Case& c : cases) {
    TMeasurementSet set;
    std::istringstream in = cp949_stream(c.text);
    expect_failure(read_measurement(in, set, c.kind), c.expected, c.name);
    EXPECT_TRUE(set.Observations.empty()) << c.name;
  }
}

TEST(ReadFailures, ControlPointFilesNameTheLineAndWhatWasWrong) {
  const std::string head = ";타원체: GRS80\n;측번,시작,끝\n";
  const std::string session = "P1-1,2023-05-01 10:00:00,2023-05-01 10:03:00,1.5,180,12,0.01,0.01,0.02,453210,"
                              "198765,0,37.1,127.1,70,0,0,4,VRS01,1\n";
  const std::string points = ";측점 데이타: \nP1 37.1 127.1 70 453210 198765 0\n";
  struct Case {
    std::string name;
    std::string text;  // UTF-8
    Expected expected;
  };
  const std::vector<Case> cases = {
      {"session line of 19 fields", head + session + "P1-2,a,b,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n" + points,
       {SurveyStatus::ControlPointReadFailed, 4, ReadProblem::ShortSessionLine}},
      {"point line of 6 values", head + session + ";측점 데이타: \nP1 37.1 127.1 70 453210 198765\n",
       {SurveyStatus::ControlPointReadFailed, 5, ReadProblem::ShortPointLine}},
      {"blank line after the points", head + session + points + "\n",
       {SurveyStatus::ControlPointReadFailed, 6, ReadProblem::ShortPointLine}},
      {"cut before the points", head + session, {SurveyStatus::ControlPointReadFailed, 3, ReadProblem::EndedInside, "측점 자료(\";측점 데이타:\" 줄 다음의 측점 줄)"}},
  };
  for (const Case& c : cases) {
    TControlPointSet set;
    std::istringstream in = cp949_stream(c.text);
    expect_failure(read_control_points(in, set), c.expected, c.name);
  }
}

TEST(ReadFailures, ProjectFilesNameTheLineAndWhatWasWrong) {
  const std::vector<std::string> zqj = lines_of(read_bytes(test::survey_data("legacy.ZQJ")));
  const std::vector<std::string> zqh = lines_of(read_bytes(test::survey_data("legacy.ZQH")));
  // legacy.ZQJ: two observations in lines 7 to 22, section "4" at line 23.
  ASSERT_EQ(zqj[22], "4");
  // legacy.ZQH: the observation count at line 6, its one observation in lines 7 to 14, "CHK" at 15.
  ASSERT_EQ(zqh[14], "CHK");
  const auto first = [](const std::vector<std::string>& lines, std::size_t n) {
    return join(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n)));
  };
  auto replaced = [](std::vector<std::string> lines, std::size_t index, const std::string& line) {
    lines[index] = line;
    return join(lines);
  };
  // The last header text, not empty, written without its line end.
  const std::string whole_zqj = replaced(zqj, zqj.size() - 1, "X");

  struct Case {
    std::string name;
    std::string bytes;
    Expected expected;
  };
  const std::vector<Case> cadastral = {
      {"another first line", replaced(zqj, 0, "QUORVI H 1.1"),
       {SurveyStatus::CadastralLoadBadMagic, 1, ReadProblem::WrongFirstLine, "QUORVI J 1.1"}},
      {"empty file", "", {SurveyStatus::CadastralLoadBadMagic, 0, ReadProblem::WrongFirstLine, "QUORVI J 1.1"}},
      {"cut after the observations", first(zqj, 22),
       {SurveyStatus::CadastralLoadNoSection4, 22, ReadProblem::EndedInside, "위성측량부 머리글"}},
      {"section 4 missing", replaced(zqj, 22, "5"), {SurveyStatus::CadastralLoadNoSection4, 23, ReadProblem::MissingMarker, "4"}},
      // Told at the line of the index, not at the record's last line (14).
      {"observation of no head", replaced(zqj, 6, "7|P1"), {SurveyStatus::CadastralLoadBadContent, 7, ReadProblem::BadHeadIndex}},
      {"second observation of no head", replaced(zqj, 14, "-1|P2"),
       {SurveyStatus::CadastralLoadBadContent, 15, ReadProblem::BadHeadIndex}},
      // Cut inside a record: the last line read, and the line that was due there.
      {"cut inside an observation", first(zqj, 17),
       {SurveyStatus::CadastralLoadBadContent, 17, ReadProblem::EndedInside, "관측 2의 8줄 중 4번째 줄"}},
      {"cut inside a head", first(zqj, 4), {SurveyStatus::CadastralLoadBadContent, 4, ReadProblem::EndedInside, "측량 설정 1의 2줄 중 2번째 줄"}},
      {"cut before an observation", first(zqj, 6),
       {SurveyStatus::CadastralLoadBadContent, 6, ReadProblem::EndedInside, "관측 1의 8줄 중 1번째 줄"}},
      // Cut inside a header section: the code of the section due next, as before.
      {"cut inside section 4", first(zqj, 30),
       {SurveyStatus::CadastralLoadNoSection6, 30, ReadProblem::EndedInside, "위성측량부 머리글 19줄 중 8번째 줄"}},
      {"cut inside section 14", first(zqj, zqj.size() - 1),
       {SurveyStatus::CadastralLoadBadContent, static_cast<int>(zqj.size()) - 1, ReadProblem::EndedInside,
        "표고계산부 머리글 87줄 중 87번째 줄"}},
      {"short record line", replaced(zqj, 10, "4"), {SurveyStatus::CadastralLoadBadContent, 11, ReadProblem::ShortLine}},
      {"negative count", replaced(zqj, 2, "-1"), {SurveyStatus::CadastralLoadBadContent, 3, ReadProblem::BadCount}},
      {"last line cut", whole_zqj.substr(0, whole_zqj.size() - 2),
       {SurveyStatus::CadastralLoadBadContent, static_cast<int>(zqj.size()), ReadProblem::CutLastLine}},
  };
  for (const Case& c : cadastral) {
    TMeasurementSet set;
    DiF4 f4;
    DiF6 f6;
    DiF7 f7;
    DiF14 f14;
    std::istringstream in(c.bytes);
    expect_failure(load_cadastral(in, set, HeaderRecords{f4, f6, f7, f14}), c.expected, c.name);
  }

  // A status file cut after its observations keeps them, and says how many.
  const std::vector<Case> status = {
      {"cut after the observations", first(zqh, 14),
       {SurveyStatus::StatusLoadNoChk, 14, ReadProblem::EndedInside, "검사 규정", KeptRecords{1}}},
      {"no CHK line", replaced(zqh, 14, "CHECK"),
       {SurveyStatus::StatusLoadNoChk, 15, ReadProblem::MissingMarker, "CHK", KeptRecords{1}}},
      {"cut before END", first(zqh, 30),
       {SurveyStatus::StatusLoadNoHIn, 30, ReadProblem::EndedInside, "머리글의 끝을 알리는 줄", KeptRecords{1}}},
      {"another second line", replaced(zqh, 1, "2"), {SurveyStatus::StatusLoadBadSecondLine, 2, ReadProblem::WrongSecondLine}},
      {"observation of no head", replaced(zqh, 6, "1|P1"), {SurveyStatus::StatusLoadBadContent, 7, ReadProblem::BadHeadIndex}},
      {"cut inside the observation", first(zqh, 12),
       {SurveyStatus::StatusLoadBadContent, 12, ReadProblem::EndedInside, "관측 1의 8줄 중 7번째 줄"}},
      {"cut inside the header texts", first(zqh, 20),
       {SurveyStatus::StatusLoadBadContent, 20, ReadProblem::EndedInside, "VRS 관측기록부 머리글의 \"관측지점명\" 칸"}},
  };
  for (const Case& c : status) {
    TMeasurementSet set;
    std::istringstream in(c.bytes);
    expect_failure(load_status(in, set), c.expected, c.name);
  }

  // A control-point project cut inside its sessions' section keeps its points and the whole
  // sessions before the cut.
  const std::vector<std::string> zqg = lines_of(read_bytes(test::survey_data("sample_v11.ZQG")));
  ASSERT_EQ(zqg[21], "DATA");
  TControlPointSet set;
  std::istringstream cut(first(zqg, 22));
  expect_failure(load_control_point(cut, set),
                 {SurveyStatus::ControlPointLoadNoChk, 22, ReadProblem::EndedInside, "측번 목록", KeptRecords{-1, 1, 0}},
                 "cut after DATA");
  std::istringstream no_tail(replaced(zqg, 4, "TALE"));
  expect_failure(load_control_point(no_tail, set),
                 {SurveyStatus::ControlPointLoadNoTail, 5, ReadProblem::MissingMarker, "TAIL", KeptRecords{-1, 0, 0}},
                 "no TAIL line");

  // sample_v11.ZQG: "HEAD" at line 3, one point in lines 7 to 21, "DATA" at 22, two sessions from 24.
  ASSERT_EQ(zqg[2], "HEAD");
  ASSERT_EQ(zqg[22], "2");
  const std::vector<Case> control_point = {
      {"session of no point", replaced(zqg, 23, "5" + zqg[23].substr(zqg[23].find('|'))),
       {SurveyStatus::ControlPointLoadBadContent, 24, ReadProblem::BadPointIndex}},
      {"cut inside the point", first(zqg, 9),
       {SurveyStatus::ControlPointLoadBadContent, 9, ReadProblem::EndedInside, "측점 1의 15줄 중 4번째 줄"}},
      {"cut inside the session", first(zqg, 25),
       {SurveyStatus::ControlPointLoadBadContent, 25, ReadProblem::EndedInside, "측번 1의 6줄 중 3번째 줄"}},
      {"cut after HEAD", first(zqg, 3),
       {SurveyStatus::ControlPointLoadBadContent, 3, ReadProblem::EndedInside, "좌표계(타원체, 투영, 원점)"}},
  };
  for (const Case& c : control_point) {
    TControlPointSet read;
    std::istringstream in(c.bytes);
    expect_failure(load_control_point(in, read), c.expected, c.name);
    EXPECT_TRUE(read.Points.empty() && read.Sessions.empty()) << c.name;
  }
}

// A file cut after any of its lines, at a section boundary or inside a record, names the last line
// read and what had to come next by what it holds: never by a marker or count line ("CHK", "4"),
// which the user cannot place. Each project kind is cut after every line up to its last required
// one, and the control-point file after every line before its first point.
TEST(ReadFailures, EveryCutNamesItsLastLineAndWhatWasDueInWords) {
  const auto first = [](const std::vector<std::string>& lines, std::size_t n) {
    return join(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n)));
  };
  // The marker and count lines of the files, as a message must not name them.
  const std::vector<std::string> markers = {"HEAD", "TAIL", "DATA", "CHK", "H_IN", "END", "\"4\"", "\"6\"",
                                            "\"7\"", "\"14\"", "\"0\"", "\"1\"", "\"2\""};
  const auto check_cut = [&](const ReadResult& result, std::size_t n, const std::string& name) {
    const std::string where = name + " cut after line " + std::to_string(n);
    EXPECT_FALSE(result.ok()) << where;
    EXPECT_EQ(result.line, static_cast<int>(n)) << where;
    EXPECT_EQ(result.problem, ReadProblem::EndedInside) << where;
    const std::string message = to_utf8(read_failed_message("f", result));
    EXPECT_NE(message.find("\n" + std::to_string(n) + "번째 줄: 파일이 이 줄에서 끝났습니다. 다음에 "), std::string::npos)
        << where << ": " << message;
    const std::string due = to_utf8(result.detail);
    for (const std::string& marker : markers) EXPECT_EQ(due.find(marker), std::string::npos) << where << ": " << due;
    // Named in words: Hangul, not a bare line of the format.
    EXPECT_TRUE(std::any_of(due.begin(), due.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xEA; }))
        << where << ": " << due;
  };

  struct Project {
    std::string name;
    std::vector<std::string> lines;
    std::size_t required;  // the lines a whole file must have
    std::function<ReadResult(std::istream&)> load;
  };
  const std::vector<std::string> zqj = lines_of(read_bytes(test::survey_data("legacy.ZQJ")));
  const std::vector<std::string> zqh = lines_of(read_bytes(test::survey_data("legacy.ZQH")));
  const std::vector<std::string> zqg = lines_of(read_bytes(test::survey_data("sample_v11.ZQG")));
  const auto end_line = [](const std::vector<std::string>& lines) {
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), "END") - lines.begin()) + 1;
  };
  ASSERT_EQ(end_line(zqh), zqh.size());
  ASSERT_EQ(end_line(zqg), zqg.size());
  const std::vector<Project> projects = {
      {"legacy.ZQJ", zqj, zqj.size(),
       [](std::istream& in) {
         TMeasurementSet set;
         DiF4 f4;
         DiF6 f6;
         DiF7 f7;
         DiF14 f14;
         return load_cadastral(in, set, HeaderRecords{f4, f6, f7, f14});
       }},
      {"legacy.ZQH", zqh, zqh.size(),
       [](std::istream& in) -> ReadResult {
         TMeasurementSet set;
         return load_status(in, set);
       }},
      {"sample_v11.ZQG", zqg, zqg.size(),
       [](std::istream& in) -> ReadResult {
         TControlPointSet set;
         return load_control_point(in, set);
       }},
  };
  for (const Project& project : projects) {
    for (std::size_t n = 1; n < project.required; ++n) {
      std::istringstream in(first(project.lines, n));
      check_cut(project.load(in), n, project.name);
    }
    const std::string whole = first(project.lines, project.required);
    std::istringstream in(whole);
    EXPECT_TRUE(project.load(in).ok()) << project.name;

    // Cut inside a line, after the first: the line is named, never a marker or count line it
    // was to be.
    for (std::size_t cut = project.lines[0].size() + 2; cut + 2 < whole.size(); ++cut) {
      const std::string text = whole.substr(0, cut);
      if (text.back() == '\n') continue;  // a cut after a whole line, as above
      const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
      std::istringstream part(text);
      const ReadResult result = project.load(part);
      const std::string where = project.name + " cut at byte " + std::to_string(cut);
      EXPECT_FALSE(result.ok()) << where;
      EXPECT_EQ(result.line, line) << where;
      EXPECT_TRUE(result.problem == ReadProblem::EndedInside || result.problem == ReadProblem::CutLastLine) << where;
      const std::string due = to_utf8(result.detail);
      for (const std::string& marker : markers) EXPECT_EQ(due.find(marker), std::string::npos) << where << ": " << due;
      EXPECT_NE(to_utf8(read_failed_message("f", result)).find("\n" + std::to_string(line) + "번째 줄: "),
                std::string::npos)
          << where;
    }
  }

  // The points come last in a control-point file: one cut before them has none to show.
  const std::string cdf = read_bytes(test::survey_data("sample.CDF"));
  std::vector<std::string> cdf_lines;
  for (std::size_t start = 0; start < cdf.size();) {
    const std::size_t end = cdf.find('\n', start);
    cdf_lines.push_back(cdf.substr(start, end + 1 - start));
    start = end + 1;
  }
  const std::size_t first_point = 11;
  ASSERT_EQ(cdf_lines.size(), 12u);
  ASSERT_EQ(to_utf8(cdf_lines[first_point - 2]).rfind(";측점 데이타:", 0), 0u);
  for (std::size_t n = 1; n < first_point; ++n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += cdf_lines[i];
    std::istringstream in(text);
    TControlPointSet set;
    check_cut(read_control_points(in, set), n, "sample.CDF");
  }

  // A measurement file cut before its first whole observation holds none: its read fails there.
  const std::vector<std::string> elt = lines_of(read_bytes(test::survey_data("sample.ELT")));
  const std::size_t first_observation = 10;  // the first ";HDOP " line
  ASSERT_EQ(elt[first_observation - 1].rfind(";HDOP ", 0), 0u);
  test::ScratchDir dir;
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  const HeaderRecords headers{f4, f6, f7, f14};
  for (std::size_t n = 1; n < first_observation; ++n) {
    const auto path = dir.path() / ("cut" + std::to_string(n) + ".ELT");
    test::write_bytes(path, first(elt, n));
    for (const MeasurementKind kind : {MeasurementKind::Cadastral, MeasurementKind::Status}) {
      ScriptedUi ui;
      TMeasurementSet set;
      const SurveyStatus status = kind == MeasurementKind::Cadastral ? ReadMeasurementFile(path, ui, set, headers)
                                                                      : ReadStatusMeasurementFile(path, ui, set);
      const std::string where = "sample.ELT cut after line " + std::to_string(n);
      EXPECT_NE(status, SurveyStatus::Ok) << where;
      EXPECT_TRUE(set.Observations.empty()) << where;
      ASSERT_EQ(ui.records.size(), 1u) << where;
      EXPECT_NE(to_utf8(ui.last_text()).find("\n" + std::to_string(n) + "번째 줄: 파일이 이 줄에서 끝났습니다. 다음에 관측 자료"),
                std::string::npos)
          << where << ": " << to_utf8(ui.last_text());
    }
  }
}

// A slant antenna height is written after "END" as "ANT_HT" and "사거리". A file cut after the first,
// or inside either, would read as vertical without a word: it is a cut like one before "END",
// named at its line, and the header texts are not handed back.
TEST(ReadFailures, ACutInsideTheAntennaHeightMethodIsNamed) {
  struct Kind {
    std::string name;
    std::string text;  // saved with the slant method
    std::function<ProjectLoadResult(std::istream&)> load;
    SurveyStatus no_header;
  };
  TMeasurementSet status_set;
  std::istringstream zqh(read_bytes(test::survey_data("legacy.ZQH")));
  const ProjectLoadResult status = load_status(zqh, status_set);
  ASSERT_TRUE(status.ok() && status.limits && status.headers);
  TControlPointSet control_points;
  std::istringstream zqg(read_bytes(test::survey_data("sample_v11.ZQG")));
  const ProjectLoadResult control = load_control_point(zqg, control_points);
  ASSERT_TRUE(control.ok() && control.limits && control.headers);
  const std::vector<Kind> kinds = {
      {"status", status_file_text(status_set, *status.limits, *status.headers, AntennaHeightMethod::kSlant),
       [](std::istream& in) {
         TMeasurementSet set;
         return load_status(in, set);
       },
       SurveyStatus::StatusLoadNoHIn},
      {"control point",
       control_point_file_text(control_points, *control.limits, *control.headers, AntennaHeightMethod::kSlant),
       [](std::istream& in) {
         TControlPointSet set;
         return load_control_point(in, set);
       },
       SurveyStatus::ControlPointLoadNoHIn},
  };
  const std::string tail = "END\r\nANT_HT\r\n" + cp949("사거리") + "\r\n";
  for (const Kind& kind : kinds) {
    ASSERT_EQ(kind.text.substr(kind.text.size() - tail.size()), tail) << kind.name;
    const std::size_t after_end = kind.text.size() - tail.size() + 5;
    for (std::size_t cut = after_end; cut <= kind.text.size(); ++cut) {
      const std::string text = kind.text.substr(0, cut);
      std::istringstream in(text);
      const ProjectLoadResult result = kind.load(in);
      const std::string where = kind.name + " cut at byte " + std::to_string(cut);
      if (cut == after_end) {
        // Nothing after "END": a vertical height, as every file written before the method was kept.
        EXPECT_TRUE(result.ok()) << where;
        EXPECT_EQ(result.height_method, AntennaHeightMethod::kVertical) << where;
        continue;
      }
      if (cut + 2 >= kind.text.size()) {
        // "사거리" whole, with or without its line end.
        EXPECT_TRUE(result.ok()) << where;
        EXPECT_EQ(result.height_method, AntennaHeightMethod::kSlant) << where;
        continue;
      }
      const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
      EXPECT_EQ(result.status, kind.no_header) << where;
      EXPECT_EQ(result.line, line) << where;
      EXPECT_FALSE(result.headers) << where;
      EXPECT_EQ(to_utf8(result.detail), "안테나고 측정 방법(수직 또는 사거리)") << where;
      EXPECT_NE(to_utf8(read_failed_message("f", result)).find("\n" + std::to_string(line) + "번째 줄: "),
                std::string::npos)
          << where;
    }
  }
}

// The whole message: the file, a blank line, the failure with its code, then the line and what was
// wrong there, and what the read kept.
TEST(ReadFailures, TheMessageNamesFileLineProblemAndWhatWasKept) {
  test::ScratchDir dir;
  ScriptedUi ui;
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  const HeaderRecords headers{f4, f6, f7, f14};

  // An export cut inside its 57th line.
  std::string elt;
  for (int i = 0; i < 27; ++i) elt += std::string(kLlh) + kHdop;
  elt += "P2\r\n;LLH 37.1 127.1 70.1 0.5 0.01 0.01 0.02 4 1\r\n;HDOP 0.8 1.2 1.5 12 2023-05";
  const auto elt_path = dir.path() / "현장 1.ELT";
  test::write_bytes(elt_path, cp949(elt));
  EXPECT_EQ(ReadMeasurementFile(elt_path, ui, headers), SurveyStatus::CadastralMeasurementReadFailed);
  EXPECT_EQ(to_utf8(ui.last_text()),
            elt_path.string() + "\n\n계측 원시 파일 읽기 실패 [A0004]\n57번째 줄: ;HDOP 줄의 값이 모자랍니다.");

  const auto zqh_path = dir.path() / "cut.ZQH";
  const std::vector<std::string> zqh = lines_of(read_bytes(test::survey_data("legacy.ZQH")));
  test::write_bytes(zqh_path, join(std::vector<std::string>(zqh.begin(), zqh.begin() + 14)));
  EXPECT_EQ(LoadStatusFile(zqh_path, ui).status, SurveyStatus::StatusLoadNoChk);
  EXPECT_EQ(to_utf8(ui.last_text()), zqh_path.string() +
                                         "\n\n자료 파일 열기 실패 [A0035]\n14번째 줄: 파일이 이 줄에서 끝났습니다. "
                                         "다음에 검사 규정이 와야 합니다.\n"
                                         "관측 1개까지 읽었습니다.");

  // Files that cannot be opened say why.
  EXPECT_EQ(ReadControlPointFile(dir.path() / "none.CDF", ui), SurveyStatus::ControlPointOpenFailed);
  EXPECT_EQ(to_utf8(ui.last_text()), (dir.path() / "none.CDF").string() + "\n\n공공기준점 파일 열기 실패 [A0005]\n파일이 없습니다.");
  EXPECT_EQ(LoadCadastralFile(dir.path(), ui, headers), SurveyStatus::CadastralLoadOpenFailed);
  EXPECT_EQ(to_utf8(ui.last_text()),
            dir.path().string() + "\n\n자료 파일 열기 실패 [A0015]\n일반 파일이 아닙니다(폴더나 장치 등).");
}

// What was due takes the subject particle its last sound asks for, an aside in brackets looked
// through.
TEST(ReadFailures, WhatWasDueTakesItsParticle) {
  const std::pair<const char*, const char*> cases[] = {
      {"측점 목록", "측점 목록이"},
      {"좌표계(타원체, 투영, 원점)", "좌표계(타원체, 투영, 원점)가"},
      {"측점 자료(\";측점 데이타:\" 줄 다음의 측점 줄)", "측점 자료(\";측점 데이타:\" 줄 다음의 측점 줄)가"},
      {"VRS 관측기록부 머리글의 \"펌웨어Ver.\" 칸", "VRS 관측기록부 머리글의 \"펌웨어Ver.\" 칸이"},
      {"수신기 3의 10줄 중 2번째 줄", "수신기 3의 10줄 중 2번째 줄이"},
      {"체크리스트", "체크리스트가"},
      {"줄 2", "줄 2가"},
      {"줄 3", "줄 3이"},
  };
  for (const auto& [due, said] : cases) {
    EXPECT_EQ(to_utf8(problem_text(ReadProblem::EndedInside, cp949(due))),
              std::string("파일이 이 줄에서 끝났습니다. 다음에 ") + said + " 와야 합니다.");
  }
}

TEST(ReadFailures, KeptRecordsAreCountedInTheirOwnWords) {
  const auto kept = [](KeptRecords records) {
    ReadResult result = failed_read(SurveyStatus::ControlPointLoadNoChk, ReadProblem::EndedEarly);
    result.kept = records;
    const std::string text = to_utf8(read_failed_message("f", result));
    return text.substr(text.rfind('\n') + 1);
  };
  EXPECT_EQ(kept({10}), "관측 10개까지 읽었습니다.");
  EXPECT_EQ(kept({-1, 3, 5}), "측점 3개와 측번 5개까지 읽었습니다.");
  EXPECT_EQ(kept({-1, 0, 0}), "읽은 자료는 없습니다.");
  // A problem of no line has no line number.
  EXPECT_EQ(to_utf8(read_failed_message("f", failed_read(SurveyStatus::ControlPointReadFailed, ReadProblem::NoPoint))),
            "f\n\n공공기준점 파일 읽기 실패 [A0006]\n측점 자료(;측점 데이타: 다음의 측점 줄)가 없습니다.");
}

// A fault is told in the words of one who keeps the files, not of one who wrote the reader: what a
// record holds, what a marker line opens, what a count counts.
TEST(ReadFailures, FaultsAreToldInTheSurveyorsWords) {
  struct Case {
    ReadProblem problem;
    const char* detail;
    const char* text;
  };
  const Case cases[] = {
      {ReadProblem::BadHeadIndex, "", "관측이 가리키는 측량 설정(안테나고, 타원체, 투영, 원점)이 파일에 없습니다."},
      {ReadProblem::BadCount, "", "이 줄에는 뒤따르는 자료의 개수가 있어야 하는데, 숫자가 아니거나 0보다 작습니다."},
      {ReadProblem::MissingMarker, "HEAD", "\"HEAD\" 줄(좌표계: 타원체, 투영, 원점의 시작)이 있어야 할 곳입니다."},
      {ReadProblem::MissingMarker, "TAIL", "\"TAIL\" 줄(측점 목록의 시작)이 있어야 할 곳입니다."},
      {ReadProblem::MissingMarker, "DATA", "\"DATA\" 줄(측번 목록의 시작)이 있어야 할 곳입니다."},
      {ReadProblem::MissingMarker, "CHK", "\"CHK\" 줄(검사 규정의 시작)이 있어야 할 곳입니다."},
      {ReadProblem::MissingMarker, "H_IN",
       "\"H_IN\" 줄(관측기록부 기본 사항: 작업명, 관측자 등의 시작)이 있어야 할 곳입니다."},
      {ReadProblem::MissingMarker, "END", "\"END\" 줄(관측기록부 기본 사항의 끝)이 있어야 할 곳입니다."},
      {ReadProblem::MissingMarker, "4", "\"4\" 줄(위성측량부 입력 사항의 시작)이 있어야 할 곳입니다."},
      {ReadProblem::MissingMarker, "6", "\"6\" 줄(네트워크 RTK 관측기록부 입력 사항의 시작)이 있어야 할 곳입니다."},
      {ReadProblem::MissingMarker, "7", "\"7\" 줄(단일기준국 RTK 관측기록부 입력 사항의 시작)이 있어야 할 곳입니다."},
      {ReadProblem::MissingMarker, "14", "\"14\" 줄(표고계산부 입력 사항의 시작)이 있어야 할 곳입니다."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_utf8(problem_text(c.problem, c.detail)), c.text) << c.detail;
  }
  // The same in a whole message, at the line of the fault: a status project with a line in place
  // of "CHK".
  test::ScratchDir dir;
  ScriptedUi ui;
  const auto path = dir.path() / "marker.ZQH";
  std::vector<std::string> zqh = lines_of(read_bytes(test::survey_data("legacy.ZQH")));
  zqh[14] = "CHECK";
  test::write_bytes(path, join(zqh));
  EXPECT_EQ(LoadStatusFile(path, ui).status, SurveyStatus::StatusLoadNoChk);
  EXPECT_EQ(to_utf8(ui.last_text()), path.string() +
                                         "\n\n자료 파일 열기 실패 [A0035]\n15번째 줄: \"CHK\" 줄(검사 규정의 시작)이 "
                                         "있어야 할 곳입니다.\n관측 1개까지 읽었습니다.");
}

}  // namespace
}  // namespace quorvi

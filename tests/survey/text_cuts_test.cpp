// Texts longer than the fixed field of their record: the field keeps the text's start, cut between
// whole CP949 characters as ever, and the read tells it once per file, naming the first text it
// cut, while the data loads as it always did.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "survey/control_point_file.h"
#include "survey/control_point_reader.h"
#include "survey/data_sets.h"
#include "survey/fixed_text.h"
#include "survey/measurement_reader.h"
#include "survey/record_layout.h"
#include "survey/record_lines.h"
#include "survey/records.h"
#include "survey/text_cuts.h"
#include "survey_readers.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using survey_detail::LineDef;

// A text of n bytes that shows where it was cut.
std::string text_of_size(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

TextCut cut(std::string text, std::size_t kept, int line, int count = 1) {
  const std::size_t length = text.size();
  return TextCut{cut_text(text, TextCut::kShownBytes), length, kept, line, count};
}

// Every text field of every record line of the project files, one at a time: one byte more than
// the field keeps is noted, with the line; as many as it keeps are not.
TEST(TextCuts, EveryTextFieldOfTheProjectFilesTellsItsCut) {
  struct Layout {
    const char* record;
    std::span<const LineDef> lines;
    std::size_t size;
  };
  const Layout layouts[] = {
      {"TGPSHead", survey_detail::head_lines(), sizeof(TGPSHead)},
      {"TGPSData", survey_detail::observation_lines(), sizeof(TGPSData)},
      {"TCPTail", survey_detail::control_point_lines(), sizeof(TCPTail)},
      {"TCPData2", survey_detail::session_lines(), sizeof(TCPData2)},
      {"TCPData2 1.1", survey_detail::session_lines_v11(), sizeof(TCPData2)},
  };
  std::vector<std::string_view> scratch;
  int fields = 0;
  for (const Layout& layout : layouts) {
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
      const LineDef line = layout.lines[l];
      for (std::size_t f = 0; f < line.size(); ++f) {
        if (line[f].kind != survey_detail::FieldKind::Text) continue;
        SCOPED_TRACE(std::string(layout.record) + " line " + std::to_string(l) + " field " + std::to_string(f));
        ++fields;
        for (const std::size_t size : {line[f].width - 1, line[f].width}) {
          std::string text;
          for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) text += '|';
            text += i == f ? text_of_size(size) : line[i].kind == survey_detail::FieldKind::Text ? "t" : "1";
          }
          std::vector<unsigned char> record(layout.size);
          TextCuts cuts;
          ASSERT_TRUE(survey_detail::read_line(text, record.data(), line, scratch, cuts, 12));
          EXPECT_EQ(text_of(reinterpret_cast<const char*>(record.data() + line[f].offset), line[f].width),
                    text_of_size(line[f].width - 1));
          if (size < line[f].width) {
            EXPECT_EQ(cuts.first(), std::nullopt);
          } else {
            EXPECT_EQ(cuts.first(), cut(text_of_size(size), line[f].width - 1, 12));
          }
        }
      }
    }
  }
  // Two heads' texts, the observation's name and remark, the point's name, start, end and twelve
  // remarks, the session's ID, name, start, end, field 19 and remark (in both layouts).
  EXPECT_EQ(fields, 4 + 2 + 3 + 12 + 6 + 6);
}

// The fields the two field-file readers fill, each with a text one byte too long: the first cut,
// its line and what its field kept; a field is never cut inside a Hangul syllable.
TEST(TextCuts, TheFieldFilesTellTheirFirstCut) {
  struct Case {
    const char* what;
    std::string utf8;  // the file, turned into CP949 to be read
    std::optional<TextCut> expected;
  };
  const std::string llh = ";LLH 37.1 127.1 70.5 0.5 0.01 0.02 0.03 4 180\n";
  const std::string hdop = ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 - 2023-05-01 10:24:07 0.5\n";
  const std::string observation = llh + hdop;
  const std::string n36 = text_of_size(36), n35 = text_of_size(35);
  // Eighteen syllables, 36 bytes: 35 would end inside the eighteenth, so 34 are kept.
  const std::string hangul = "가나다라마바사아자차카타파하가나다라";
  // A head value starts with the blank after the key's colon: 30 bytes with it.
  const std::string v30 = " " + text_of_size(29), v29 = " " + text_of_size(28), h30 = text_of_size(30);
  const Case measurement[] = {
      {"point name of 35 bytes", n35 + "\n" + observation, std::nullopt},
      {"point name of 36 bytes", n35 + "\n" + observation + n36 + "\n" + observation, cut(n36, 35, 4)},
      {"Hangul name of 36 bytes", hangul + "\n" + observation, cut(cp949(hangul), 34, 1)},
      {"ellipsoid", ";타원체:" + v30 + "\n" + observation, cut(v30, 29, 1)},
      {"projection", ";투영:" + v30 + "\n" + observation, cut(v30, 29, 1)},
      {"origin", ";원점:" + v30 + "\n" + observation, cut(v30, 29, 1)},
      {"connection ID", ";접속ID: " + h30 + "\n" + observation, cut(h30, 29, 1)},
      {"head text of 29 bytes", ";원점:" + v29 + "\n" + observation, std::nullopt},
      {"two cuts: the first named, both counted", ";원점:" + v30 + "\n" + n36 + "\n" + observation,
       cut(v30, 29, 1, 2)},
  };
  for (const Case& c : measurement) {
    SCOPED_TRACE(c.what);
    TMeasurementSet set;
    std::istringstream in(cp949(c.utf8));
    const ReadResult result = read_measurement(in, set, MeasurementKind::Cadastral);
    ASSERT_TRUE(result.ok());
    EXPECT_GE(set.ObservationCount, 1);  // the data loads, cut or not
    EXPECT_EQ(result.cut, c.expected);
  }
  // Without an observation nothing is kept, and nothing is said.
  TMeasurementSet set;
  std::istringstream names_only(n36 + "\n" + llh);
  const ReadResult result = read_measurement(names_only, set, MeasurementKind::Cadastral);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(set.ObservationCount, 0);
  EXPECT_EQ(result.cut, std::nullopt);

  // Control-point files: session ID, start, end, field 19, point name, the three head texts.
  auto session = [](const std::string& id, const std::string& start, const std::string& end, const std::string& f19) {
    return id + "," + start + "," + end + ",1.5,180,12,0.01,0.01,0.02,1,2,3,4,5,6,0,0,4," + f19 + ",1\n";
  };
  auto file = [](const std::string& head, const std::string& sessions, const std::string& point) {
    return head + ";측번,시작,끝\n" + sessions + ";측점 데이타: \n" + point + " 37.1 127.1 70 1 2 0\n";
  };
  const std::string s33 = text_of_size(33), s32 = text_of_size(32), f36 = text_of_size(36);
  const std::string t = "2023-05-01 10:00:00";
  const std::string plain = session("P1-1", t, t, "VRS");
  const Case control_points[] = {
      {"nothing too long", file("", plain, "P1"), std::nullopt},
      {"session ID", file("", session(s33, t, t, "VRS"), "P1"), cut(s33, 32, 2)},
      {"start", file("", session("P1-1", s33, t, "VRS"), "P1"), cut(s33, 32, 2)},
      {"end", file("", session("P1-1", t, s33, "VRS"), "P1"), cut(s33, 32, 2)},
      {"field 19", file("", session("P1-1", t, t, f36), "P1"), cut(f36, 35, 2)},
      {"point name", file("", plain, s33), cut(s33, 32, 4)},
      {"point name of 32 bytes", file("", plain, s32), std::nullopt},
      {"ellipsoid", file(";타원체:" + v30 + "\n", plain, "P1"), cut(v30, 29, 1)},
      {"projection", file(";투영:" + v30 + "\n", plain, "P1"), cut(v30, 29, 1)},
      {"origin", file(";원점:" + v30 + "\n", plain, "P1"), cut(v30, 29, 1)},
  };
  for (const Case& c : control_points) {
    SCOPED_TRACE(c.what);
    TControlPointSet set;
    std::istringstream in(cp949(c.utf8));
    const ReadResult result = read_control_points(in, set);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(set.PointCount, 1);
    EXPECT_EQ(result.cut, c.expected);
  }
}

// The control-point project file's head texts are stored by the reader itself.
TEST(TextCuts, TheControlPointProjectFileTellsAHeadTextCut) {
  TControlPointSet set;
  const std::string h30 = text_of_size(30);
  std::istringstream in("QUORVI G 1.2\r\n0\r\nHEAD\r\n GRS80|" + h30 + "|x\r\nTAIL\r\n0\r\nDATA\r\n0\r\nCHK\r\n" +
                        "|||||||\r\nH_IN\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nEND\r\n");
  const ProjectLoadResult result = load_control_point(in, set);
  ASSERT_TRUE(result.ok()) << status_code(result.status);
  EXPECT_EQ(result.cut, cut(h30, 29, 4));
  EXPECT_EQ(text_of(set.Projection), text_of_size(29));
}

// Each reader, on its sample with its first point name made longer than the field keeps: the file
// loads as it did, with the name cut, and one warning names the file and the text. A failed read
// only says that it failed.
TEST(TextCuts, EachReaderTellsOncePerFile) {
  test::ScratchDir dir;
  for (const test::SurveyReader& reader : test::survey_readers()) {
    SCOPED_TRACE(reader.name);
    std::string bytes = test::read_bytes(test::survey_data(reader.sample));
    const std::string around = std::string(reader.before) + std::string(reader.point_name) + std::string(reader.after);
    const std::size_t at = bytes.find(around);
    ASSERT_NE(at, std::string::npos);
    const std::string long_name = text_of_size(reader.name_bytes);
    bytes.replace(at + reader.before.size(), reader.point_name.size(), long_name);
    const fs::path path = dir / reader.sample;
    test::write_bytes(path, bytes);

    ScriptedUi ui;
    ASSERT_EQ(reader.read(path, ui), SurveyStatus::Ok);
    ASSERT_EQ(ui.records.size(), 1u);
    EXPECT_EQ(ui.records[0].kind, ScriptedUi::Kind::MessageBox);
    EXPECT_EQ(ui.records[0].caption, cp949("주의"));
    EXPECT_EQ(ui.records[0].text,
              text_cut_message(from_utf8(path.string()), cut(long_name, reader.name_bytes - 1, reader.name_line)));

    // The same file read again tells it again; a name that fits tells nothing.
    ScriptedUi again;
    ASSERT_EQ(reader.read(path, again), SurveyStatus::Ok);
    EXPECT_EQ(again.records.size(), 1u);
    bytes.replace(at + reader.before.size(), long_name.size(), text_of_size(reader.name_bytes - 1));
    test::write_bytes(path, bytes);
    ScriptedUi quiet;
    ASSERT_EQ(reader.read(path, quiet), SurveyStatus::Ok);
    EXPECT_TRUE(quiet.records.empty());
  }
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
}

// The words of the warning, and the first text shortened where it is very long.
TEST(TextCuts, TheWarningNamesTheFileTheLineAndWhatWasKept) {
  test::ScratchDir dir;
  const fs::path path = dir / "현장.ELT";
  const std::string name = text_of_size(36);
  test::write_bytes(path, cp949(";원점: 중부원점\n" + name + "\n;LLH 37.1 127.1 70.5 0.5 0.01 0.02 0.03 4 180\n" +
                                ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 - 2023-05-01 10:24:07 0.5\n" +
                                std::string(100, 'Z') + "\n"));
  ScriptedUi ui;
  ASSERT_EQ(ReadStatusMeasurementFile(path, ui), SurveyStatus::Ok);
  EXPECT_EQ(text_of(StatusSet.Observations[0].PointName), text_of_size(35));
  ASSERT_EQ(ui.records.size(), 1u);
  EXPECT_EQ(ui.records[0].text, from_utf8(path.string()) + cp949("\n\n저장할 수 있는 길이보다 긴 글자를 잘라서 읽었습니다.\n"
                                                                 "처음 잘린 글자: 2번째 줄 \"" + name + "\"\n"
                                                                 "(36바이트 중 앞의 35바이트만 남았습니다.)\n"
                                                                 "잘린 글자는 모두 2개입니다."));
  // A text of a damaged line is named by its start.
  EXPECT_EQ(text_cut_message("f", cut(std::string(500, 'Q'), 35, 9)),
            cp949("f\n\n저장할 수 있는 길이보다 긴 글자를 잘라서 읽었습니다.\n처음 잘린 글자: 9번째 줄 \"") +
                std::string(80, 'Q') + cp949("…\"\n(500바이트 중 앞의 35바이트만 남았습니다.)"));

  // A read that fails says only that, not the cut texts of what it did not keep.
  test::write_bytes(path, cp949(name + "\n;LLH 1 2\n"));
  ScriptedUi failed;
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  EXPECT_EQ(ReadMeasurementFile(path, failed, HeaderRecords{f4, f6, f7, f14}),
            SurveyStatus::CadastralMeasurementReadFailed);
  ASSERT_EQ(failed.records.size(), 1u);
  EXPECT_EQ(failed.records[0].text, from_utf8(path.string()) + cp949("\n\n계측 원시 파일 읽기 실패 [A0004]\n"
                                                                      "2번째 줄: ;LLH 줄의 값이 9개보다 적습니다."));
  StatusSet.Clear();
  CadastralSet.Clear();
}

}  // namespace
}  // namespace quorvi

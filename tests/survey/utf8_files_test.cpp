// Survey and project files saved as UTF-8 (as a text editor of a Linux desktop saves them): read as
// what they say, into the CP949 the program holds, or refused with a message that names the line
// and the character CP949 has no code for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "survey/data_sets.h"
#include "survey_readers.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

using test::survey_readers;
using test::SurveyReader;

struct AllSets {
  TMeasurementSet cadastral, status;
  TControlPointSet control_points;
};

AllSets held_sets() { return {CadastralSet, StatusSet, ControlPointSet}; }

void clear_sets() {
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
}

void expect_same_sets(const AllSets& a, const AllSets& b) {
  EXPECT_EQ(a.cadastral.Heads, b.cadastral.Heads);
  EXPECT_EQ(a.cadastral.Observations, b.cadastral.Observations);
  EXPECT_EQ(a.status.Heads, b.status.Heads);
  EXPECT_EQ(a.status.Observations, b.status.Observations);
  EXPECT_EQ(a.control_points.Points, b.control_points.Points);
  EXPECT_EQ(a.control_points.Sessions, b.control_points.Sessions);
  EXPECT_EQ(std::string(a.control_points.Ellipsoid), std::string(b.control_points.Ellipsoid));
}

// Each reader's sample, saved again as UTF-8 (with and without the byte-order mark), reads into
// the very records the CP949 sample gives: its Hangul names, heads and texts included.
TEST(Utf8Files, AreReadIntoTheSameRecordsAsTheirCp949Twins) {
  test::ScratchDir dir;
  for (const SurveyReader& reader : survey_readers()) {
    SCOPED_TRACE(reader.name);
    const std::string cp949_bytes = test::read_bytes(test::survey_data(reader.sample));
    const std::string utf8 = to_utf8(cp949_bytes);
    ASSERT_NE(utf8, cp949_bytes) << "the sample holds Hangul";

    clear_sets();
    ScriptedUi ui;
    ASSERT_EQ(reader.read(test::survey_data(reader.sample), ui), SurveyStatus::Ok);
    const AllSets expected = held_sets();

    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
      const auto path = dir.path() / (std::string("utf8") + std::filesystem::path(reader.sample).extension().string());
      test::write_bytes(path, bytes);
      clear_sets();
      ScriptedUi utf8_ui;
      EXPECT_EQ(reader.read(path, utf8_ui), SurveyStatus::Ok);
      EXPECT_TRUE(utf8_ui.records.empty()) << (utf8_ui.records.empty() ? "" : to_utf8(utf8_ui.records[0].text));
      expect_same_sets(held_sets(), expected);
    }
  }
  clear_sets();
}

// A character CP949 has no code for (a Thai letter in a point name) refuses the file: the message
// names the line and the character, and no record of the file is kept.
TEST(Utf8Files, ACharacterTheProgramCannotHoldRefusesTheFileNamingItsLine) {
  test::ScratchDir dir;
  for (const SurveyReader& reader : survey_readers()) {
    SCOPED_TRACE(reader.name);
    std::string utf8 = to_utf8(test::read_bytes(test::survey_data(reader.sample)));
    const std::string named = std::string(reader.before) + std::string(reader.point_name) + std::string(reader.after);
    const std::size_t at = utf8.find(named);
    ASSERT_NE(at, std::string::npos);
    utf8.insert(at + reader.before.size() + reader.point_name.size(), "\xE0\xB8\x81");  // U+0E01
    const auto path = dir.path() / (std::string("thai") + std::filesystem::path(reader.sample).extension().string());
    test::write_bytes(path, utf8);

    clear_sets();
    ScriptedUi ui;
    EXPECT_NE(reader.read(path, ui), SurveyStatus::Ok);
    ASSERT_EQ(ui.records.size(), 1u);
    EXPECT_EQ(ui.records[0].caption, cp949("주의"));
    const std::string text = to_utf8(ui.records[0].text);
    EXPECT_NE(text.find(std::to_string(reader.name_line) + "번째 줄: UTF-8로 저장된 파일의 U+0E01 글자는 이 프로그램의 "
                                                            "한글 코드(CP949)에 없어 읽을 수 없습니다."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("읽었습니다"), std::string::npos) << "nothing is kept: " << text;
    EXPECT_TRUE(CadastralSet.Observations.empty() && StatusSet.Observations.empty() && ControlPointSet.Points.empty());
  }
  clear_sets();
}

}  // namespace
}  // namespace quorvi

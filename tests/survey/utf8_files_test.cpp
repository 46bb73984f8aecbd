// Survey and project files saved as UTF-8 (as a text editor of a Linux desktop saves them): read as
// what they say, into the CP949 the program holds, or refused with a message that names the line
// and the character CP949 has no code for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

// The reader's sample in UTF-8, with bytes put right after its first point name.
std::string utf8_sample_with(const SurveyReader& reader, std::string_view inserted) {
  std::string utf8 = to_utf8(test::read_bytes(test::survey_data(reader.sample)));
  const std::string named = std::string(reader.before) + std::string(reader.point_name) + std::string(reader.after);
  const std::size_t at = utf8.find(named);
  EXPECT_NE(at, std::string::npos) << reader.name;
  if (at != std::string::npos) utf8.insert(at + reader.before.size() + reader.point_name.size(), inserted);
  return utf8;
}

// Reads the file at path, which the reader must refuse with one warning that says `said` (UTF-8),
// keeping nothing of it.
void expect_refused(const SurveyReader& reader, const std::filesystem::path& path, const std::string& said) {
  clear_sets();
  ScriptedUi ui;
  EXPECT_NE(reader.read(path, ui), SurveyStatus::Ok);
  ASSERT_EQ(ui.records.size(), 1u);
  EXPECT_EQ(ui.records[0].caption, cp949("주의"));
  const std::string text = to_utf8(ui.records[0].text);
  EXPECT_NE(text.find(said), std::string::npos) << text;
  EXPECT_EQ(text.find("읽었습니다"), std::string::npos) << "nothing is kept: " << text;
  EXPECT_TRUE(CadastralSet.Observations.empty() && StatusSet.Observations.empty() && ControlPointSet.Points.empty());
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
    const auto path = dir.path() / (std::string("thai") + std::filesystem::path(reader.sample).extension().string());
    test::write_bytes(path, utf8_sample_with(reader, "\xE0\xB8\x81"));  // U+0E01
    expect_refused(reader, path,
                   std::to_string(reader.name_line) +
                       "번째 줄: UTF-8로 저장된 파일의 U+0E01 글자는 이 프로그램의 한글 코드(CP949)에 없어 읽을 수 없습니다.");
  }
  clear_sets();
}

// A CP949 file whose bytes happen to be valid UTF-8 reads byte for byte as it always did: a point
// name of a Hanja and a syllable of the extended range ("e5 be 90 4f", valid UTF-8 as a Hanja and
// a letter) is neither turned into other characters nor refused for a character CP949 lacks.
TEST(Utf8Files, ACp949FileThatIsValidUtf8TooReadsAsItAlwaysDid) {
  const std::string name = "P\xE5\xBE\x90\x4F";
  const std::string elt = name +
                          "\r\n453210 198765 45\r\n;LLH 37 127 70 0 0.01 0.01 0.02 4 1\r\n"
                          ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 0.5\r\n";
  for (const MeasurementKind kind : {MeasurementKind::Cadastral, MeasurementKind::Status}) {
    std::istringstream in(elt);
    TMeasurementSet set;
    const ReadResult result = read_measurement(in, set, kind);
    ASSERT_TRUE(result.ok()) << read_failed_message("", result);
    ASSERT_EQ(set.Observations.size(), 1u);
    EXPECT_EQ(std::string(set.Observations[0].PointName), name);
  }
}

// A UTF-8 file of Hangul with bytes that are no UTF-8 (and no CP949 either) is refused, naming the
// line of its first such byte and the bytes, whatever the damage and however far into the file it
// stands; nothing of the file is kept.
TEST(Utf8Files, ADamagedUtf8FileIsRefusedNamingTheLineOfItsFirstBadBytes) {
  struct Damage {
    const char* name;
    std::string bytes;
    const char* shown;
  };
  const std::vector<Damage> damages = {{"FF", "\xFF", "FF"},
                                       {"overlong slash", "\xC0\xAF", "C0 AF"},
                                       {"lone continuation byte", "\x80", "80"},
                                       {"a CP949 syllable", cp949("경"), "B0"}};
  // Korean comment lines, which every reader passes over, put the end of the file after many
  // pieces of the scan.
  std::string comments;
  for (int i = 0; i < 20000; ++i) comments += "; 비고 " + std::to_string(i) + "\n";
  test::ScratchDir dir;
  for (const SurveyReader& reader : survey_readers()) {
    std::vector<std::pair<std::string, std::string>> files;  // the bytes, what the message says
    for (const Damage& damage : damages) {
      files.emplace_back(utf8_sample_with(reader, damage.bytes),
                         std::to_string(reader.name_line) + "번째 줄의 바이트 " + damage.shown +
                             "(16진수)는 UTF-8 글자가 아닙니다.");
    }
    // The last character cut short, past many pieces of the scan.
    const std::string whole = utf8_sample_with(reader, "") + comments;
    const std::string last_line = std::to_string(std::count(whole.begin(), whole.end(), '\n') + 1);
    files.emplace_back(whole + "\xEA\xB2\xBD\xEC\x9D",
                       last_line + "번째 줄의 바이트 EC 9D(16진수)에서 파일이 끝나 마지막 글자가 잘렸습니다.");
    for (const auto& [bytes, said] : files) {
      SCOPED_TRACE(std::string(reader.name) + ": " + said);
      const auto path = dir.path() / (std::string("damaged") + std::filesystem::path(reader.sample).extension().string());
      test::write_bytes(path, bytes);
      expect_refused(reader, path, "]\nUTF-8로 저장된 파일인데 " + said);
    }
  }
  clear_sets();
}

}  // namespace
}  // namespace quorvi

/*
 * Checks the cadastral project file. cadastral_file_text writes a TMeasurementSet and four header
 * records as text lines, and load_cadastral reads them back through the same HeaderRecords. The
 * helpers build heads and observations whose values differ by index and cover edge cases, plus a
 * Headers whose refs binds its four records so that a load fills them in place. The tests cover
 * byte-identical rewrites, the exact lines and decimals written, the flag for a missing position,
 * the merging of equal heads, the status of each kind of bad file together with the clearing of
 * all that was read, and the save and load path through ScriptedUi and the shared CadastralSet.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/datetime.h"
#include "support/scripted_ui.h"
#include "survey/cadastral_file.h"
#include "survey/fixed_text.h"
#include "survey/status_file.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

using test::join;
using test::lines_of;

// Connected is -1 for an empty connection and 1 otherwise. The leading blanks in the ellipsoid and
// projection are written as they are, as the expected " GRS80| TM" line shows.
TGPSHead make_head(double th, std::string_view origin, std::string_view connection) {
  TGPSHead h;
  h.Connected = connection.empty() ? -1 : 1;
  h.TH = th;
  set_text(h.Ellipsoid, " GRS80");
  set_text(h.Projection, " TM");
  set_text(h.Origin, cp949(origin));
  set_text(h.ConnectionId, connection);
  return h;
}

// Values shift with i, so no two observations match. Edge cases: i = 2 has CoordValue4 7, i = 3
// has no end time, i = 1 has a remark holding '|', and i = 4 has a 255-character remark. Lat moves
// in the ninth decimal, which the writer keeps.
TGPSData make_observation(int i, std::int32_t head_index) {
  TGPSData d;
  d.HeadIndex = head_index;
  set_text(d.PointName, cp949("경계") + std::to_string(i));
  d.N = 453210.1234 + i;
  d.E = 198765.4321 - i;
  d.H = 45.678;
  d.CoordValue4 = i == 2 ? 7 : 0;
  d.Lat = 37.123456789 + i * 1e-9;
  d.Lon = 127.987654321;
  d.EllHeight = 70.125;
  d.LlhValue4 = 0.5;
  d.PrecN = 0.012;
  d.PrecE = 0.015;
  d.PrecH = 0.025;
  d.Mode = 4;
  d.Epochs = 180 + i;
  d.HDOP = 0.8;
  d.VDOP = 1.2;
  d.PDOP = 1.5;
  d.Satellites = 12;
  d.Start = 45047.4313310185 + i;
  d.End = i == 3 ? 0 : 45047.4334143519 + i;
  d.HdopLineValue = 0.5;
  if (i == 1) set_text(d.Remark, cp949("재측 요망 | 확인"));  // a '|' in a whole-line text is fine
  if (i == 4) set_text(d.Remark, std::string(255, 'r'));
  return d;
}

// refs is declared after the four records, so it is built from members that already exist. A load
// through refs fills f4 to f14 of the same Headers, which the tests then compare.
struct Headers {
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  HeaderRecords refs{f4, f6, f7, f14};
};

// Every Input and Text of f4 is filled, and one or two entries of each other record, with dates
// that carry fractions of a day.
void fill(Headers& h) {
  h.f4.Count = 9;
  h.f4.CreatedDate = 45047;
  h.f4.SurveyDate = 45047.5;
  h.f4.InspectionDate = 45049.25;
  h.f4.Division = 1;
  h.f4.Method = 2;
  for (std::size_t i = 0; i < h.f4.Inputs.size(); ++i) h.f4.Inputs[i] = cp949("입력") + std::to_string(i);
  for (std::size_t i = 0; i < h.f4.Texts.size(); ++i) h.f4.Texts[i] = cp949("문서 ") + std::to_string(i);
  h.f6.Count = 8;
  h.f6.Date = 45050;
  h.f6.LandType = 2;
  h.f6.Inputs[6] = "1.5";
  h.f6.Texts[7] = "1.5 m";
  h.f7.Count = 13;
  h.f7.Date = 45051.125;
  h.f7.LandType = 0;
  h.f7.Inputs[11] = "5";
  h.f7.Texts[12] = "5";
  h.f14.Count = 43;
  h.f14.Inputs[0] = "BM1";
  h.f14.Texts[42] = cp949("계산자");
}

TMeasurementSet sample_set() {
  TMeasurementSet set;
  // Heads 0 and 1 share connection "0001" but differ in TH, and head 2 has no connection.
  // Observation i uses head i % 3, giving 0, 1, 2, 0, 1.
  set.Heads = {make_head(0, "중부원점", "0001"), make_head(12, "", "0001"), make_head(0, "서부원점", "")};
  set.HeadCount = 3;
  for (int i = 0; i < 5; ++i) set.Observations.push_back(make_observation(i, i % 3));
  set.ObservationCount = 5;
  return set;
}

ReadResult load(const std::string& bytes, TMeasurementSet& set, Headers& h) {
  std::istringstream in(bytes);
  return load_cadastral(in, set, h.refs);
}

TEST(CadastralFile, WriteThenReadGivesIdenticalRecords) {
  const TMeasurementSet written = sample_set();
  Headers out;
  fill(out);
  const std::string text = cadastral_file_text(written, out.refs);

  TMeasurementSet read;
  Headers in;
  const ReadResult result = load(text, read, in);
  // On failure, the status code and the line the reader stopped at are printed.
  ASSERT_TRUE(result.ok()) << status_code(result.status) << " line " << result.line;
  EXPECT_EQ(read.HeadCount, 3);
  EXPECT_EQ(read.ObservationCount, 5);
  EXPECT_EQ(read.Heads, written.Heads);
  EXPECT_EQ(read.Observations, written.Observations);
  EXPECT_EQ(in.f4, out.f4);
  EXPECT_EQ(in.f6, out.f6);
  EXPECT_EQ(in.f7, out.f7);
  EXPECT_EQ(in.f14, out.f14);
  // Writing what was read gives the same bytes.
  EXPECT_EQ(cadastral_file_text(read, in.refs), text);
}

// Exact lines for one head and one observation, with headers left unfilled.
TEST(CadastralFile, WritesTheLinesOfTheFormat) {
  TMeasurementSet set;
  set.Heads = {make_head(0, "", "0001")};
  set.HeadCount = 1;
  TGPSData d = make_observation(0, 0);
  d.H = 0.00005;  // rounds up
  // Times are written with ten decimals: 45047.43133101851 becomes "45047.4313310185", and End 0
  // becomes "0.0000000000".
  d.Start = 45047.43133101851;
  d.End = 0;
  set.Observations = {d};
  set.ObservationCount = 1;
  Headers h;
  const std::vector<std::string> lines = lines_of(cadastral_file_text(set, h.refs));
  // The magic and "0", the head count, two lines per head (Connected|TH, then
  // ellipsoid|projection|origin|connection), the observation count, eight lines per observation
  // ending in its remark, then section "4".
  const std::vector<std::string> expected_start = {
      "QUORVI J 1.1",
      "0",
      "1",
      "1|0.0000",
      " GRS80| TM||0001",
      "1",
      "0|" + cp949("경계0"),
      "453210.1234|198765.4321|0.0001|0.0000",
      "37.123456789|127.987654321|70.1250|0.5000",
      "0.0120|0.0150|0.0250",
      "4|180",
      "0.8000|1.2000|1.5000",
      "12|45047.4313310185|0.0000000000|0.5000",
      "",
      "4",
      "0",
      "0.0000000000|0.0000000000|0.0000000000",
      "0|0",
  };
  ASSERT_GE(lines.size(), expected_start.size());
  for (std::size_t i = 0; i < expected_start.size(); ++i) EXPECT_EQ(lines[i], expected_start[i]) << "line " << i + 1;
  // 18 lines so far, then 16 texts of section 4, 4 + 15 for "6", 4 + 26 for "7", 2 + 86 for "14".
  EXPECT_EQ(lines.size(), 18u + 16 + 19 + 30 + 88);
  EXPECT_EQ(lines[18 + 16], "6");
  // With unfilled headers, the third line after "6" reads -1.
  EXPECT_EQ(lines[18 + 16 + 3], "-1");
  EXPECT_EQ(lines[18 + 16 + 19], "7");
  EXPECT_EQ(lines[18 + 16 + 19 + 30], "14");
}

TEST(CadastralFile, KeepsPositionsAndTimesThroughASave) {
  TMeasurementSet set;
  set.Heads = {TGPSHead{}};
  set.HeadCount = 1;
  TGPSData d;
  d.HeadIndex = 0;
  d.Lat = 37.12345678912345;
  d.Start = *parse_date_time("2023-05-01 10:21:07");
  d.End = *parse_date_time("2023-05-01 10:24:07.25");
  set.Observations = {d};
  set.ObservationCount = 1;
  Headers h;
  h.f4.SurveyDate = d.Start;
  TMeasurementSet read;
  Headers back;
  ASSERT_TRUE(load(cadastral_file_text(set, h.refs), read, back).ok());
  EXPECT_NEAR(read.Observations[0].Lat, d.Lat, 1e-9);
  // Within a millisecond, far inside the 8.64 s of four decimals.
  EXPECT_NEAR(read.Observations[0].Start, d.Start, 1e-8);
  EXPECT_NEAR(read.Observations[0].End, d.End, 1e-8);
  EXPECT_EQ(format_date_time("hh:nn:ss.zzz", read.Observations[0].End), "10:24:07.250");
  EXPECT_NEAR(back.f4.SurveyDate, d.Start, 1e-8);
}

// An observation without a position (read before any coordinate line) writes its coordinate line
// as four empty fields: a reader that takes each field's number from its start reads 0 there, as
// it always did, and this reader reads the position as lacking. A real position 0 (a local grid)
// is written as numbers and stays a position.
TEST(CadastralFile, KeepsWhetherAnObservationHasAPosition) {
  TMeasurementSet set;
  set.Heads = {make_head(0, "", "0001")};
  set.HeadCount = 1;
  TGPSData lacking = make_observation(0, 0);
  // Both observations have zero coordinates, but only lacking has CoordinatesRead cleared, so only
  // it is written as empty fields.
  lacking.N = lacking.E = lacking.H = lacking.CoordValue4 = 0;
  lacking.CoordinatesRead = 0;
  TGPSData zero = make_observation(1, 0);
  zero.N = zero.E = zero.H = zero.CoordValue4 = 0;
  set.Observations = {lacking, zero, make_observation(2, 0)};
  set.ObservationCount = 3;
  Headers h;
  const std::string text = cadastral_file_text(set, h.refs);
  const std::vector<std::string> lines = lines_of(text);
  // Index 7 follows the magic, "0", the head count, the two head lines, the observation count and
  // the head-index line. Each observation adds 8 lines, so the next coordinate lines are at 15 and
  // 23.
  constexpr std::size_t kFirstCoordinateLine = 7;  // of observation 1, from 0
  EXPECT_EQ(lines[kFirstCoordinateLine], "|||");
  EXPECT_EQ(lines[kFirstCoordinateLine + 8], "0.0000|0.0000|0.0000|0.0000");
  // Observation 2 moves N up and E down by 2 and carries CoordValue4 7.
  EXPECT_EQ(lines[kFirstCoordinateLine + 16], "453212.1234|198763.4321|45.6780|7.0000");

  TMeasurementSet read;
  Headers back;
  ASSERT_TRUE(load(text, read, back).ok());
  // The observations read back equal those written, CoordinatesRead included.
  EXPECT_EQ(read.Observations, set.Observations);
  EXPECT_FALSE(HoldsCoordinates(read.Observations[0]));
  EXPECT_TRUE(HoldsCoordinates(read.Observations[1]));
  EXPECT_EQ(cadastral_file_text(read, back.refs), text);

}

// A hand-edited or foreign coordinate line with some fields empty holds the numbers it has (an
// empty field as 0) and a save writes them back; only a line of four empty fields lacks the
// position. The cadastral and the status project files share the line.
TEST(CadastralFile, APartlyEmptyCoordinateLineKeepsItsNumbers) {
  TMeasurementSet set;
  set.Heads = {make_head(0, "", "0001")};
  set.HeadCount = 1;
  set.Observations = {make_observation(0, 0)};
  set.ObservationCount = 1;
  Headers h;
  constexpr std::size_t kCoordinateLine = 7;  // from 0
  const std::vector<std::string> lines = lines_of(cadastral_file_text(set, h.refs));
  ASSERT_EQ(lines[kCoordinateLine], "453210.1234|198765.4321|45.6780|0.0000");
  struct Case {
    std::string line;
    bool holds;
    std::array<double, 4> neh4;
    std::string saved;
  };
  // A trailing or inner empty field reads as 0 and is saved as 0.0000. "|||7" still holds a
  // position, since one of its fields has a number.
  const std::vector<Case> cases = {
      {"100.000|200.000|30.000|", true, {100, 200, 30, 0}, "100.0000|200.0000|30.0000|0.0000"},
      {"100.5||30|7", true, {100.5, 0, 30, 7}, "100.5000|0.0000|30.0000|7.0000"},
      {"|||7", true, {0, 0, 0, 7}, "0.0000|0.0000|0.0000|7.0000"},
      {"|||", false, {0, 0, 0, 0}, "|||"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> edited = lines;
    edited[kCoordinateLine] = c.line;
    TMeasurementSet read;
    Headers back;
    ASSERT_TRUE(load(join(edited), read, back).ok()) << c.line;
    const TGPSData& d = read.Observations[0];
    EXPECT_EQ(HoldsCoordinates(d), c.holds) << c.line;
    EXPECT_EQ((std::array<double, 4>{d.N, d.E, d.H, d.CoordValue4}), c.neh4) << c.line;
    EXPECT_EQ(lines_of(cadastral_file_text(read, back.refs))[kCoordinateLine], c.saved) << c.line;

    // The status project file reads and writes the same line.
    const std::string status = status_file_text(set, LimitTexts{}, VrsHeaderTexts{}, AntennaHeightMethod::kVertical);
    std::vector<std::string> status_lines = lines_of(status);
    ASSERT_EQ(status_lines[kCoordinateLine], lines[kCoordinateLine]);
    status_lines[kCoordinateLine] = c.line;
    TMeasurementSet status_read;
    std::istringstream in(join(status_lines));
    ASSERT_TRUE(load_status(in, status_read).ok()) << c.line;
    EXPECT_EQ(HoldsCoordinates(status_read.Observations[0]), c.holds) << c.line;
    EXPECT_EQ(lines_of(status_file_text(status_read, LimitTexts{}, VrsHeaderTexts{},
                                        AntennaHeightMethod::kVertical))[kCoordinateLine],
              c.saved)
        << c.line;
  }
}

TEST(CadastralFile, ReadsFilesOfFourDecimalsAndAnyCaseOfTheMagic) {
  TMeasurementSet set;
  Headers h;
  // Opened in binary so the line ends reach the reader as they are stored.
  std::ifstream in(test::survey_data("legacy.ZQJ"), std::ios::binary);
  ASSERT_TRUE(in);
  const ReadResult result = load_cadastral(in, set, h.refs);
  ASSERT_TRUE(result.ok()) << status_code(result.status) << " line " << result.line;
  ASSERT_EQ(set.HeadCount, 1);
  EXPECT_EQ(text_of(set.Heads[0].ConnectionId), "0001");
  ASSERT_EQ(set.ObservationCount, 2);
  // The legacy file stores four decimals, which are read back exactly.
  EXPECT_DOUBLE_EQ(set.Observations[0].Start, 45047.4313);
  EXPECT_EQ(text_of(set.Observations[0].Remark), "");
  EXPECT_EQ(text_of(set.Observations[1].Remark), cp949("비고 있음"));
  EXPECT_EQ(h.f4.Count, 9);
  EXPECT_EQ(h.f4.Method, 1);
  EXPECT_EQ(h.f4.Texts[3], cp949("서울시 강남구 역삼동 123-4"));
  EXPECT_EQ(h.f6.LandType, -1);

  std::vector<std::string> lines = lines_of(test::read_bytes(test::survey_data("legacy.ZQJ")));
  // Only the case of the magic changes, and the file still loads.
  lines[0] = "quorvi j 1.1";
  TMeasurementSet again;
  EXPECT_TRUE(load(join(lines), again, h).ok());
  EXPECT_EQ(again.ObservationCount, 2);
}

TEST(CadastralFile, EqualHeadsInAFileMergeAndTheirObservationsFollow) {
  TMeasurementSet set;
  // Heads 0 and 1 are equal, so the reader keeps two heads and maps observation 1 to head 0 and
  // observation 2 to head 1.
  set.Heads = {make_head(0, "A", ""), make_head(0, "A", ""), make_head(5, "B", "")};
  set.HeadCount = 3;
  for (int i = 0; i < 3; ++i) set.Observations.push_back(make_observation(i, i));
  set.ObservationCount = 3;
  Headers h;
  TMeasurementSet read;
  ASSERT_TRUE(load(cadastral_file_text(set, h.refs), read, h).ok());
  EXPECT_EQ(read.HeadCount, 2);
  EXPECT_EQ(read.Observations[0].HeadIndex, 0);
  EXPECT_EQ(read.Observations[1].HeadIndex, 0);
  EXPECT_EQ(read.Observations[2].HeadIndex, 1);
}

TEST(CadastralFile, BadFilesFailWithTheirCodeAndClearEverything) {
  Headers source;
  fill(source);
  const std::vector<std::string> good = lines_of(cadastral_file_text(sample_set(), source.refs));
  // Line indices of the good file: 3 heads (2 lines each) from index 3, the count at 9, five
  // observations (8 lines each) from 10, "4" at 50, "6" at 50 + 20, "7" at 70 + 19, "14" at 89 + 30.
  ASSERT_EQ(good[50], "4");
  ASSERT_EQ(good[70], "6");
  ASSERT_EQ(good[89], "7");
  ASSERT_EQ(good[119], "14");
  using Edit = std::function<void(std::vector<std::string>&)>;
  struct Case {
    const char* name;
    Edit edit;
    SurveyStatus status;
  };
  // set_line replaces one line; cut_at keeps only the first n lines.
  const auto set_line = [](std::size_t i, std::string text) {
    return [i, text](std::vector<std::string>& l) { l[i] = text; };
  };
  const auto cut_at = [](std::size_t n) { return [n](std::vector<std::string>& l) { l.resize(n); }; };
  // A file that ends before the head count or the observation count reports section 4 missing,
  // while a cut after the "4" line reports bad content or the next missing section. A head index
  // of 3 with three heads, a negative index or count, and a count of 2000000000 are all bad
  // content.
  const Case cases[] = {
      {"wrong magic", set_line(0, "QUORVI J 1.2"), SurveyStatus::CadastralLoadBadMagic},
      {"empty file", cut_at(0), SurveyStatus::CadastralLoadBadMagic},
      {"second line not 0", set_line(1, "1"), SurveyStatus::CadastralLoadBadSecondLine},
      {"no section 4", set_line(50, "5"), SurveyStatus::CadastralLoadNoSection4},
      {"file ends before section 4", cut_at(50), SurveyStatus::CadastralLoadNoSection4},
      {"ends where the head count is due", cut_at(2), SurveyStatus::CadastralLoadNoSection4},
      {"ends where the observation count is due", cut_at(9), SurveyStatus::CadastralLoadNoSection4},
      {"cut before the section 4 date line", cut_at(52), SurveyStatus::CadastralLoadBadContent},
      {"cut before the section 4 division line", cut_at(53), SurveyStatus::CadastralLoadBadContent},
      {"cut inside section 4", cut_at(55), SurveyStatus::CadastralLoadNoSection6},
      {"no section 6", set_line(70, "x"), SurveyStatus::CadastralLoadNoSection6},
      {"no section 7", set_line(89, ""), SurveyStatus::CadastralLoadNoSection7},
      {"cut inside section 7", cut_at(100), SurveyStatus::CadastralLoadNoSection14},
      {"no section 14", set_line(119, "1"), SurveyStatus::CadastralLoadNoSection14},
      {"cut inside section 14", cut_at(150), SurveyStatus::CadastralLoadBadContent},
      {"short section 4 date line", set_line(52, "45047|45047"), SurveyStatus::CadastralLoadBadContent},
      {"head line of one field", set_line(3, "1"), SurveyStatus::CadastralLoadBadContent},
      {"observation line of three fields", set_line(11, "1|2|3"), SurveyStatus::CadastralLoadBadContent},
      {"head index past the heads", set_line(10, "3|P"), SurveyStatus::CadastralLoadBadContent},
      {"negative head index", set_line(10, "-1|P"), SurveyStatus::CadastralLoadBadContent},
      {"negative head count", set_line(2, "-3"), SurveyStatus::CadastralLoadBadContent},
      {"observation count past the file", set_line(9, "2000000000"), SurveyStatus::CadastralLoadBadContent},
      {"cut inside an observation", cut_at(14), SurveyStatus::CadastralLoadBadContent},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = good;
    c.edit(lines);
    // The set and headers start full, so each case shows that the failed load cleared them.
    TMeasurementSet set = sample_set();
    Headers h;
    fill(h);
    const ReadResult result = load(join(lines), set, h);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_TRUE(set.Heads.empty()) << c.name;
    EXPECT_TRUE(set.Observations.empty()) << c.name;
    EXPECT_EQ(set.HeadCount, 0) << c.name;
    EXPECT_EQ(set.ObservationCount, 0) << c.name;
    EXPECT_EQ(h.f4, DiF4{}) << c.name;
    EXPECT_EQ(h.f7, DiF7{}) << c.name;
    EXPECT_EQ(h.f14, DiF14{}) << c.name;
  }
}

// The file has no end marker: the line end after the last text shows the text whole. A cut
// anywhere in that text fails the load; a cut between its CR and LF keeps it.
TEST(CadastralFile, TheLastTextNeedsItsLineEnd) {
  Headers source;
  fill(source);
  const std::string text = cadastral_file_text(sample_set(), source.refs);
  ASSERT_TRUE(text.ends_with(cp949("계산자") + "\r\n"));
  struct Case {
    std::size_t cut;  // bytes taken off the end
    SurveyStatus status;
  };
  // The text ends in the six bytes of "계산자" followed by CR LF. Cut 1 drops only the LF and still
  // loads, cut 2 drops the whole line end, and cuts 3 and 7 end inside the text.
  const Case cases[] = {{0, SurveyStatus::Ok},
                        {1, SurveyStatus::Ok},
                        {2, SurveyStatus::CadastralLoadBadContent},
                        {3, SurveyStatus::CadastralLoadBadContent},
                        {7, SurveyStatus::CadastralLoadBadContent}};
  for (const Case& c : cases) {
    TMeasurementSet set;
    Headers h;
    const ReadResult result = load(text.substr(0, text.size() - c.cut), set, h);
    EXPECT_EQ(result.status, c.status) << c.cut;
    // A successful load holds all of section 14 and the five observations; a failed one clears
    // both.
    if (result.ok()) {
      EXPECT_EQ(h.f14, source.f14) << c.cut;
      EXPECT_EQ(set.ObservationCount, 5) << c.cut;
    } else {
      EXPECT_EQ(h.f14, DiF14{}) << c.cut;
      EXPECT_EQ(set.ObservationCount, 0) << c.cut;
    }
  }
}

TEST(CadastralFile, SavesAndLoadsThroughTheUi) {
  test::ScratchDir dir;
  ScriptedUi ui;
  Headers h;
  fill(h);
  // CadastralSet is the shared set that SaveCadastralFile writes from and LoadCadastralFile fills.
  CadastralSet = sample_set();
  const auto path = dir / "work.ZQJ";
  ASSERT_EQ(SaveCadastralFile(path, ui, h.refs), SurveyStatus::Ok);
  ASSERT_EQ(ui.records.size(), 1u);
  EXPECT_EQ(ui.records[0].caption, cp949("확인"));
  // A save shows a single "확인" box holding the path and a completion line.
  EXPECT_EQ(ui.records[0].text, path.string() + cp949("\n\n자료 파일 저장 완료!"));

  Headers back;
  CadastralSet.Clear();
  EXPECT_EQ(LoadCadastralFile(path, ui, back.refs), SurveyStatus::Ok);
  EXPECT_EQ(ui.records.size(), 1u);  // nothing shown on success
  EXPECT_EQ(CadastralSet.ObservationCount, 5);
  EXPECT_EQ(back.f4, h.f4);

  // A missing file returns OpenFailed and leaves both the set and the headers as they were.
  EXPECT_EQ(LoadCadastralFile(dir / "missing.ZQJ", ui, back.refs), SurveyStatus::CadastralLoadOpenFailed);
  EXPECT_EQ(ui.last_text(), (dir / "missing.ZQJ").string() + cp949("\n\n자료 파일 열기 실패 [A0015]\n파일이 없습니다."));
  EXPECT_EQ(CadastralSet.ObservationCount, 5);  // unchanged
  EXPECT_EQ(back.f4.Count, 9);

  test::write_bytes(dir / "bad.ZQJ", "QUORVI X\r\n");
  EXPECT_EQ(LoadCadastralFile(dir / "bad.ZQJ", ui, back.refs), SurveyStatus::CadastralLoadBadMagic);
  EXPECT_EQ(ui.last_text(), (dir / "bad.ZQJ").string() +
                                cp949("\n\n자료 파일 열기 실패 [A0016]\n1번째 줄: 첫 줄은 \"QUORVI J 1.1\"이어야 합니다."));
  EXPECT_EQ(ui.records.back().caption, cp949("주의"));
  EXPECT_EQ(CadastralSet.ObservationCount, 0);
  EXPECT_EQ(back.f4.Count, 0);
  // Leaves the shared set empty for the tests that run after this one.
  CadastralSet.Clear();
}

}  // namespace
}  // namespace quorvi

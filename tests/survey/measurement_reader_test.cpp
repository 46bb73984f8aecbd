#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/datetime.h"
#include "support/scripted_ui.h"
#include "survey/fixed_text.h"
#include "survey/measurement_reader.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

using test::cp949_stream;

TDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  return *encode_date_time(DateTimeParts{y, mo, d, h, mi, s, ms});
}

TMeasurementSet read_ok(std::string_view utf8, MeasurementKind kind = MeasurementKind::Cadastral) {
  TMeasurementSet set;
  auto in = cp949_stream(utf8);
  const ReadResult result = read_measurement(in, set, kind);
  EXPECT_TRUE(result.ok()) << status_code(result.status) << " at line " << result.line;
  return set;
}

constexpr std::string_view kLlh = ";LLH 37.1 127.1 70.5 0.5 0.01 0.02 0.03 4 180\n";
constexpr std::string_view kHdop = ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 - 2023-05-01 10:24:07 0.5\n";

TEST(MeasurementReader, ReadsTheSampleFile) {
  TMeasurementSet set;
  std::ifstream in(test::survey_data("sample.ELT"), std::ios::binary);
  ASSERT_TRUE(in);
  const ReadResult result = read_measurement(in, set, MeasurementKind::Cadastral);
  ASSERT_TRUE(result.ok()) << result.line;
  ASSERT_EQ(set.HeadCount, 2);
  ASSERT_EQ(set.ObservationCount, 3);
  ASSERT_EQ(set.Heads.size(), 2u);
  ASSERT_EQ(set.Observations.size(), 3u);

  const TGPSHead& h0 = set.Heads[0];
  EXPECT_EQ(h0.Connected, 1);
  EXPECT_EQ(h0.TH, 0);
  // The blank after the colon belongs to the value; after the connection-ID colon it is skipped.
  EXPECT_EQ(text_of(h0.Ellipsoid), " GRS80");
  EXPECT_EQ(text_of(h0.Projection), " TM");
  EXPECT_EQ(text_of(h0.Origin), cp949(" 중부원점"));
  EXPECT_EQ(text_of(h0.ConnectionId), "0001");
  EXPECT_EQ(set.Heads[1].TH, 12);

  const TGPSData& p1 = set.Observations[0];
  EXPECT_EQ(p1.HeadIndex, 0);
  EXPECT_EQ(text_of(p1.PointName), "P1");
  EXPECT_DOUBLE_EQ(p1.N, 453210.1234);
  EXPECT_DOUBLE_EQ(p1.E, 198765.4321);
  EXPECT_DOUBLE_EQ(p1.H, 45.678);
  EXPECT_EQ(p1.CoordValue4, 0);
  EXPECT_DOUBLE_EQ(p1.Lat, 37.123456789);
  EXPECT_DOUBLE_EQ(p1.Lon, 127.123456789);
  EXPECT_DOUBLE_EQ(p1.EllHeight, 70.123);
  EXPECT_DOUBLE_EQ(p1.LlhValue4, 0.5);
  EXPECT_DOUBLE_EQ(p1.PrecN, 0.012);
  EXPECT_DOUBLE_EQ(p1.PrecE, 0.015);
  EXPECT_DOUBLE_EQ(p1.PrecH, 0.025);
  EXPECT_EQ(p1.Mode, 4);
  EXPECT_EQ(p1.Epochs, 180);
  EXPECT_DOUBLE_EQ(p1.HDOP, 0.8);
  EXPECT_DOUBLE_EQ(p1.VDOP, 1.2);
  EXPECT_DOUBLE_EQ(p1.PDOP, 1.5);
  EXPECT_EQ(p1.Satellites, 12);
  EXPECT_DOUBLE_EQ(p1.Start, at(2023, 5, 1, 10, 21, 7));
  EXPECT_DOUBLE_EQ(p1.End, at(2023, 5, 1, 10, 24, 7));
  EXPECT_DOUBLE_EQ(p1.HdopLineValue, 0.5);
  EXPECT_EQ(text_of(p1.Remark), "");

  // A name line of two tokens names the point by the first; a coordinate line of five numbers
  // gives the fourth; one epoch leaves the end at 0.
  const TGPSData& p2 = set.Observations[1];
  EXPECT_EQ(text_of(p2.PointName), "P2");
  EXPECT_EQ(p2.CoordValue4, 7);
  EXPECT_EQ(p2.Mode, 5);
  EXPECT_EQ(p2.Epochs, 1);
  EXPECT_DOUBLE_EQ(p2.Start, at(2023, 5, 1, 10, 30, 0, 500));
  EXPECT_EQ(p2.End, 0);
  EXPECT_DOUBLE_EQ(p2.HdopLineValue, 0.25);

  const TGPSData& p3 = set.Observations[2];
  EXPECT_EQ(p3.HeadIndex, 1);
  EXPECT_EQ(text_of(p3.PointName), cp949("경계1"));
}

TEST(MeasurementReader, AnLlhLineWithoutItsHdopLineKeepsZeroDops) {
  // Followed by another LLH line, which is then read as an observation of its own.
  std::string text = "P1\n";
  text += kLlh;
  text += kLlh;
  text += kHdop;
  const TMeasurementSet set = read_ok(text);
  ASSERT_EQ(set.ObservationCount, 2);
  const TGPSData& first = set.Observations[0];
  EXPECT_EQ(first.HDOP, 0);
  EXPECT_EQ(first.VDOP, 0);
  EXPECT_EQ(first.PDOP, 0);
  EXPECT_EQ(first.Satellites, 0);
  EXPECT_EQ(first.Start, 0);
  EXPECT_EQ(first.End, 0);
  EXPECT_EQ(first.HdopLineValue, 0);
  EXPECT_FALSE(HoldsDops(first));
  EXPECT_DOUBLE_EQ(first.Lat, 37.1);
  EXPECT_DOUBLE_EQ(set.Observations[1].HDOP, 0.8);
  EXPECT_TRUE(HoldsDops(set.Observations[1]));
}

TEST(MeasurementReader, TheLastLineCountsWithOrWithoutALineEnd) {
  struct Case {
    const char* name;
    std::string tail;  // after one whole observation
    int observations;
    double hdop;  // of the last observation
  };
  const auto no_eol = [](std::string_view line) { return std::string(line.substr(0, line.size() - 1)); };
  const auto crlf = [&](std::string_view line) { return no_eol(line) + "\r\n"; };
  const std::string llh(kLlh), hdop(kHdop);
  const Case cases[] = {
      // An LLH line that ends the file gives no observation (and no head).
      {"LLH line last, with line end", ";TH 5\n" + llh, 1, 0.8},
      {"LLH line last, with CR LF", ";TH 5\n" + crlf(llh), 1, 0.8},
      {"LLH line last, without line end", ";TH 5\n" + no_eol(llh), 1, 0.8},
      // Followed by another LLH line it still gives one with zero DOPs.
      {"two LLH lines last", llh + llh, 2, 0.0},
      {"two LLH lines last, without line end", llh + no_eol(llh), 2, 0.0},
      {"LLH line, then a blank last line", llh + "\n", 2, 0.0},
      // A last HDOP line is read whether or not it has its line end.
      {"HDOP line last, without line end", llh + no_eol(hdop), 2, 0.8},
      {"HDOP line last, with CR LF", llh + crlf(hdop), 2, 0.8},
      // Name and coordinate lines read last give no observation and no error.
      {"name and coordinates last", "P1\n453210 198765 45", 1, 0.8},
  };
  for (const Case& c : cases) {
    const TMeasurementSet set = read_ok(llh + hdop + c.tail);
    ASSERT_EQ(set.ObservationCount, c.observations) << c.name;
    ASSERT_EQ(set.Observations.size(), static_cast<std::size_t>(c.observations)) << c.name;
    EXPECT_EQ(set.HeadCount, 1) << c.name;
    EXPECT_DOUBLE_EQ(set.Observations[set.Observations.size() - 1].HDOP, c.hdop) << c.name;
    EXPECT_DOUBLE_EQ(set.Observations[set.Observations.size() - 1].PrecH, 0.03) << c.name;
  }
  // A file of nothing but one LLH line gives an empty set, read without error.
  EXPECT_EQ(read_ok(kLlh).ObservationCount, 0);
  EXPECT_EQ(read_ok(no_eol(kLlh)).HeadCount, 0);
}

// A file cut inside the HDOP key after an LLH line ends with a start of that key: like an LLH
// line that ends the file, it gives no observation (not one with zero DOPs and no times). The
// whole key without its values is a line with values missing, which fails the read.
TEST(MeasurementReader, ACutHdopKeyAtTheEndGivesNoObservation) {
  const std::string whole = std::string(kLlh) + std::string(kHdop);
  for (std::size_t n = 1; n < 6; ++n) {
    const std::string key = std::string(";HDOP ").substr(0, n);
    for (const char* end : {"", "\n", "\r\n"}) {
      const TMeasurementSet set = read_ok(whole + std::string(kLlh) + key + end);
      EXPECT_EQ(set.ObservationCount, 1) << key << " " << std::string_view(end).size();
      EXPECT_EQ(set.Observations.size(), 1u) << key;
      EXPECT_DOUBLE_EQ(set.Observations[0].HDOP, 0.8) << key;
    }
  }
  TMeasurementSet set;
  auto in = test::cp949_stream(whole + std::string(kLlh) + ";HDOP ");
  EXPECT_EQ(read_measurement(in, set, MeasurementKind::Cadastral).status, SurveyStatus::CadastralMeasurementReadFailed);
  // Followed by more lines, such a line is a line like any other: the observation keeps zero DOPs.
  const TMeasurementSet more = read_ok(whole + std::string(kLlh) + ";HDO\n" + std::string(kLlh) + std::string(kHdop));
  ASSERT_EQ(more.ObservationCount, 3);
  EXPECT_EQ(more.Observations[1].HDOP, 0);
  EXPECT_EQ(more.Observations[1].Start, 0);
}

TEST(MeasurementReader, CurrentValuesCarryFromLineToLine) {
  std::string text;
  text += kLlh;  // before any name or coordinate line
  text += kHdop;
  text += "P12 extra\n";
  text += "100.5 200.25 30\n";
  text += kLlh;
  text += kHdop;
  text += "100.5 200.25 30 7 8\n";
  text += kLlh;
  text += kHdop;
  const TMeasurementSet set = read_ok(text);
  ASSERT_EQ(set.ObservationCount, 3);
  EXPECT_EQ(text_of(set.Observations[0].PointName), "");
  EXPECT_EQ(set.Observations[0].N, 0);
  EXPECT_EQ(set.Observations[0].H, 0);
  EXPECT_EQ(text_of(set.Observations[1].PointName), "P12");
  EXPECT_DOUBLE_EQ(set.Observations[1].E, 200.25);
  EXPECT_EQ(set.Observations[1].CoordValue4, 0);
  EXPECT_EQ(text_of(set.Observations[2].PointName), "P12");
  EXPECT_EQ(set.Observations[2].CoordValue4, 7);
}

// Whether a coordinate line preceded an observation, so that its N, E and H are a position: an
// observation before the first one has none (its zeros are no position); a coordinate line of
// zeros (a local grid) gives one, and every later observation keeps the last line's position.
TEST(MeasurementReader, KnowsWhichObservationsACoordinateLinePreceded) {
  const std::string llh(kLlh), hdop(kHdop);
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> read;  // CoordinatesRead of each observation
  };
  const Case cases[] = {
      {"none before the first coordinate line", "P1\n" + llh + hdop + llh + "P2\n1 2 3\n" + llh + hdop, {0, 0, 1}},
      {"a coordinate line of zeros", "0 0 0\n" + llh + hdop, {1}},
      {"a name line is no coordinate line", "P1 extra\n" + llh + hdop, {0}},
      {"kept by every later observation", "1 2 3\nP2\n" + llh + hdop + "P3\n" + llh + hdop, {1, 1}},
      {"no coordinate line at all", llh + hdop + llh + hdop, {0, 0}},
  };
  for (const Case& c : cases) {
    const TMeasurementSet set = read_ok(c.text);
    ASSERT_EQ(set.Observations.size(), c.read.size()) << c.name;
    for (std::size_t i = 0; i < c.read.size(); ++i) {
      EXPECT_EQ(set.Observations[i].CoordinatesRead, c.read[i]) << c.name << " " << i;
      EXPECT_EQ(HoldsCoordinates(set.Observations[i]), c.read[i] == 1) << c.name << " " << i;
    }
  }
}

TEST(MeasurementReader, HeadsFollowTheHeaderLines) {
  std::string text = ";TH 1.75\n";
  text += kLlh;
  text += ";TH 3\n";
  text += kLlh;
  text += ";TH 1\n";
  text += kLlh;
  text += ";접속ID:\n";  // ends before the value: an empty text, but connected
  text += ";TH 5\n";
  text += kLlh;
  text += kHdop;
  const TMeasurementSet set = read_ok(text);
  ASSERT_EQ(set.HeadCount, 3);
  EXPECT_EQ(set.Heads[0].TH, 1);
  EXPECT_EQ(set.Heads[1].TH, 3);
  EXPECT_EQ(set.Heads[0].Connected, -1);
  EXPECT_EQ(set.Heads[2].Connected, 1);
  EXPECT_EQ(text_of(set.Heads[2].ConnectionId), "");
  ASSERT_EQ(set.ObservationCount, 4);
  EXPECT_EQ(set.Observations[0].HeadIndex, 0);
  EXPECT_EQ(set.Observations[1].HeadIndex, 1);
  EXPECT_EQ(set.Observations[2].HeadIndex, 0);
  EXPECT_EQ(set.Observations[3].HeadIndex, 2);
}

TEST(MeasurementReader, ASixtiethSecondIsMendedOnlyForTheStatusKind) {
  std::string text = kLlh.data();
  text = std::string(kLlh) + ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:60.00 - 2023-05-01 10:24:60 0.5\n";
  const TMeasurementSet status = read_ok(text, MeasurementKind::Status);
  ASSERT_EQ(status.ObservationCount, 1);
  EXPECT_NEAR(status.Observations[0].Start, at(2023, 5, 1, 10, 21, 59, 800), 1e-9);
  EXPECT_NEAR(status.Observations[0].End, at(2023, 5, 1, 10, 24, 59), 1e-9);

  TMeasurementSet cadastral;
  find_or_add_head(cadastral, TGPSHead{});  // something to lose
  auto in = test::cp949_stream(text);
  const ReadResult result = read_measurement(in, cadastral, MeasurementKind::Cadastral);
  EXPECT_EQ(result.status, SurveyStatus::CadastralMeasurementReadFailed);
  EXPECT_EQ(result.line, 2);
  EXPECT_TRUE(cadastral.Heads.empty());
  EXPECT_TRUE(cadastral.Observations.empty());
  EXPECT_EQ(cadastral.HeadCount, 0);
  EXPECT_EQ(cadastral.ObservationCount, 0);
}

TEST(MeasurementReader, MissingTokensAndBadTimesFailTheRead) {
  struct Case {
    const char* name;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"LLH line of eight tokens", "P1\n;LLH 1 2 3 4 5 6 7 8\n", 2},
      {"HDOP line without its final number", std::string(kLlh) + ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 - 2023-05-01 10:24:07\n", 2},
      {"one epoch, no final number", ";LLH 1 2 3 4 5 6 7 4 1\n;HDOP 1 1 1 9 2023-05-01 10:21:07\n", 2},
      {"a time that is no time", std::string(kLlh) + ";HDOP 0.8 1.2 1.5 12 2023-05-01 25:00:00 - 2023-05-01 10:24:07 0.5\n", 2},
      {"a date that is no date", std::string(kLlh) + ";HDOP 0.8 1.2 1.5 12 01-05-2023 10:21:07 - 2023-05-01 10:24:07 0.5\n", 2},
      {"a bad end time", std::string(kLlh) + ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 - 2023-05-01 x 0.5\n", 2},
  };
  for (const Case& c : cases) {
    TMeasurementSet set;
    auto in = test::cp949_stream("P0\n" + c.text);
    const ReadResult result = read_measurement(in, set, MeasurementKind::Status);
    EXPECT_EQ(result.status, SurveyStatus::StatusMeasurementReadFailed) << c.name;
    EXPECT_EQ(result.line, c.line + 1) << c.name;
    EXPECT_EQ(set.ObservationCount, 0) << c.name;
  }
  // Tokens that are no numbers read as 0 and fail nothing.
  const TMeasurementSet set = read_ok(";LLH x 2 3 4 5 6 7 y z\n;HDOP a b c d 2023-05-01 10:21:07 e\n");
  ASSERT_EQ(set.ObservationCount, 1);
  EXPECT_EQ(set.Observations[0].Lat, 0);
  EXPECT_EQ(set.Observations[0].Epochs, 0);
  EXPECT_EQ(set.Observations[0].HDOP, 0);
}

TEST(MeasurementReader, LongLinesAndLongTextsAreCutSafely) {
  std::string long_name;
  for (int i = 0; i < 400; ++i) long_name += "가";
  std::string text = ";타원체: " + long_name + "\n" + long_name + "\n" + std::string(kLlh) + std::string(kHdop);
  const TMeasurementSet set = read_ok(text);
  ASSERT_EQ(set.ObservationCount, 1);
  // 35 usable bytes hold 17 whole syllables; 29 hold 14 (after the leading blank).
  EXPECT_EQ(text_of(set.Observations[0].PointName).size(), 34u);
  EXPECT_EQ(text_of(set.Heads[0].Ellipsoid).size(), 29u);
  EXPECT_EQ(to_utf8(text_of(set.Observations[0].PointName)).find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(MeasurementReaderFiles, ReportThroughTheUiAndClearTheHeaderRecords) {
  ScriptedUi ui;
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  const HeaderRecords headers{f4, f6, f7, f14};
  f4.Count = 9;

  CadastralSet.Clear();
  find_or_add_head(CadastralSet, TGPSHead{});
  EXPECT_EQ(ReadMeasurementFile(test::survey_data("missing.ELT"), ui, headers),
            SurveyStatus::CadastralMeasurementOpenFailed);
  EXPECT_EQ(CadastralSet.HeadCount, 1);  // nothing changed
  EXPECT_EQ(f4.Count, 9);
  ASSERT_EQ(ui.records.size(), 1u);
  EXPECT_EQ(ui.records[0].caption, cp949("주의"));
  EXPECT_EQ(ui.records[0].text,
            test::survey_data("missing.ELT").string() + cp949("\n\n계측 원시 파일 열기 실패 [A0003]\n파일이 없습니다."));

  // A folder is no measurement file.
  EXPECT_EQ(ReadStatusMeasurementFile(test::survey_data(""), ui), SurveyStatus::StatusMeasurementOpenFailed);
  EXPECT_EQ(ui.last_text(), test::survey_data("").string() +
                                cp949("\n\n계측 원시 파일 열기 실패 [A0007]\n일반 파일이 아닙니다(폴더나 장치 등)."));

  EXPECT_EQ(ReadMeasurementFile(test::survey_data("sample.ELT"), ui, headers), SurveyStatus::Ok);
  EXPECT_EQ(CadastralSet.ObservationCount, 3);
  EXPECT_EQ(f4.Count, 0);
  EXPECT_EQ(ui.records.size(), 2u);  // nothing shown on success

  test::ScratchDir dir;
  test::write_bytes(dir / "bad.ELT", cp949(";LLH 1 2\n"));
  f4.Count = 9;
  EXPECT_EQ(ReadMeasurementFile(dir / "bad.ELT", ui, headers), SurveyStatus::CadastralMeasurementReadFailed);
  EXPECT_EQ(ui.last_text(), (dir / "bad.ELT").string() +
                                cp949("\n\n계측 원시 파일 읽기 실패 [A0004]\n1번째 줄: ;LLH 줄의 값이 9개보다 적습니다."));
  EXPECT_EQ(CadastralSet.ObservationCount, 0);
  EXPECT_EQ(f4.Count, 0);  // cleared before the read, stays cleared

  StatusSet.Clear();
  EXPECT_EQ(ReadStatusMeasurementFile(dir / "bad.ELT", ui), SurveyStatus::StatusMeasurementReadFailed);
  EXPECT_EQ(ui.last_text(), (dir / "bad.ELT").string() +
                                cp949("\n\n계측 원시 파일 읽기 실패 [A0008]\n1번째 줄: ;LLH 줄의 값이 9개보다 적습니다."));
  f4.Count = 9;
  EXPECT_EQ(ReadStatusMeasurementFile(test::survey_data("sample.ELT"), ui), SurveyStatus::Ok);
  EXPECT_EQ(StatusSet.ObservationCount, 3);
  EXPECT_EQ(f4.Count, 9);
  CadastralSet.Clear();
  StatusSet.Clear();
}

}  // namespace
}  // namespace quorvi

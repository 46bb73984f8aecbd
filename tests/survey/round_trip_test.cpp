// What the program saved, it opens: for every project kind, a file that loads saves into a file
// that opens with the same data and saves into the same bytes; a survey file read and saved as its
// kind's project opens with the data read. Over a table of damaged and odd inputs: files from
// outside with faults of their own, and files the program wrote of texts that look like UTF-8.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/text_encoding.h"
#include "round_trip.h"
#include "survey/fixed_text.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

using test::RoundTrip;

// Texts a record may hold: typed by the user, kept from a file as its bytes were, or damaged.
struct OddText {
  const char* name;
  std::string text;
};

std::vector<OddText> odd_texts() {
  std::string long_name;
  for (int i = 0; i < 40; ++i) long_name += cp949("경");
  return {
      {"Hanja and an extended syllable", "\xE5\xBE\x90\x4F"},
      {"CP949 that spells a common UTF-8 syllable", "\xEA\xB0\x90\x4F"},
      {"UTF-8 bytes kept as they were read", "\xEA\xB2\xBD\xEA\xB3\x84\x31"},
      {"UTF-8 bytes and a byte of neither code", "\xEA\xB2\xBD\xEA\xB3\x84\x31\xFF"},
      {"UTF-8 degree sign", "37\xC2\xB0"},
      {"a lone lead byte", "P\xB0"},
      {"a byte of neither code", "P\x80"},
      {"a line break and a bar", "a\rb|c\nd"},
      {"Hangul longer than the field", long_name},
      {"empty", ""},
  };
}

// One head and one observation whose every text is text.
TMeasurementSet measurement_set(const std::string& text) {
  TMeasurementSet set;
  TGPSHead head;
  head.Connected = 1;
  head.TH = 12;
  for (char* field : {head.Ellipsoid, head.Projection, head.Origin, head.ConnectionId}) set_text(field, 30, text);
  set.Heads.push_back(head);
  TGPSData data;
  data.HeadIndex = 0;
  set_text(data.PointName, text);
  set_text(data.Remark, text);
  data.N = 453210.1234;
  data.Start = 45047.4313;
  set.Observations.push_back(data);
  set.HeadCount = 1;
  set.ObservationCount = 1;
  return set;
}

// One point with one session whose every text is text.
TControlPointSet control_point_set(const std::string& text) {
  TControlPointSet set;
  set_text(set.Ellipsoid, text);
  set_text(set.Projection, text);
  set_text(set.Origin, text);
  TCPTail point;
  for (char* field : {point.PointName, point.Start, point.End}) set_text(field, 33, text);
  for (auto& remark : point.Remarks) set_text(remark, text);
  point.SessionCount = 1;
  point.VarN = 0.00012;
  set.Points.push_back(point);
  TCPData2 session;
  session.PointIndex = 0;
  for (char* field : {session.ObsId, session.PointName, session.Start, session.End}) set_text(field, 33, text);
  set_text(session.Field19, text);
  set_text(session.Remark, text);
  session.Lat = 37.123456789;
  set.Sessions.push_back(session);
  set.PointCount = 1;
  set.SessionCount = 1;
  return set;
}

LimitTexts limit_texts(const std::string& text) {
  LimitTexts limits;
  limits.fill(text);
  return limits;
}

VrsHeaderTexts header_texts(const std::string& text) {
  VrsHeaderTexts headers;
  headers.fill(text);
  return headers;
}

// The three project files as the program writes them, every text the odd one, with what the
// first load of each must give back: the data written.
struct Written {
  const char* kind;
  std::string bytes;
  std::function<RoundTrip(std::string_view)> round_trip;
  std::function<std::optional<std::string>(std::string_view)> opens_as_written;
};

std::vector<Written> written_files(const std::string& text) {
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  f4.Count = 9;
  f4.Inputs.fill(text);
  f14.Count = 43;
  f14.Texts.fill(text);
  const HeaderRecords headers{f4, f6, f7, f14};
  const TMeasurementSet measurements = measurement_set(text);
  const TControlPointSet control_points = control_point_set(text);
  const auto vrs_texts_as_written = [text](const ProjectLoadResult& loaded,
                                          AntennaHeightMethod method) -> std::optional<std::string> {
    ProjectLoadResult written;
    written.limits = limit_texts(text);
    written.headers = header_texts(text);
    written.height_method = method;
    if (!loaded.limits || !loaded.headers) return std::string("no limit and header texts");
    return test::vrs_texts_differ(written, loaded);
  };
  return {
      {"ZQJ", cadastral_file_text(measurements, headers), test::cadastral_round_trip,
       [=](std::string_view bytes) -> std::optional<std::string> {
         DiF4 g4;
         DiF6 g6;
         DiF7 g7;
         DiF14 g14;
         TMeasurementSet set;
         std::istringstream in{std::string(bytes)};
         if (!load_cadastral(in, set, HeaderRecords{g4, g6, g7, g14}).ok()) return std::string("no load");
         if (survey_detail::line_text(f4.Inputs[0]) != g4.Inputs[0]) return std::string("header record");
         return test::round_trip_detail::measurement_differs(measurements, set);
       }},
      {"ZQH",
       status_file_text(measurements, limit_texts(text), header_texts(text), AntennaHeightMethod::kSlant),
       test::status_round_trip,
       [=](std::string_view bytes) -> std::optional<std::string> {
         TMeasurementSet set;
         std::istringstream in{std::string(bytes)};
         const ProjectLoadResult loaded = load_status(in, set);
         if (!loaded.ok()) return std::string("no load");
         if (auto differs = vrs_texts_as_written(loaded, AntennaHeightMethod::kSlant)) return differs;
         return test::round_trip_detail::measurement_differs(measurements, set);
       }},
      {"ZQG", control_point_file_text(control_points, limit_texts(text), header_texts(text)),
       test::control_point_round_trip,
       [=](std::string_view bytes) -> std::optional<std::string> {
         TControlPointSet set;
         std::istringstream in{std::string(bytes)};
         const ProjectLoadResult loaded = load_control_point(in, set);
         if (!loaded.ok()) return std::string("no load");
         if (auto differs = vrs_texts_as_written(loaded, AntennaHeightMethod::kVertical)) return differs;
         return test::round_trip_detail::control_points_differ(control_points, set);
       }},
  };
}

TEST(RoundTrip, EveryProjectTheProgramWritesOpensAsWrittenAndSavesTheSameBytes) {
  for (const OddText& odd : odd_texts()) {
    for (const Written& file : written_files(odd.text)) {
      SCOPED_TRACE(std::string(file.kind) + ", " + odd.name);
      EXPECT_EQ(file.opens_as_written(file.bytes), std::nullopt);
      const RoundTrip result = file.round_trip(file.bytes);
      EXPECT_TRUE(result.loaded);
      EXPECT_EQ(result.broken, std::nullopt);
    }
  }
}

// Where the texts alone would be taken for UTF-8, the save ends with Korean lines in CP949 that
// keep the file in its code; as many as the texts call for, and none for a file of plain texts.
TEST(RoundTrip, ASaveWhoseTextsSpellUtf8EndsWithLinesThatKeepItInItsCode) {
  const std::string guard = cp949("이 파일은 한글 코드(CP949)로 저장되었습니다.") + "\r\n";
  const auto guard_lines = [&](const std::string& bytes) {
    int lines = 0;
    for (std::size_t at = bytes.size(); at >= guard.size() && bytes.compare(at - guard.size(), guard.size(), guard) == 0;
         at -= guard.size()) {
      ++lines;
    }
    return lines;
  };
  for (const Written& file : written_files(cp949("경계1"))) EXPECT_EQ(guard_lines(file.bytes), 0) << file.kind;
  // The status file of a slant height ends with "사거리", which is no UTF-8 already.
  for (const Written& file : written_files("\xEA\xB0\x90\x4F")) {
    EXPECT_EQ(guard_lines(file.bytes), std::string_view(file.kind) == "ZQH" ? 0 : 1) << file.kind;
  }
  // Many texts of common UTF-8 syllables, and a byte of neither code: one line is not enough.
  std::string strong;
  for (int i = 0; i < 7; ++i) strong += "\xEA\xB0\x90\x4F";
  for (const Written& file : written_files(strong + "\x80")) {
    EXPECT_GT(guard_lines(file.bytes), 1) << file.kind;
    EXPECT_EQ(detect_text_encoding(file.bytes), TextJudgement{}) << file.kind;
  }
}

// The samples of every reader, damaged or changed as files from outside are.
struct Sample {
  const char* name;
  const char* file;
  std::function<RoundTrip(std::string_view)> round_trip;
  std::string text;    // the start of a point name of the sample, with what stands before it
  std::string number;  // a number of the sample that stands once in it
};

std::vector<Sample> samples() {
  return {
      {"ZQJ", "legacy.ZQJ", test::cadastral_round_trip, "\r\n0|P1", "453210.1234"},
      {"ZQH", "legacy.ZQH", test::status_round_trip, "\r\n0|S1", "453210.1234"},
      {"ZQG", "sample_v11.ZQG", test::control_point_round_trip, "\r\nP1", "453210.1200"},
      {"ELT cadastral", "sample.ELT",
       [](std::string_view bytes) { return test::measurement_round_trip(bytes, MeasurementKind::Cadastral); }, "\r\nP1",
       "453220.5"},
      {"ELT status", "sample_status.ELT",
       [](std::string_view bytes) { return test::measurement_round_trip(bytes, MeasurementKind::Status); },
       cp949("\r\n현황1"), "545895.415"},
      {"CDF", "sample.CDF", test::control_point_file_round_trip, "\nP1", "453220.510"},
  };
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string insert_after(std::string text, std::string_view where, std::string_view what) {
  const std::size_t at = text.find(where);
  if (at != std::string::npos) text.insert(at + where.size(), what);
  return text;
}

TEST(RoundTrip, EverySampleDamagedOrChangedOpensAgainAsItLoaded) {
  for (const Sample& sample : samples()) {
    const std::string bytes = test::read_bytes(test::survey_data(sample.file));
    ASSERT_NE(bytes.find(sample.text), std::string::npos) << sample.name;
    ASSERT_NE(bytes.find(sample.number), std::string::npos) << sample.name;
    const std::string utf8 = to_utf8(bytes);
    std::string stray_hangul;
    for (int i = 0; i < 30; ++i) stray_hangul += cp949("가");
    const std::vector<std::pair<const char*, std::string>> inputs = {
        {"as it is", bytes},
        {"in UTF-8", utf8},
        {"in UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
        {"with LF line ends", replace_all(bytes, "\r\n", "\n")},
        {"with a byte of neither code in a number", insert_after(bytes, sample.number, "\xFF")},
        {"with a lone lead byte after a number", insert_after(bytes, sample.number, "\xB0")},
        {"with Hangul after a number", insert_after(bytes, sample.number, stray_hangul)},
        {"with a Hanja name", insert_after(bytes, sample.text, "\xE5\xBE\x90\x4F")},
        {"in UTF-8 with a byte of neither code in a number", insert_after(utf8, sample.number, "\xFF")},
        {"with its last line cut", bytes.substr(0, bytes.size() - 1)},
        {"cut in half", bytes.substr(0, bytes.size() / 2)},
    };
    for (const auto& [change, input] : inputs) {
      SCOPED_TRACE(std::string(sample.name) + " " + change);
      const RoundTrip result = sample.round_trip(input);
      EXPECT_EQ(result.broken, std::nullopt);
      if (std::string_view(change) == "as it is" || std::string_view(change) == "in UTF-8") {
        EXPECT_TRUE(result.loaded);
      }
    }
  }
}

// A CP949 file whose bytes in a number kept it from being UTF-8, and whose texts are valid UTF-8:
// the save drops those bytes with the number, and must still open as the CP949 it was. Texts of
// Hanja and extended syllables with a stray byte, and texts that spell common UTF-8 syllables,
// with a byte of neither code, after Hangul that is no UTF-8.
TEST(RoundTrip, AProjectWhoseSaveDropsTheBytesThatMadeItCp949OpensAsItWas) {
  std::string spelled;
  for (int i = 0; i < 5; ++i) spelled += "\xEA\xB0\x90\x4F";
  std::string stray_hangul;
  for (int i = 0; i < 2000; ++i) stray_hangul += cp949("가");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\xE5\xBE\x90\x4F", "\xFF"},
      {spelled + "\x80", stray_hangul},
  };
  for (const auto& [text, stray] : cases) {
    for (const Written& file : written_files(text)) {
      SCOPED_TRACE(std::string(file.kind) + " " + bytes_text(text));
      // The file as written without the lines that keep it in its code, and the stray bytes after
      // its first number of four decimals, which a reader passes over.
      std::string bytes = file.bytes.substr(0, file.bytes.find(cp949("이 파일은")));
      const std::size_t number = bytes.find(".0000");
      ASSERT_NE(number, std::string::npos);
      bytes.insert(number + 5, stray);
      ASSERT_EQ(detect_text_encoding(bytes), TextJudgement{});
      const RoundTrip result = file.round_trip(bytes);
      EXPECT_TRUE(result.loaded);
      EXPECT_EQ(result.broken, std::nullopt);
    }
  }
}

// Sessions of a point far apart square past the double range: the variance is the largest number,
// which a project file keeps, not infinity, which it would write as a text that reads as 0.
TEST(RoundTrip, AVarianceBeyondTheDoubleRangeIsKeptAsTheLargestNumber) {
  const std::string cdf = replace_all(replace_all(test::read_bytes(test::survey_data("sample.CDF")), ",453210.110,",
                                                  ",1e308,"),
                                      ",453210.130,", ",-1e308,");
  std::istringstream in(cdf);
  TControlPointSet set;
  ASSERT_TRUE(read_control_points(in, set).ok());
  EXPECT_EQ(set.Points[0].VarN, std::numeric_limits<double>::max());
  const RoundTrip result = test::control_point_file_round_trip(cdf);
  EXPECT_TRUE(result.loaded);
  EXPECT_EQ(result.broken, std::nullopt);
}

// Heads are one when what their project file keeps of them is one: two TH values 0.00100001 apart
// (0.0000 and 0.0010 once saved), or texts that differ only in a line break or a '|' (a blank once
// saved), would be two heads when read and one when the project opens.
TEST(RoundTrip, HeadsThatAreOneOnceSavedAreOneWhenRead) {
  TMeasurementSet set = measurement_set("GRS80");
  TGPSHead second = set.Heads[0];
  second.TH = 13;
  set.Heads.push_back(second);
  TGPSData data = set.Observations[0];
  data.HeadIndex = 1;
  set.Observations.push_back(data);
  set.HeadCount = 2;
  set.ObservationCount = 2;
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  const HeaderRecords headers{f4, f6, f7, f14};
  const auto close_th = [](const std::string& bytes) {
    return replace_all(replace_all(bytes, "\r\n1|12.0000\r\n", "\r\n1|12.00004\r\n"), "\r\n1|13.0000\r\n",
                       "\r\n1|12.00104001\r\n");
  };
  const std::vector<std::pair<const char*, std::string>> files = {
      {"ZQJ", close_th(cadastral_file_text(set, headers))},
      {"ZQH", close_th(status_file_text(set, LimitTexts{}, VrsHeaderTexts{}))},
  };
  for (const auto& [kind, bytes] : files) ASSERT_NE(bytes.find("\r\n1|12.00104001\r\n"), std::string::npos) << kind;
  const auto observation = [](std::string_view origin) {
    return cp949(";원점: ") + std::string(origin) +
           "\r\nP1\r\n;LLH 37 127 70 0 0.01 0.01 0.02 4 1\r\n;HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 0.5\r\n";
  };
  const std::string elt = observation("a\rb") + observation("a b") + observation("a|b");
  for (const auto& [kind, bytes] : files) {
    const RoundTrip result = std::string_view(kind) == "ZQJ" ? test::cadastral_round_trip(bytes)
                                                             : test::status_round_trip(bytes);
    EXPECT_TRUE(result.loaded) << kind;
    EXPECT_EQ(result.broken, std::nullopt) << kind;
  }
  for (const MeasurementKind kind : {MeasurementKind::Cadastral, MeasurementKind::Status}) {
    const RoundTrip result = test::measurement_round_trip(elt, kind);
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.broken, std::nullopt);
    std::istringstream in(elt);
    TMeasurementSet read;
    ASSERT_TRUE(read_measurement(in, read, kind).ok());
    EXPECT_EQ(read.HeadCount, 1);
  }
}

}  // namespace
}  // namespace quorvi

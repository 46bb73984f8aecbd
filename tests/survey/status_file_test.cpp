/*
 * Checks the status project file: the text from status_file_text is read back by load_status into
 * the same heads, observations, limits and header texts; faults placed at chosen lines give a set
 * status and leave a set number of observations; whether the last header text counts depends on
 * the "END" line; and SaveStatusFile and LoadStatusFile report through a scripted UI. sample_set,
 * limits and headers build the fixed input that each test writes, and load feeds a string to
 * load_status as a stream.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "survey/fixed_text.h"
#include "survey/status_file.h"
#include "survey_test_support.h"

namespace quorvi {
namespace {

using test::join;
using test::lines_of;

// Two heads that differ in TH, Connected and ConnectionId, and four observations alternating
// between head 0 and head 1, so a load that mixed up head indices would not compare equal.
TMeasurementSet sample_set() {
  TMeasurementSet set;
  TGPSHead a;
  set_text(a.Ellipsoid, " GRS80");
  TGPSHead b = a;
  b.TH = 12;
  b.Connected = 1;
  set_text(b.ConnectionId, "0002");
  set.Heads = {a, b};
  set.HeadCount = 2;
  for (int i = 0; i < 4; ++i) {
    TGPSData d;
    d.HeadIndex = i % 2;
    set_text(d.PointName, cp949("현황") + std::to_string(i));
    d.N = 1000.25 * i;
    d.E = 2000.5;
    d.Lat = 35.123456789;
    d.Lon = 129.000000009;
    d.Mode = 4;
    d.Epochs = 1 + i;
    d.Start = 45047.4313310185;
    // Only the first observation has an End of zero, so the round trip also covers an empty end
    // time beside a set one.
    d.End = i == 0 ? 0 : 45047.5;
    // Only the third observation has a remark; the others show that an empty remark survives too.
    if (i == 2) set_text(d.Remark, cp949("비고"));
    set.Observations.push_back(d);
  }
  set.ObservationCount = 4;
  return set;
}

LimitTexts limits() { return {"3", "4", "0.05", "0.05", "0.03", "0.05", "Fixed"}; }
// Each header text is "H" plus its index, so index 12 gives the "H12" that the END tests look for.
VrsHeaderTexts headers() {
  VrsHeaderTexts h;
  for (std::size_t i = 0; i < h.size(); ++i) h[i] = "H" + std::to_string(i);
  return h;
}

ProjectLoadResult load(const std::string& bytes, TMeasurementSet& set) {
  std::istringstream in(bytes);
  return load_status(in, set);
}

TEST(StatusFile, WriteThenReadGivesIdenticalRecords) {
  const TMeasurementSet written = sample_set();
  const std::string text = status_file_text(written, limits(), headers());
  const std::vector<std::string> lines = lines_of(text);
  EXPECT_EQ(lines[0], "QUORVI H 1.1");
  // CHK is followed by one line, H_IN, thirteen header texts and END, so it sits 17 lines before
  // the last.
  EXPECT_EQ(lines[lines.size() - 17], "CHK");
  EXPECT_EQ(lines.back(), "END");

  TMeasurementSet read;
  const ProjectLoadResult result = load(text, read);
  ASSERT_TRUE(result.ok()) << status_code(result.status) << " line " << result.line;
  EXPECT_EQ(read.HeadCount, 2);
  EXPECT_EQ(read.ObservationCount, 4);
  EXPECT_EQ(read.Heads, written.Heads);
  EXPECT_EQ(read.Observations, written.Observations);
  ASSERT_TRUE(result.limits && result.headers);
  EXPECT_EQ(*result.limits, limits());
  EXPECT_EQ(*result.headers, headers());
}

TEST(StatusFile, ReadsFilesOfFourDecimals) {
  TMeasurementSet set;
  const ProjectLoadResult result = load(test::read_bytes(test::survey_data("legacy.ZQH")), set);
  ASSERT_TRUE(result.ok()) << status_code(result.status) << " line " << result.line;
  EXPECT_EQ(set.HeadCount, 1);
  ASSERT_EQ(set.ObservationCount, 1);
  EXPECT_DOUBLE_EQ(set.Observations[0].Lat, 37.1235);
  ASSERT_TRUE(result.headers);
  EXPECT_EQ((*result.headers)[3], cp949("부산"));
}

TEST(StatusFile, FaultsAndWhatTheyKeep) {
  const std::vector<std::string> good = lines_of(status_file_text(sample_set(), limits(), headers()));
  const std::size_t chk = good.size() - 17;
  struct Case {
    const char* name;
    std::size_t line;
    const char* text;  // nullptr: the file ends before this line
    SurveyStatus status;
    int observations_kept;
  };
  // Indices count from zero: with chk as CHK, chk+2 is H_IN and chk+16 is END. The last column is
  // how many observations the set holds after the failed load.
  const Case cases[] = {
      {"wrong magic", 0, "QUORVI G 1.1", SurveyStatus::StatusLoadBadMagic, 0},
      {"second line not 0", 1, "7", SurveyStatus::StatusLoadBadSecondLine, 0},
      {"no CHK", chk, "CHECK", SurveyStatus::StatusLoadNoChk, 4},
      {"ends after the observations", chk, nullptr, SurveyStatus::StatusLoadNoChk, 4},
      {"no H_IN", chk + 2, "H-IN", SurveyStatus::StatusLoadNoHIn, 4},
      {"ends after CHK", chk + 1, nullptr, SurveyStatus::StatusLoadNoHIn, 4},
      {"ends where the observation count is due", 7, nullptr, SurveyStatus::StatusLoadNoChk, 0},
      {"header lines missing", chk + 5, nullptr, SurveyStatus::StatusLoadBadContent, 0},
      // Without "END" the last header text may have been cut short.
      {"ends after the header texts", chk + 16, nullptr, SurveyStatus::StatusLoadNoHIn, 4},
      {"no END", chk + 16, "ENDE", SurveyStatus::StatusLoadNoHIn, 4},
      {"head index past the heads", 8, "2|P", SurveyStatus::StatusLoadBadContent, 0},
      {"short observation line", 9, "1|2", SurveyStatus::StatusLoadBadContent, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = good;
    // A text replaces the line at that index; nullptr cuts the lines to that count, so resize(chk)
    // drops CHK and every line after it.
    if (c.text) {
      lines[c.line] = c.text;
    } else {
      lines.resize(c.line);
    }
    // The set starts with four observations, so each case shows whether a failed load empties it
    // or leaves observations in it.
    TMeasurementSet set = sample_set();
    const ProjectLoadResult result = load(join(lines), set);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(set.ObservationCount, c.observations_kept) << c.name;
    EXPECT_EQ(static_cast<int>(set.Observations.size()), c.observations_kept) << c.name;
    // No fault returns limits or header texts, even when every header line was read.
    EXPECT_FALSE(result.limits.has_value()) << c.name;
    EXPECT_FALSE(result.headers.has_value()) << c.name;
  }
}

// A file cut inside its last header text lacks its "END" line; the line end after "END" is not
// needed, nor its case.
TEST(StatusFile, TheEndLineShowsTheLastHeaderTextWhole) {
  const std::string text = status_file_text(sample_set(), limits(), headers());
  // Pinning the tail makes the byte cuts below fall where their names say.
  ASSERT_TRUE(text.ends_with("H12\r\nEND\r\n"));
  // Dropping the five bytes of "END\r\n" leaves the text ending in "H12\r\n".
  const std::string before_end = text.substr(0, text.size() - 5);
  struct Case {
    const char* name;
    std::string bytes;
    SurveyStatus status;
  };
  const Case cases[] = {
      {"last header text cut", before_end.substr(0, before_end.size() - 3), SurveyStatus::StatusLoadNoHIn},
      {"cut after the last header text", before_end, SurveyStatus::StatusLoadNoHIn},
      {"cut inside END", before_end + "EN", SurveyStatus::StatusLoadNoHIn},
      {"END without its line end", before_end + "END", SurveyStatus::Ok},
      {"end in lower case", before_end + "end\r\n", SurveyStatus::Ok},
  };
  for (const Case& c : cases) {
    TMeasurementSet set;
    const ProjectLoadResult result = load(c.bytes, set);
    EXPECT_EQ(result.status, c.status) << c.name;
    // Every cut falls after the observations, so all four are read; header texts come back only
    // with Ok.
    EXPECT_EQ(set.ObservationCount, 4) << c.name;
    EXPECT_EQ(result.headers.has_value(), c.status == SurveyStatus::Ok) << c.name;
    if (result.headers) {
      EXPECT_EQ((*result.headers)[12], "H12") << c.name;
    }
  }
}

TEST(StatusFile, SavesAndLoadsThroughTheUi) {
  test::ScratchDir dir;
  ScriptedUi ui;
  // SaveStatusFile writes the global StatusSet, so the sample is put there first.
  StatusSet = sample_set();
  // Paths are UTF-8 on this system; the message shows them in CP949 like every other text.
  const auto path = dir / "현황.ZQH";
  ASSERT_EQ(SaveStatusFile(path, ui, limits(), headers(), AntennaHeightMethod::kVertical), SurveyStatus::Ok);
  EXPECT_EQ(ui.last_text(), cp949(path.string() + "\n\n자료 파일 저장 완료!"));
  // Emptying the set means the four observations after the load can only have come from the file.
  StatusSet.Clear();
  ProjectLoadResult result = LoadStatusFile(path, ui);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(StatusSet.ObservationCount, 4);

  result = LoadStatusFile(dir / "missing.ZQH", ui);
  EXPECT_EQ(result.status, SurveyStatus::StatusLoadOpenFailed);
  EXPECT_EQ(ui.last_text(), cp949((dir / "missing.ZQH").string() + "\n\n자료 파일 열기 실패!! [A0032]\n파일이 없습니다."));
  // A file that cannot be opened leaves StatusSet as the earlier load made it.
  EXPECT_EQ(StatusSet.ObservationCount, 4);

  test::write_bytes(dir / "bad.ZQH", "QUORVI H 1.1\r\nX\r\n");
  result = LoadStatusFile(dir / "bad.ZQH", ui);
  EXPECT_EQ(ui.last_text(), cp949((dir / "bad.ZQH").string() + "\n\n자료 파일 열기 실패 [A0034]\n2번째 줄: 둘째 줄은 0이어야 합니다."));
  // Unlike the missing file, a bad second line leaves StatusSet with no observations.
  EXPECT_EQ(StatusSet.ObservationCount, 0);
  StatusSet.Clear();
}

}  // namespace
}  // namespace quorvi

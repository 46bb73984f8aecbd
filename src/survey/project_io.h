// What the three project files share: the safe save, the line source with its section markers,
// the head and observation sections (cadastral and status files) and the limit and header texts
// of the VRS record page (control-point and status files). Internal to src/survey.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/file_save.h"
#include "platform/ui.h"
#include "survey/data_sets.h"
#include "survey/line_source.h"
#include "survey/project_texts.h"
#include "survey/record_layout.h"
#include "survey/survey_status.h"

namespace quorvi::survey_detail {

// Saves content to path and reports on ui: the saved message, or the failure code of the outcome,
// each after the path.
SurveyStatus save_project(const std::filesystem::path& path, Ui& ui, std::string_view content,
                          SurveyStatus create_failed, SurveyStatus write_failed);

// The path as CP949 text for a message.
std::string path_text(const std::filesystem::path& path);

// Reading a project file: lines with their numbers and a scratch list for splitting.
class ProjectReader {
 public:
  ProjectReader(std::istream& in, const TextJudgement& encoding) : lines_(in, encoding) {}

  // The next line; false at the end of the file.
  bool take(std::string& line) {
    if (lines_.next(line)) return true;
    ended();
    return false;
  }
  // Takes the next line and tells whether it is the marker word (ASCII letters folded); notes the
  // marker as missing, or the file as ended where `due` (UTF-8: what the marker starts, as the
  // message names it) was to come.
  bool marker(std::string_view word, std::string_view due);
  // Notes what is wrong at the line last taken (the last note counts) and returns status, for the
  // reader's failure.
  SurveyStatus fail(SurveyStatus status, ReadProblem problem, std::string_view detail = {}) {
    note(problem, detail);
    return status;
  }
  void note(ReadProblem problem, std::string_view detail = {}) {
    problem_ = problem;
    detail_.assign(detail);
    problem_line_ = at_end_ ? 0 : lines_.line_number();
  }
  // Notes what is wrong at an earlier line: the line of a record that holds the faulty field.
  void note_at(int line, ReadProblem problem) {
    note(problem);
    problem_line_ = line;
  }
  // Notes that the file ends where `due` (UTF-8: what had to come, named by what it holds, as the
  // message names it) was to come: the fault is told at the last line read.
  void ended_before(std::string_view due) {
    at_end_ = true;
    problem_ = ReadProblem::EndedInside;
    detail_ = cp949(due);
    problem_line_ = lines_.line_number();
  }
  // Notes that the file ends inside the line last taken, without its line end, where that line
  // was to be (or to start) `due` (UTF-8, as ended_before names it): a line that is not what its
  // place asks for is the cut, not a wrong line.
  void cut_inside(std::string_view due) {
    at_end_ = true;
    problem_ = ReadProblem::CutLastLine;
    detail_ = cp949(due);
    problem_line_ = lines_.line_number();
  }
  // Notes a line that is not what its place asks for: the cut, where the file ends inside it
  // without its line end (due as cut_inside names it), else the problem at that line.
  void wrong_line(ReadProblem problem, std::string_view due, std::string_view detail = {}) {
    if (!line_ended()) {
      cut_inside(due);
    } else {
      note(problem, detail);
    }
  }
  ReadProblem problem() const { return problem_; }
  const std::string& detail() const { return detail_; }
  // The result of a failed read: the status, the line of the last note (0 when the file ended
  // between records or sections) and the note.
  void failed(SurveyStatus status, ReadResult& result) const {
    result.status = status;
    result.line = problem_line_;
    result.problem = problem_;
    result.detail = detail_;
  }
  // Reads the lines of one record, the number-th (from 1) of its kind, named (UTF-8) as the
  // message of a file that ends inside it names it ("관측"); false when a line is missing or has
  // too few fields.
  bool record(void* record, std::span<const LineDef> lines, std::string_view name, std::int32_t number);
  // The line number of the first line of the record read last.
  int record_line() const { return record_line_; }
  // Reads a line and splits it at every '|'.
  bool fields(std::vector<std::string_view>& out);
  // The line number of the last line taken.
  int line_number() const { return lines_.line_number(); }
  // True when the last take or record ran out of lines.
  bool at_end() const { return at_end_; }
  // Whether the last line taken ended with its line end (see LineSource::line_ended).
  bool line_ended() const { return lines_.line_ended(); }
  // Stores a text of the line last taken into a fixed field of a record, noting a cut.
  template <std::size_t N>
  void store(char (&field)[N], std::string_view text) {
    cuts_.store(field, text, lines_.line_number());
  }
  // The first text the records read so far keep cut to their fields.
  const std::optional<TextCut>& first_cut() const { return cuts_.first(); }
  // Why the lines ended early: a character of a UTF-8 file that CP949 lacks, or a damaged UTF-8 file
  // (see LineSource).
  const std::optional<EncodingFault>& encoding_fault() const { return lines_.fault(); }

 private:
  LineSource lines_;
  std::string line_;
  std::vector<std::string_view> scratch_;
  // The file ended where a line was due.
  void ended() {
    at_end_ = true;
    problem_ = ReadProblem::EndedEarly;
    detail_.clear();
    problem_line_ = 0;
  }

  TextCuts cuts_;
  bool at_end_ = false;
  ReadProblem problem_ = ReadProblem::None;
  std::string detail_;
  int problem_line_ = 0;
  int record_line_ = 0;
};

// What a project file holds, as the message of a file that ends where it was due names it
// (UTF-8): by what it holds, never by its marker or count line, which the user cannot place.
inline constexpr std::string_view kDueSecondLine = "파일 형식의 둘째 줄";
inline constexpr std::string_view kDueHeads = "측량 설정 목록";  // the head count and the heads
inline constexpr std::string_view kDueObservations = "관측 목록";   // the observation count and the observations
inline constexpr std::string_view kDueLimits = "검사 규정";         // "CHK" and the limits line
inline constexpr std::string_view kDueHeaderTexts = "VRS 관측기록부 머리글";  // "H_IN"
inline constexpr std::string_view kDueEnd = "머리글의 끝을 알리는 줄";       // "END"
inline constexpr std::string_view kDueHeightMethod = "안테나고 측정 방법(수직 또는 사거리)";  // after "ANT_HT"
// The header text `index` (from 0) of the VRS record page, named by its caption:
// "VRS 관측기록부 머리글의 \"관측자\" 칸".
std::string header_text_due(std::size_t index);

// Writes the head count, the heads, the observation count and the observations.
void write_measurement_sections(std::string& out, const TMeasurementSet& set);

// How reading the heads and observations ended.
enum class SectionsRead {
  Ok,
  // The file ends where a count line was due. Such a file was cut off between two records, not
  // inside one: the caller treats it like the marker it expected next and keeps what was read.
  Ended,
  // A missing or short line inside a record, a negative count or a bad head index.
  Fault,
};

// Reads the head count, the heads (merging equal heads into the set) and the observations. Each
// observation's head index must name one of the file's heads; it is turned into the index of that
// head in the set. A file that ends where a count line was due is noted as ended before the heads
// or the observations.
SectionsRead read_measurement_sections(ProjectReader& reader, TMeasurementSet& set);

// "CHK", the limit texts joined with '|', "H_IN", the header texts one per line, "END"; then, for a
// slant antenna height, the lines "ANT_HT" and "사거리". Those two come after "END", where a reader
// of the files' layout has stopped (it reads the thirteen header texts and closes the file), so
// such a reader reads every file the same whatever its method; a vertical height adds nothing and
// its file is laid out as before.
void write_vrs_texts(std::string& out, const LimitTexts& limits, const VrsHeaderTexts& headers,
                     AntennaHeightMethod method);

// Ends the text of a project file so that it reads back in CP949, as written. The judge of a file's
// code (platform/text_encoding.h) goes by what its text says, and a CP949 text can say UTF-8: a
// Hanja followed by a syllable of the extended range can spell an ordinary Hangul syllable in
// UTF-8 ("ea b0 90 4f" is "감O"). Only then, lines of Korean in CP949 are added after all a reader
// of the file reads (the last section, or "END" and what follows it), as many as it takes to tip
// the judgement; any other text is left as it is.
void end_in_code_page(std::string& out);

// True when line equals word with ASCII letters folded.
bool is_marker(std::string_view line, std::string_view word);

// Reads the limit line: a missing field is an empty text; false when the file ends before it.
bool read_limit_texts(ProjectReader& reader, LimitTexts& limits);
// Reads the thirteen header lines whole (they follow the "H_IN" line); false when the file ends
// before one, which is noted by its caption.
bool read_header_texts(ProjectReader& reader, VrsHeaderTexts& headers);
// Reads the "END" line that closes the file. Without it the file was cut off, perhaps inside the
// last header text.
bool read_end(ProjectReader& reader);
// Reads what may follow "END" into method: slant when the lines "ANT_HT" (case folded) and
// "사거리" come next; vertical for anything else, nothing included. False for a file that ends
// inside them: after "ANT_HT", or inside either line without its line end (the method would
// change without a word); that is noted as a cut.
bool read_height_method(ProjectReader& reader, AntennaHeightMethod& method);

}  // namespace quorvi::survey_detail

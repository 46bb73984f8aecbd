// Outcomes of the survey readers and writers. Every failure has the message code the user sees in
// brackets ("[A0004]"); status_message gives the whole message text in CP949.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/regular_file.h"
#include "survey/text_cuts.h"

namespace quorvi {

enum class [[nodiscard]] SurveyStatus {
  Ok = 0,
  // Measurement files (*.ELT, *.RAW).
  CadastralMeasurementOpenFailed,  // A0003
  CadastralMeasurementReadFailed,  // A0004
  StatusMeasurementOpenFailed,     // A0007
  StatusMeasurementReadFailed,     // A0008
  // Control-point files (*.CDF).
  ControlPointOpenFailed,  // A0005
  ControlPointReadFailed,  // A0006
  // Cadastral project file (*.ZQJ).
  CadastralSaveCreateFailed,   // A0009
  CadastralSaveWriteFailed,    // A0010
  CadastralLoadOpenFailed,     // A0015
  CadastralLoadBadMagic,       // A0016
  CadastralLoadBadSecondLine,  // A0017
  CadastralLoadNoSection4,     // A0018
  CadastralLoadNoSection6,     // A0019
  CadastralLoadNoSection7,     // A0020
  CadastralLoadNoSection14,    // A0021
  CadastralLoadBadContent,     // A0022
  // Control-point project file (*.ZQG).
  ControlPointSaveCreateFailed,   // A0011
  ControlPointSaveWriteFailed,    // A0012
  ControlPointLoadOpenFailed,     // A0023
  ControlPointLoadBadMagic,       // A0024
  ControlPointLoadBadSecondLine,  // A0025
  ControlPointLoadNoHead,         // A0026
  ControlPointLoadNoTail,         // A0027
  ControlPointLoadNoData,         // A0028
  ControlPointLoadNoChk,          // A0029
  ControlPointLoadNoHIn,          // A0030
  ControlPointLoadBadContent,     // A0031
  // Status project file (*.ZQH).
  StatusSaveCreateFailed,   // A0013
  StatusSaveWriteFailed,    // A0014
  StatusLoadOpenFailed,     // A0032
  StatusLoadBadMagic,       // A0033
  StatusLoadBadSecondLine,  // A0034
  StatusLoadNoChk,          // A0035
  StatusLoadNoHIn,          // A0036
  StatusLoadBadContent,     // A0037
};

// "A0004"; empty for Ok.
std::string_view status_code(SurveyStatus status);
// The message shown for the status, CP949 ("계측 원시 파일 읽기 실패 [A0004]"); empty for Ok.
std::string status_message(SurveyStatus status);

// The confirmation shown after a successful save: the path, a blank line, "자료 파일 저장 완료!".
std::string saved_message(std::string_view path_text);
// The warning shown after a failed save: the path, a blank line, the status's message, and on the
// next line the system's reason when the save has one (an errno value; 0 for none).
std::string save_failed_message(std::string_view path_text, SurveyStatus status, int system_error = 0);
// The warning shown once after a read that cut texts to their fields: the path, a blank line, and
// the first text cut with its line, its length and what its field kept (and how many were cut,
// when more than one).
std::string text_cut_message(std::string_view path_text, const TextCut& cut);

}  // namespace quorvi

namespace quorvi {

// What a reader found wrong, said after the line's number in the message of a failed read.
enum class ReadProblem {
  None,
  // The file could not be opened.
  Missing,      // nothing at the path
  NotRegular,   // a folder, FIFO, device or socket at the path
  OpenRefused,  // the system refused the open (most often: no right to read it)
  // Any file.
  ReadError,    // the system failed while reading
  OutOfMemory,  // the file holds more than the memory takes
  TooLarge,     // the file is larger than it may be; detail: the bound ("1 MB"), when given
  EndedEarly,   // the file ends where more was due, with no line read to name (a reader that names
                // its last line says EndedInside)
  // The file ends after the line named, where more was due; detail: what was due, named by what
  // it holds ("관측 2의 8줄 중 3번째 줄", "검사 규정"), never by a marker or count line.
  EndedInside,
  // The last line ends without its line end: the file was cut inside it; detail: what the line
  // was to hold (as EndedInside names it), when known.
  CutLastLine,
  LacksCharacter,  // a UTF-8 file holds a character CP949 lacks; detail: its code point ("U+1F600")
  // A UTF-8 file holds bytes that are no UTF-8 (nor CP949 either); detail: the bytes ("C0 AF").
  // The text names the line itself ("UTF-8로 저장된 파일인데 3번째 줄의 바이트 …").
  NotUtf8,
  CutUtf8,  // a UTF-8 file ends inside a character; detail: the bytes it ends with; its text names the line
  // Measurement files.
  NoObservation,  // no ";LLH " line with its ";HDOP " line
  ShortLlhLine,   // an ";LLH " line of fewer than nine values
  ShortHdopLine,  // an ";HDOP " line of fewer values than its epochs call for
  BadDateTime,    // detail: the date and time that are no date and time
  // Control-point files.
  NoPoint,           // no point line
  ShortSessionLine,  // a session line of fewer than 20 fields
  ShortPointLine,    // a point line of fewer than 7 values (an empty line included)
  TooManyRecords,    // more records than a count can name
  // Project files and the receiver list.
  WrongFirstLine,   // detail: the first line the file must have
  WrongSecondLine,  // the second line is not 0
  MissingMarker,    // detail: the marker line due here
  BadCount,         // a count line that is no number or is negative
  ShortLine,        // a line of a record with fewer fields than the record needs
  BadHeadIndex,     // an observation names no head of the file
  BadPointIndex,    // a session names no point of the file
};

// A fault of a file's code that refuses the whole file, and the line that holds it: a character of
// a UTF-8 file that CP949 has no code for, or bytes of a UTF-8 file that are no UTF-8.
struct EncodingFault {
  int line = 0;
  ReadProblem problem = ReadProblem::None;  // LacksCharacter, NotUtf8 or CutUtf8
  std::string detail;                       // the code point ("U+1F600") or the bytes ("C0 AF")
};

// The records a failed read kept, counted for the message ("관측 10개까지 읽었습니다").
// A count of -1 is of records the file does not hold.
struct KeptRecords {
  std::int32_t observations = -1;
  std::int32_t points = -1;
  std::int32_t sessions = -1;
  std::int32_t receivers = -1;

  bool operator==(const KeptRecords&) const = default;
};

// The outcome of a reader: the status, and for a failure inside the file the 1-based number of the
// line where it was found (0 when no line is to blame: open failures, a file that ends early) and
// what was wrong there; for a read whose records keep texts cut to their fields, the first of them;
// for a failed read that keeps what came before the failure, how much it kept.
struct ReadResult {
  SurveyStatus status = SurveyStatus::Ok;
  int line = 0;
  std::optional<TextCut> cut;
  ReadProblem problem = ReadProblem::None;
  std::string detail;  // CP949: the text the problem names (see ReadProblem), at most a short line
  std::optional<KeptRecords> kept;

  bool ok() const { return status == SurveyStatus::Ok; }
};

// A good read's result, naming the first text it cut (if any).
inline ReadResult good_read(std::optional<TextCut> cut) {
  ReadResult result;
  result.cut = std::move(cut);
  return result;
}
// A failed read's result.
inline ReadResult failed_read(SurveyStatus status, ReadProblem problem = ReadProblem::None, int line = 0) {
  ReadResult result;
  result.status = status;
  result.problem = problem;
  result.line = line;
  return result;
}

// The problem of a file that could not be opened, from how the open ended.
ReadProblem open_problem(RegularFileOpen open);

// Makes result the failure of a read refused for its code: the status given, the fault's line and
// problem; nothing kept, no text cut.
void fail_for_encoding(ReadResult& result, SurveyStatus status, const EncodingFault& fault);

// The warning shown after a failed read: the path, a blank line, the status's message, then the
// line ("57번째 줄: ") with what was wrong there, and how much the read kept when it kept any.
std::string read_failed_message(std::string_view path_text, const ReadResult& result);
// The same for a failure whose message is not a status's (headline, CP949): the path, a blank
// line, the headline, then the line, problem and kept records of result.
std::string read_failed_message(std::string_view path_text, std::string_view headline, const ReadResult& result);
// The text of a problem alone (CP949, one sentence or two); empty for None. line is the problem's
// line, for the problems whose text names it.
std::string problem_text(ReadProblem problem, std::string_view detail, int line = 0);
// True for the problems whose text names their line, which the message then does not put before it.
bool names_its_line(ReadProblem problem);

// What was due where a file ends, as EndedInside names it (UTF-8): line k (from 0) of the lines
// of record `number` of a kind ("관측 2의 8줄 중 3번째 줄"), and line k of the lines of a part of a
// file that has no number of its own ("위성측량부 머리글 19줄 중 8번째 줄").
std::string record_line_due(std::string_view name, std::int64_t number, std::size_t lines, std::size_t k);
std::string part_line_due(std::string_view name, std::size_t lines, std::size_t k);

}  // namespace quorvi

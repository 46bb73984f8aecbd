// Outcomes of the survey readers and writers. Every failure has the message code the user sees in
// brackets ("[A0004]"); status_message gives the whole message text in CP949.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
// The warning shown after a failed save: the path, a blank line, the status's message.
std::string save_failed_message(std::string_view path_text, SurveyStatus status);
// The warning shown once after a read that cut texts to their fields: the path, a blank line, and
// the first text cut with its line, its length and what its field kept (and how many were cut,
// when more than one).
std::string text_cut_message(std::string_view path_text, const TextCut& cut);

}  // namespace quorvi

namespace quorvi {

// The outcome of a reader: the status, and for a failure inside the file the 1-based number of the
// line where it was found (0 when no line is to blame: open failures, a file that ends early); for
// a read whose records keep texts cut to their fields, the first of them.
struct ReadResult {
  SurveyStatus status = SurveyStatus::Ok;
  int line = 0;
  std::optional<TextCut> cut;

  bool ok() const { return status == SurveyStatus::Ok; }
};

}  // namespace quorvi

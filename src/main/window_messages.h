// The messages of the main window that carry a code, each beside its code, as the readers' are in
// survey/survey_status.h: window_message gives the text the user sees ("Error - [A0040]",
// "엑셀 파일 쓰기 실패 [A0038]") in CP949.
#pragma once

#include <string>
#include <string_view>

namespace quorvi {

enum class WindowMessage {
  FramePositionUnreadable,       // A0001: a frame's mouse position could not be read
  FrameRefitFailed,              // A0002: a double click's position, or the refit it asks for
  GridXlsFailed,                 // A0038: 측량자료 workbook
  SurveyBookXlsFailed,           // A0039
  SurveyBookPrintFailed,         // A0040
  NetworkRtkPrintFailed,         // A0041: every page
  ElevationBookPrintFailed,      // A0042
  PrinterSetupFailed,            // A0043
  NetworkRtkPagePrintFailed,     // A0044: the page shown
  NetworkRtkXlsFailed,           // A0045
  ElevationBookXlsFailed,        // A0046
  SingleBaseRtkXlsFailed,        // A0047
  SingleBaseRtkPrintFailed,      // A0048: every page
  SingleBaseRtkPagePrintFailed,  // A0049: the page shown
  ControlPointVrsXlsFailed,      // A0050
  StatusVrsXlsFailed,            // A0051
};

// "A0040".
std::string_view window_message_code(WindowMessage message);
// The whole text in CP949: "Error - [A0040]".
std::string window_message(WindowMessage message);

}  // namespace quorvi

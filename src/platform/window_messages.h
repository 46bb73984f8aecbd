// The program's own messages in one table, those of the main window, its drawing frames and its
// dialogs: each with its code (the readers' are in survey/survey_status.h), its Korean text and its
// caption. A message box shows what the message
// concerns (a file, a point) first, then the message, then on the next line why it came to pass:
//
//   /home/user/위성측량부.pdf
//
//   위성측량부 인쇄 실패 [A0040]
//   쓰기 권한이 없습니다.
#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>

namespace quorvi {

class Ui;

enum class WindowMessage {
  // Coded.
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
  ControlPointVrsRowsFailed,     // "자료 파일 이상 1": Grid2 of the control-point kind
  ControlPointResultsRowsFailed, // "자료 파일 이상 2": Grid3 of the control-point kind
  StatusVrsRowsFailed,           // "자료 파일 이상 3"
  StatusResultsRowsFailed,       // "자료 파일 이상 4"
  // Without a code.
  WorkbookSaved,                 // after the path
  LabelHeightInvalid,            // after the text typed as "글자크기"
  DispersionsFailed,             // the control points' dispersions could not be worked out
  SettingsReadFailed,            // after the settings file's path; the reason follows
  SettingsDefaultsUsed,          // the line after a failed read of the settings file
  LimitsSaved,
  LimitsSaveFailed,              // after the settings file's path; the reason follows
  RegulationCheckNoData,         // "규정 검사" without data of the kind shown
  ChecklistApplied,              // after the point's name
  ChecklistLeftOut,              // after the point's name
  CommandFailed,                 // a command ended by a failure nothing else reported
  StartFailed,                   // the window could not be made
  // Questions (Yes/No).
  CloseUnsaved,
  // Questions with 취소 (Yes/No/Cancel).
  ChecklistApplyBeforeSave,      // after the point's name
  ChecklistChanged,
  // The question before a replace (Yes/No): the unsaved changes it names, one a line, then the
  // question itself.
  UnsavedVrsHeader,              // typed on page 5 (public kinds)
  UnsavedDocumentHeaders,        // a header dialog's "적 용" (cadastral kind)
  UnsavedChecklist,
  UnsavedLimitsAndReceiver,      // a project file brings its own
  ContinueReplace,
  ReplaceData,                   // before a read or open replaces a kind holding data
  ReplaceUnsaved,                // ... holding unsaved changes it removes only; they follow
  ReplaceDataAndUnsaved,         // ... holding both
  // Of a drawing frame.
  DxfSaved,                      // after the path
  DxfSaveFailed,                 // after the path; the reason follows
  LayerAddFailed,                // after the layer's name; the reason follows
  // Of the receiver dialogs and the receiver list.
  ReceiverNotChosen,             // a command that needs an entry of the list, with none selected
  ReceiverSerialsTaken,          // an entry with the same serials is in the list already
  ReceiverListReadFailed,        // B0001: after the list's path; the reason follows
  ReceiverListWriteFailed,       // B0001: after the list's path; the reason follows
  ReceiverSaveFailed,            // after the settings file's path; the reason follows
  AntennaHeightSaveFailed,       // after the settings file's path; the reason follows
  // Of the about box.
  ManualOpenFailed,              // after the manual's path; the reason follows
};

enum class MessageCaption { Warning, Confirmation };

struct WindowMessageEntry {
  WindowMessage message;
  std::string_view code;  // "A0040"; empty for a message without one
  std::string_view text;  // UTF-8; converted once when shown
  MessageCaption caption;
};

// Why a command failed, for the line after its message (CP949): "메모리가 부족합니다." for a
// failed allocation, else "예기치 않은 오류입니다." and the exception's own text (none: nothing).
std::string failure_reason(const std::exception* e);

// Every message, in the order of the enumeration.
std::span<const WindowMessageEntry> window_message_table();

// "A0040"; empty for a message without a code.
std::string_view window_message_code(WindowMessage message);
// The message in CP949, its code after it: "위성측량부 인쇄 실패 [A0040]".
std::string window_message(WindowMessage message);
// Its caption in CP949: "주의" or "확인".
std::string window_message_caption(WindowMessage message);
// The text of its message box (CP949): subject (a path, a name: empty for none) and a blank line,
// the message, and the reason on the next line (empty for none).
std::string window_message_text(WindowMessage message, std::string_view subject, std::string_view reason = {});

// Shows the message in a message box of its caption, as window_message_text lays it out.
void tell(Ui& ui, WindowMessage message, std::string_view subject, std::string_view reason = {});

}  // namespace quorvi

/*
 * Holds the program's window messages as one table of code, text and caption, placed by the
 * enumeration value, and builds the CP949 texts shown from it. Every lookup goes through Entry,
 * which gives CommandFailed's entry for a value beyond the table. window_message appends the code
 * in brackets and converts the whole with cp949. window_message_text puts a subject above it and a
 * reason below, and tell hands caption and text to a Ui message box. failure_reason turns a caught
 * exception into a CP949 reason that fits as that last part.
 */
#include "platform/window_messages.h"

#include <array>
#include <new>

#include "platform/codepage.h"
#include "platform/ui.h"

namespace quorvi {
namespace {

using enum WindowMessage;
// The two captions an entry can take, by short names.
constexpr MessageCaption kWarning = MessageCaption::Warning;
constexpr MessageCaption kConfirmation = MessageCaption::Confirmation;
// The shared text of every spreadsheet write failure; those entries differ by their code alone.
constexpr std::string_view kXls = "엑셀 파일 쓰기 실패";

// Every message beside its code, text and caption, in the order of the enumeration (checked
// below, so a message cannot be added without its entry).
constexpr std::array kTable = {
    WindowMessageEntry{FramePositionUnreadable, "A0001", "도면의 마우스 위치를 읽지 못했습니다.", kWarning},
    WindowMessageEntry{FrameRefitFailed, "A0002", "도면을 화면에 맞추지 못했습니다.", kWarning},
    WindowMessageEntry{GridXlsFailed, "A0038", kXls, kWarning},
    WindowMessageEntry{SurveyBookXlsFailed, "A0039", kXls, kWarning},
    WindowMessageEntry{SurveyBookPrintFailed, "A0040", "위성측량부 인쇄 실패", kWarning},
    WindowMessageEntry{NetworkRtkPrintFailed, "A0041", "VRS 위성측량 관측기록부 인쇄 실패", kWarning},
    WindowMessageEntry{ElevationBookPrintFailed, "A0042", "표고계산부 인쇄 실패", kWarning},
    WindowMessageEntry{PrinterSetupFailed, "A0043", "프린터 설정 실패", kWarning},
    WindowMessageEntry{NetworkRtkPagePrintFailed, "A0044", "VRS 위성측량 관측기록부 현재면 인쇄 실패", kWarning},
    WindowMessageEntry{NetworkRtkXlsFailed, "A0045", kXls, kWarning},
    WindowMessageEntry{ElevationBookXlsFailed, "A0046", kXls, kWarning},
    WindowMessageEntry{SingleBaseRtkXlsFailed, "A0047", kXls, kWarning},
    WindowMessageEntry{SingleBaseRtkPrintFailed, "A0048", "RTK 위성측량 관측기록부 인쇄 실패", kWarning},
    WindowMessageEntry{SingleBaseRtkPagePrintFailed, "A0049", "RTK 위성측량 관측기록부 현재면 인쇄 실패", kWarning},
    WindowMessageEntry{ControlPointVrsXlsFailed, "A0050", kXls, kWarning},
    WindowMessageEntry{StatusVrsXlsFailed, "A0051", kXls, kWarning},
    WindowMessageEntry{ControlPointVrsRowsFailed, "자료 파일 이상 1", "자료 처리 실패", kWarning},
    WindowMessageEntry{ControlPointResultsRowsFailed, "자료 파일 이상 2", "자료 처리 실패", kWarning},
    WindowMessageEntry{StatusVrsRowsFailed, "자료 파일 이상 3", "자료 처리 실패", kWarning},
    WindowMessageEntry{StatusResultsRowsFailed, "자료 파일 이상 4", "자료 처리 실패", kWarning},
    WindowMessageEntry{WorkbookSaved, "", "엑셀 파일 생성 완료!", kConfirmation},
    WindowMessageEntry{LabelHeightInvalid, "", "글자크기는 0보다 큰 숫자로 입력해 주세요. 점 이름은 그대로 둡니다.",
                       kWarning},
    WindowMessageEntry{DispersionsFailed, "", "기준점의 표준편차(분산)를 계산하지 못했습니다.", kWarning},
    WindowMessageEntry{SettingsReadFailed, "", "설정 파일 읽기 실패", kWarning},
    WindowMessageEntry{SettingsDefaultsUsed, "",
                       "기본값으로 시작합니다. 이 파일을 고치기 전에는 설정을 저장할 수 없습니다.", kWarning},
    WindowMessageEntry{LimitsSaved, "", "검사 규정을 수정했습니다!", kWarning},
    WindowMessageEntry{LimitsSaveFailed, "", "검사 규정 저장 실패!", kWarning},
    WindowMessageEntry{RegulationCheckNoData, "",
                       "검사할 관측 자료가 없습니다. 먼저 측량파일이나 자료 파일을 열어 주세요.", kWarning},
    WindowMessageEntry{ChecklistApplied, "", "적용 완료!", kConfirmation},
    WindowMessageEntry{ChecklistLeftOut, "", "체크리스트의 변경은 적용하지 않아 저장하지 않았습니다.", kWarning},
    WindowMessageEntry{CommandFailed, "", "작업 중 오류가 나서 끝까지 하지 못했습니다.", kWarning},
    WindowMessageEntry{StartFailed, "", "프로그램을 시작하지 못했습니다.", kWarning},
    WindowMessageEntry{CloseUnsaved, "", "저장하지 않은 자료가 있습니다.\n\n저장하지 않고 종료하시겠습니까?", kWarning},
    WindowMessageEntry{ChecklistApplyBeforeSave, "",
                       "체크리스트에 적용하지 않은 변경이 있습니다.\n\n적용하고 저장하시겠습니까?\n"
                       "(예: 적용하고 저장합니다. 아니요: 적용하지 않고 저장합니다. 취소: 저장하지 않습니다.)",
                       kWarning},
    WindowMessageEntry{ChecklistChanged, "",
                       "자료가 변경되었습니다.\n\n적용하시겠습니까?\n"
                       "(예: 적용하고 넘어갑니다. 아니요: 적용하지 않고 넘어갑니다. 취소: 이 기준점에 머뭅니다.)",
                       kWarning},
    WindowMessageEntry{UnsavedVrsHeader, "", "관측기록부에 입력한 작업명, 관측자, 관측지점명, 비고 등", kWarning},
    WindowMessageEntry{UnsavedDocumentHeaders, "", "'자료 입력'에서 적용한 문서의 내용", kWarning},
    WindowMessageEntry{UnsavedChecklist, "", "체크리스트에서 바꾼 답과 비고", kWarning},
    WindowMessageEntry{UnsavedLimitsAndReceiver, "", "검사 규정과 수신기 정보 (여는 파일의 것으로 바뀝니다)", kWarning},
    WindowMessageEntry{ContinueReplace, "", "계속하시겠습니까?", kWarning},
    WindowMessageEntry{ReplaceData, "", "자료가 있습니다. 계속하면 기존 자료가 삭제 됩니다.\n\n계속하시겠습니까?",
                       kWarning},
    WindowMessageEntry{ReplaceUnsaved, "",
                       "자료 파일에 저장하지 않은 변경 내용이 있습니다. 계속하면 다음 변경 내용이 삭제 됩니다.",
                       kWarning},
    WindowMessageEntry{ReplaceDataAndUnsaved, "",
                       "자료가 있고, 자료 파일에 저장하지 않은 변경 내용도 있습니다. 계속하면 기존 자료와 다음 "
                       "변경 내용이 삭제 됩니다.",
                       kWarning},
    WindowMessageEntry{DxfSaved, "", "DXF 파일 생성 완료!", kConfirmation},
    WindowMessageEntry{DxfSaveFailed, "", "DXF 저장 실패", kWarning},
    WindowMessageEntry{LayerAddFailed, "", "레이어 추가 실패", kWarning},
    WindowMessageEntry{ReceiverNotChosen, "", "자료를 먼저 선택해 주세요!", kWarning},
    WindowMessageEntry{ReceiverSerialsTaken, "", "이미 같은 시리얼의 자료가 있습니다", kWarning},
    WindowMessageEntry{ReceiverListReadFailed, "B0001", "수신기 정보 파일 읽기 실패", kWarning},
    WindowMessageEntry{ReceiverListWriteFailed, "B0001", "수신기 정보 파일 쓰기 실패", kWarning},
    WindowMessageEntry{ReceiverSaveFailed, "", "수신기 정보 저장 실패!", kWarning},
    WindowMessageEntry{AntennaHeightSaveFailed, "", "안테나고 저장 실패!", kWarning},
    WindowMessageEntry{ManualOpenFailed, "", "도움말 파일을 열 수 없습니다.", kWarning},
};

// Proves at compile time that entry i holds the message whose value is i, which lets Entry index
// the table by the value directly.
constexpr bool InEnumerationOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (static_cast<std::size_t>(kTable[i].message) != i) return false;
  }
  // The index check alone would pass a table cut short at its end; ending at ManualOpenFailed
  // rules that out for every message up to it.
  return kTable.back().message == ManualOpenFailed;
}
static_assert(InEnumerationOrder(), "each message has its entry, in the order of the enumeration");

// Since position equals value, GridXlsFailed, whose entry is the third, is kTable[2].
const WindowMessageEntry& Entry(WindowMessage message) {
  const auto at = static_cast<std::size_t>(message);
  // Only a number cast into the enumeration that names no message is beyond the table.
  return kTable[at < kTable.size() ? at : static_cast<std::size_t>(CommandFailed)];
}

}  // namespace

// bad_alloc gets a fixed out-of-memory reason without its what(). Any other exception, or a null
// e, gets the general reason, followed by what() in parentheses when e is not null and what() is
// not empty.
std::string failure_reason(const std::exception* e) {
  // dynamic_cast of a null pointer yields null, so a null e falls through to the general reason.
  if (dynamic_cast<const std::bad_alloc*>(e) != nullptr) return cp949("메모리가 부족합니다.");
  std::string reason = cp949("예기치 않은 오류입니다.");
  // The exception's own words, as they are (the program's exceptions speak English).
  if (e != nullptr && *e->what() != '\0') {
    reason += " (";
    reason += e->what();
    reason += ')';
  }
  return reason;
}

// The whole table, in enumeration order.
std::span<const WindowMessageEntry> window_message_table() { return kTable; }

// Empty for a message the table gives no code.
std::string_view window_message_code(WindowMessage message) { return Entry(message).code; }

// The code, when there is one, follows the text in brackets before the conversion.
// FramePositionUnreadable thus gives its sentence, then " [A0001]". A message with an empty code
// gets no brackets.
std::string window_message(WindowMessage message) {
  const WindowMessageEntry& entry = Entry(message);
  std::string utf8(entry.text);
  if (!entry.code.empty()) {
    utf8 += " [";
    utf8 += entry.code;
    utf8 += ']';
  }
  return cp949(utf8);
}

// A Warning entry gets "주의"; a Confirmation entry gets "확인".
std::string window_message_caption(WindowMessage message) {
  return caption_text(Entry(message).caption == MessageCaption::Warning);
}

// subject and reason are appended as given, without conversion, so they must already be CP949.
// With subject S, GridXlsFailed and reason R the text is S, a blank line, "엑셀 파일 쓰기 실패 [A0038]", a
// newline and R.
std::string window_message_text(WindowMessage message, std::string_view subject, std::string_view reason) {
  std::string text;
  // An empty subject leaves no blank line above the message.
  if (!subject.empty()) {
    text = subject;
    text += "\n\n";
  }
  text += window_message(message);
  // The reason follows on the next line, with no blank line between.
  if (!reason.empty()) {
    text += '\n';
    text += reason;
  }
  return text;
}

// Shows the message in a box with one OK button, under the caption its table entry names.
void tell(Ui& ui, WindowMessage message, std::string_view subject, std::string_view reason) {
  ui.message_box(window_message_caption(message), window_message_text(message, subject, reason));
}

}  // namespace quorvi

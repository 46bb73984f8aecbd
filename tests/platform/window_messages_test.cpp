// The messages of the main window: every one in Korean with its caption, the codes the user knows
// kept, and the text of a message box as the user reads it.
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <stdexcept>

#include "platform/codepage.h"

namespace quorvi {
namespace {

// Whether UTF-8 text holds a Hangul syllable (U+AC00 to U+D7A3: EA B0 80 to ED 9E A3).
bool HasHangul(std::string_view utf8) {
  // The loop stops while three bytes still remain from i, so text shorter than three bytes is
  // never indexed past its end and returns false.
  for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const auto next = static_cast<unsigned char>(utf8[i + 1]);
    // Only the first two bytes of a sequence are looked at. Every EB and EC lead falls inside the
    // syllable range, while EA counts only from B0 and ED only up to 9E. For "가" (EA B0 80) the
    // lead is EA and the next byte B0, so the text counts as Hangul.
    if ((lead == 0xEA && next >= 0xB0) || lead == 0xEB || lead == 0xEC || (lead == 0xED && next <= 0x9E)) return true;
  }
  return false;
}

// The table is walked by index, and each entry must sit at the index its message value converts
// to, so looking a message up by its value finds its own entry.
TEST(WindowMessages, EveryMessageIsKoreanWithACaptionAndItsOwnPlace) {
  const auto table = window_message_table();
  ASSERT_FALSE(table.empty());
  std::set<std::string_view> codes;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const WindowMessageEntry& entry = table[i];
    // The index and the entry's own text go into every failure message, so a failing entry can be
    // found in the table.
    const std::string name = std::to_string(i) + " " + std::string(entry.text);
    EXPECT_EQ(static_cast<std::size_t>(entry.message), i) << name;
    EXPECT_TRUE(HasHangul(entry.text)) << name;
    // The caption comes back in the code page, and it is turned into UTF-8 so it can be compared
    // with the two literal captions.
    const std::string caption = to_utf8(window_message_caption(entry.message));
    EXPECT_TRUE(caption == "주의" || caption == "확인") << name;
    // Every code names one message, but the receiver list's: its reading and its writing have
    // always shared theirs. The text shown carries it.
    if (!entry.code.empty()) {
      // The receiver list's write failure carries B0001, the same code as its read failure, so it
      // alone is left out of the uniqueness check. Any other repeated code fails the insert.
      if (entry.message != WindowMessage::ReceiverListWriteFailed) {
        EXPECT_TRUE(codes.insert(entry.code).second) << name;
      }
      // With a code, the shown text is the entry's text, a space, and the code in brackets.
      // Without one, it is the text alone.
      EXPECT_EQ(to_utf8(window_message(entry.message)),
                std::string(entry.text) + " [" + std::string(entry.code) + "]")
          << name;
    } else {
      EXPECT_EQ(to_utf8(window_message(entry.message)), entry.text) << name;
    }
  }
}

// Each failure pins its exact wording and code, and each is shown under the warning caption rather
// than the confirmation caption.
TEST(WindowMessages, FailuresKeepTheirCodesAndSayWhatFailedAsWarnings) {
  struct Case {
    WindowMessage message;
    const char* text;  // UTF-8
  };
  const Case cases[] = {
      {WindowMessage::FramePositionUnreadable, "도면의 마우스 위치를 읽지 못했습니다. [A0001]"},
      {WindowMessage::FrameRefitFailed, "도면을 화면에 맞추지 못했습니다. [A0002]"},
      {WindowMessage::GridXlsFailed, "엑셀 파일 쓰기 실패 [A0038]"},
      {WindowMessage::SurveyBookXlsFailed, "엑셀 파일 쓰기 실패 [A0039]"},
      {WindowMessage::SurveyBookPrintFailed, "위성측량부 인쇄 실패 [A0040]"},
      {WindowMessage::NetworkRtkPrintFailed, "VRS 위성측량 관측기록부 인쇄 실패 [A0041]"},
      {WindowMessage::ElevationBookPrintFailed, "표고계산부 인쇄 실패 [A0042]"},
      {WindowMessage::PrinterSetupFailed, "프린터 설정 실패 [A0043]"},
      {WindowMessage::NetworkRtkPagePrintFailed, "VRS 위성측량 관측기록부 현재면 인쇄 실패 [A0044]"},
      {WindowMessage::NetworkRtkXlsFailed, "엑셀 파일 쓰기 실패 [A0045]"},
      {WindowMessage::ElevationBookXlsFailed, "엑셀 파일 쓰기 실패 [A0046]"},
      {WindowMessage::SingleBaseRtkXlsFailed, "엑셀 파일 쓰기 실패 [A0047]"},
      {WindowMessage::SingleBaseRtkPrintFailed, "RTK 위성측량 관측기록부 인쇄 실패 [A0048]"},
      {WindowMessage::SingleBaseRtkPagePrintFailed, "RTK 위성측량 관측기록부 현재면 인쇄 실패 [A0049]"},
      {WindowMessage::ControlPointVrsXlsFailed, "엑셀 파일 쓰기 실패 [A0050]"},
      {WindowMessage::StatusVrsXlsFailed, "엑셀 파일 쓰기 실패 [A0051]"},
      {WindowMessage::ControlPointVrsRowsFailed, "자료 처리 실패 [자료 파일 이상 1]"},
      {WindowMessage::StatusResultsRowsFailed, "자료 처리 실패 [자료 파일 이상 4]"},
      {WindowMessage::ReceiverListReadFailed, "수신기 정보 파일 읽기 실패 [B0001]"},
      {WindowMessage::ReceiverListWriteFailed, "수신기 정보 파일 쓰기 실패 [B0001]"},
      {WindowMessage::DxfSaveFailed, "DXF 저장 실패"},
      {WindowMessage::ManualOpenFailed, "도움말 파일을 열 수 없습니다."},
  };
  for (const Case& c : cases) {
    // The expected text is written in UTF-8 here and converted with cp949, because window_message
    // returns code-page bytes.
    EXPECT_EQ(window_message(c.message), cp949(c.text)) << c.text;
    EXPECT_EQ(window_message_caption(c.message), cp949("주의")) << c.text;
  }
}

// The subject comes first, then a blank line, then the message with its code, and then the reason
// on its own line.
TEST(WindowMessages, AMessageBoxNamesItsSubjectThenTheMessageThenWhy) {
  EXPECT_EQ(window_message_text(WindowMessage::SurveyBookPrintFailed, "/home/a.pdf", cp949("쓰기 권한이 없습니다.")),
            cp949("/home/a.pdf\n\n위성측량부 인쇄 실패 [A0040]\n쓰기 권한이 없습니다."));
  // An empty subject leaves no leading line breaks, and no reason leaves no trailing line, so only
  // the message remains.
  EXPECT_EQ(window_message_text(WindowMessage::LimitsSaved, {}), cp949("검사 규정을 수정했습니다!"));
  EXPECT_EQ(window_message_text(WindowMessage::WorkbookSaved, "/x.xls"), cp949("/x.xls\n\n엑셀 파일 생성 완료!"));
  EXPECT_EQ(window_message_caption(WindowMessage::WorkbookSaved), cp949("확인"));
  EXPECT_EQ(window_message_text(WindowMessage::DxfSaved, "/a.dxf"), cp949("/a.dxf\n\nDXF 파일 생성 완료!"));
  EXPECT_EQ(window_message_caption(WindowMessage::DxfSaved), cp949("확인"));
}

// failure_reason takes a pointer to the exception. Running out of memory has its own sentence. Any
// other exception gives the generic sentence with its what() text in parentheses. A null pointer
// gives the generic sentence alone.
TEST(WindowMessages, AFailureSaysWhyInKorean) {
  const std::bad_alloc no_memory;
  EXPECT_EQ(failure_reason(&no_memory), cp949("메모리가 부족합니다."));
  const std::runtime_error other("no LAYER table");
  EXPECT_EQ(failure_reason(&other), cp949("예기치 않은 오류입니다. (no LAYER table)"));
  EXPECT_EQ(failure_reason(nullptr), cp949("예기치 않은 오류입니다."));
}

}  // namespace
}  // namespace quorvi

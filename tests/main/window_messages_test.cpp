// The coded messages of the main window, byte for byte as the user sees them.
#include "main/window_messages.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/codepage.h"

namespace quorvi {
namespace {

// Each message is checked twice: its text from window_message must equal the expected UTF-8 text
// converted by cp949, and its code from window_message_code must not have been seen before, so any
// two messages that share a code fail.
TEST(WindowMessages, EachHasItsOwnCodeAndText) {
  struct Case {
    WindowMessage message;
    const char* text;  // UTF-8
  };
  const Case cases[] = {
      {WindowMessage::FramePositionUnreadable, "Error - [A0001]"},
      {WindowMessage::FrameRefitFailed, "Error - [A0002]"},
      {WindowMessage::GridXlsFailed, "엑셀 파일 쓰기 실패 [A0038]"},
      {WindowMessage::SurveyBookXlsFailed, "엑셀 파일 쓰기 실패 [A0039]"},
      {WindowMessage::SurveyBookPrintFailed, "Error - [A0040]"},
      {WindowMessage::NetworkRtkPrintFailed, "Error - [A0041]"},
      {WindowMessage::ElevationBookPrintFailed, "Error - [A0042]"},
      {WindowMessage::PrinterSetupFailed, "Error - [A0043]"},
      {WindowMessage::NetworkRtkPagePrintFailed, "Error - [A0044]"},
      {WindowMessage::NetworkRtkXlsFailed, "엑셀 파일 쓰기 실패 [A0045]"},
      {WindowMessage::ElevationBookXlsFailed, "엑셀 파일 쓰기 실패 [A0046]"},
      {WindowMessage::SingleBaseRtkXlsFailed, "엑셀 파일 쓰기 실패 [A0047]"},
      {WindowMessage::SingleBaseRtkPrintFailed, "Error - [A0048]"},
      {WindowMessage::SingleBaseRtkPagePrintFailed, "Error - [A0049]"},
      {WindowMessage::ControlPointVrsXlsFailed, "엑셀 파일 쓰기 실패 [A0050]"},
      {WindowMessage::StatusVrsXlsFailed, "엑셀 파일 쓰기 실패 [A0051]"},
  };
  // std::set::insert returns false in .second when the code is already present, which is what
  // flags a repeated code.
  std::set<std::string_view> codes;
  for (const Case& c : cases) {
    // The UTF-8 text is streamed on failure so the failing case can be told apart from the others.
    EXPECT_EQ(window_message(c.message), cp949(c.text)) << c.text;
    EXPECT_TRUE(codes.insert(window_message_code(c.message)).second) << c.text;
  }
}

}  // namespace
}  // namespace quorvi

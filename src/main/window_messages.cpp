#include "main/window_messages.h"

#include <array>

#include "platform/codepage.h"

namespace quorvi {
namespace {

struct MessageText {
  WindowMessage message;
  std::string_view code;
  std::string_view text;  // UTF-8; converted once when shown
};

constexpr std::string_view kError = "Error -";
constexpr std::string_view kXls = "엑셀 파일 쓰기 실패";

constexpr std::array kTexts{
    MessageText{WindowMessage::FramePositionUnreadable, "A0001", kError},
    MessageText{WindowMessage::FrameRefitFailed, "A0002", kError},
    MessageText{WindowMessage::GridXlsFailed, "A0038", kXls},
    MessageText{WindowMessage::SurveyBookXlsFailed, "A0039", kXls},
    MessageText{WindowMessage::SurveyBookPrintFailed, "A0040", kError},
    MessageText{WindowMessage::NetworkRtkPrintFailed, "A0041", kError},
    MessageText{WindowMessage::ElevationBookPrintFailed, "A0042", kError},
    MessageText{WindowMessage::PrinterSetupFailed, "A0043", kError},
    MessageText{WindowMessage::NetworkRtkPagePrintFailed, "A0044", kError},
    MessageText{WindowMessage::NetworkRtkXlsFailed, "A0045", kXls},
    MessageText{WindowMessage::ElevationBookXlsFailed, "A0046", kXls},
    MessageText{WindowMessage::SingleBaseRtkXlsFailed, "A0047", kXls},
    MessageText{WindowMessage::SingleBaseRtkPrintFailed, "A0048", kError},
    MessageText{WindowMessage::SingleBaseRtkPagePrintFailed, "A0049", kError},
    MessageText{WindowMessage::ControlPointVrsXlsFailed, "A0050", kXls},
    MessageText{WindowMessage::StatusVrsXlsFailed, "A0051", kXls},
};

const MessageText& find(WindowMessage message) {
  for (const MessageText& entry : kTexts) {
    if (entry.message == message) return entry;
  }
  return kTexts.front();  // every message has its entry (the table test shows it)
}

}  // namespace

std::string_view window_message_code(WindowMessage message) { return find(message).code; }

std::string window_message(WindowMessage message) {
  const MessageText& entry = find(message);
  std::string utf8(entry.text);
  utf8 += " [";
  utf8 += entry.code;
  utf8 += ']';
  return cp949(utf8);
}

}  // namespace quorvi

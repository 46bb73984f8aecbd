#include "main/window_messages.h"

#include "platform/codepage.h"

namespace quorvi {
namespace {

struct MessageText {
  std::string_view code;
  std::string_view text;  // UTF-8; converted once when shown
};

constexpr std::string_view kError = "Error -";
constexpr std::string_view kXls = "엑셀 파일 쓰기 실패";

// Each message beside its code. The switch names every message and has no default, so a message
// added without its entry does not compile (the switch warning is an error).
constexpr MessageText find(WindowMessage message) {
  switch (message) {
    case WindowMessage::FramePositionUnreadable: return {"A0001", kError};
    case WindowMessage::FrameRefitFailed: return {"A0002", kError};
    case WindowMessage::GridXlsFailed: return {"A0038", kXls};
    case WindowMessage::SurveyBookXlsFailed: return {"A0039", kXls};
    case WindowMessage::SurveyBookPrintFailed: return {"A0040", kError};
    case WindowMessage::NetworkRtkPrintFailed: return {"A0041", kError};
    case WindowMessage::ElevationBookPrintFailed: return {"A0042", kError};
    case WindowMessage::PrinterSetupFailed: return {"A0043", kError};
    case WindowMessage::NetworkRtkPagePrintFailed: return {"A0044", kError};
    case WindowMessage::NetworkRtkXlsFailed: return {"A0045", kXls};
    case WindowMessage::ElevationBookXlsFailed: return {"A0046", kXls};
    case WindowMessage::SingleBaseRtkXlsFailed: return {"A0047", kXls};
    case WindowMessage::SingleBaseRtkPrintFailed: return {"A0048", kError};
    case WindowMessage::SingleBaseRtkPagePrintFailed: return {"A0049", kError};
    case WindowMessage::ControlPointVrsXlsFailed: return {"A0050", kXls};
    case WindowMessage::StatusVrsXlsFailed: return {"A0051", kXls};
  }
  // Only a number cast into the enumeration that names no message gets here.
  return {"", kError};
}

}  // namespace

std::string_view window_message_code(WindowMessage message) { return find(message).code; }

std::string window_message(WindowMessage message) {
  const MessageText entry = find(message);
  std::string utf8(entry.text);
  utf8 += " [";
  utf8 += entry.code;
  utf8 += ']';
  return cp949(utf8);
}

}  // namespace quorvi

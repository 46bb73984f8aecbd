#include "survey/survey_status.h"

#include <array>

#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {
namespace {

struct StatusText {
  SurveyStatus status;
  std::string_view code;
  std::string_view text;  // UTF-8; converted once when shown
};

constexpr std::string_view kRawOpen = "계측 원시 파일 열기 실패";
constexpr std::string_view kRawRead = "계측 원시 파일 읽기 실패";
constexpr std::string_view kCpOpen = "공공기준점 파일 열기 실패";
constexpr std::string_view kCpRead = "공공기준점 파일 읽기 실패";
constexpr std::string_view kSaveCreate = "데이터 파일 실패";
constexpr std::string_view kSaveWrite = "데이터 파일 쓰기 실패";
constexpr std::string_view kLoad = "자료 파일 열기 실패";
constexpr std::string_view kLoadLoud = "자료 파일 열기 실패!!";

constexpr std::array kTexts{
    StatusText{SurveyStatus::CadastralMeasurementOpenFailed, "A0003", kRawOpen},
    StatusText{SurveyStatus::CadastralMeasurementReadFailed, "A0004", kRawRead},
    StatusText{SurveyStatus::ControlPointOpenFailed, "A0005", kCpOpen},
    StatusText{SurveyStatus::ControlPointReadFailed, "A0006", kCpRead},
    StatusText{SurveyStatus::StatusMeasurementOpenFailed, "A0007", kRawOpen},
    StatusText{SurveyStatus::StatusMeasurementReadFailed, "A0008", kRawRead},
    StatusText{SurveyStatus::CadastralSaveCreateFailed, "A0009", kSaveCreate},
    StatusText{SurveyStatus::CadastralSaveWriteFailed, "A0010", kSaveWrite},
    StatusText{SurveyStatus::ControlPointSaveCreateFailed, "A0011", kSaveCreate},
    StatusText{SurveyStatus::ControlPointSaveWriteFailed, "A0012", kSaveWrite},
    StatusText{SurveyStatus::StatusSaveCreateFailed, "A0013", kSaveCreate},
    StatusText{SurveyStatus::StatusSaveWriteFailed, "A0014", kSaveWrite},
    StatusText{SurveyStatus::CadastralLoadOpenFailed, "A0015", kLoad},
    StatusText{SurveyStatus::CadastralLoadBadMagic, "A0016", kLoad},
    StatusText{SurveyStatus::CadastralLoadBadSecondLine, "A0017", kLoad},
    StatusText{SurveyStatus::CadastralLoadNoSection4, "A0018", kLoad},
    StatusText{SurveyStatus::CadastralLoadNoSection6, "A0019", kLoad},
    StatusText{SurveyStatus::CadastralLoadNoSection7, "A0020", kLoad},
    StatusText{SurveyStatus::CadastralLoadNoSection14, "A0021", kLoad},
    StatusText{SurveyStatus::CadastralLoadBadContent, "A0022", kLoad},
    StatusText{SurveyStatus::ControlPointLoadOpenFailed, "A0023", kLoad},
    StatusText{SurveyStatus::ControlPointLoadBadMagic, "A0024", kLoad},
    StatusText{SurveyStatus::ControlPointLoadBadSecondLine, "A0025", kLoad},
    StatusText{SurveyStatus::ControlPointLoadNoHead, "A0026", kLoad},
    StatusText{SurveyStatus::ControlPointLoadNoTail, "A0027", kLoad},
    StatusText{SurveyStatus::ControlPointLoadNoData, "A0028", kLoad},
    StatusText{SurveyStatus::ControlPointLoadNoChk, "A0029", kLoad},
    StatusText{SurveyStatus::ControlPointLoadNoHIn, "A0030", kLoad},
    StatusText{SurveyStatus::ControlPointLoadBadContent, "A0031", kLoad},
    StatusText{SurveyStatus::StatusLoadOpenFailed, "A0032", kLoadLoud},
    StatusText{SurveyStatus::StatusLoadBadMagic, "A0033", kLoad},
    StatusText{SurveyStatus::StatusLoadBadSecondLine, "A0034", kLoad},
    StatusText{SurveyStatus::StatusLoadNoChk, "A0035", kLoad},
    StatusText{SurveyStatus::StatusLoadNoHIn, "A0036", kLoad},
    StatusText{SurveyStatus::StatusLoadBadContent, "A0037", kLoad},
};

const StatusText* find(SurveyStatus status) {
  for (const auto& entry : kTexts) {
    if (entry.status == status) return &entry;
  }
  return nullptr;
}

}  // namespace

std::string_view status_code(SurveyStatus status) {
  const StatusText* entry = find(status);
  return entry ? entry->code : std::string_view{};
}

std::string status_message(SurveyStatus status) {
  const StatusText* entry = find(status);
  if (!entry) return {};
  std::string utf8(entry->text);
  utf8 += " [";
  utf8 += entry->code;
  utf8 += ']';
  return cp949(utf8);
}

std::string saved_message(std::string_view path_text) {
  std::string text(path_text);
  text += cp949("\n\n자료 파일 저장 완료!");
  return text;
}

std::string text_cut_message(std::string_view path_text, const TextCut& cut) {
  std::string text(path_text);
  text += cp949("\n\n저장할 수 있는 길이보다 긴 글자를 잘라서 읽었습니다.\n처음 잘린 글자: ");
  text += format_int(cut.line);
  text += cp949("번째 줄 \"");
  text += cut.shown;
  if (cut.shown.size() < cut.length) text += cp949("…");
  text += cp949("\"\n(");
  text += format_int(static_cast<std::int64_t>(cut.length));
  text += cp949("바이트 중 앞의 ");
  text += format_int(static_cast<std::int64_t>(cut.kept));
  text += cp949("바이트만 남았습니다.)");
  if (cut.count > 1) {
    text += cp949("\n잘린 글자는 모두 ");
    text += format_int(cut.count);
    text += cp949("개입니다.");
  }
  return text;
}

std::string save_failed_message(std::string_view path_text, SurveyStatus status) {
  std::string text(path_text);
  text += "\n\n";
  text += status_message(status);
  return text;
}

}  // namespace quorvi

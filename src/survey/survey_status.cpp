/*
 * Turns the outcomes of the survey readers and writers into the CP949 messages the user sees. A
 * status is found in one table that pairs it with its bracketed code and its UTF-8 text. The
 * message builders then join the path, a blank line and that text. For a failed read they add the
 * problem, with its line number when the problem text does not name it, and the counts of kept
 * records. Fixed Korean texts pass through cp949 piece by piece, while path_text and
 * ReadResult::detail are appended as given.
 */
#include "survey/survey_status.h"

#include <array>

#include "platform/codepage.h"
#include "platform/file_save.h"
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

// find searches this table linearly, and its order follows the codes rather than the enum, so a
// new status needs only its own entry. Ok has no entry, so its code and message are empty. Many
// statuses share one text and differ only by their code, and StatusLoadOpenFailed alone uses
// kLoadLoud.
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

// The message is joined in UTF-8 and converted once at the end: CadastralMeasurementReadFailed
// gives kRawRead followed by " [A0004]", all in CP949.
std::string status_message(SurveyStatus status) {
  const StatusText* entry = find(status);
  if (!entry) return {};
  std::string utf8(entry->text);
  utf8 += " [";
  utf8 += entry->code;
  utf8 += ']';
  return cp949(utf8);
}

// Only the fixed text goes through cp949; path_text is appended unchanged.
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
  // The ellipsis marks a shown start shorter than the whole text. A 200-byte text shows at most
  // its first 80 bytes and then the ellipsis, while a 30-byte text is shown whole without one.
  if (cut.shown.size() < cut.length) text += cp949("…");
  text += cp949("\"\n(");
  text += format_int(static_cast<std::int64_t>(cut.length));
  text += cp949("바이트 중 앞의 ");
  text += format_int(static_cast<std::int64_t>(cut.kept));
  text += cp949("바이트만 남았습니다.)");
  // The total is named only when more than one text was cut, since count is 1 when only the first
  // text was cut.
  if (cut.count > 1) {
    text += cp949("\n잘린 글자는 모두 ");
    text += format_int(cut.count);
    text += cp949("개입니다.");
  }
  return text;
}

// There is no default case, so each RegularFileOpen value is handled by name, and Opened, the only
// success, leaves the switch and gives None.
ReadProblem open_problem(RegularFileOpen open) {
  switch (open) {
    case RegularFileOpen::Missing:
      return ReadProblem::Missing;
    case RegularFileOpen::NotRegular:
      return ReadProblem::NotRegular;
    case RegularFileOpen::Failed:
      return ReadProblem::OpenRefused;
    case RegularFileOpen::Opened:
      break;
  }
  return ReadProblem::None;
}

// An encoding fault refuses the whole file, so any cut text or kept counts noted before it are
// dropped and the message shows only the fault.
void fail_for_encoding(ReadResult& result, SurveyStatus status, const EncodingFault& fault) {
  result.status = status;
  result.line = fault.line;
  result.problem = fault.problem;
  result.detail = fault.detail;
  result.cut.reset();
  result.kept.reset();
}

namespace {

// What the section a marker line opens holds, in words the user knows (UTF-8, in parentheses after
// the marker): the marker alone means nothing to one who never wrote such a file by hand.
std::string_view marker_meaning(std::string_view marker) {
  struct Meaning {
    std::string_view marker;
    std::string_view meaning;
  };
  // Markers are matched by ascii_iequal, so "head" or "Chk" finds its entry. A marker that is not
  // listed gives an empty meaning, and the MissingMarker text then shows the quoted marker alone.
  static constexpr Meaning kMeanings[] = {
      {"HEAD", "(좌표계: 타원체, 투영, 원점의 시작)"},
      {"TAIL", "(측점 목록의 시작)"},
      {"DATA", "(측번 목록의 시작)"},
      {"CHK", "(검사 규정의 시작)"},
      {"H_IN", "(관측기록부 기본 사항: 작업명, 관측자 등의 시작)"},
      {"END", "(관측기록부 기본 사항의 끝)"},
      {"4", "(위성측량부 입력 사항의 시작)"},
      {"6", "(네트워크 RTK 관측기록부 입력 사항의 시작)"},
      {"7", "(단일기준국 RTK 관측기록부 입력 사항의 시작)"},
      {"14", "(표고계산부 입력 사항의 시작)"},
  };
  for (const Meaning& m : kMeanings) {
    if (ascii_iequal(m.marker, marker)) return m.meaning;
  }
  return {};
}

// The subject particle a Korean text (CP949) takes: "이" after a closed syllable ("줄이"), "가"
// after an open one ("체크리스트가"); after a digit, as the digit is read aloud. A
// closing quote is looked through, and so is a bracketed aside at the end: the particle follows
// the word before it ("측점 자료(측점명과 좌표)가").
std::string_view subject_particle(std::string_view text) {
  // The text is worked in UTF-16 so that the last Hangul syllable or digit can be compared as one
  // code unit.
  std::u16string wide = to_utf16(text);
  while (!wide.empty() && (wide.back() == u'"' || wide.back() == u' ')) wide.pop_back();
  // Only a trailing aside is dropped, from the last '(' on, so "측점 자료(측점명과 좌표)" is judged by 료. A
  // ')' with no '(' before it is kept.
  if (!wide.empty() && wide.back() == u')') {
    const std::size_t open = wide.rfind(u'(');
    if (open != std::u16string::npos) wide.resize(open);
  }
  if (wide.empty()) return "이";
  const char16_t last = wide.back();
  // Precomposed syllables come in runs of 28 final-consonant forms, and index 0 has no final
  // consonant. 트 (U+D2B8) lies 9912 past U+AC00, and 9912 % 28 == 0, so it takes 가. 줄 (U+C904)
  // lies 7428 past, with remainder 8, so it takes 이.
  if (last >= 0xAC00 && last <= 0xD7A3) return (last - 0xAC00) % 28 == 0 ? "가" : "이";
  // 영 일 이 삼 사 오 육 칠 팔 구: 2, 4, 5 and 9 end open.
  if (last >= u'0' && last <= u'9') return last == u'2' || last == u'4' || last == u'5' || last == u'9' ? "가" : "이";
  // Any other last character, such as a Latin letter or a symbol, falls back to 이, as does an
  // empty text.
  return "이";
}

}  // namespace

// k counts from 0 but is shown from 1: ("위성측량부 머리글", 19, 7) gives "위성측량부 머리글 19줄 중 8번째 줄". The
// result stays UTF-8, with no cp949 step.
std::string part_line_due(std::string_view name, std::size_t lines, std::size_t k) {
  std::string due(name);
  due += ' ';
  due += format_int(static_cast<std::int64_t>(lines));
  due += "줄 중 ";
  due += format_int(static_cast<std::int64_t>(k + 1));
  due += "번째 줄";
  return due;
}

std::string record_line_due(std::string_view name, std::int64_t number, std::size_t lines, std::size_t k) {
  // The record's number and 의 are added to the name before part_line_due adds the rest, so ("관측",
  // 2, 8, 2) gives "관측 2의 8줄 중 3번째 줄".
  return part_line_due(std::string(name) + ' ' + format_int(number) + "의", lines, k);
}

// read_failed_message checks this to leave out the "N번째 줄: " prefix, because the texts of these
// problems already hold their line.
bool names_its_line(ReadProblem problem) { return problem == ReadProblem::NotUtf8 || problem == ReadProblem::CutUtf8; }

std::string problem_text(ReadProblem problem, std::string_view detail, int line) {
  std::string text;
  // The lambda replaces text with before, then detail in double quotes, then after. Only before
  // and after pass through cp949; detail is appended unconverted.
  const auto quoted = [&](std::string_view before, std::string_view after) {
    text = cp949(before);
    text += '"';
    text += detail;
    text += '"';
    text += cp949(after);
  };
  // Each case sets text from scratch. None leaves it empty, which read_failed_message takes as no
  // problem line.
  switch (problem) {
    case ReadProblem::None:
      break;
    case ReadProblem::Missing:
      text = cp949("파일이 없습니다.");
      break;
    case ReadProblem::NotRegular:
      text = cp949("일반 파일이 아닙니다(폴더나 장치 등).");
      break;
    case ReadProblem::OpenRefused:
      text = cp949("파일을 열 수 없습니다. 읽기 권한을 확인하세요.");
      break;
    case ReadProblem::ReadError:
      text = cp949("파일을 읽는 중에 오류가 났습니다.");
      break;
    case ReadProblem::OutOfMemory:
      text = cp949("파일이 너무 커서 다 읽을 수 없습니다.");
      break;
    case ReadProblem::TooLarge:
      text = cp949("파일이 너무 큽니다");
      // With a detail such as "1 MB", the bound follows in parentheses before the full stop;
      // without one, only the stop closes the sentence.
      if (!detail.empty()) {
        text += cp949("(");
        text += detail;
        text += cp949("까지 읽습니다)");
      }
      text += '.';
      break;
    case ReadProblem::EndedEarly:
      text = cp949("파일이 중간에 끝났습니다.");
      break;
    case ReadProblem::EndedInside:
      text = cp949("파일이 이 줄에서 끝났습니다. 다음에 ");
      text += detail;
      // The particle follows the last word of detail, so "…3번째 줄" takes 이 and "체크리스트" takes 가.
      text += cp949(subject_particle(detail));
      text += cp949(" 와야 합니다.");
      break;
    case ReadProblem::CutLastLine:
      text = cp949("마지막 줄이 줄 끝 없이 끝납니다. 파일이 중간에 잘렸습니다.");
      if (!detail.empty()) {
        text += cp949(" 이 줄부터 ");
        text += detail;
        text += cp949(subject_particle(detail));
        text += cp949(" 와야 합니다.");
      }
      break;
    case ReadProblem::LacksCharacter:
      text = cp949("UTF-8로 저장된 파일의 ");
      text += detail;
      text += cp949(" 글자는 이 프로그램의 한글 코드(CP949)에 없어 읽을 수 없습니다. "
                    "이 글자를 지우거나 바꾸어 저장한 뒤 다시 여세요.");
      break;
    case ReadProblem::NotUtf8:
    case ReadProblem::CutUtf8:
      text = cp949("UTF-8로 저장된 파일인데 ");
      text += format_int(line);
      text += cp949("번째 줄의 바이트 ");
      text += detail;
      if (problem == ReadProblem::NotUtf8) {
        text += cp949("(16진수)는 UTF-8 글자가 아닙니다. "
                      "파일이 손상되었거나 다른 한글 코드로 저장된 부분이 섞여 있습니다.");
      } else {
        text += cp949("(16진수)에서 파일이 끝나 마지막 글자가 잘렸습니다.");
      }
      break;
    case ReadProblem::NoObservation:
      text = cp949("관측 자료(;LLH 줄과 ;HDOP 줄)가 없습니다.");
      break;
    case ReadProblem::ShortLlhLine:
      text = cp949(";LLH 줄의 값이 9개보다 적습니다.");
      break;
    case ReadProblem::ShortHdopLine:
      text = cp949(";HDOP 줄의 값이 모자랍니다.");
      break;
    case ReadProblem::BadDateTime:
      quoted("날짜와 시간으로 읽을 수 없습니다: ", "");
      break;
    case ReadProblem::NoPoint:
      text = cp949("측점 자료(;측점 데이타: 다음의 측점 줄)가 없습니다.");
      break;
    case ReadProblem::ShortSessionLine:
      text = cp949("측번 줄의 값이 20개보다 적습니다.");
      break;
    case ReadProblem::ShortPointLine:
      text = cp949("측점 줄의 값이 7개보다 적습니다.");
      break;
    case ReadProblem::TooManyRecords:
      text = cp949("자료가 너무 많습니다.");
      break;
    case ReadProblem::WrongFirstLine:
      quoted("첫 줄은 ", "이어야 합니다.");
      break;
    case ReadProblem::WrongSecondLine:
      text = cp949("둘째 줄은 0이어야 합니다.");
      break;
    case ReadProblem::MissingMarker:
      // The text is built as the quoted marker and 줄, then the marker's bracketed meaning when it
      // is known, then the rest of the sentence.
      quoted("", " 줄");
      text += cp949(marker_meaning(detail));
      text += cp949("이 있어야 할 곳입니다.");
      break;
    case ReadProblem::BadCount:
      text = cp949("이 줄에는 뒤따르는 자료의 개수가 있어야 하는데, 숫자가 아니거나 0보다 작습니다.");
      break;
    case ReadProblem::ShortLine:
      text = cp949("줄의 값이 모자랍니다.");
      break;
    case ReadProblem::BadHeadIndex:
      text = cp949("관측이 가리키는 측량 설정(안테나고, 타원체, 투영, 원점)이 파일에 없습니다.");
      break;
    case ReadProblem::BadPointIndex:
      text = cp949("측번의 측점 번호가 파일에 있는 측점을 가리키지 않습니다.");
      break;
  }
  return text;
}

namespace {

// "관측 10개까지 읽었습니다." for the counts of a kept read; "읽은 자료는 없습니다." when all are 0.
std::string kept_text(const KeptRecords& kept) {
  std::string counts;
  const auto add = [&](std::string_view name, std::int32_t count) {
    // A negative count stands for records the file does not hold, so it is left out. A count of 0
    // is still listed when another count is positive, as in "관측 0개와 측점 5개".
    if (count < 0) return;
    if (!counts.empty()) counts += cp949("와 ");
    counts += cp949(name);
    counts += ' ';
    counts += format_int(count);
    counts += cp949("개");
  };
  add("관측", kept.observations);
  add("측점", kept.points);
  add("측번", kept.sessions);
  add("수신기", kept.receivers);
  // When every count is at or below 0, the joined counts are discarded and the text says nothing
  // was read. Observations of 10 with the rest at -1 give "관측 10개까지 읽었습니다.".
  if (kept.observations <= 0 && kept.points <= 0 && kept.sessions <= 0 && kept.receivers <= 0) return cp949("읽은 자료는 없습니다.");
  return counts + cp949("까지 읽었습니다.");
}

}  // namespace

std::string read_failed_message(std::string_view path_text, const ReadResult& result) {
  return read_failed_message(path_text, status_message(result.status), result);
}

std::string read_failed_message(std::string_view path_text, std::string_view headline, const ReadResult& result) {
  std::string text(path_text);
  text += "\n\n";
  text += headline;
  const std::string problem = problem_text(result.problem, result.detail, result.line);
  if (!problem.empty()) {
    text += '\n';
    if (result.line > 0 && !names_its_line(result.problem)) {
      text += format_int(result.line);
      text += cp949("번째 줄: ");
    }
    text += problem;
  }
  // kept is set only by a read that kept records before it failed, and its counts go on a line of
  // their own.
  if (result.kept) {
    text += '\n';
    text += kept_text(*result.kept);
  }
  return text;
}

std::string save_failed_message(std::string_view path_text, SurveyStatus status, int system_error) {
  std::string text(path_text);
  text += "\n\n";
  text += status_message(status);
  // A value of 0 means there is no system reason, so the message ends after the status text; any
  // other value is worded by save_error_text.
  if (system_error != 0) {
    text += '\n';
    text += save_error_text(system_error);
  }
  return text;
}

}  // namespace quorvi

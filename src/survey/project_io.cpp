#include "survey/project_io.h"

#include <algorithm>
#include <string>

#include "platform/codepage.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"
#include "survey/head_lookup.h"
#include "survey/record_lines.h"

namespace quorvi::survey_detail {

namespace fs = std::filesystem;

std::string path_text(const fs::path& path) { return from_utf8(path.string()); }

SurveyStatus save_project(const fs::path& path, Ui& ui, std::string_view content, SurveyStatus create_failed,
                          SurveyStatus write_failed) {
  // The reason goes with the code: a save refused for rights, a folder in the way or a full disk
  // is mended differently, and the code alone does not tell which.
  const SaveResult result = save_atomically_with_reason(path, content);
  switch (result.Outcome) {
    case SaveOutcome::Saved:
      ui.confirm(saved_message(path_text(path)));
      return SurveyStatus::Ok;
    case SaveOutcome::CreateFailed:
      ui.warn(save_failed_message(path_text(path), create_failed, result.Error));
      return create_failed;
    case SaveOutcome::WriteFailed:
      break;
  }
  ui.warn(save_failed_message(path_text(path), write_failed, result.Error));
  return write_failed;
}

bool ProjectReader::marker(std::string_view word, std::string_view due) {
  if (!take(line_)) {
    ended_before(due);
    return false;
  }
  if (is_marker(line_, word)) return true;
  wrong_line(ReadProblem::MissingMarker, due, word);
  return false;
}

bool ProjectReader::record(void* record, std::span<const LineDef> lines, std::string_view name,
                           std::int32_t number) {
  record_line_ = lines_.line_number() + 1;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const LineDef& line = lines[k];
    if (!lines_.next(line_)) {
      ended_before(record_line_due(name, number, lines.size(), k));
      return false;
    }
    if (!read_line(line_, record, line, scratch_, cuts_, lines_.line_number())) {
      wrong_line(ReadProblem::ShortLine, record_line_due(name, number, lines.size(), k));
      return false;
    }
  }
  return true;
}

bool ProjectReader::fields(std::vector<std::string_view>& out) {
  if (!lines_.next(line_)) {
    ended();
    return false;
  }
  split_every(line_, '|', out);
  return true;
}

void end_in_code_page(std::string& out) {
  TextEncodingScan text(true);
  text.feed(out);
  if (text.result() == TextJudgement{}) return;
  // CP949 Hangul that is no UTF-8 ("이" starts with C0): one line makes the file no UTF-8, which
  // is enough where its texts are CP949 throughout. Where they also hold bytes of neither code, each
  // line makes the CP949 reading say more by the same amount (the text ends with its line end, so
  // the line is read apart from it), and as many are added as it takes.
  const std::string line = cp949("이 파일은 한글 코드(CP949)로 저장되었습니다.") + "\r\n";
  out += line;
  text.feed(line);
  if (text.result() == TextJudgement{}) return;
  TextEncodingScan one(true);
  one.feed(line);
  const std::int64_t more = text.utf8_margin() / -one.utf8_margin() + 1;
  for (std::int64_t i = 0; i < more; ++i) out += line;
}

bool is_marker(std::string_view line, std::string_view word) { return ascii_iequal(line, word); }

std::string header_text_due(std::size_t index) {
  std::string due(kDueHeaderTexts);
  due += "의 \"";
  due += kVrsHeaderCaptions.at(index);
  due += "\" 칸";
  return due;
}

void write_measurement_sections(std::string& out, const TMeasurementSet& set) {
  // The counts as they stand, but never past the records that exist.
  const std::size_t heads = std::min(static_cast<std::size_t>(std::max(set.HeadCount, 0)), set.Heads.size());
  const std::size_t observations =
      std::min(static_cast<std::size_t>(std::max(set.ObservationCount, 0)), set.Observations.size());
  out += format_int(static_cast<std::int64_t>(heads));
  out += "\r\n";
  for (std::size_t i = 0; i < heads; ++i) {
    for (const LineDef& line : head_lines()) write_line(out, &set.Heads[i], line);
  }
  out += format_int(static_cast<std::int64_t>(observations));
  out += "\r\n";
  for (std::size_t i = 0; i < observations; ++i) {
    for (const LineDef& line : observation_lines()) write_line(out, &set.Observations[i], line);
  }
}

SectionsRead read_measurement_sections(ProjectReader& reader, TMeasurementSet& set) {
  std::string line;
  if (!reader.take(line)) {
    reader.ended_before(kDueHeads);
    return SectionsRead::Ended;
  }
  const std::int32_t head_count = read_int(line);
  if (head_count < 0) {
    reader.note(ReadProblem::BadCount);
    return SectionsRead::Fault;
  }
  // The file's head i becomes head head_index[i] of the set (equal heads merge).
  std::vector<std::int32_t> head_index;
  HeadLookup heads(set);
  for (std::int32_t i = 0; i < head_count; ++i) {
    TGPSHead head;
    if (!reader.record(&head, head_lines(), "측량 설정", i + 1)) return SectionsRead::Fault;
    keep_as_saved(head);
    head_index.push_back(heads.find_or_add(head));
  }
  set.HeadCount = static_cast<std::int32_t>(set.Heads.size());

  if (!reader.take(line)) {
    reader.ended_before(kDueObservations);
    return SectionsRead::Ended;
  }
  const std::int32_t observation_count = read_int(line);
  if (observation_count < 0) {
    reader.note(ReadProblem::BadCount);
    return SectionsRead::Fault;
  }
  for (std::int32_t i = 0; i < observation_count; ++i) {
    // Built in place; a record that fails to read is taken off again.
    TGPSData& data = set.Observations.emplace_back();
    const bool read = reader.record(&data, observation_lines(), "관측", i + 1);
    if (!read || data.HeadIndex < 0 || data.HeadIndex >= head_count) {
      // Told at the line that holds the index, the record's first.
      if (read) reader.note_at(reader.record_line(), ReadProblem::BadHeadIndex);
      set.Observations.pop_back();
      return SectionsRead::Fault;
    }
    data.HeadIndex = head_index[static_cast<std::size_t>(data.HeadIndex)];
    set.ObservationCount = static_cast<std::int32_t>(set.Observations.size());
  }
  return SectionsRead::Ok;
}

namespace {

constexpr std::string_view kHeightMethodMarker = "ANT_HT";

// The word of the slant method, as the page's radio button names it.
const std::string& slant_word() {
  static const std::string word = cp949("사거리");
  return word;
}

}  // namespace

void write_vrs_texts(std::string& out, const LimitTexts& limits, const VrsHeaderTexts& headers,
                     AntennaHeightMethod method) {
  out += "CHK\r\n";
  for (std::size_t i = 0; i < limits.size(); ++i) {
    if (i > 0) out += '|';
    out += field_text(limits[i]);
  }
  out += "\r\nH_IN\r\n";
  for (const std::string& text : headers) write_text_line(out, text);
  out += "END\r\n";
  if (method == AntennaHeightMethod::kSlant) {
    out += kHeightMethodMarker;
    out += "\r\n";
    out += slant_word();
    out += "\r\n";
  }
}

bool read_limit_texts(ProjectReader& reader, LimitTexts& limits) {
  std::vector<std::string_view> fields;
  if (!reader.fields(fields)) {
    reader.ended_before(kDueLimits);
    return false;
  }
  for (std::size_t i = 0; i < limits.size(); ++i) limits[i] = i < fields.size() ? std::string(fields[i]) : std::string();
  return true;
}

bool read_header_texts(ProjectReader& reader, VrsHeaderTexts& headers) {
  for (std::size_t k = 0; k < headers.size(); ++k) {
    if (!reader.take(headers[k])) {
      reader.ended_before(header_text_due(k));
      return false;
    }
  }
  return true;
}

bool read_end(ProjectReader& reader) { return reader.marker("END", kDueEnd); }

bool read_height_method(ProjectReader& reader, AntennaHeightMethod& method) {
  method = AntennaHeightMethod::kVertical;
  // A last line without its line end that is the start of what was written is cut inside it.
  const auto cut_from = [&](const std::string& line, std::string_view whole) {
    return !line.empty() && !reader.line_ended() && line.size() < whole.size() &&
           ascii_iequal(line, whole.substr(0, line.size()));
  };
  std::string line;
  if (!reader.take(line)) return true;
  if (!is_marker(line, kHeightMethodMarker)) {
    if (!cut_from(line, kHeightMethodMarker)) return true;
    reader.cut_inside(kDueHeightMethod);
    return false;
  }
  if (!reader.take(line)) {
    reader.ended_before(kDueHeightMethod);
    return false;
  }
  if (line == slant_word()) {
    method = AntennaHeightMethod::kSlant;
    return true;
  }
  if (!cut_from(line, slant_word())) return true;
  reader.cut_inside(kDueHeightMethod);
  return false;
}

}  // namespace quorvi::survey_detail

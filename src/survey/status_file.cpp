/*
 * Writes and reads the status project file: a magic line, a "0" line, the measurement sections,
 * then "CHK" with the limit texts, "H_IN" with the header texts, an end line and the
 * antenna-height method. load_body walks these parts in that order and maps the place where
 * reading stopped to a SurveyStatus. load_status wraps it with encoding detection and checks for
 * memory and stream errors, and it decides whether a partly read set is kept. LoadStatusFile opens
 * the file and shows the warnings; SaveStatusFile writes StatusSet through save_project.
 */
#include "survey/status_file.h"

#include "survey/line_source.h"
#include "survey/project_io.h"

namespace quorvi {
namespace {

using namespace survey_detail;

constexpr std::string_view kMagic = "QUORVI H 1.1";

// Returns at the first missing or wrong part. A file that ends inside the measurement sections
// counts as lacking "CHK", which lets the caller keep what was read.
SurveyStatus load_body(ProjectReader& reader, TMeasurementSet& set, LimitTexts& limits, VrsHeaderTexts& headers,
                       AntennaHeightMethod& method) {
  std::string line;
  if (!reader.take(line) || !is_marker(line, kMagic)) {
    return reader.fail(SurveyStatus::StatusLoadBadMagic, ReadProblem::WrongFirstLine, kMagic);
  }
  // A file that holds only its first line is reported as ended early, not as having a wrong second
  // line.
  if (!reader.take(line)) {
    reader.ended_before(kDueSecondLine);
    return SurveyStatus::StatusLoadBadSecondLine;
  }
  if (!starts_with(line, "0")) return reader.fail(SurveyStatus::StatusLoadBadSecondLine, ReadProblem::WrongSecondLine);
  switch (read_measurement_sections(reader, set)) {
    case SectionsRead::Ok:
      break;
    case SectionsRead::Ended:
      return SurveyStatus::StatusLoadNoChk;
    case SectionsRead::Fault:
      return SurveyStatus::StatusLoadBadContent;
  }
  if (!reader.marker("CHK", kDueLimits)) return SurveyStatus::StatusLoadNoChk;
  // A file that ends after "CHK" lacks the "H_IN" line as much as its limits.
  if (!read_limit_texts(reader, limits)) return SurveyStatus::StatusLoadNoHIn;
  if (!reader.marker("H_IN", kDueHeaderTexts)) return SurveyStatus::StatusLoadNoHIn;
  if (!read_header_texts(reader, headers)) return SurveyStatus::StatusLoadBadContent;
  // A file cut inside its last header text is no whole file.
  if (!read_end(reader)) return SurveyStatus::StatusLoadNoHIn;
  // So is one cut inside the way its antenna height was measured.
  if (!read_height_method(reader, method)) return SurveyStatus::StatusLoadNoHIn;
  return SurveyStatus::Ok;
}

}  // namespace

std::string status_file_text(const TMeasurementSet& set, const LimitTexts& limits, const VrsHeaderTexts& headers,
                             AntennaHeightMethod method) {
  std::string out;
  out += kMagic;
  out += "\r\n0\r\n";
  write_measurement_sections(out, set);
  write_vrs_texts(out, limits, headers, method);
  end_in_code_page(out);
  return out;
}

ProjectLoadResult load_status(std::istream& in, TMeasurementSet& set) {
  set.Clear();
  ProjectReader reader(in, detect_text_encoding(in));
  ProjectLoadResult result;
  LimitTexts limits;
  VrsHeaderTexts headers;
  try {
    result.status = load_body(reader, set, limits, headers, result.height_method);
    // A bad stream turns an Ok parse into a read error.
    if (result.status == SurveyStatus::Ok && in.bad()) {
      result.status = reader.fail(SurveyStatus::StatusLoadBadContent, ReadProblem::ReadError);
    }
  } catch (const std::bad_alloc&) {
    result.status = reader.fail(SurveyStatus::StatusLoadBadContent, ReadProblem::OutOfMemory);
  }
  // Taken before the outcome is settled; it is dropped below when the set is cleared.
  result.cut = reader.first_cut();
  if (result.ok() && !reader.encoding_fault()) {
    result.limits = std::move(limits);
    result.headers = std::move(headers);
    return result;
  }
  reader.failed(result.status, result);
  // A character the program cannot hold, or a damaged UTF-8 file, ended the lines: nothing is kept.
  if (const auto& fault = reader.encoding_fault()) fail_for_encoding(result, SurveyStatus::StatusLoadBadContent, *fault);
  // Only a missing "CHK" or "H_IN" keeps the heads and observations, whose count is reported as
  // kept. Every other failure clears the set and drops the cut note along with it.
  if (result.status != SurveyStatus::StatusLoadNoChk && result.status != SurveyStatus::StatusLoadNoHIn) {
    set.Clear();
    result.cut.reset();
  } else {
    result.kept = KeptRecords{static_cast<std::int32_t>(set.Observations.size())};
  }
  // On every failed path the counts are set again from the lists, whether they were cleared or
  // kept.
  set.HeadCount = static_cast<std::int32_t>(set.Heads.size());
  set.ObservationCount = static_cast<std::int32_t>(set.Observations.size());
  return result;
}

SurveyStatus SaveStatusFile(const std::filesystem::path& path, Ui& ui, const LimitTexts& limits,
                            const VrsHeaderTexts& headers, AntennaHeightMethod method) {
  return save_project(path, ui, status_file_text(StatusSet, limits, headers, method),
                      SurveyStatus::StatusSaveCreateFailed, SurveyStatus::StatusSaveWriteFailed);
}

ProjectLoadResult LoadStatusFile(const std::filesystem::path& path, Ui& ui, TMeasurementSet& set) {
  RegularFileStream in;
  const RegularFileOpen open = in.open(path);
  // A file that fails to open leaves set untouched, because load_status, which clears it, is never
  // reached.
  if (open != RegularFileOpen::Opened) {
    ProjectLoadResult failed;
    failed.status = SurveyStatus::StatusLoadOpenFailed;
    failed.problem = open_problem(open);
    ui.warn(read_failed_message(path_text(path), failed));
    return failed;
  }
  ProjectLoadResult result = load_status(in, set);
  if (!result.ok()) ui.warn(read_failed_message(path_text(path), result));
  // A cut text is warned about even when the load succeeded.
  if (result.cut) ui.warn(text_cut_message(path_text(path), *result.cut));
  return result;
}

ProjectLoadResult LoadStatusFile(const std::filesystem::path& path, Ui& ui) {
  return LoadStatusFile(path, ui, StatusSet);
}

}  // namespace quorvi

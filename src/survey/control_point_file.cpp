/*
 * Writes and reads the control-point project file: control_point_file_text lays out the magic
 * line, a "0" line, the HEAD coordinate-system line, the TAIL points and DATA sessions each after
 * their count, and then the VRS limit and header texts. load_body reads the same order section by
 * section, and a status that names a missing section tells where the file stopped.
 * load_control_point runs it and catches out-of-memory. On failure it either clears everything or,
 * for a file cut off between sections, keeps the points and sessions already read. The two
 * LoadControlPointFile overloads open the file and report failures and cut texts through ui.
 */
#include "survey/control_point_file.h"

#include <vector>

#include "platform/numbers.h"
#include "survey/fixed_text.h"
#include "survey/project_io.h"
#include "survey/record_layout.h"
#include "survey/record_lines.h"

namespace quorvi {
namespace {

using namespace survey_detail;

// Version 1.1 files are still read, with the older session layout; the writer always emits
// kMagic12 and session_lines(), so a 1.1 file that is saved again becomes 1.2.
constexpr std::string_view kMagic11 = "QUORVI G 1.1";
constexpr std::string_view kMagic12 = "QUORVI G 1.2";

// What the sections hold, as the message of a file that ends where one was due names it (UTF-8).
constexpr std::string_view kDueCoordinateSystem = "좌표계(타원체, 투영, 원점)";  // "HEAD" and its line
constexpr std::string_view kDuePoints = "측점 목록";                            // "TAIL", the count, the points
constexpr std::string_view kDueSessions = "측번 목록";                          // "DATA", the count, the sessions

SurveyStatus load_body(ProjectReader& reader, TControlPointSet& set, ProjectLoadResult& result) {
  std::string line;
  bool version11 = false;
  // A first line that matches neither marker fails with the WrongFirstLine problem, and the
  // message names the 1.2 marker even when the file looks like a 1.1 file.
  if (reader.take(line) && is_marker(line, kMagic11)) {
    version11 = true;
  } else if (reader.at_end() || !is_marker(line, kMagic12)) {
    return reader.fail(SurveyStatus::ControlPointLoadBadMagic, ReadProblem::WrongFirstLine, kMagic12);
  }
  // The second line reads as the integer 0; an empty line does.
  if (!reader.take(line)) {
    reader.ended_before(kDueSecondLine);
    return SurveyStatus::ControlPointLoadBadSecondLine;
  }
  if (read_int(line) != 0) return reader.fail(SurveyStatus::ControlPointLoadBadSecondLine, ReadProblem::WrongSecondLine);

  if (!reader.marker("HEAD", kDueCoordinateSystem)) return SurveyStatus::ControlPointLoadNoHead;
  std::vector<std::string_view> fields;
  if (!reader.fields(fields)) {
    reader.ended_before(kDueCoordinateSystem);
    return SurveyStatus::ControlPointLoadBadContent;
  }
  // Fields after the third are ignored; fewer than three is bad content rather than a missing
  // section.
  if (fields.size() < 3) {
    reader.wrong_line(ReadProblem::ShortLine, kDueCoordinateSystem);
    return SurveyStatus::ControlPointLoadBadContent;
  }
  reader.store(set.Ellipsoid, fields[0]);
  reader.store(set.Projection, fields[1]);
  reader.store(set.Origin, fields[2]);

  if (!reader.marker("TAIL", kDuePoints)) return SurveyStatus::ControlPointLoadNoTail;
  // A file that ends where a count is due was cut off between sections: it lacks the next marker.
  if (!reader.take(line)) {
    reader.ended_before(kDuePoints);
    return SurveyStatus::ControlPointLoadNoData;
  }
  const std::int32_t point_count = read_int(line);
  // A negative count is rejected; point_count also bounds every session's PointIndex below.
  if (point_count < 0) return reader.fail(SurveyStatus::ControlPointLoadBadContent, ReadProblem::BadCount);
  for (std::int32_t i = 0; i < point_count; ++i) {
    TCPTail point;
    if (!reader.record(&point, control_point_lines(), "측점", i + 1)) return SurveyStatus::ControlPointLoadBadContent;
    set.Points.push_back(point);
    // PointCount is updated after every push, so a load that stops partway leaves the count equal
    // to the points actually read.
    set.PointCount = static_cast<std::int32_t>(set.Points.size());
  }

  if (!reader.marker("DATA", kDueSessions)) return SurveyStatus::ControlPointLoadNoData;
  if (!reader.take(line)) {
    reader.ended_before(kDueSessions);
    return SurveyStatus::ControlPointLoadNoChk;
  }
  const std::int32_t session_count = read_int(line);
  if (session_count < 0) return reader.fail(SurveyStatus::ControlPointLoadBadContent, ReadProblem::BadCount);
  const auto layout = version11 ? session_lines_v11() : session_lines();
  for (std::int32_t i = 0; i < session_count; ++i) {
    TCPData2 session;
    // For 1.1 files, HDOP and VDOP start at -1 and keep that value unless the older layout fills
    // them.
    if (version11) session.HDOP = session.VDOP = -1;
    if (!reader.record(&session, layout, "측번", i + 1)) return SurveyStatus::ControlPointLoadBadContent;
    // A session belongs to one of the file's points, or to none yet (-1). The fault is told at
    // the line that holds the index, the record's first.
    if (session.PointIndex < -1 || session.PointIndex >= point_count) {
      // With three points, a PointIndex of -1, 0, 1 or 2 passes; 3 or -2 stops the load here as
      // bad content, a status that keeps_what_was_read does not keep.
      reader.note_at(reader.record_line(), ReadProblem::BadPointIndex);
      return SurveyStatus::ControlPointLoadBadContent;
    }
    set.Sessions.push_back(session);
    set.SessionCount = static_cast<std::int32_t>(set.Sessions.size());
  }

  if (!reader.marker("CHK", kDueLimits)) return SurveyStatus::ControlPointLoadNoChk;
  LimitTexts limits;
  // Limits that end early count as a missing H_IN section, the code of the section that follows
  // them; the limits are handed back only once they are read whole.
  if (!read_limit_texts(reader, limits)) return SurveyStatus::ControlPointLoadNoHIn;
  result.limits = std::move(limits);

  if (!reader.marker("H_IN", kDueHeaderTexts)) return SurveyStatus::ControlPointLoadNoHIn;
  VrsHeaderTexts headers;
  if (!read_header_texts(reader, headers)) return SurveyStatus::ControlPointLoadBadContent;
  // A file cut inside its last header text is no whole file: the texts are not handed back.
  if (!read_end(reader)) return SurveyStatus::ControlPointLoadNoHIn;
  // So is one cut inside the way its antenna height was measured.
  if (!read_height_method(reader, result.height_method)) return SurveyStatus::ControlPointLoadNoHIn;
  result.headers = std::move(headers);
  return SurveyStatus::Ok;
}

// These are the statuses of a load that stopped where a section or its marker was due; for these,
// load_control_point keeps the points and sessions read so far instead of clearing the set.
bool keeps_what_was_read(SurveyStatus status) {
  switch (status) {
    case SurveyStatus::ControlPointLoadNoHead:
    case SurveyStatus::ControlPointLoadNoTail:
    case SurveyStatus::ControlPointLoadNoData:
    case SurveyStatus::ControlPointLoadNoChk:
    case SurveyStatus::ControlPointLoadNoHIn:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string control_point_file_text(const TControlPointSet& set, const LimitTexts& limits,
                                    const VrsHeaderTexts& headers, AntennaHeightMethod method) {
  // The counts are clamped so that each count line always matches the records that follow it: a
  // PointCount of 5 with 3 stored points writes 3, and a negative PointCount writes 0.
  const std::size_t points = std::min(static_cast<std::size_t>(std::max(set.PointCount, 0)), set.Points.size());
  const std::size_t sessions =
      std::min(static_cast<std::size_t>(std::max(set.SessionCount, 0)), set.Sessions.size());
  std::string out;
  out += kMagic12;
  out += "\r\n0\r\nHEAD\r\n";
  out += field_text(text_of(set.Ellipsoid)) + "|" + field_text(text_of(set.Projection)) + "|" +
         field_text(text_of(set.Origin)) + "\r\n";
  out += "TAIL\r\n";
  out += format_int(static_cast<std::int64_t>(points)) + "\r\n";
  for (std::size_t i = 0; i < points; ++i) {
    for (const LineDef& line : control_point_lines()) write_line(out, &set.Points[i], line);
  }
  out += "DATA\r\n";
  out += format_int(static_cast<std::int64_t>(sessions)) + "\r\n";
  for (std::size_t i = 0; i < sessions; ++i) {
    for (const LineDef& line : session_lines()) write_line(out, &set.Sessions[i], line);
  }
  write_vrs_texts(out, limits, headers, method);
  end_in_code_page(out);
  return out;
}

ProjectLoadResult load_control_point(std::istream& in, TControlPointSet& set) {
  set.Clear();
  ProjectReader reader(in, detect_text_encoding(in));
  ProjectLoadResult result;
  try {
    result.status = load_body(reader, set, result);
    if (result.status == SurveyStatus::Ok && in.bad()) {
      result.status = reader.fail(SurveyStatus::ControlPointLoadBadContent, ReadProblem::ReadError);
    }
  } catch (const std::bad_alloc&) {
    result.status = reader.fail(SurveyStatus::ControlPointLoadBadContent, ReadProblem::OutOfMemory);
  }
  // The first cut text is taken before the failure handling and is reset below whenever nothing is
  // kept.
  result.cut = reader.first_cut();
  // An encoding fault fails the load even when load_body returned Ok.
  if (!result.ok() || reader.encoding_fault()) {
    reader.failed(result.status, result);
    // A character the program cannot hold, or a damaged UTF-8 file, ended the lines: nothing is
    // kept.
    if (const auto& fault = reader.encoding_fault()) {
      fail_for_encoding(result, SurveyStatus::ControlPointLoadBadContent, *fault);
    }
    if (!keeps_what_was_read(result.status)) {
      set.Clear();
      result.limits.reset();
      result.headers.reset();
      result.cut.reset();
    } else {
      // kept reports how many points and sessions stay in set after the partial read.
      result.kept = KeptRecords{-1, static_cast<std::int32_t>(set.Points.size()),
                                static_cast<std::int32_t>(set.Sessions.size())};
    }
  }
  // The counts are set from the vectors on every path, so a cleared set ends with both counts at
  // 0.
  set.PointCount = static_cast<std::int32_t>(set.Points.size());
  set.SessionCount = static_cast<std::int32_t>(set.Sessions.size());
  return result;
}

SurveyStatus SaveControlPointFile(const std::filesystem::path& path, Ui& ui, const LimitTexts& limits,
                                  const VrsHeaderTexts& headers, AntennaHeightMethod method) {
  return save_project(path, ui, control_point_file_text(ControlPointSet, limits, headers, method),
                      SurveyStatus::ControlPointSaveCreateFailed, SurveyStatus::ControlPointSaveWriteFailed);
}

ProjectLoadResult LoadControlPointFile(const std::filesystem::path& path, Ui& ui, TControlPointSet& set) {
  RegularFileStream in;
  const RegularFileOpen open = in.open(path);
  // An open failure returns before load_control_point, so set is left as it was.
  if (open != RegularFileOpen::Opened) {
    ProjectLoadResult failed;
    failed.status = SurveyStatus::ControlPointLoadOpenFailed;
    failed.problem = open_problem(open);
    ui.warn(read_failed_message(path_text(path), failed));
    return failed;
  }
  ProjectLoadResult result = load_control_point(in, set);
  // A failed load and a cut text are warned about separately, so a successful load can still show
  // the cut-text warning.
  if (!result.ok()) ui.warn(read_failed_message(path_text(path), result));
  if (result.cut) ui.warn(text_cut_message(path_text(path), *result.cut));
  return result;
}

ProjectLoadResult LoadControlPointFile(const std::filesystem::path& path, Ui& ui) {
  return LoadControlPointFile(path, ui, ControlPointSet);
}

}  // namespace quorvi

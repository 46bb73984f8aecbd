#include "survey/measurement_reader.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "survey/fixed_text.h"
#include "survey/head_lookup.h"
#include "survey/line_source.h"
#include "survey/record_lines.h"

namespace quorvi {
namespace {

using survey_detail::contains;
using survey_detail::LineSource;
using survey_detail::split_blanks;
using survey_detail::starts_with;
using survey_detail::tail_from;

// Header keys in the order they are tested; the value starts at a fixed byte of the line (the key
// is expected at its start). For the three coordinate-system keys the blank after the colon
// belongs to the value; after the connection-ID colon one character is skipped.
struct HeaderKeys {
  std::string ellipsoid = cp949(";타원체: ");
  std::string projection = cp949(";투영: ");
  std::string origin = cp949(";원점: ");
  std::string connection = cp949(";접속ID:");
};
const HeaderKeys& header_keys() {
  static const HeaderKeys keys;
  return keys;
}
constexpr std::size_t kEllipsoidValueAt = 8;
constexpr std::size_t kProjectionValueAt = 6;
constexpr std::size_t kOriginValueAt = 6;
constexpr std::size_t kConnectionValueAt = 9;
constexpr std::string_view kThKey = ";TH ";
constexpr std::size_t kThValueAt = 4;
constexpr std::string_view kLlhKey = ";LLH ";
constexpr std::size_t kLlhValueAt = 5;
constexpr std::string_view kHdopKey = ";HDOP ";

constexpr std::size_t kLlhTokens = 9;

// The start of the HDOP key without the whole of it: what a file cut inside the key ends with.
bool cut_hdop_key(std::string_view line) {
  return !line.empty() && line.size() < kHdopKey.size() && starts_with(kHdopKey, line);
}

// Receivers that round a time up to a 60th second: "10:21:60.00" becomes "10:21:59.80" and
// "10:21:60" becomes "10:21:59".
void clamp_sixtieth_second(std::string& time) {
  if (time.size() > 6 && time[6] == '6') {
    time[6] = '5';
    if (time.size() > 7) time[7] = '9';
    if (time.size() > 9) time[9] = '8';
  }
}

class Reader {
 public:
  Reader(std::istream& in, TMeasurementSet& set, MeasurementKind kind, const TextJudgement& encoding)
      : lines_(in, encoding), set_(set), heads_(set), kind_(kind) {}

  // False on a failure while reading; failed_line_ tells where and problem_ what.
  bool run();
  int failed_line() const { return failed_line_; }
  ReadProblem problem() const { return problem_; }
  const std::string& detail() const { return detail_; }
  // The number of the last line read.
  int last_line() const { return lines_.line_number(); }
  const std::optional<TextCut>& first_cut() const { return cuts_.first(); }
  const std::optional<EncodingFault>& encoding_fault() const { return lines_.fault(); }

 private:
  void header_line(const std::string& line);
  bool observation(const std::string& llh_line);
  bool hdop_values(std::string_view values, std::int32_t epochs, TGPSData& data);
  bool date_time(std::string_view date, std::string_view time, TDateTime& out);
  void plain_line(const std::string& line);
  bool fail(int line, ReadProblem problem) {
    failed_line_ = line;
    problem_ = problem;
    return false;
  }

  LineSource lines_;
  TMeasurementSet& set_;
  HeadLookup heads_;  // the set's heads change only through it
  MeasurementKind kind_;
  int failed_line_ = 0;
  ReadProblem problem_ = ReadProblem::None;
  std::string detail_;  // the date and time that failed
  TextCuts cuts_;
  std::vector<std::string_view> tokens_;

  TGPSHead head_;  // the current head values (connection flag, TH, texts)
  // The index of head_ in the set, found again only after a header line: the lookup of an
  // unchanged head in a set that has only grown since gives the same index.
  std::int32_t head_index_ = -1;
  bool head_changed_ = true;
  std::string next_line_;  // the line after an LLH line; kept to reuse its buffer
  char point_name_[sizeof(TGPSData::PointName)] = {};
  double n_ = 0, e_ = 0, h_ = 0, value4_ = 0;
  bool coordinates_read_ = false;  // whether a coordinate line set n_ to value4_
};

bool Reader::run() {
  std::string line;
  while (lines_.next(line)) {
    if (!line.empty() && line[0] == ';') {
      if (contains(line, header_keys().ellipsoid) || contains(line, header_keys().projection) ||
          contains(line, header_keys().origin) || contains(line, header_keys().connection) ||
          contains(line, kThKey)) {
        header_line(line);
      } else if (contains(line, kLlhKey)) {
        if (!observation(line)) return false;
      }
      // Any other ';' line is a comment.
    } else {
      plain_line(line);
    }
  }
  return true;
}

void Reader::header_line(const std::string& line) {
  const HeaderKeys& keys = header_keys();
  head_changed_ = true;
  const int at = lines_.line_number();
  if (contains(line, keys.ellipsoid)) {
    cuts_.store(head_.Ellipsoid, tail_from(line, kEllipsoidValueAt), at);
  } else if (contains(line, keys.projection)) {
    cuts_.store(head_.Projection, tail_from(line, kProjectionValueAt), at);
  } else if (contains(line, keys.origin)) {
    cuts_.store(head_.Origin, tail_from(line, kOriginValueAt), at);
  } else if (contains(line, keys.connection)) {
    cuts_.store(head_.ConnectionId, tail_from(line, kConnectionValueAt), at);
    head_.Connected = 1;
  } else {
    // TH is taken as an integer: "1.75" is 1.
    head_.TH = read_int(tail_from(line, kThValueAt));
  }
}

bool Reader::observation(const std::string& llh_line) {
  const int llh_line_number = lines_.line_number();
  // The record is built where it stays: a measurement file may hold 100,000 observations of
  // 448 bytes, and every copy of them costs as much as reading the file.
  TGPSData& data = set_.Observations.emplace_back();
  split_blanks(tail_from(llh_line, kLlhValueAt), tokens_);
  if (tokens_.size() < kLlhTokens) return fail(llh_line_number, ReadProblem::ShortLlhLine);
  data.Lat = read_double(tokens_[0]);
  data.Lon = read_double(tokens_[1]);
  data.EllHeight = read_double(tokens_[2]);
  data.LlhValue4 = read_double(tokens_[3]);
  data.PrecN = read_double(tokens_[4]);
  data.PrecE = read_double(tokens_[5]);
  data.PrecH = read_double(tokens_[6]);
  data.Mode = read_int(tokens_[7]);
  data.Epochs = read_int(tokens_[8]);

  // The HDOP line directly follows its LLH line. An LLH line that ends the file gives no
  // observation: it has no time, and a cut-off export is what usually leaves it there. So does one
  // followed by a last line that is the start of the HDOP key, a file cut inside that key.
  // Followed by another line that is no HDOP line, the observation keeps zero DOPs, satellites and
  // times, and that line is read again.
  if (!lines_.next(next_line_) || (cut_hdop_key(next_line_) && lines_.at_end())) {
    set_.Observations.pop_back();
    return true;
  }
  const std::size_t at = next_line_.find(kHdopKey);
  if (at != std::string::npos) {
    if (!hdop_values(std::string_view(next_line_).substr(at + kHdopKey.size()), data.Epochs, data)) {
      return fail(lines_.line_number(), detail_.empty() ? ReadProblem::ShortHdopLine : ReadProblem::BadDateTime);
    }
  } else {
    lines_.put_back(next_line_);
  }

  if (head_changed_) {
    survey_detail::keep_as_saved(head_);
    head_index_ = heads_.find_or_add(head_);
    head_changed_ = false;
  }
  data.HeadIndex = head_index_;
  std::memcpy(data.PointName, point_name_, sizeof data.PointName);
  data.N = n_;
  data.E = e_;
  data.H = h_;
  data.CoordValue4 = value4_;
  data.CoordinatesRead = coordinates_read_ ? 1 : 0;
  return true;
}

bool Reader::hdop_values(std::string_view values, std::int32_t epochs, TGPSData& data) {
  split_blanks(values, tokens_);
  const std::size_t time_tokens = epochs >= 2 ? 5 : 2;
  if (tokens_.size() < 4 + time_tokens + 1) return false;
  data.HDOP = read_double(tokens_[0]);
  data.VDOP = read_double(tokens_[1]);
  data.PDOP = read_double(tokens_[2]);
  data.Satellites = read_int(tokens_[3]);
  // tokens_ views into the line; copy the pieces before converting.
  const std::string start_date(tokens_[4]), start_time(tokens_[5]);
  std::string end_date, end_time;
  if (epochs >= 2) {
    end_date = tokens_[7];  // tokens_[6] is a separator
    end_time = tokens_[8];
  }
  data.HdopLineValue = read_double(tokens_[4 + time_tokens]);
  if (!date_time(start_date, start_time, data.Start)) return false;
  data.End = 0;
  if (epochs >= 2 && !date_time(end_date, end_time, data.End)) return false;
  return true;
}

bool Reader::date_time(std::string_view date, std::string_view time, TDateTime& out) {
  std::string time_text(time);
  if (kind_ == MeasurementKind::Status) clamp_sixtieth_second(time_text);
  std::string text(date);
  text += ' ';
  text += time_text;
  const std::optional<TDateTime> value = parse_date_time(text);
  if (!value) {
    // As the file has it, 60th second and all; a damaged line's megabytes are not repeated.
    detail_ = cut_text(std::string(date) + ' ' + std::string(time), TextCut::kShownBytes);
    return false;
  }
  out = *value;
  return true;
}

void Reader::plain_line(const std::string& line) {
  split_blanks(line, tokens_);
  if (tokens_.empty()) return;
  if (tokens_.size() >= 3) {
    n_ = read_double(tokens_[0]);
    e_ = read_double(tokens_[1]);
    h_ = read_double(tokens_[2]);
    value4_ = tokens_.size() >= 4 ? read_double(tokens_[3]) : 0.0;
    coordinates_read_ = true;
  } else {
    cuts_.store(point_name_, tokens_[0], lines_.line_number());
  }
}

void store_counts(TMeasurementSet& set) {
  set.HeadCount = static_cast<std::int32_t>(set.Heads.size());
  set.ObservationCount = static_cast<std::int32_t>(set.Observations.size());
}

SurveyStatus read_failure(MeasurementKind kind) {
  return kind == MeasurementKind::Cadastral ? SurveyStatus::CadastralMeasurementReadFailed
                                            : SurveyStatus::StatusMeasurementReadFailed;
}

// What a file without observations lacks, as its message names it (UTF-8).
constexpr std::string_view kDueObservations = "관측 자료(;LLH 줄과 ;HDOP 줄)";

ReadResult read_lines(std::istream& in, TMeasurementSet& set, MeasurementKind kind, int& last_line);

SurveyStatus read_file(const std::filesystem::path& path, Ui& ui, TMeasurementSet& set, MeasurementKind kind,
                       const HeaderRecords* headers) {
  RegularFileStream in;
  const RegularFileOpen open = in.open(path);
  if (open != RegularFileOpen::Opened) {
    ReadResult failed;
    failed.status = kind == MeasurementKind::Cadastral ? SurveyStatus::CadastralMeasurementOpenFailed
                                                       : SurveyStatus::StatusMeasurementOpenFailed;
    failed.problem = open_problem(open);
    ui.warn(read_failed_message(from_utf8(path.string()), failed));
    return failed.status;
  }
  if (headers) headers->Clear();
  int last_line = 0;
  ReadResult result = read_lines(in, set, kind, last_line);
  // A file that holds no observation (empty, cut before its first one, or another file under a
  // measurement name) is a failed read, not an empty survey: it ended where the observations were
  // due.
  if (result.ok() && set.Observations.empty()) {
    result = failed_read(read_failure(kind), last_line == 0 ? ReadProblem::NoObservation : ReadProblem::EndedInside,
                         last_line);
    if (last_line > 0) result.detail = cp949(kDueObservations);
    set.Clear();
  }
  if (!result.ok()) ui.warn(read_failed_message(from_utf8(path.string()), result));
  if (result.cut) ui.warn(text_cut_message(from_utf8(path.string()), *result.cut));
  return result.status;
}

// read_measurement, telling also the number of the last line read.
ReadResult read_lines(std::istream& in, TMeasurementSet& set, MeasurementKind kind, int& last_line) {
  set.Clear();
  ReadResult failed = failed_read(read_failure(kind));
  const TextJudgement encoding = detect_text_encoding(in);
  Reader reader(in, set, kind, encoding);
  try {
    if (!reader.run()) {
      failed.line = reader.failed_line();
      failed.problem = reader.problem();
      failed.detail = reader.detail();
    } else if (in.bad()) {
      failed.problem = ReadProblem::ReadError;
    } else {
      failed.status = SurveyStatus::Ok;
    }
  } catch (const std::bad_alloc&) {
    failed = failed_read(read_failure(kind), ReadProblem::OutOfMemory);
  }
  last_line = reader.last_line();
  // A character the program cannot hold, or a damaged UTF-8 file, ends the lines: the read fails,
  // whatever the reader made of the lines before.
  if (const auto& fault = reader.encoding_fault()) fail_for_encoding(failed, read_failure(kind), *fault);
  if (!failed.ok()) {
    set.Clear();
    return failed;
  }
  store_counts(set);
  // A file without observations loads nothing: no text of it was kept, cut or whole.
  return good_read(set.Observations.empty() ? std::nullopt : reader.first_cut());
}

}  // namespace

ReadResult read_measurement(std::istream& in, TMeasurementSet& set, MeasurementKind kind) {
  int last_line = 0;
  return read_lines(in, set, kind, last_line);
}

SurveyStatus ReadMeasurementFile(const std::filesystem::path& path, Ui& ui, TMeasurementSet& set,
                                 const HeaderRecords& headers) {
  return read_file(path, ui, set, MeasurementKind::Cadastral, &headers);
}

SurveyStatus ReadStatusMeasurementFile(const std::filesystem::path& path, Ui& ui, TMeasurementSet& set) {
  return read_file(path, ui, set, MeasurementKind::Status, nullptr);
}

SurveyStatus ReadMeasurementFile(const std::filesystem::path& path, Ui& ui, const HeaderRecords& headers) {
  return ReadMeasurementFile(path, ui, CadastralSet, headers);
}

SurveyStatus ReadStatusMeasurementFile(const std::filesystem::path& path, Ui& ui) {
  return ReadStatusMeasurementFile(path, ui, StatusSet);
}

}  // namespace quorvi

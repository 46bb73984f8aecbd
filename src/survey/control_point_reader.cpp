#include "survey/control_point_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/codepage.h"
#include "platform/numbers.h"
#include "survey/fixed_text.h"
#include "survey/line_source.h"
#include "survey/point_variances.h"

namespace quorvi {
namespace {

using survey_detail::contains;
using survey_detail::LineSource;
using survey_detail::split_blanks;
using survey_detail::split_every;
using survey_detail::tail_from;

struct Keys {
  std::string ellipsoid = cp949(";타원체: ");
  std::string projection = cp949(";투영: ");
  std::string origin = cp949(";원점: ");
  std::string sessions = cp949(";측번,시작,끝");
  std::string points = cp949(";측점 데이타: ");
};
const Keys& keys() {
  static const Keys k;
  return k;
}
constexpr std::size_t kEllipsoidValueAt = 8;
constexpr std::size_t kProjectionValueAt = 6;
constexpr std::size_t kOriginValueAt = 6;

constexpr std::size_t kRequiredSessionFields = 20;
constexpr std::size_t kRequiredPointTokens = 7;
// The counts of the set are int32: a file with more sessions or points than they can name fails.
constexpr std::size_t kMostRecords = std::numeric_limits<std::int32_t>::max();

// What a line starting with ';' is. The head keys are tested first, in this order; a line with
// none of them may start a block. Any ';' line ends the block before it.
enum class SemicolonLine { Ellipsoid, Projection, Origin, Sessions, Points, Other };

SemicolonLine kind_of(std::string_view line) {
  const Keys& k = keys();
  if (contains(line, k.ellipsoid)) return SemicolonLine::Ellipsoid;
  if (contains(line, k.projection)) return SemicolonLine::Projection;
  if (contains(line, k.origin)) return SemicolonLine::Origin;
  if (contains(line, k.sessions)) return SemicolonLine::Sessions;
  if (contains(line, k.points)) return SemicolonLine::Points;
  return SemicolonLine::Other;
}

enum class Block { None, Sessions, Points };

Block block_after(SemicolonLine kind) {
  switch (kind) {
    case SemicolonLine::Sessions:
      return Block::Sessions;
    case SemicolonLine::Points:
      return Block::Points;
    default:
      return Block::None;
  }
}

bool is_semicolon_line(std::string_view line) { return !line.empty() && line[0] == ';'; }

// The same tests the reader applies to a block line, without taking the line apart: every comma
// separates a field, and blank runs separate point tokens.
bool whole_session_line(std::string_view line) {
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1 >= kRequiredSessionFields;
}
bool whole_point_line(std::string_view line) {
  std::size_t tokens = 0;
  bool in_token = false;
  for (const char c : line) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank && !in_token) ++tokens;
    in_token = !blank;
  }
  return tokens >= kRequiredPointTokens;
}

void session_from_fields(const std::vector<std::string_view>& f, TCPData2& s, TextCuts& cuts, int line) {
  cuts.store(s.ObsId, f[0], line);
  cuts.store(s.Start, f[1], line);
  cuts.store(s.End, f[2], line);
  s.PDOP = read_double(f[3]);
  s.Epochs = read_int(f[4]);
  s.Satellites = read_int(f[5]);
  s.PrecN = read_double(f[6]);
  s.PrecE = read_double(f[7]);
  s.PrecH = read_double(f[8]);
  s.N = read_double(f[9]);
  s.E = read_double(f[10]);
  s.Field12 = read_double(f[11]);
  s.Lat = read_double(f[12]);
  s.Lon = read_double(f[13]);
  s.EllHeight = read_double(f[14]);
  s.Field16 = read_double(f[15]);
  s.Field17 = read_double(f[16]);
  s.Mode = read_int(f[17]);
  cuts.store(s.Field19, f[18], line);
  s.Field20 = read_int(f[19]);
  s.HDOP = f.size() > 20 ? read_double(f[20]) : -1.0;
  s.VDOP = f.size() > 21 ? read_double(f[21]) : -1.0;
}

void point_from_tokens(const std::vector<std::string_view>& t, TCPTail& p, TextCuts& cuts, int line) {
  cuts.store(p.PointName, t[0], line);
  p.Lat = read_double(t[1]);
  p.Lon = read_double(t[2]);
  p.EllHeight = read_double(t[3]);
  p.N = read_double(t[4]);
  p.E = read_double(t[5]);
  p.PointValue6 = read_double(t[6]);
}

// The ID is "name-session"; the last '-' splits it. Without one (or with it first) the whole ID
// names the point and the session is 1.
void split_id(TCPData2& s) {
  const std::string_view id = text_of(s.ObsId);
  const std::size_t dash = id.rfind('-');
  if (dash == std::string_view::npos || dash == 0) {
    set_text(s.PointName, id);
    s.Session = 1;
    return;
  }
  set_text(s.PointName, id.substr(0, dash));
  s.Session = read_int(id.substr(dash + 1));
}

struct RecordCounts {
  std::size_t sessions = 0;
  std::size_t points = 0;
};

// Counts the session and point lines a read of the stream will turn into records, stopping at the
// first block line that would fail it, and rewinds the stream. Nothing when the stream cannot be
// rewound (then the arrays grow as they fill). The counts are of lines the file holds, each at
// least as long as its fields, so they never ask for more than the records the file makes.
RecordCounts count_records(std::istream& in, const TextJudgement& encoding) {
  const std::istream::pos_type start = in.tellg();
  if (start == std::istream::pos_type(-1)) return {};
  RecordCounts counts;
  {
    LineSource lines(in, encoding);
    std::string line;
    Block block = Block::None;
    while (lines.next(line)) {
      if (is_semicolon_line(line)) {
        block = block_after(kind_of(line));
      } else if (block == Block::Sessions) {
        if (!whole_session_line(line)) break;
        ++counts.sessions;
      } else if (block == Block::Points) {
        if (!whole_point_line(line)) break;
        ++counts.points;
      }
    }
  }
  in.clear();
  in.seekg(start);
  return in ? counts : RecordCounts{};
}

class Reader {
 public:
  Reader(std::istream& in, TControlPointSet& set, const TextJudgement& encoding) : lines_(in, encoding), set_(set) {}
  // Reads the lines into the set: points in file order, sessions in file order (not yet split
  // nor ordered). False on a block line that is not whole.
  bool run();
  int failed_line() const { return failed_line_; }
  ReadProblem problem() const { return problem_; }
  // The number of the last line read.
  int last_line() const { return lines_.line_number(); }
  const std::optional<TextCut>& first_cut() const { return cuts_.first(); }
  const std::optional<EncodingFault>& encoding_fault() const { return lines_.fault(); }

 private:
  bool fail(ReadProblem problem) {
    failed_line_ = lines_.line_number();
    problem_ = problem;
    return false;
  }
  bool session_line(const std::string& line);
  bool point_line(const std::string& line);

  LineSource lines_;
  TControlPointSet& set_;
  std::vector<std::string_view> fields_;
  int failed_line_ = 0;
  ReadProblem problem_ = ReadProblem::None;
  TextCuts cuts_;
};

bool Reader::run() {
  std::string line;
  Block block = Block::None;
  while (lines_.next(line)) {
    if (is_semicolon_line(line)) {
      const SemicolonLine kind = kind_of(line);
      const int at = lines_.line_number();
      if (kind == SemicolonLine::Ellipsoid) cuts_.store(set_.Ellipsoid, tail_from(line, kEllipsoidValueAt), at);
      if (kind == SemicolonLine::Projection) cuts_.store(set_.Projection, tail_from(line, kProjectionValueAt), at);
      if (kind == SemicolonLine::Origin) cuts_.store(set_.Origin, tail_from(line, kOriginValueAt), at);
      block = block_after(kind);
    } else if (block == Block::Sessions) {
      if (!session_line(line)) return false;
    } else if (block == Block::Points) {
      if (!point_line(line)) return false;
    }
    // A line outside the blocks is ignored.
  }
  return true;
}

bool Reader::session_line(const std::string& line) {
  // Every comma separates: an empty field is an empty text or the number 0, and the fields after
  // it stay in their places.
  split_every(line, ',', fields_);
  if (fields_.size() < kRequiredSessionFields) return fail(ReadProblem::ShortSessionLine);
  if (set_.Sessions.size() == kMostRecords) return fail(ReadProblem::TooManyRecords);
  // Built where it stays: a file may hold hundreds of thousands of sessions of 568 bytes.
  session_from_fields(fields_, set_.Sessions.emplace_back(), cuts_, lines_.line_number());
  return true;
}

bool Reader::point_line(const std::string& line) {
  split_blanks(line, fields_);
  if (fields_.size() < kRequiredPointTokens) return fail(ReadProblem::ShortPointLine);
  if (set_.Points.size() == kMostRecords) return fail(ReadProblem::TooManyRecords);
  point_from_tokens(fields_, set_.Points.emplace_back(), cuts_, lines_.line_number());
  return true;
}

// Where a session goes: the point it belongs to, its number and its place in the file.
struct Placement {
  std::int32_t point;
  std::int32_t session;
  std::uint32_t read;
};

// Puts records[order[k]] at k for every k, moving each record once; order must hold every index
// below records.size() once. order is used up.
template <class Records>
void permute_in_place(Records& records, std::vector<std::uint32_t>& order) {
  for (std::uint32_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    // Follow the cycle through start: each place takes the record its order names.
    const typename Records::value_type first = records[start];
    std::uint32_t at = start;
    for (;;) {
      const std::uint32_t from = order[at];
      order[at] = at;
      if (from == start) {
        records[at] = first;
        break;
      }
      records[at] = records[from];
      at = from;
    }
  }
}

// Orders the sessions by point (file order of the points) and session number, keeping the first
// session read for each number; links them to their points and fills each point's start, end,
// session count and variances. Sessions whose name matches no point and numbers below 1 are
// dropped. A point name that occurs twice takes its sessions once, with the first point. The
// sessions are put in their places where they were read: each record moves at most once.
void order_and_link(TControlPointSet& set) {
  auto& sessions = set.Sessions;
  for (TCPData2& s : sessions) split_id(s);

  std::unordered_map<std::string_view, std::int32_t> point_of_name;
  point_of_name.reserve(set.Points.size());
  for (std::size_t j = 0; j < set.Points.size(); ++j) {
    point_of_name.try_emplace(text_of(set.Points[j].PointName), static_cast<std::int32_t>(j));
  }

  std::vector<Placement> kept;
  kept.reserve(sessions.size());
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    if (sessions[i].Session < 1) continue;
    const auto found = point_of_name.find(text_of(sessions[i].PointName));
    if (found == point_of_name.end()) continue;
    kept.push_back({found->second, sessions[i].Session, static_cast<std::uint32_t>(i)});
  }
  std::sort(kept.begin(), kept.end(), [](const Placement& a, const Placement& b) {
    if (a.point != b.point) return a.point < b.point;
    if (a.session != b.session) return a.session < b.session;
    return a.read < b.read;
  });
  // A later session of the same point and number is dropped.
  kept.erase(std::unique(kept.begin(), kept.end(),
                         [](const Placement& a, const Placement& b) {
                           return a.point == b.point && a.session == b.session;
                         }),
             kept.end());
  point_of_name = {};

  // The kept sessions first, in their order; the dropped ones after them, to be cut off.
  std::vector<std::uint32_t> order;
  order.reserve(sessions.size());
  {
    std::vector<bool> taken(sessions.size());
    for (const Placement& p : kept) {
      order.push_back(p.read);
      taken[p.read] = true;
    }
    for (std::uint32_t i = 0; i < sessions.size(); ++i) {
      if (!taken[i]) order.push_back(i);
    }
  }
  permute_in_place(sessions, order);
  sessions.erase(sessions.begin() + static_cast<std::ptrdiff_t>(kept.size()), sessions.end());
  set.SessionCount = static_cast<std::int32_t>(sessions.size());

  for (TCPTail& point : set.Points) point.SessionCount = 0;
  for (std::size_t k = 0; k < sessions.size(); ++k) {
    TCPData2& session = sessions[k];
    session.PointIndex = kept[k].point;
    TCPTail& point = set.Points[static_cast<std::size_t>(session.PointIndex)];
    if (point.SessionCount == 0) std::memcpy(point.Start, session.Start, sizeof point.Start);
    std::memcpy(point.End, session.End, sizeof point.End);
    ++point.SessionCount;
  }

  // Each point's dispersions over the sessions just linked to it.
  std::vector<std::int32_t> point_of;
  point_of.reserve(sessions.size());
  for (const TCPData2& s : sessions) point_of.push_back(s.PointIndex);
  set_point_variances(set.Points, sessions, point_of);
}

}  // namespace

ReadResult read_control_points(std::istream& in, TControlPointSet& set) {
  set.Clear();
  const TextJudgement encoding = detect_text_encoding(in);
  Reader reader(in, set, encoding);
  ReadResult failed = failed_read(SurveyStatus::ControlPointReadFailed);
  try {
    // Sized once from the lines the file holds, so the records are built where they stay and no
    // array is copied as it grows.
    const RecordCounts counts = count_records(in, encoding);
    set.Sessions.reserve(counts.sessions);
    set.Points.reserve(counts.points);
    // A file from which no point is read has nothing to show, whatever else it held: cut off
    // before its point block or inside its key, or no control-point file at all.
    if (!reader.run()) {
      failed.line = reader.failed_line();
      failed.problem = reader.problem();
    } else if (in.bad()) {
      failed.problem = ReadProblem::ReadError;
    } else if (set.Points.empty() && reader.last_line() == 0) {
      failed.problem = ReadProblem::NoPoint;
    } else if (set.Points.empty()) {
      // The points come last: a file read to its end without one ended where they were due. Their
      // key line is named, the line the user finds in the file (or finds misspelt).
      failed.line = reader.last_line();
      failed.problem = ReadProblem::EndedInside;
      failed.detail = cp949("측점 자료(\";측점 데이타:\" 줄 다음의 측점 줄)");
    } else {
      failed.status = SurveyStatus::Ok;
      set.PointCount = static_cast<std::int32_t>(set.Points.size());
      order_and_link(set);
    }
  } catch (const std::bad_alloc&) {
    failed = failed_read(SurveyStatus::ControlPointReadFailed, ReadProblem::OutOfMemory);
  } catch (const std::length_error&) {
    failed = failed_read(SurveyStatus::ControlPointReadFailed, ReadProblem::OutOfMemory);
  }
  // A character the program cannot hold, or a damaged UTF-8 file, ends the lines: the read fails,
  // whatever the reader made of the lines before.
  if (const auto& fault = reader.encoding_fault()) fail_for_encoding(failed, SurveyStatus::ControlPointReadFailed, *fault);
  if (!failed.ok()) {
    set.Clear();
    return failed;
  }
  return good_read(reader.first_cut());
}

SurveyStatus ReadControlPointFile(const std::filesystem::path& path, Ui& ui, TControlPointSet& set) {
  set.Points.clear();
  set.Sessions.clear();
  set.PointCount = 0;
  set.SessionCount = 0;
  RegularFileStream in;
  const RegularFileOpen open = in.open(path);
  if (open != RegularFileOpen::Opened) {
    ui.warn(read_failed_message(from_utf8(path.string()),
                                failed_read(SurveyStatus::ControlPointOpenFailed, open_problem(open))));
    return SurveyStatus::ControlPointOpenFailed;
  }
  const ReadResult result = read_control_points(in, set);
  if (!result.ok()) ui.warn(read_failed_message(from_utf8(path.string()), result));
  if (result.cut) ui.warn(text_cut_message(from_utf8(path.string()), *result.cut));
  return result.status;
}

SurveyStatus ReadControlPointFile(const std::filesystem::path& path, Ui& ui) {
  return ReadControlPointFile(path, ui, ControlPointSet);
}

}  // namespace quorvi

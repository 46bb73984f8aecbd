#include "survey/control_point_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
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

void session_from_fields(const std::vector<std::string_view>& f, TCPData2& s) {
  set_text(s.ObsId, f[0]);
  set_text(s.Start, f[1]);
  set_text(s.End, f[2]);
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
  set_text(s.Field19, f[18]);
  s.Field20 = read_int(f[19]);
  s.HDOP = f.size() > 20 ? read_double(f[20]) : -1.0;
  s.VDOP = f.size() > 21 ? read_double(f[21]) : -1.0;
}

void point_from_tokens(const std::vector<std::string_view>& t, TCPTail& p) {
  set_text(p.PointName, t[0]);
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

class Reader {
 public:
  Reader(std::istream& in, TControlPointSet& set) : lines_(in), set_(set) {}
  bool run();
  int failed_line() const { return failed_line_; }
  std::vector<TCPData2>& sessions() { return work_; }

 private:
  enum class Block { None, Sessions, Points };
  bool read_block(Block block);

  LineSource lines_;
  TControlPointSet& set_;
  std::vector<TCPData2> work_;
  std::vector<std::string_view> fields_;
  int failed_line_ = 0;
};

bool Reader::run() {
  const Keys& k = keys();
  std::string line;
  while (lines_.next(line)) {
    if (line.empty() || line[0] != ';') continue;  // outside a block: ignored
    if (contains(line, k.ellipsoid)) {
      set_text(set_.Ellipsoid, tail_from(line, kEllipsoidValueAt));
    } else if (contains(line, k.projection)) {
      set_text(set_.Projection, tail_from(line, kProjectionValueAt));
    } else if (contains(line, k.origin)) {
      set_text(set_.Origin, tail_from(line, kOriginValueAt));
    } else if (contains(line, k.sessions)) {
      if (!read_block(Block::Sessions)) return false;
    } else if (contains(line, k.points)) {
      if (!read_block(Block::Points)) return false;
    }
  }
  return true;
}

bool Reader::read_block(Block block) {
  std::string line;
  while (lines_.next(line)) {
    if (!line.empty() && line[0] == ';') {
      lines_.put_back(line);
      return true;
    }
    if (block == Block::Sessions) {
      // Every comma separates: an empty field is an empty text or the number 0, and the fields
      // after it stay in their places.
      split_every(line, ',', fields_);
      if (fields_.size() < kRequiredSessionFields) {
        failed_line_ = lines_.line_number();
        return false;
      }
      TCPData2 session;
      session_from_fields(fields_, session);
      work_.push_back(session);
    } else {
      split_blanks(line, fields_);
      if (fields_.size() < kRequiredPointTokens) {
        failed_line_ = lines_.line_number();
        return false;
      }
      TCPTail point;
      point_from_tokens(fields_, point);
      set_.Points.push_back(point);
    }
  }
  return true;
}

// Orders the sessions by point (file order of the points) and session number, keeping the first
// session read for each number; links them to their points and fills each point's start, end,
// session count and variances. Sessions whose name matches no point and numbers below 1 are
// dropped. A point name that occurs twice takes its sessions once, with the first point.
void order_and_link(std::vector<TCPData2>& work, TControlPointSet& set) {
  for (TCPData2& s : work) split_id(s);

  std::unordered_map<std::string_view, std::vector<std::size_t>> by_name;
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (work[i].Session >= 1) by_name[text_of(work[i].PointName)].push_back(i);
  }

  set.Sessions.clear();
  for (std::size_t j = 0; j < set.Points.size(); ++j) {
    TCPTail& point = set.Points[j];
    point.SessionCount = 0;
    const auto found = by_name.find(text_of(point.PointName));
    if (found == by_name.end()) continue;
    std::vector<std::size_t> group = std::move(found->second);
    by_name.erase(found);  // a later point of the same name finds nothing
    std::stable_sort(group.begin(), group.end(),
                     [&work](std::size_t a, std::size_t b) { return work[a].Session < work[b].Session; });
    std::int32_t last_session = 0;
    for (const std::size_t index : group) {
      if (work[index].Session == last_session) continue;  // a later duplicate
      last_session = work[index].Session;
      TCPData2 session = work[index];
      session.PointIndex = static_cast<std::int32_t>(j);
      if (point.SessionCount == 0) std::memcpy(point.Start, session.Start, sizeof point.Start);
      std::memcpy(point.End, session.End, sizeof point.End);
      ++point.SessionCount;
      set.Sessions.push_back(session);
    }
  }
  set.SessionCount = static_cast<std::int32_t>(set.Sessions.size());

  // Each point's dispersions over the sessions just linked to it.
  std::vector<std::int32_t> point_of;
  point_of.reserve(set.Sessions.size());
  for (const TCPData2& s : set.Sessions) point_of.push_back(s.PointIndex);
  set_point_variances(set.Points, set.Sessions, point_of);
}

}  // namespace

ReadResult read_control_points(std::istream& in, TControlPointSet& set) {
  set.Clear();
  Reader reader(in, set);
  bool ok = false;
  try {
    ok = reader.run() && !in.bad();
    if (ok) {
      set.PointCount = static_cast<std::int32_t>(set.Points.size());
      order_and_link(reader.sessions(), set);
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    set.Clear();
    return ReadResult{SurveyStatus::ControlPointReadFailed, reader.failed_line()};
  }
  return ReadResult{};
}

SurveyStatus ReadControlPointFile(const std::filesystem::path& path, Ui& ui) {
  ControlPointSet.Points.clear();
  ControlPointSet.Sessions.clear();
  ControlPointSet.PointCount = 0;
  ControlPointSet.SessionCount = 0;
  std::ifstream in;
  if (!survey_detail::open_input(path, in)) {
    ui.warn(status_message(SurveyStatus::ControlPointOpenFailed));
    return SurveyStatus::ControlPointOpenFailed;
  }
  const ReadResult result = read_control_points(in, ControlPointSet);
  if (!result.ok()) ui.warn(status_message(result.status));
  return result.status;
}

}  // namespace quorvi

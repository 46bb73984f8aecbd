// Control-point files (*.CDF): any input ends in success or [A0006], a successful read has points
// and leaves sessions ordered by point and number and linked to points of their name, and the set
// saved as a control-point project file opens with the same data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "survey/control_point_reader.h"
#include "survey/fixed_text.h"
#include "survey/round_trip.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  TControlPointSet set;
  const ReadResult result = read_control_points(in, set);
  if (set.PointCount != static_cast<std::int32_t>(set.Points.size())) std::abort();
  if (set.SessionCount != static_cast<std::int32_t>(set.Sessions.size())) std::abort();
  if (!result.ok() && (!set.Points.empty() || !set.Sessions.empty())) std::abort();
  if (result.ok() && set.Points.empty()) std::abort();
  std::int32_t last_point = 0, last_session = 0;
  for (const TCPData2& s : set.Sessions) {
    if (s.PointIndex < 0 || s.PointIndex >= set.PointCount) std::abort();
    if (text_of(s.PointName) != text_of(set.Points[static_cast<std::size_t>(s.PointIndex)].PointName)) std::abort();
    if (s.Session < 1) std::abort();
    if (s.PointIndex < last_point || (s.PointIndex == last_point && s.Session <= last_session && last_session > 0)) {
      std::abort();
    }
    if (s.PointIndex != last_point) last_session = 0;
    last_point = s.PointIndex;
    last_session = s.Session;
  }
  for (const TCPTail& p : set.Points) {
    if (p.SessionCount < 0 || p.SessionCount > set.SessionCount) std::abort();
  }
  if (result.ok()) test::abort_if_broken(test::control_point_file_round_trip(bytes));
  return 0;
}

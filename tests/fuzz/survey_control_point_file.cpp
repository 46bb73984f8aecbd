// Control-point project files (*.ZQG, versions 1.1 and 1.2): any input ends in success or a load
// code; what loads, saves into a file that opens with the same data and saves into the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "survey/control_point_file.h"
#include "survey/round_trip.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TControlPointSet set;
  std::istringstream in(bytes);
  const ProjectLoadResult result = load_control_point(in, set);
  if (set.PointCount != static_cast<std::int32_t>(set.Points.size())) std::abort();
  if (set.SessionCount != static_cast<std::int32_t>(set.Sessions.size())) std::abort();
  for (const TCPData2& s : set.Sessions) {
    if (s.PointIndex < -1 || s.PointIndex >= set.PointCount) std::abort();
  }
  if (!result.ok()) return 0;
  if (!result.limits || !result.headers) std::abort();
  test::abort_if_broken(test::control_point_round_trip(bytes));
  return 0;
}

// Control-point project files (*.ZQG, versions 1.1 and 1.2): any input ends in success or a load
// code; what loads, saves into a file that loads again with the same counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "survey/control_point_file.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TControlPointSet set;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const ProjectLoadResult result = load_control_point(in, set);
  if (set.PointCount != static_cast<std::int32_t>(set.Points.size())) std::abort();
  if (set.SessionCount != static_cast<std::int32_t>(set.Sessions.size())) std::abort();
  for (const TCPData2& s : set.Sessions) {
    if (s.PointIndex < -1 || s.PointIndex >= set.PointCount) std::abort();
  }
  if (!result.ok()) return 0;
  if (!result.limits || !result.headers) std::abort();
  std::istringstream again(control_point_file_text(set, *result.limits, *result.headers, result.height_method));
  TControlPointSet reread;
  const ProjectLoadResult second = load_control_point(again, reread);
  if (!second.ok()) std::abort();
  if (reread.PointCount != set.PointCount || reread.SessionCount != set.SessionCount) std::abort();
  if (second.height_method != result.height_method) std::abort();
  return 0;
}

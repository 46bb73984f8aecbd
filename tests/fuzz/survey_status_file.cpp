// Status project files (*.ZQH): any input ends in success or a load code; what loads, saves into
// a file that loads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "survey/status_file.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMeasurementSet set;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const ProjectLoadResult result = load_status(in, set);
  if (set.HeadCount != static_cast<std::int32_t>(set.Heads.size())) std::abort();
  if (set.ObservationCount != static_cast<std::int32_t>(set.Observations.size())) std::abort();
  for (const TGPSData& d : set.Observations) {
    if (d.HeadIndex < 0 || d.HeadIndex >= set.HeadCount) std::abort();
  }
  if (!result.ok()) return 0;
  if (!result.limits || !result.headers) std::abort();
  std::istringstream again(status_file_text(set, *result.limits, *result.headers, result.height_method));
  TMeasurementSet reread;
  const ProjectLoadResult second = load_status(again, reread);
  if (!second.ok()) std::abort();
  if (reread.ObservationCount != set.ObservationCount) std::abort();
  if (second.height_method != result.height_method) std::abort();
  return 0;
}

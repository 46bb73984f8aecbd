// Status project files (*.ZQH): any input ends in success or a load code; what loads, saves into a
// file that opens with the same data and saves into the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "survey/round_trip.h"
#include "survey/status_file.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TMeasurementSet set;
  std::istringstream in(bytes);
  const ProjectLoadResult result = load_status(in, set);
  if (set.HeadCount != static_cast<std::int32_t>(set.Heads.size())) std::abort();
  if (set.ObservationCount != static_cast<std::int32_t>(set.Observations.size())) std::abort();
  for (const TGPSData& d : set.Observations) {
    if (d.HeadIndex < 0 || d.HeadIndex >= set.HeadCount) std::abort();
  }
  if (!result.ok()) return 0;
  if (!result.limits || !result.headers) std::abort();
  test::abort_if_broken(test::status_round_trip(bytes));
  return 0;
}

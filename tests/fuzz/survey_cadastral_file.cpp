// Cadastral project files (*.ZQJ): any input ends in success or a load code; a failed load leaves
// the set and the header records empty; what loads, saves into a file that opens with the same
// data and saves into the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "survey/cadastral_file.h"
#include "survey/round_trip.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  const HeaderRecords headers{f4, f6, f7, f14};
  TMeasurementSet set;
  std::istringstream in(bytes);
  const ReadResult result = load_cadastral(in, set, headers);
  if (set.HeadCount != static_cast<std::int32_t>(set.Heads.size())) std::abort();
  if (set.ObservationCount != static_cast<std::int32_t>(set.Observations.size())) std::abort();
  for (const TGPSData& d : set.Observations) {
    if (d.HeadIndex < 0 || d.HeadIndex >= set.HeadCount) std::abort();
  }
  if (!result.ok()) {
    if (!set.Heads.empty() || !set.Observations.empty() || f4.Count != 0 || f14.Count != 0) std::abort();
    return 0;
  }
  test::abort_if_broken(test::cadastral_round_trip(bytes));
  return 0;
}

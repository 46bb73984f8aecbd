// Measurement files (*.ELT, *.RAW) of both kinds: any input ends in success or the read-failure
// code, a successful read leaves a consistent set, and the set saved as the kind's project file
// opens with the same data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "survey/measurement_reader.h"
#include "survey/round_trip.h"

using namespace quorvi;

static void check(const TMeasurementSet& set, const ReadResult& result) {
  if (set.HeadCount != static_cast<std::int32_t>(set.Heads.size())) std::abort();
  if (set.ObservationCount != static_cast<std::int32_t>(set.Observations.size())) std::abort();
  if (!result.ok() && (!set.Heads.empty() || !set.Observations.empty())) std::abort();
  for (const TGPSData& d : set.Observations) {
    if (d.HeadIndex < 0 || d.HeadIndex >= set.HeadCount) std::abort();
  }
  for (std::size_t i = 0; i < set.Heads.size(); ++i) {
    for (std::size_t j = i + 1; j < set.Heads.size(); ++j) {
      if (heads_equal(set.Heads[i], set.Heads[j])) std::abort();
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const MeasurementKind kind : {MeasurementKind::Cadastral, MeasurementKind::Status}) {
    std::istringstream in(bytes);
    TMeasurementSet set;
    const ReadResult result = read_measurement(in, set, kind);
    check(set, result);
    if (result.ok()) test::abort_if_broken(test::measurement_round_trip(bytes, kind));
  }
  return 0;
}

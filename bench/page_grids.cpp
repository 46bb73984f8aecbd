// The page rules over large grids, for a record of n sessions, two per point, each point's sessions
// one after the other (as a control-point file lists them): grouping the rows of the VRS record by
// point, and the regulation check of the record with every point's dispersions over their limits.
// `per_row` is the time of one round over n, so sizes compare directly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pages/grid2.h"
#include "pages/grid_fills.h"
#include "pages/regulation_check.h"
#include "platform/string_grid.h"

namespace quorvi {
namespace {

StringGrid VrsRecord(int sessions) {
  StringGrid grid = grid2::Make();
  grid.SetRowCount(sessions + 1);
  for (int r = 1; r <= sessions; ++r) {
    const std::string name = "P" + std::to_string((r - 1) / 2);
    grid.SetCell(grid2::kPointName, r, name);
    grid.SetCell(grid2::kPoint, r, name);
    for (int c : {grid2::kMeanN, grid2::kMeanE, grid2::kMeanEllHeight}) grid.SetCell(c, r, "453210.123");
  }
  return grid;
}

void BM_GroupPointRows(benchmark::State& state) {
  const int sessions = static_cast<int>(state.range(0));
  const StringGrid record = VrsRecord(sessions);
  for (auto _ : state) {
    state.PauseTiming();
    StringGrid grid = record;
    state.ResumeTiming();
    GroupPointRows(grid);
    benchmark::DoNotOptimize(grid.Cell(grid2::kPointName, 2).size());
  }
  state.counters["per_row"] =
      benchmark::Counter(sessions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GroupPointRows)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Every point fails its dispersion limits, so each one marks the means on its first row.
void BM_CheckRegulations(benchmark::State& state) {
  const int sessions = static_cast<int>(state.range(0));
  const std::vector<CheckRow> rows = CheckRowsOf(VrsRecord(sessions));
  std::vector<std::string> names;
  for (int p = 0; p < sessions / 2; ++p) names.push_back("P" + std::to_string(p));
  std::vector<PointDispersion> points;
  for (const std::string& name : names) points.push_back({name, 0.01, 0.01, 0.04});
  const std::vector<int> modes(rows.size(), 4);
  RegulationLimits limits;
  limits.pdop = 3.0;
  limits.satellites = 0;
  limits.horizontal_rms = 0.05;
  limits.vertical_rms = 0.1;
  limits.horizontal_sd = 0.05;
  limits.vertical_sd = 0.1;
  limits.mode = 4;
  for (auto _ : state) {
    const std::vector<RowVerdict> verdicts = CheckRegulations(limits, rows, points, modes);
    benchmark::DoNotOptimize(verdicts.data());
  }
  state.counters["per_row"] =
      benchmark::Counter(sessions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CheckRegulations)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvi

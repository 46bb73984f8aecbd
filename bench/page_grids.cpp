// The page rules over large grids: grouping the rows of the VRS record by point, for a record of
// n sessions, two per point, each point's sessions one after the other (as a control-point file
// lists them). `per_row` is the time of one round over n, so sizes compare directly.
#include <benchmark/benchmark.h>

#include <string>

#include "pages/grid2.h"
#include "pages/grid_fills.h"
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

}  // namespace
}  // namespace quorvi

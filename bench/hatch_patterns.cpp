// The pattern lines of a hatch as dense as one drawing load's budget allows: a square crossed by
// 900,000 lines, each cut by the square's two sides. This is the most a damaged or hostile drawing
// can ask of one hatch family; the crossings are placed by line and each line's few are sorted.
#include <benchmark/benchmark.h>

#include <vector>

#include "cad/model/hatch_patterns.h"

namespace quorvi {
namespace {

void DensestFamily(benchmark::State& state) {
  TsgHatchPatternLine line;
  line.Angle = 0.0;
  line.Offset = TFPoint{0.0, 100.0 / 900000.0, 0.0};
  const TFRect box{{0.0, 100.0, 0.0}, {100.0, 0.0, 0.0}};
  TsgBorderPolyline square{{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}, {0.0, 0.0}};
  const std::vector<TsgBorderPolyline> borders{square};
  for (auto _ : state) {
    TsgHatchBudget budget;
    std::size_t spans = 0;
    const std::uint8_t kind = ClipHatchFamily(
        line, box, borders, [&](const TFPoint&, const TFPoint&, const TFPoint&) { return ++spans != 0; }, budget);
    benchmark::DoNotOptimize(kind);
    benchmark::DoNotOptimize(spans);
  }
}
BENCHMARK(DensestFamily)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvi

// The pattern lines of a hatch as dense as one drawing load's budget allows: a square crossed by
// 900,000 lines, each cut by the square's two sides. This is the most a damaged or hostile drawing
// can ask of one hatch family; the crossings are placed by line and each line's few are sorted.
// Then the load of a damaged drawing of a few hundred bytes whose two hatches ask for a million
// lines each: what a small file can make its hatches cost.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <sstream>
#include <string>
#include <vector>

#include "../tests/tools/dwg_small_drawing.h"
#include "cad/formats/dwg/dwg_image.h"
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

// Peak memory is the process's: run this benchmark alone (--benchmark_filter) to read it.
void LoadSmallDamagedHatches(benchmark::State& state) {
  const std::string file = dwgsample::HatchesDrawing(2, 1.0, 1.0 / 999000.0);
  for (auto _ : state) {
    TsgDWGImage image;
    std::istringstream in(file);
    image.LoadFromStream(in);
    benchmark::DoNotOptimize(image.SkippedObjects());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_bytes"] = static_cast<double>(file.size());
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(LoadSmallDamagedHatches)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvi

// The pattern lines of a hatch as dense as one drawing load's budget allows: a square crossed by
// 900,000 lines, each cut by the square's two sides. This is the most a damaged or hostile drawing
// can ask of one hatch family; the crossings are placed by line and each line's few are sorted.
// Then loads of small drawings: damaged ones of a few hundred bytes whose hatches ask for a million
// lines each, ones that spend all a small file may spend on its hatches, and ones that draw whole:
// what a small file can make its hatches cost.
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

// Peak memory is the process's: run one of these benchmarks alone (--benchmark_filter) to read it.
void LoadSmallHatches(benchmark::State& state, int count, double spacing, std::vector<double> dashes) {
  const std::string file = dwgsample::HatchesDrawing(count, 1.0, spacing, dashes);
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
// Damaged drawings of 618 and 735 bytes whose hatches ask for a million lines each.
BENCHMARK_CAPTURE(LoadSmallHatches, damaged_618, 2, 1.0 / 999000.0, std::vector<double>{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadSmallHatches, damaged_735, 3, 1.0 / 999000.0, std::vector<double>{})
    ->Unit(benchmark::kMillisecond);
// Drawings of a few hundred bytes that spend all the floor of a small file: its steps on 222,000
// lines, and its points on half a million dashes.
BENCHMARK_CAPTURE(LoadSmallHatches, floor_lines, 1, 1.0 / 222000.0, std::vector<double>{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadSmallHatches, floor_dashes, 1, 1.0 / 1000.0, std::vector<double>{0.001, -0.001})
    ->Unit(benchmark::kMillisecond);
// Small drawings that draw whole: five hatches of 10,000 lines (969 bytes), 200 hatches of 4,096
// dashes each (27 KB).
BENCHMARK_CAPTURE(LoadSmallHatches, five_of_10000_lines, 5, 1.0 / 10000.0, std::vector<double>{})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadSmallHatches, dashed_200, 200, 1.0 / 32.0, std::vector<double>{1.0 / 256.0, -1.0 / 256.0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvi

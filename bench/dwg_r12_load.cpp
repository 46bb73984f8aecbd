// Loading the R12-and-older drawings of the shared fixtures from memory into a new model, each
// drawing a benchmark of its own (skipped with a message when the fixtures are absent).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/model/converter.h"

namespace {

using namespace quorvi;

// The shared fixtures sit beside the project folder, which holds this file's folder.
std::filesystem::path SharedDir() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared";
}

void LoadDrawing(benchmark::State& state, const char* name) {
  const auto path = SharedDir() / "fixtures" / "dwg" / name;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  for (auto _ : state) {
    TsgDXFConverter conv;
    conv.InitializeSections();
    conv.SetLoading(true, nullptr);
    ReadDwg12(conv, bytes.data(), bytes.size());
    conv.SetLoading(false, nullptr);
    benchmark::DoNotOptimize(conv.GetLoadedCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK_CAPTURE(LoadDrawing, r9, "r9/entities.dwg");
BENCHMARK_CAPTURE(LoadDrawing, r10, "r10/entities.dwg");
BENCHMARK_CAPTURE(LoadDrawing, r11_3d, "r11/entities-3d.dwg");
BENCHMARK_CAPTURE(LoadDrawing, r2_6, "r2.6/entities.dwg");

}  // namespace

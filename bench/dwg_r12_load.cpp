// Loading R12-and-older drawings from memory into a new model, each drawing a benchmark of its own:
// the drawings of the shared fixtures (skipped with a message when the fixtures are absent), the
// largest template, and form-like R12 drawings of 256 KB, 1 MB and 4 MB written by the template
// writer, whose times show how a load grows with the drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/model/converter.h"
#include "platform/codepage.h"
#include "forms.h"
#include "r12_writer.h"

namespace {

using namespace quorvi;

// The shared fixtures sit beside the project folder, which holds this file's folder; a checkout
// elsewhere names them in QUORVI_SHARED_DIR.
std::filesystem::path SharedDir() {
  if (const char* dir = std::getenv("QUORVI_SHARED_DIR"); dir != nullptr && *dir != '\0') return dir;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared";
}

void Load(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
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

void LoadDrawing(benchmark::State& state, const char* name) {
  const auto path = SharedDir() / "fixtures" / "dwg" / name;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  Load(state, bytes);
}

void LoadTemplate(benchmark::State& state) {
  for (const templates::TemplateForm& form : templates::AllForms()) {
    if (form.FileName == "f7d001.dll") {
      Load(state, templates::WriteR12(form.Drawing));
      return;
    }
  }
  state.SkipWithError("no template f7d001.dll");
}

// A form of `rows` rows of ruled lines and labels, each with a wide polyline when asked, over forty
// layers, as the templates are drawn.
templates::R12Drawing FormOfRows(int rows, bool polylines) {
  templates::R12Drawing d;
  d.Layers.push_back({"0", 7, false});
  for (int i = 1; i < 40; ++i) d.Layers.push_back({"L" + std::to_string(i), 1 + i % 7, false});
  const std::string label = cp949("관측 기록 12");
  for (int row = 0; row < rows; ++row) {
    const double y = 6.5 * row;
    const int layer = 1 + row % 39;
    for (int col = 0; col < 4; ++col)
      d.Entities.push_back(templates::R12Entity::Of(templates::R12Line{layer, {30.0 * col, y}, {30.0 * col, y + 6.5}}));
    for (int col = 0; col < 3; ++col)
      d.Entities.push_back(
          templates::R12Entity::Of(templates::R12Text{layer, {30.0 * col + 15, y + 3}, 2.5, label, col % 3, 2}));
    if (polylines)
      d.Entities.push_back(templates::R12Entity::Of(
          templates::R12Polyline{layer, {{0, y}, {90, y}, {90, y + 6.5}, {0, y + 6.5}}, 0.5, true}));
  }
  return d;
}

// A form of about `kib` KB.
std::vector<std::uint8_t> FormOfSize(std::size_t kib, bool polylines) {
  constexpr int kSample = 64;
  const std::size_t perRow = templates::WriteR12(FormOfRows(kSample, polylines)).size() / kSample;
  return templates::WriteR12(FormOfRows(static_cast<int>(kib * 1024 / perRow), polylines));
}

// Arguments: the size in KB, and 1 for a polyline in every row (without, the form has no
// sequences, which readers of the format before the SEQEND's address was read could not load
// beyond 64 KB).
void LoadForm(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FormOfSize(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  state.counters["KB"] = static_cast<double>(bytes.size()) / 1024;
  Load(state, bytes);
}

BENCHMARK_CAPTURE(LoadDrawing, r9, "r9/entities.dwg");
BENCHMARK_CAPTURE(LoadDrawing, r10, "r10/entities.dwg");
BENCHMARK_CAPTURE(LoadDrawing, r11_3d, "r11/entities-3d.dwg");
BENCHMARK_CAPTURE(LoadDrawing, r2_6, "r2.6/entities.dwg");
BENCHMARK(LoadTemplate)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadForm)
    ->ArgNames({"KB", "polylines"})
    ->ArgsProduct({{256, 1024, 4096}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

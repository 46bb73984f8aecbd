// Saving drawings as DXF: the largest real DWG fixture loaded and written (what "DXF 저장" of a
// loaded template costs), and a generated drawing of 100,000 lines and 100,000 Hangul texts
// written. The files go through the writer's own file sink to a file in the temporary folder
// (emptied for every run); bytes processed are the DXF bytes written. "peak_MB" is the process's peak resident size after the runs: run one
// benchmark per process (--benchmark_filter) to read it for that benchmark alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace {

using namespace quorvi;

std::filesystem::path SharedDir() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared";
}

// Writes the drawing through the writer's file sink; the number of bytes written.
std::int64_t WriteToFile(TsgDXFExportPicture& picture) {
  const std::string path = (std::filesystem::temp_directory_path() / "quorvi_bench_dxf_write.dxf").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  TsgDXFFileSink sink(fd, path);
  TsgCADtoDXF(&picture).SaveToStream(sink);
  sink.Finish();
  const std::int64_t written = sink.Mark();
  ::close(fd);
  ::unlink(path.c_str());
  return written;
}

void ReportPeak(benchmark::State& state) {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void DwgLoadAndDxfWrite(benchmark::State& state, const char* name) {
  const auto path = SharedDir() / "fixtures" / "dwg" / name;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  std::int64_t written = 0;
  for (auto _ : state) {
    std::istringstream stream(bytes);
    TsgDWGImage image;
    image.LoadFromStream(stream);
    TsgDXFPictureData picture(image.Converter());
    picture.Extents = image.Extents();
    written = WriteToFile(picture);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * written);
  state.counters["dxf_MB"] = static_cast<double>(written) / 1e6;
  ReportPeak(state);
}

void DxfWriteOnly(benchmark::State& state, const char* name) {
  const auto path = SharedDir() / "fixtures" / "dwg" / name;
  if (!std::filesystem::exists(path)) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  TsgDWGImage image;
  image.LoadFromFile(path.string());
  TsgDXFPictureData picture(image.Converter());
  picture.Extents = image.Extents();
  std::int64_t written = 0;
  for (auto _ : state) written = WriteToFile(picture);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * written);
  state.counters["dxf_MB"] = static_cast<double>(written) / 1e6;
  ReportPeak(state);
}

// 100,000 lines and 100,000 texts ("측점1" … on layer "측점"), as a surveyed area of many points.
void GeneratedDrawing(benchmark::State& state) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  TsgDXFLayer* lines = conv.LayerByName("L001");
  TsgDXFLayer* names = conv.LayerByName(cp949("측점"));
  TsgDXFBlock* space = conv.FEntities();
  const std::string prefix = cp949("측점");
  for (int i = 0; i < 100000; ++i) {
    const double x = (i % 400) * 10.0, y = (i / 400) * 10.0;
    auto* line = new TsgDXFLine();
    line->SetPoint({x, y, 0.0});
    line->SetPoint1({x + 7.5, y + 2.5, 0.0});
    line->SetLayer(lines);
    space->AddEntity(line);
    conv.Loads(line);
    auto* text = new TsgDXFText();
    text->SetTextValue(prefix + format_int(i + 1));
    text->SetPoint({x + 1.0, y + 1.0, 0.0});
    text->SetHeight(2.5);
    text->SetLayer(names);
    space->AddEntity(text);
    conv.Loads(text);
  }
  conv.SetLoading(false, nullptr);
  TsgDXFPictureData picture(&conv);
  std::int64_t written = 0;
  for (auto _ : state) written = WriteToFile(picture);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * written);
  state.counters["dxf_MB"] = static_cast<double>(written) / 1e6;
  ReportPeak(state);
}

BENCHMARK_CAPTURE(DwgLoadAndDxfWrite, example_2000, "example_2000.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DxfWriteOnly, example_2000, "example_2000.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK(GeneratedDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

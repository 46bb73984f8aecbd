// Loading the R13-to-2010 example drawings of the shared fixtures through the DWG picture, each a
// benchmark of its own, and the small drawings of one point of each version; loading drawings of
// 20,000 and 100,000 lines. Each of these loads one drawing again and again in one process, as
// reopening it does, and counts the minor page faults of each load after the first
// (faults_per_load): pages the system had to hand out zeroed, which a load that gives its memory
// back at its end pays for again at the next. Rebuilding the 2007 drawing's sections alone
// (Reed-Solomon decoding and decompression of its pages, the part of its load the older versions
// do not have); loading the 2000 drawing and saving it as DXF; loading a drawing of one polyline
// of 20,000 vertices with and without bulges, and flattening such a polyline alone; loading
// drawings of 1, 4 and 16 MB of records the model does not keep (their check values are worked out
// all the same), and the check value alone over a megabyte; loading the 2000 drawing whose object
// map names tens of thousands of offsets inside its objects.
// Peak memory and page faults are the process's: run one benchmark at a time (--benchmark_filter)
// to read peak memory; the faults of one benchmark depend on what the heap holds from the ones
// before it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_crc16.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dwg/sections_2007.h"
#include "cad/formats/dxf/dxf_picture.h"
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/blocks.h"
#include "cad/model/layouts.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"
#include "../tests/cad/formats/dwg_model_walk.h"
#include "../tests/tools/dwg_object_map.h"
#include "../tests/tools/dwg_small_drawing.h"

namespace {

using namespace quorvi;
using dwgsample::LargeRecordsDrawing;
using dwgsample::LinesDrawing;
using dwgsample::PolylineDrawing;

// The shared fixtures sit beside the project folder, which holds this file's folder.
std::filesystem::path SharedDir() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "shared";
}

void PeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::int64_t MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Runs `load` once, then once per iteration, and reports the minor page faults of the iterations
// per load: after the first load every page a load needs should be in the process already.
template <class Load>
void RepeatLoads(benchmark::State& state, const Load& load) {
  load();
  const std::int64_t before = MinorFaults();
  for (auto _ : state) load();
  state.counters["faults_per_load"] =
      benchmark::Counter(static_cast<double>(MinorFaults() - before), benchmark::Counter::kAvgIterations);
}

void LoadDrawing(benchmark::State& state, const char* name) {
  const auto path = SharedDir() / "fixtures" / "dwg" / name;
  if (!std::filesystem::exists(path)) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  RepeatLoads(state, [&] {
    TsgDWGImage image;
    image.LoadFromFile(path.string());
    benchmark::DoNotOptimize(image.Converter());
  });
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
  PeakMemory(state);
}

BENCHMARK_CAPTURE(LoadDrawing, r13, "example_r13.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadDrawing, r14, "example_r14.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadDrawing, r2000, "example_2000.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadDrawing, r2004, "example_2004.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadDrawing, r2007, "example_2007.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadDrawing, r2010, "example_2010.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadDrawing, point2000, "2000/Point.dwg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadDrawing, point2004, "2004/Point.dwg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadDrawing, point2007, "2007/Point.dwg")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoadDrawing, point2010, "2010/Point.dwg")->Unit(benchmark::kMicrosecond);

// Loads a drawing held in memory; the entities of its model space.
std::int32_t LoadFromMemory(const std::string& file) {
  std::istringstream in(file);
  TsgDWGImage image;
  image.LoadFromStream(in);
  return image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->GetCount();
}

// A drawing of state.range(0) lines: an object map of as many entries, each object kept.
void LoadLinesDrawing(benchmark::State& state) {
  const std::string file = LinesDrawing(static_cast<int>(state.range(0)));
  std::int32_t entities = 0;
  RepeatLoads(state, [&] {
    entities = LoadFromMemory(file);
    benchmark::DoNotOptimize(entities);
  });
  state.counters["entities"] = static_cast<double>(entities);
  PeakMemory(state);
}

BENCHMARK(LoadLinesDrawing)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The 2007 drawing's pages decoded and decompressed into the image the object reader then reads:
// the whole-load case above less this is what the 2007 path shares with the others.
void Rebuild2007(benchmark::State& state) {
  const auto path = SharedDir() / "fixtures" / "dwg" / "example_2007.dwg";
  if (!std::filesystem::exists(path)) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    std::vector<std::uint8_t> image = RebuildDwg2007(file.data(), file.size());
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

BENCHMARK(Rebuild2007)->Unit(benchmark::kMillisecond);

void LoadAndSaveDxf(benchmark::State& state) {
  const auto path = SharedDir() / "fixtures" / "dwg" / "example_2000.dwg";
  if (!std::filesystem::exists(path)) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  const std::string out = (std::filesystem::temp_directory_path() / "quorvi_bench_example_2000.dxf").string();
  for (auto _ : state) {
    TsgDWGImage image;
    image.LoadFromFile(path.string());
    TsgDXFPictureData picture(image.Converter());
    picture.Extents = image.Extents();
    TsgCADtoDXF writer(&picture);
    writer.SaveToFile(out);
  }
  std::filesystem::remove(out);
  PeakMemory(state);
}

BENCHMARK(LoadAndSaveDxf)->Unit(benchmark::kMillisecond);

// Loading a drawing that holds one polyline of 20,000 vertices, straight (state.range(0) = 0) or
// each segment bulged (1).
void LoadPolylineDrawing(benchmark::State& state) {
  const std::string file = PolylineDrawing(20000, state.range(0) != 0);
  std::int32_t entities = 0;
  for (auto _ : state) {
    entities = LoadFromMemory(file);
    benchmark::DoNotOptimize(entities);
  }
  state.counters["entities"] = static_cast<double>(entities);
}

BENCHMARK(LoadPolylineDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same drawings loaded and saved as DXF, as the program opens a drawing and saves it.
void LoadAndSavePolylineDrawing(benchmark::State& state) {
  const std::string file = PolylineDrawing(20000, state.range(0) != 0);
  const std::string out = (std::filesystem::temp_directory_path() / "quorvi_bench_polyline.dxf").string();
  for (auto _ : state) {
    std::istringstream in(file);
    TsgDWGImage image;
    image.LoadFromStream(in);
    TsgDXFPictureData picture(image.Converter());
    picture.Extents = image.Extents();
    TsgCADtoDXF writer(&picture);
    writer.SaveToFile(out);
  }
  std::filesystem::remove(out);
}

BENCHMARK(LoadAndSavePolylineDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One polyline of 20,000 vertices on a wave, each segment bulged (state.range(0) = 1) or straight.
void FlattenPolyline(benchmark::State& state) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  TsgDXFLWPolyline polyline;
  for (int i = 0; i < 20000; ++i) {
    auto* v = new TsgDXFVertex();
    v->SetPoint(TFPoint{i * 1.0, std::sin(i * 0.1), 0.0});
    if (state.range(0) != 0) v->SetBulge(i % 2 == 0 ? 0.4 : -0.25);
    polyline.AddEntity(v);
  }
  for (auto _ : state) {
    polyline.Loaded(&conv);
    benchmark::DoNotOptimize(polyline.PointCount());
  }
  state.counters["points"] = static_cast<double>(polyline.PointCount());
}

BENCHMARK(FlattenPolyline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A drawing of one line beside 16 records of 64 KB per megabyte of state.range(0): the load's cost
// beyond the line is finding each object and working out its check value, and grows with the
// drawing's size.
void LoadLargeRecordsDrawing(benchmark::State& state) {
  const std::string file = LargeRecordsDrawing(static_cast<int>(state.range(0)) * 16, 65536);
  std::int32_t entities = 0;
  for (auto _ : state) {
    entities = LoadFromMemory(file);
    benchmark::DoNotOptimize(entities);
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

BENCHMARK(LoadLargeRecordsDrawing)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// The 2000 drawing with its object map written anew and state.range(0) entries more, under handles
// of their own, whose offsets are spread over its objects (nearly all inside one, as a damaged or
// hostile map may give them): each is judged by a few reads and left out and counted. 0 is the
// drawing itself with the map written anew.
void LoadStrayEntries(benchmark::State& state) {
  const auto path = SharedDir() / "fixtures" / "dwg" / "example_2000.dwg";
  if (!std::filesystem::exists(path)) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  const std::string bytes = dwgtest::LoadBytes(path);
  std::vector<dwgsample::MapEntry> entries;
  for (const auto& [handle, offset] : dwgtest::ObjectMap(bytes)) entries.push_back(dwgsample::MapEntry{handle, offset});
  const std::string file = dwgsample::WithObjectMap(
      bytes, dwgsample::EncodeObjectMap(dwgsample::WithStrayEntries(entries, static_cast<std::size_t>(state.range(0))), true));
  std::int64_t skipped = 0;
  for (auto _ : state) {
    std::istringstream in(file);
    TsgDWGImage image;
    image.LoadFromStream(in);
    skipped = image.SkippedObjects();
    benchmark::DoNotOptimize(image.Converter());
  }
  state.counters["skipped"] = static_cast<double>(skipped);
  state.counters["file_kb"] = static_cast<double>(file.size()) / 1024.0;
  PeakMemory(state);
}

BENCHMARK(LoadStrayEntries)->Arg(0)->Arg(50000)->Arg(150000)->Unit(benchmark::kMillisecond);

// The CRC of DWG objects over state.range(0) bytes, at an odd address.
void Crc16(benchmark::State& state) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)) + 1);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DwgCrc16(bytes.data() + 1, bytes.size() - 1));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(Crc16)->Arg(64)->Arg(1 << 20);

}  // namespace

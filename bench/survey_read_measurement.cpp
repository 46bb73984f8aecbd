// Reading a large measurement file: 100,000 observations (name, coordinate, LLH and HDOP lines
// each, a new TH head every thousand), generated once into a temporary file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codepage.h"
#include "platform/numbers.h"
#include "survey/measurement_reader.h"

namespace {

using namespace quorvi;

constexpr int kObservations = 100000;

const std::filesystem::path& measurement_file() {
  // Built on the first call only, as a function-local static, so every later call reuses the same
  // written file.
  static const std::filesystem::path path = [] {
    const auto p = std::filesystem::temp_directory_path() / "quorvi_bench_measurement.ELT";
    std::string text = cp949(";타원체: GRS80\r\n;투영: TM\r\n;원점: 중부원점\r\n;접속ID: 0001\r\n");
    for (int i = 0; i < kObservations; ++i) {
      // Head numbers are i / 1000, so observation 0 gets ";TH 0" and observation 99000 gets ";TH
      // 99", 100 head lines in all.
      if (i % 1000 == 0) text += ";TH " + format_int(i / 1000) + "\r\n";
      text += cp949("경계") + format_int(i) + "\r\n";
      // Coordinates step by 0.01 per observation; for i = 2 the line reads "453210.1434
      // 198765.4121 45.678".
      text += format_fixed(453210.1234 + i * 0.01, 4) + " " + format_fixed(198765.4321 - i * 0.01, 4) + " 45.678\r\n";
      text += ";LLH 37.123456789 127.123456789 70.123 0.5 0.012 0.015 0.025 4 180\r\n";
      text += ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 - 2023-05-01 10:24:07.50 0.5\r\n";
    }
    // Binary mode keeps the CRLF endings exactly as built.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return p;
  }();
  return path;
}

void BM_ReadMeasurementFile(benchmark::State& state) {
  const auto& path = measurement_file();
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    // A fresh stream and set each iteration, so the timing covers opening and reading the whole
    // file.
    std::ifstream in(path, std::ios::binary);
    TMeasurementSet set;
    const ReadResult result = read_measurement(in, set, MeasurementKind::Cadastral);
    // A wrong count skips the case rather than reporting the time of a failed read.
    if (!result.ok() || set.ObservationCount != kObservations) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(set.Observations.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  // The rate multiplies by the iterations and divides by elapsed time, giving observations per
  // second.
  state.counters["observations/s"] =
      benchmark::Counter(static_cast<double>(kObservations), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadMeasurementFile)->Unit(benchmark::kMillisecond);

}  // namespace

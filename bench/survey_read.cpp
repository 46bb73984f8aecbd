// Reading the large survey files the user waits for, each generated once into a temporary file:
// - a measurement file of 100,000 observations (name, coordinate, LLH and HDOP lines each, a new
//   TH head every thousand);
// - a measurement file of 80,000 observations under 80,000 different heads (";TH 00000" to
//   ";TH 79999"), against the same file with one head (";TH 00000" before every observation):
//   the same bytes and a head lookup per observation in both, so the two differ only in how many
//   heads each lookup has to find its head among;
// - a Hangul-dense measurement file of 50,000 observations in UTF-8 against its CP949 twin: what
//   converting a UTF-8 file costs over reading the same text in the program's own code;
// - a control-point file of 400,000 sessions of 100,000 points (four rounds over all points, so
//   the sessions of a point lie a quarter of the file apart and must be gathered).
//
// Besides the speed each case reports the memory a read needs, against the size of the records it
// yields (observations, or sessions and points):
// - heap_peak_MB, heap_peak/records: the most bytes the read held allocated at once, counted by
//   this program's operator new and delete (exact, whatever the allocator keeps for later);
// - rss_peak_MB, rss_peak/records: the highest resident memory of the process during the reads
//   over what it held before them (what the system saw, pages touched included).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/numbers.h"
#include "platform/regular_file.h"
#include "survey/control_point_reader.h"
#include "survey/measurement_reader.h"

// ---- allocation counting ----------------------------------------------------------------------

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* counted(void* p) {
  if (!p) throw std::bad_alloc();
  const std::size_t live = g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  std::size_t peak = g_peak.load(std::memory_order_relaxed);
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return p;
}

void uncounted(void* p) noexcept {
  if (!p) return;
  g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

void* aligned(std::size_t n, std::align_val_t al) {
  const auto alignment = std::max(static_cast<std::size_t>(al), sizeof(void*));
  void* p = nullptr;
  if (posix_memalign(&p, alignment, n ? n : 1) != 0) p = nullptr;
  return counted(p);
}

}  // namespace

void* operator new(std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return counted(std::malloc(n ? n : 1)); }
void* operator new(std::size_t n, std::align_val_t al) { return aligned(n, al); }
void* operator new[](std::size_t n, std::align_val_t al) { return aligned(n, al); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return ::operator new[](n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { uncounted(p); }

namespace {

using namespace quorvi;

constexpr int kObservations = 100000;

// A measurement file of the given observations in the temporary folder, each of a name line, a
// coordinate line, an LLH line and an HDOP line, after the line th_line(i) gives ("" for none).
template <class ThLine>
std::filesystem::path write_measurement_file(const char* name, int observations, ThLine th_line) {
  const auto p = std::filesystem::temp_directory_path() / name;
  std::string text = cp949(";타원체: GRS80\r\n;투영: TM\r\n;원점: 중부원점\r\n;접속ID: 0001\r\n");
  for (int i = 0; i < observations; ++i) {
    text += th_line(i);
    text += cp949("경계") + format_int(i) + "\r\n";
    text += format_fixed(453210.1234 + i * 0.01, 4) + " " + format_fixed(198765.4321 - i * 0.01, 4) + " 45.678\r\n";
    text += ";LLH 37.123456789 127.123456789 70.123 0.5 0.012 0.015 0.025 4 180\r\n";
    text += ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 - 2023-05-01 10:24:07.50 0.5\r\n";
  }
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return p;
}

const std::filesystem::path& measurement_file() {
  static const std::filesystem::path path =
      write_measurement_file("quorvi_bench_measurement.ELT", kObservations, [](int i) {
        return i % 1000 == 0 ? ";TH " + format_int(i / 1000) + "\r\n" : std::string();
      });
  return path;
}

// A line "Name:   1234 kB" of /proc/self/status, in kB; -1 when it cannot be read.
long status_kb(std::string_view name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':') {
      return read_int(std::string_view(line).substr(name.size() + 1));
    }
  }
  return -1;
}

// The resident memory of the process before a case's reads, with the highest mark (VmHWM) started
// again from there; -1 when the system does not tell. Memory an earlier case freed is given back
// to the system first, so each case sees only its own.
long resident_before_reads() {
  malloc_trim(0);
  std::ofstream clear_refs("/proc/self/clear_refs");
  clear_refs << "5";
  clear_refs.flush();
  return clear_refs ? status_kb("VmRSS") : -1;
}

// The memory counters of a case whose reads yield records of the given size.
void report_memory(benchmark::State& state, std::size_t heap_peak, long resident_before, double records) {
  state.counters["heap_peak_MB"] = static_cast<double>(heap_peak) / 1e6;
  state.counters["heap_peak/records"] = static_cast<double>(heap_peak) / records;
  const long peak = status_kb("VmHWM");
  if (resident_before >= 0 && peak >= 0) {
    const double growth = static_cast<double>(peak - resident_before) * 1024.0;
    state.counters["rss_peak_MB"] = growth / 1e6;
    state.counters["rss_peak/records"] = growth / records;
  }
}

// Reads the file at path once an iteration; each read must give the observations and, when heads
// is above 0, that many heads.
void time_measurement_reads(benchmark::State& state, const std::filesystem::path& path, int observations,
                            std::int64_t heads) {
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  const long resident_before = resident_before_reads();
  std::size_t heap_peak = 0;
  for (auto _ : state) {
    const std::size_t live_before = g_live.load();
    g_peak.store(live_before);
    {
      // Through the stream the program reads every survey file with.
      RegularFileStream in;
      if (in.open(path) != RegularFileOpen::Opened) state.SkipWithError("open failed");
      TMeasurementSet set;
      const ReadResult result = read_measurement(in, set, MeasurementKind::Cadastral);
      if (!result.ok() || set.ObservationCount != observations || (heads > 0 && set.HeadCount != heads)) {
        state.SkipWithError("read failed");
      }
      benchmark::DoNotOptimize(&set.Observations.back());
    }
    heap_peak = std::max(heap_peak, g_peak.load() - live_before);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["observations/s"] =
      benchmark::Counter(static_cast<double>(observations), benchmark::Counter::kIsIterationInvariantRate);
  report_memory(state, heap_peak, resident_before, static_cast<double>(observations) * sizeof(TGPSData));
}

void BM_ReadMeasurementFile(benchmark::State& state) {
  time_measurement_reads(state, measurement_file(), kObservations, 0);
}
BENCHMARK(BM_ReadMeasurementFile)->Unit(benchmark::kMillisecond);

constexpr int kHeadObservations = 80000;

// Before each observation i a TH line of five digits: ";TH i" for as many heads as observations,
// or ";TH 00000" for one head, so that both files hold the same bytes.
const std::filesystem::path& heads_file(bool distinct) {
  const auto write = [](const char* name, bool th_of_observation) {
    return write_measurement_file(name, kHeadObservations, [th_of_observation](int i) {
      std::string digits = format_int(th_of_observation ? i : 0);
      digits.insert(0, 5 - digits.size(), '0');
      return ";TH " + digits + "\r\n";
    });
  };
  static const std::filesystem::path one = write("quorvi_bench_one_head.ELT", false);
  static const std::filesystem::path many = write("quorvi_bench_many_heads.ELT", true);
  return distinct ? many : one;
}

// Argument: the number of heads, 1 or kHeadObservations.
void BM_ReadMeasurementHeads(benchmark::State& state) {
  time_measurement_reads(state, heads_file(state.range(0) > 1), kHeadObservations, state.range(0));
}
BENCHMARK(BM_ReadMeasurementHeads)->Arg(1)->Arg(kHeadObservations)->Unit(benchmark::kMillisecond);

// A Hangul-dense measurement file as a text editor saves it, in UTF-8, and its twin in CP949: the
// same observations, each with a Hangul point name and a Korean comment line (which the reader
// passes over, but must convert). Argument: 0 for the CP949 twin, 1 for UTF-8.
constexpr int kHangulObservations = 50000;

const std::filesystem::path& hangul_file(bool utf8) {
  const auto write = [](const char* name, bool in_utf8) {
    std::string text = ";타원체: GRS80\r\n;투영: TM\r\n;원점: 중부원점\r\n;접속ID: 0001\r\n";
    for (int i = 0; i < kHangulObservations; ++i) {
      text += "경계점측량관측점" + format_int(i) + "\r\n";
      text += "; 관측 비고: 맑음, 바람 약함. 경계점 표지를 확인하고 지적도와 대조함. 측량자 홍길동, 검사자 김측량\r\n";
      text += format_fixed(453210.1234 + i * 0.01, 4) + " " + format_fixed(198765.4321 - i * 0.01, 4) + " 45.678\r\n";
      text += ";LLH 37.123456789 127.123456789 70.123 0.5 0.012 0.015 0.025 4 180\r\n";
      text += ";HDOP 0.8 1.2 1.5 12 2023-05-01 10:21:07 - 2023-05-01 10:24:07.50 0.5\r\n";
    }
    if (!in_utf8) text = cp949(text);
    const auto p = std::filesystem::temp_directory_path() / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return p;
  };
  static const std::filesystem::path cp949_twin = write("quorvi_bench_hangul_cp949.ELT", false);
  static const std::filesystem::path utf8_file = write("quorvi_bench_hangul_utf8.ELT", true);
  return utf8 ? utf8_file : cp949_twin;
}

void BM_ReadHangulMeasurementFile(benchmark::State& state) {
  time_measurement_reads(state, hangul_file(state.range(0) != 0), kHangulObservations, 0);
}
BENCHMARK(BM_ReadHangulMeasurementFile)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int kControlPoints = 100000;
constexpr int kRounds = 4;
constexpr int kSessions = kControlPoints * kRounds;

std::string point_name(int i) { return cp949("기준") + format_int(100000 + i); }

const std::filesystem::path& control_point_file() {
  static const std::filesystem::path path = [] {
    const auto p = std::filesystem::temp_directory_path() / "quorvi_bench_control_points.CDF";
    std::string text = cp949(";타원체: GRS80\n;투영: TM\n;원점: 중부원점\n");
    text += cp949(";측번,시작,끝,PDOP,에폭,위성수,RMS N,RMS E,RMS H,N,E,H,위도,경도,타원체고,-,-,모드,기준국,-,HDOP,VDOP\n");
    for (int round = 1; round <= kRounds; ++round) {
      for (int i = 0; i < kControlPoints; ++i) {
        const std::string hour = format_int(10 + round);
        text += point_name(i) + "-" + format_int(round) + ",2023-05-01 " + hour + ":00:00,2023-05-01 " + hour +
                ":03:00,1.500,180,12,0.0100,0.0110,0.0200," + format_fixed(453210.1234 + i * 0.01 + round * 0.001, 4) +
                "," + format_fixed(198765.4321 - i * 0.01, 4) + ",46.100,37.123456789,127.123456789," +
                format_fixed(70.11 + round * 0.01, 4) + ",0,0,4,VRS01,1,0.900,1.300\n";
      }
    }
    text += cp949(";측점 데이타: 점명 위도 경도 타원체고 N E 기타\n");
    for (int i = 0; i < kControlPoints; ++i) {
      text += point_name(i) + " 37.123456789 127.123456789 70.1350 " + format_fixed(453210.1234 + i * 0.01, 4) + " " +
              format_fixed(198765.4321 - i * 0.01, 4) + " 0\n";
    }
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return p;
  }();
  return path;
}

void BM_ReadControlPointFile(benchmark::State& state) {
  const auto& path = control_point_file();
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  const long resident_before = resident_before_reads();
  std::size_t heap_peak = 0;
  for (auto _ : state) {
    const std::size_t live_before = g_live.load();
    g_peak.store(live_before);
    {
      RegularFileStream in;
      if (in.open(path) != RegularFileOpen::Opened) state.SkipWithError("open failed");
      TControlPointSet set;
      const ReadResult result = read_control_points(in, set);
      if (!result.ok() || set.SessionCount != kSessions || set.PointCount != kControlPoints) {
        state.SkipWithError("read failed");
      }
      benchmark::DoNotOptimize(&set.Sessions.back());
    }
    heap_peak = std::max(heap_peak, g_peak.load() - live_before);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["sessions/s"] =
      benchmark::Counter(static_cast<double>(kSessions), benchmark::Counter::kIsIterationInvariantRate);
  const double records =
      static_cast<double>(kSessions) * sizeof(TCPData2) + static_cast<double>(kControlPoints) * sizeof(TCPTail);
  report_memory(state, heap_peak, resident_before, records);
}
BENCHMARK(BM_ReadControlPointFile)->Unit(benchmark::kMillisecond);

}  // namespace

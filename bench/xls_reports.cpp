// Building and saving the two largest workbooks: the network-RTK record at its cap of 65,490
// observations, and the control-point VRS record with 9,988 sessions of 1,000 control points
// (and their 1,000 checklist blocks). Peak memory is the process's high-water mark: run one
// benchmark at a time (--benchmark_filter) for a figure of its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "platform/codepage.h"
#include "platform/numbers.h"
#include "reports/reports.h"
#include "survey/fixed_text.h"

namespace {

using namespace quorvi;

// Benchmarks the saving of the two largest .xls reports by giving the report writers a
// ReportSource filled in memory. BenchSource's accessors only return its public fields, so the
// fill functions write straight into those fields before timing starts. Each benchmark fills one
// source once and rewrites the same temporary file on every iteration. Then report() turns the
// file's size and the process's peak memory into counters and deletes the file.
class BenchSource : public reports::ReportSource {
 public:
  StringGrid grid1{14, 1}, rtk_grid{14, 1}, grid2{23, 1}, grid2x{23, 1}, grid3{7, 1}, gridcl{4, 13};
  // Built over rtk_grid, so it must be declared after rtk_grid, which is then already constructed.
  quorvi::RtkRecordRows rtk_rows{rtk_grid};
  DiF4 dif4;
  DiF6 dif6;
  DiF7 dif7;
  DiF14 dif14;
  std::vector<TCPTail> points;

  const StringGrid& Grid1() const override { return grid1; }
  const quorvi::RtkRecordRows& RtkRecordRows() const override { return rtk_rows; }
  const StringGrid& Grid2() const override { return grid2; }
  const StringGrid& Grid2X() const override { return grid2x; }
  const StringGrid& Grid3() const override { return grid3; }
  const StringGrid& GridCL() const override { return gridcl; }
  // The field's number is appended to a fixed CP949 word, so field 3 gives that word followed by
  // "3".
  std::string VrsEdit(VrsHeaderField field) const override {
    return cp949("편집") + format_int(static_cast<int>(field));
  }
  bool Rb1Checked() const override { return true; }
  const DiF4& SurveyBookHeader() const override { return dif4; }
  const DiF6& NetworkRtkHeader() const override { return dif6; }
  const DiF7& SingleBaseRtkHeader() const override { return dif7; }
  const DiF14& ElevationBookHeader() const override { return dif14; }
  std::span<const TCPTail> ControlPoints() const override { return points; }
  std::string ProgramDir() const override { return "."; }
};

// The RTK record rows as the main window fills them (Grid1's columns): names, times and numbers of
// three decimals.
void fill_network_source(BenchSource& s, int observations) {
  StringGrid& rows = s.rtk_grid;
  // Row 0 is left untouched; the observations fill rows 1 to observations.
  rows.SetRowCount(observations + 1);
  for (int r = 1; r <= observations; ++r) {
    rows.SetCell(0, r, format_int(r));
    rows.SetCell(1, r, cp949("경계") + format_int(r));
    rows.SetCell(2, r, "10:21:07");
    rows.SetCell(3, r, "10:24:07");
    rows.SetCell(4, r, "180");
    // Columns 5 to 12 hold 1000·c plus a thousandth per row: column 5 of row 2 reads "5000.002".
    for (int c = 5; c <= 12; ++c) rows.SetCell(c, r, format_fixed(1000.0 * c + r * 0.001, 3));
  }
  for (std::size_t i = 0; i < s.dif6.Texts.size(); ++i) s.dif6.Texts[i] = cp949("문서") + format_int(static_cast<int>(i));
}

// Sessions of control points, about ten a point, and the points with their checklists.
void fill_control_point_source(BenchSource& s, int sessions, int point_count) {
  s.grid2.SetRowCount(sessions + 1);
  s.grid2x.SetRowCount(sessions + 1);
  for (int j = 1; j <= sessions; ++j) {
    // Spreads sessions evenly over the points: with 9,988 sessions and 1,000 points, sessions 1 to
    // 10 map to point 0, and session 11 gives 10·1000/9988 = 1.
    const int point = (j - 1) * point_count / sessions;
    const std::string name = cp949("기준점") + format_int(point);
    // True only on a point's first session, where the previous session's point differs. The name
    // and columns 14 to 16 are written only there.
    const bool first = j == 1 || (j - 2) * point_count / sessions != point;
    s.grid2.SetCell(1, j, first ? name : "");
    s.grid2.SetCell(2, j, format_int(j));
    for (int c = 3; c <= 13; ++c) s.grid2.SetCell(c, j, format_fixed(100.0 * c + j * 0.001, 3));
    for (int c = 14; c <= 16; ++c) s.grid2.SetCell(c, j, first ? format_fixed(200.0 * c, 3) : "");
    s.grid2.SetCell(18, j, name);
    // Every seventh session (7, 14, …) carries an "X" in grid2x.
    if (j % 7 == 0) s.grid2x.SetCell(5, j, "X");
  }
  s.grid3.SetRowCount(point_count + 1);
  for (int j = 1; j <= point_count; ++j) {
    // Five decimals: point 1, column 1 gives "38.00010".
    for (int c = 1; c <= 6; ++c) s.grid3.SetCell(c, j, format_fixed(37.0 + j * 0.0001 + c, 5));
  }
  for (int n = 1; n <= 12; ++n) s.gridcl.SetCell(1, n, cp949("점검 항목 ") + format_int(n));
  s.points.resize(static_cast<std::size_t>(point_count));
  for (int i = 0; i < point_count; ++i) {
    set_text(s.points[static_cast<std::size_t>(i)].PointName, cp949("기준점") + format_int(i));
    set_text(s.points[static_cast<std::size_t>(i)].Start, "2024-05-01 09:00:00");
    set_text(s.points[static_cast<std::size_t>(i)].End, "2024-05-01 10:30:00");
  }
}

void report(benchmark::State& state, const std::string& path) {
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  // Counts the size of the last saved file once for each iteration.
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
  // Removal must follow file_size, which needs the file to exist.
  std::filesystem::remove(path);
}

void BM_NetworkRtkRecord65490(benchmark::State& state) {
  BenchSource source;
  fill_network_source(source, 65490);
  const std::string path = (std::filesystem::temp_directory_path() / "quorvi_bench_network.xls").string();
  for (auto _ : state) {
    // Any result other than 1 marks the benchmark as failed instead of timing a file that was not
    // saved.
    if (reports::WriteNetworkRtkRecordXls(source, path) != 1) state.SkipWithError("not saved");
  }
  report(state, path);
}
BENCHMARK(BM_NetworkRtkRecord65490)->Unit(benchmark::kMillisecond);

void BM_ControlPointVrs9988Sessions(benchmark::State& state) {
  BenchSource source;
  fill_control_point_source(source, 9988, 1000);
  const std::string path = (std::filesystem::temp_directory_path() / "quorvi_bench_vrs.xls").string();
  for (auto _ : state) {
    if (reports::WriteControlPointVrsXls(source, path) != 1) state.SkipWithError("not saved");
  }
  report(state, path);
}
BENCHMARK(BM_ControlPointVrs9988Sessions)->Unit(benchmark::kMillisecond);

}  // namespace

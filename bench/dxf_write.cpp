// Saving drawings as DXF through the program's save (a new file beside the target, flushed to the
// disk, renamed over the previous one):
// - the largest real DWG fixture loaded and saved (what "DXF 저장" of a loaded template costs), and
//   saved alone; a generated drawing of 100,000 lines and 100,000 Hangul texts;
// - a drawing of one line, beside PlainSave/one_line: a plain write, fsync and rename of a file of
//   the same size, the least any durable save of those bytes costs (the save's fixed cost is the
//   ratio of the two);
// - DWG → DXF of every fixture drawing, each beside PlainSave of its DXF's size (a cost beyond the
//   plain save that does not grow with the file is a fixed cost of the writer).
// The files go to a folder of their own in the temporary folder, removed afterwards; bytes
// processed are the DXF bytes written. "peak_MB" is the process's peak resident size after the
// runs: run one benchmark per process (--benchmark_filter) to read it for that benchmark alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dxf/dxf_picture.h"
#include "cad/formats/dxf/dxf_tag_sink.h"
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
namespace fs = std::filesystem;

// The shared fixtures beside the checkout, or where QUORVI_SHARED_DIR says (a worktree elsewhere).
fs::path SharedDir() {
  if (const char* dir = std::getenv("QUORVI_SHARED_DIR"); dir != nullptr && *dir != '\0') return dir;
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "shared";
}

fs::path FixtureDir() { return SharedDir() / "fixtures" / "dwg"; }

// The folder the saves go to, made on first use and removed at exit.
class OutputDir {
 public:
  OutputDir() {
    std::string pattern = (fs::temp_directory_path() / "quorvi_bench_dxf_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~OutputDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

const OutputDir& Output() {
  static const OutputDir dir;
  return dir;
}

// Saves the drawing as the program does; the size of the file written.
std::int64_t SaveDxf(TsgDXFExportPicture& picture, const std::string& path) {
  TsgCADtoDXF(&picture).SaveToFile(path);
  return static_cast<std::int64_t>(fs::file_size(path));
}

void ReportPeak(benchmark::State& state) {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ReportBytes(benchmark::State& state, std::int64_t written) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * written);
  state.counters["dxf_KB"] = static_cast<double>(written) / 1024.0;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A model of one line on layer "0".
struct OneLine {
  OneLine() {
    conv.InitializeSections();
    auto* line = new TsgDXFLine();
    line->SetPoint({0.0, 0.0, 0.0});
    line->SetPoint1({10.0, 5.0, 0.0});
    line->SetLayer(conv.LayerByName("0"));
    conv.FEntities()->AddEntity(line);
    conv.Loads(line);
    conv.SetLoading(false, nullptr);
  }
  TsgDXFConverter conv;
};

// The size of the one-line drawing's DXF.
std::int64_t OneLineSize() {
  static const std::int64_t size = [] {
    OneLine drawing;
    TsgDXFPictureData picture(&drawing.conv);
    return SaveDxf(picture, Output().File("one_line_size.dxf"));
  }();
  return size;
}

// The least a durable replacement of a file of `size` bytes costs: write a new file, fsync it,
// rename it over the previous one.
void PlainSave(benchmark::State& state, std::int64_t size) {
  const std::string target = Output().File("plain.bin");
  const std::string temp = target + ".new";
  const std::string bytes(static_cast<std::size_t>(size), 'x');
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
      state.SkipWithError("plain save failed");
      break;
    }
  }
  ReportBytes(state, size);
}

void PlainSaveOneLine(benchmark::State& state) { PlainSave(state, OneLineSize()); }

// The same with the folder flushed after the rename, so that the rename itself survives a crash.
void PlainSaveFolderSyncOneLine(benchmark::State& state) {
  const std::int64_t size = OneLineSize();
  const std::string target = Output().File("plain.bin");
  const std::string temp = target + ".new";
  const std::string folder = fs::path(target).parent_path().string();
  const std::string bytes(static_cast<std::size_t>(size), 'x');
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
      state.SkipWithError("plain save failed");
      break;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
  }
  ReportBytes(state, size);
}

void DxfSaveOneLine(benchmark::State& state) {
  OneLine drawing;
  TsgDXFPictureData picture(&drawing.conv);
  const std::string target = Output().File("one_line.dxf");
  std::int64_t written = 0;
  for (auto _ : state) written = SaveDxf(picture, target);
  ReportBytes(state, written);
  ReportPeak(state);
}

// The writer alone on a one-line drawing, through the file sink into a file in memory: what the
// save costs besides the disk (buffer, groups, formatting).
void DxfWriteNoDiskOneLine(benchmark::State& state) {
  OneLine drawing;
  TsgDXFPictureData picture(&drawing.conv);
  const int fd = ::memfd_create("dxf", MFD_CLOEXEC);
  if (fd < 0) {
    state.SkipWithError("no file in memory");
    return;
  }
  std::int64_t written = 0;
  for (auto _ : state) {
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
      state.SkipWithError("the file in memory cannot be emptied");
      break;
    }
    TsgDXFFileSink sink(fd, "memory");
    TsgCADtoDXF(&picture).SaveToStream(sink);
    sink.Finish();
    written = sink.Mark();
  }
  ::close(fd);
  ReportBytes(state, written);
}

// A fixture drawing, loaded from memory and saved as DXF each time.
void DwgToDxf(benchmark::State& state, const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  if (bytes.empty()) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  const std::string target = Output().File("dwg_to_dxf.dxf");
  std::int64_t written = 0;
  for (auto _ : state) {
    std::istringstream stream(bytes);
    TsgDWGImage image;
    try {
      image.LoadFromStream(stream);
    } catch (const std::exception& e) {
      state.SkipWithError(("not loaded: " + std::string(e.what())).c_str());
      return;
    }
    TsgDXFPictureData picture(image.Converter());
    picture.Extents = image.Extents();
    written = SaveDxf(picture, target);
  }
  ReportBytes(state, written);
  state.counters["dwg_KB"] = static_cast<double>(bytes.size()) / 1024.0;
}

// The size of the DXF a fixture drawing saves as; 0 when it does not load.
std::int64_t DxfSizeOf(const fs::path& path) {
  try {
    TsgDWGImage image;
    image.LoadFromFile(path.string());
    TsgDXFPictureData picture(image.Converter());
    picture.Extents = image.Extents();
    return SaveDxf(picture, Output().File("size.dxf"));
  } catch (const std::exception&) {
    return 0;
  }
}

void DxfWriteOnly(benchmark::State& state, const char* name) {
  const auto path = FixtureDir() / name;
  if (!fs::exists(path)) {
    state.SkipWithError(("fixture absent: " + path.string()).c_str());
    return;
  }
  TsgDWGImage image;
  image.LoadFromFile(path.string());
  TsgDXFPictureData picture(image.Converter());
  picture.Extents = image.Extents();
  const std::string target = Output().File("write_only.dxf");
  std::int64_t written = 0;
  for (auto _ : state) written = SaveDxf(picture, target);
  ReportBytes(state, written);
  ReportPeak(state);
}

void DwgLoadAndDxfWrite(benchmark::State& state, const char* name) {
  DwgToDxf(state, FixtureDir() / name);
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
  const std::string target = Output().File("generated.dxf");
  std::int64_t written = 0;
  for (auto _ : state) written = SaveDxf(picture, target);
  ReportBytes(state, written);
  ReportPeak(state);
}

BENCHMARK_CAPTURE(DwgLoadAndDxfWrite, example_2000, "example_2000.dwg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DxfWriteOnly, example_2000, "example_2000.dwg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GeneratedDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainSaveOneLine)->Name("PlainSave/one_line")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainSaveFolderSyncOneLine)->Name("PlainSaveFolderSync/one_line")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DxfSaveOneLine)->Name("DxfSave/one_line")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DxfWriteNoDiskOneLine)->Name("DxfWriteNoDisk/one_line")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The plain save of the DXF a fixture drawing saves as.
void PlainSaveLike(benchmark::State& state, const fs::path& path) {
  const std::int64_t size = DxfSizeOf(path);
  if (size == 0) {
    state.SkipWithError(("not loaded: " + path.string()).c_str());
    return;
  }
  PlainSave(state, size);
}

// DWG → DXF of every fixture drawing (smallest file first; the ones the reader refuses skip), each
// beside its plain save. Only the folder is listed here, before main: the drawings are read when
// their benchmark runs.
[[maybe_unused]] const bool kFixturesRegistered = [] {
  std::error_code ec;
  std::vector<std::pair<std::uintmax_t, fs::path>> drawings;
  for (fs::recursive_directory_iterator it(FixtureDir(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".dwg") drawings.emplace_back(fs::file_size(it->path(), ec), it->path());
  }
  std::sort(drawings.begin(), drawings.end());
  for (const auto& [size, path] : drawings) {
    const std::string name = fs::relative(path, FixtureDir()).replace_extension().string();
    benchmark::RegisterBenchmark(("DwgToDxf/" + name).c_str(), DwgToDxf, path)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("PlainSave/" + name).c_str(), PlainSaveLike, path)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  return true;
}();

}  // namespace

// The main window: start to the first shown window, opening a large measurement file in the
// cadastral kind (its points named in Latin letters, and in Hangul), panning its survey drawing and
// repainting it zoomed in, the all-pages print of an RTK record, and the regulation check of many
// sessions.
// Peak memory is reported with each figure (the process's maximum resident set, in MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "frame/frame_paint_box.h"
#include "main/dialog_runner.h"
#include "main/grid_view.h"
#include "main/tf1.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "support/scripted_ui.h"
#include "survey/data_sets.h"
#include "view/drawing_navigator.h"
#include "view/print_device.h"

namespace quorvi {
namespace {

// The application object lives until the process ends: destroyed among the other static objects,
// it would outlive what it refers to.
QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_main_window";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class NoDialogs final : public DialogRunner {
 public:
  bool RunFi4(DiF4&, int&, std::optional<TDateTime>) override { return false; }
  bool RunFi6(DiF6&, int&, std::optional<TDateTime>) override { return false; }
  bool RunFi7(DiF7&, int&, std::optional<TDateTime>) override { return false; }
  bool RunFi14(DiF14&, int&) override { return false; }
  bool RunFivrs(const ReceiverFiles&, const ShownReceiver&, const std::function<void(const std::string&)>&,
                UnsavedReceiverValues&) override {
    return false;
  }
  bool RunFiRS(const ReceiverFiles&, const ShownReceiver&, UnsavedReceiverValues&) override { return false; }
  void RunFAbout() override {}
};

const std::filesystem::path& ProgramDir() {
  static const std::filesystem::path dir = QUORVI_PROGRAM_DIR;
  return dir;
}

// The user's configuration folder of the benchmarks: never the real one of whoever runs them.
const std::filesystem::path& ConfigDir() {
  static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvi-bench-config";
  return dir;
}

// How the observations of a generated measurement file are named.
enum class Names { Latin, Hangul };

// A measurement file of n observations, written once per size: named "P1", "P2" … or, as many
// surveyors name their points, "도근1", "도근2" ….
std::filesystem::path MeasurementFile(int n, Names names = Names::Latin) {
  const std::string kind = names == Names::Hangul ? "hangul-" : "";
  const auto path = std::filesystem::temp_directory_path() / ("quorvi-bench-" + kind + std::to_string(n) + ".ELT");
  if (std::filesystem::exists(path)) return path;
  const std::string prefix = names == Names::Hangul ? cp949("도근") : "P";
  std::string text = cp949(";타원체: GRS80\r\n;투영: TM\r\n;원점: 중부원점\r\n;TH 0\r\n");
  for (int i = 1; i <= n; ++i) {
    const int minute = i % 60;
    const int hour = 8 + (i / 60) % 12;
    const std::string hh = format_float("00", hour);
    const std::string mm = format_float("00", minute);
    text += prefix + std::to_string(i) + "\r\n";
    text += format_fixed(453000 + 0.731 * i, 4) + " " + format_fixed(198000 + 1.37 * (i % 97), 4) + " 45.1\r\n";
    text += ";LLH 3730.1234 12700.5678 70.1 0 0.011 0.012 0.021 4 60\r\n";
    text += ";HDOP 0.8 1.2 1.5 12 2023-05-01 " + hh + ":" + mm + ":00 - 2023-05-01 " + hh + ":" + mm + ":30 0\r\n";
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

struct Window {
  ScriptedUi ui;
  NoDialogs dialogs;
  TImagePrintDevice printer{254};
  std::unique_ptr<TF1> form;

  Window() {
    App();
    form = std::make_unique<TF1>(ProgramDir(), ConfigDir(), ui, printer, dialogs);
    form->resize(1272, 823);
    form->show();
    QApplication::processEvents();
  }

  void OpenCadastral(const std::filesystem::path& path) {
    form->btnSJClick();
    if (form->CadastralPath.size() > 1) ui.yes_no_answers.push_back(true);
    ui.open_file_answers.push_back(path);
    form->AdvGlowButton1Click();
  }
};

void BM_StartToFirstShownWindow(benchmark::State& state) {
  for (auto _ : state) {
    Window window;
    benchmark::DoNotOptimize(window.form.get());
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_StartToFirstShownWindow)->Unit(benchmark::kMillisecond);

// Opening a measurement file of n observations; `per_observation` is the time of one round over
// n, so the sizes can be compared directly (an open that grows linearly keeps it level).
void OpenMeasurementFile(benchmark::State& state, Names names) {
  const int observations = static_cast<int>(state.range(0));
  const auto path = MeasurementFile(observations, names);
  Window window;
  for (auto _ : state) {
    // Each step is followed by the event loop's turn that paints what it changed, as the user
    // waits for that too: the open, then page 1 of both records (showing their tabs lays them out).
    window.OpenCadastral(path);
    QApplication::processEvents();
    for (const int page : {pgNetworkRtk, pgSingleBaseRtk}) {
      window.form->aPager1->setCurrentIndex(page);
      QApplication::processEvents();
    }
    // Back to the survey list, where the open command sits, outside the time: showing the old
    // data again is no part of opening the next file.
    state.PauseTiming();
    window.form->aPager1->setCurrentIndex(pgSurveyData);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["per_observation"] = benchmark::Counter(
      observations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = PeakMegabytes();
}
void BM_OpenMeasurementFileCadastral(benchmark::State& state) { OpenMeasurementFile(state, Names::Latin); }
BENCHMARK(BM_OpenMeasurementFileCadastral)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(32000)->Arg(64000)->Unit(benchmark::kMillisecond);

// The same with the points named in Hangul: each label is decoded from CP949 to be measured.
void BM_OpenHangulNamedMeasurementFileCadastral(benchmark::State& state) { OpenMeasurementFile(state, Names::Hangul); }
BENCHMARK(BM_OpenHangulNamedMeasurementFileCadastral)->Arg(64000)->Unit(benchmark::kMillisecond);

// One pan of the survey drawing and the paint that shows it, as a drag with the middle button
// makes them; out of line, so that an instruction count can be taken of it alone
// (valgrind --tool=callgrind --toggle-collect='*PanAndPaint*').
[[gnu::noinline]] void PanAndPaint(TSGDrawingNavigator& view, double dx, double dy) {
  if (dx == static_cast<int>(dx) && dy == static_cast<int>(dy)) {
    view.MovePictureRect(static_cast<int>(dx), static_cast<int>(dy));
  } else {
    TsgViewTransform t = view.Transform();
    t.OriginX += dx;
    t.OriginY += dy;
    view.SetTransform(t);
  }
  view.repaint();
}

// The survey drawing of a measurement file of 64,000 observations at the fitted scale, moved
// there and back by Arg pixels to the right (and as many down with Arg 2 of 1), each move
// painted: a pan by whole pixels shows the picture the view kept, moved, and paints only what it
// uncovers. Arg 0 moves by half a pixel, which no kept picture can show: the whole view is
// painted at each step, as every pan was before.
void BM_PanSurveyDrawing(benchmark::State& state) {
  const double pixels = state.range(0) == 0 ? 0.5 : static_cast<double>(state.range(0));
  const double down = state.range(1) != 0 ? pixels : 0.0;
  Window window;
  window.OpenCadastral(MeasurementFile(64000));
  QApplication::processEvents();
  TSGDrawingNavigator& view = *window.form->SurveyFrame->View();
  view.repaint();
  double sign = 1.0;
  for (auto _ : state) {
    PanAndPaint(view, sign * pixels, sign * down);
    sign = -sign;
  }
  state.SetLabel("view " + std::to_string(view.width()) + "x" + std::to_string(view.height()));
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_PanSurveyDrawing)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({8, 0})
    ->Args({40, 0})
    ->Unit(benchmark::kMillisecond);

// The survey drawing of the 64,000-observation file in the cadastral kind, zoomed in about the view
// centre to the first Arg times the scale it opens at (1: as it opens), painted anew with nothing
// moved (the view's kept picture let go, as a change of the overlays does). Second Arg 0: what
// every repaint of a zoomed-in view costs once its first paint at that scale is done (that first
// paint is outside the time); 1: the glyph coverage kept is let go before each paint too, as a
// zoom to a new scale finds it.
[[gnu::noinline]] void PaintSurveyView(TSGDrawingNavigator& view, QImage& into) {
  QPainter p(&into);
  view.render(&p);
}

void BM_SurveyDrawingZoomedInPaint(benchmark::State& state) {
  const auto path = MeasurementFile(64000);
  Window window;
  window.OpenCadastral(path);
  window.form->aPager1->setCurrentIndex(pgSurveyData);
  QApplication::processEvents();
  TSGDrawingNavigator& view = *window.form->SurveyFrame->View();
  view.SetScale(view.GetScale() * static_cast<double>(state.range(0)));
  QImage image(view.size(), QImage::Format_RGB32);
  {
    QPainter p(&image);
    view.render(&p);
  }
  const bool glyphsAnew = state.range(1) != 0;
  TsgGlyphMaskCache& glyphs = window.form->SurveyFrame->GetCadImage()->GlyphCache();
  for (auto _ : state) {
    view.OverlaysChanged();
    if (glyphsAnew) glyphs.Clear();
    PaintSurveyView(view, image);
  }
  state.SetLabel(std::to_string(view.width()) + "x" + std::to_string(view.height()) + " view" +
                 (glyphsAnew ? ", glyphs anew" : ""));
  state.counters["tiles_kept_MB"] = static_cast<double>(glyphs.LargeBytes()) / (1 << 20);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SurveyDrawingZoomedInPaint)
    ->Args({1, 0})
    ->Args({16, 0})
    ->Args({64, 0})
    ->Args({16, 1})
    ->Args({64, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PrintAllPagesOfTheRecord(benchmark::State& state) {
  const auto path = MeasurementFile(static_cast<int>(state.range(0)));
  Window window;
  window.OpenCadastral(path);
  window.form->aPager1->setCurrentIndex(pgNetworkRtk);
  for (auto _ : state) {
    window.form->AdvGlowButton10Click();
    if (window.printer.Pages().size() != 6) state.SkipWithError("the record did not print 6 pages");
  }
  state.counters["pages"] = static_cast<double>(window.printer.Pages().size());
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_PrintAllPagesOfTheRecord)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RegulationCheck(benchmark::State& state) {
  const int sessions = static_cast<int>(state.range(0));
  Window window;
  ControlPointSet.Clear();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-0.05, 0.05);
  const int points = sessions / 2;
  for (int p = 0; p < points; ++p) {
    TCPTail point;
    std::snprintf(point.PointName, sizeof point.PointName, "P%d", p);
    point.N = 453000 + p;
    point.E = 198000 + p;
    point.EllHeight = 70;
    ControlPointSet.Points.push_back(point);
    for (int k = 1; k <= 2; ++k) {
      TCPData2 s;
      std::snprintf(s.PointName, sizeof s.PointName, "P%d", p);
      std::snprintf(s.ObsId, sizeof s.ObsId, "P%d-%d", p, k);
      std::snprintf(s.Start, sizeof s.Start, "2023-05-01 10:%02d:00", k);
      std::snprintf(s.End, sizeof s.End, "2023-05-01 10:%02d:30", k);
      s.Session = k;
      s.PointIndex = p;
      s.PDOP = 1.5 + jitter(random) * 40;
      s.Satellites = 4 + k * 3;
      s.PrecN = 0.02 + jitter(random) * 0.3;
      s.PrecE = 0.02 + jitter(random) * 0.3;
      s.PrecH = 0.05 + jitter(random);
      s.N = point.N + jitter(random);
      s.E = point.E + jitter(random);
      s.EllHeight = 70 + jitter(random);
      s.Mode = k == 1 ? 4 : 5;
      ControlPointSet.Sessions.push_back(s);
    }
  }
  ControlPointSet.PointCount = points;
  ControlPointSet.SessionCount = points * 2;
  window.form->FillControlPointVrsGrid();
  for (auto _ : state) window.form->btn_chk_Pnl_6Click();
  state.counters["peak_MB"] = PeakMegabytes();
  ControlPointSet.Clear();
}
BENCHMARK(BM_RegulationCheck)->Arg(1000)->Unit(benchmark::kMillisecond);

// A list of n rows filled cell by cell while its view watches it, then the view's one catch-up:
// what following a grid costs a command that fills it (new texts every round, so every cell
// changes).
void BM_FillWatchedGrid(benchmark::State& state) {
  App();
  const int rows = static_cast<int>(state.range(0));
  constexpr int kColumns = 14;
  StringGrid grid(kColumns, rows + 1);
  GridView view(grid, GridRoles{});
  const std::string texts[2] = {"453210.123", "198765.456"};
  int round = 0;
  for (auto _ : state) {
    const std::string& text = texts[round++ % 2];
    for (int r = 1; r <= rows; ++r) {
      for (int c = 0; c < kColumns; ++c) grid.SetCell(c, r, text);
    }
    view.Sync();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FillWatchedGrid)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvi

// The drawing view and the frame: loading and first painting each document template in a view of
// the main window's size, painting a survey drawing of 10,000 points with their crosses and names
// (the display list built and painted, a repaint of the unchanged view, painted anew at the fitted
// scale and zoomed out, a refit shown), the same crosses and names drawn by a plain QPainter as the
// baseline of those, deleting the points by layer, and printing a five-page record to PDF. Each
// benchmark reports the process's peak memory so far (run one at a time with --benchmark_filter
// for the figure of one).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "cad/fonts/glyphs.h"
#include "frame/frame_paint_box.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "support/scripted_ui.h"

namespace {

using namespace quorvi;

constexpr int kViewWidth = 1272;
constexpr int kViewHeight = 823;

void ReportPeak(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<TframePaintBox> MakeFrame(ScriptedUi& ui) {
  auto frame = std::make_unique<TframePaintBox>(QUORVI_PROGRAM_DIR, ui);
  frame->resize(kViewWidth, kViewHeight);
  frame->show();
  QApplication::processEvents();
  return frame;
}

// Paints the frame's view as the screen would.
void Paint(TframePaintBox& frame, QImage& into) {
  QPainter p(&into);
  frame.View()->render(&p);
}

void TemplateLoadAndFirstPaint(benchmark::State& state, const char* file, int orientation) {
  ScriptedUi ui;
  auto frame = MakeFrame(ui);
  QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
  const std::string path = std::string(QUORVI_PROGRAM_DIR) + "/" + file;
  for (auto _ : state) {
    frame->LoadDrawing(path);
    frame->AddPageBorder(orientation);
    frame->FitDrawing();
    Paint(*frame, image);
  }
  ReportPeak(state);
}
BENCHMARK_CAPTURE(TemplateLoadAndFirstPaint, f4d001, "f4d001.dll", 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TemplateLoadAndFirstPaint, f6d001, "f6d001.dll", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TemplateLoadAndFirstPaint, f6d002, "f6d002.dll", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TemplateLoadAndFirstPaint, f7d001, "f7d001.dll", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TemplateLoadAndFirstPaint, f7d002, "f7d002.dll", 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TemplateLoadAndFirstPaint, f14d001, "f14d001.dll", 1)->Unit(benchmark::kMillisecond);

// A survey drawing: 10,000 points over 2 km with their crosses and names, as the point pages draw
// them: a diagonal cross of 18 pixels over each point, the names 9 view pixels high at the fitted
// scale.
constexpr int kSurveyPoints = 10000;
constexpr int kCrossShape = 18;
constexpr int kCrossSize = 18;
std::pair<double, double> SurveyPoint(int i) { return {200000.0 + (i % 100) * 20.0, 450000.0 + (i / 100) * 20.0}; }
std::string SurveyName(int i) { return "P" + format_int(i + 1); }
std::string SurveyFont() { return cp949("맑은 고딕"); }

void FillSurvey(TframePaintBox& frame) {
  frame.LoadDrawing(std::string(QUORVI_PROGRAM_DIR) + "/Init.dll");
  frame.DeleteOverlays("ALL");
  const std::string font = SurveyFont();
  for (int i = 0; i < kSurveyPoints; ++i) {
    const auto [x, y] = SurveyPoint(i);
    frame.AddPoint(0, 0, x, y, 0, "_MeasPts");
    frame.AddPointOverlay(kCrossShape, 0, x, y, kCrossSize, "_MeasPts", "_MeasPts");
  }
  frame.FitDrawing();
  const double height = frame.DrawingLength(9);
  for (int i = 0; i < kSurveyPoints; ++i) {
    const auto [x, y] = SurveyPoint(i);
    frame.AddText(SurveyName(i), 0, x + 1.0, y + 1.0, 0, height, 0, 0, font, 0, 0, "_PtNo");
  }
  frame.FitDrawing();
}

// Arg 1: the model changed, so the display list is built and everything painted (a first paint).
// Arg 2: the same with the glyph coverage the picture keeps computed anew too (the first paint of
// a picture just loaded).
// Arg 0: the unchanged view painted again (same transform, nothing changed).
void SurveyDrawingPaint(benchmark::State& state) {
  ScriptedUi ui;
  auto frame = MakeFrame(ui);
  FillSurvey(*frame);
  QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
  const bool rebuild = state.range(0) != 0;
  const bool glyphsAnew = state.range(0) == 2;
  for (auto _ : state) {
    if (rebuild) frame->GetCadImage()->Changed();
    if (glyphsAnew) frame->GetCadImage()->GlyphCache().Clear();
    Paint(*frame, image);
  }
  state.SetLabel(glyphsAnew ? "display list and glyphs anew, then painted"
                            : rebuild ? "display list built, then painted" : "repaint");
  ReportPeak(state);
}
BENCHMARK(SurveyDrawingPaint)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

// The same drawing at the fitted scale (Arg 1) and zoomed out to a quarter of it (Arg 4), where the
// names stand about two pixels high: moved by a pixel and painted anew (the view's kept picture
// is of the old place), as a scroll paints it.
void SurveyDrawingZoomedOutPaint(benchmark::State& state) {
  ScriptedUi ui;
  auto frame = MakeFrame(ui);
  FillSurvey(*frame);
  frame->View()->SetScale(frame->View()->GetScale() / static_cast<double>(state.range(0)));
  QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
  Paint(*frame, image);
  int step = 1;
  for (auto _ : state) {
    frame->View()->MovePictureRect(step, 0);
    step = -step;
    Paint(*frame, image);
  }
  ReportPeak(state);
}
BENCHMARK(SurveyDrawingZoomedOutPaint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The main window's way after an edit: the model changed, the frame refitted, the view shown.
void SurveyDrawingFitAndShow(benchmark::State& state) {
  ScriptedUi ui;
  auto frame = MakeFrame(ui);
  FillSurvey(*frame);
  QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    frame->GetCadImage()->Changed();
    frame->FitDrawing();
    Paint(*frame, image);
  }
  ReportPeak(state);
}
BENCHMARK(SurveyDrawingFitAndShow)->Unit(benchmark::kMillisecond);

// The baseline of the survey paints: the same crosses and names at the same places drawn by a
// plain QPainter into an image of the view's size, the names in the face the drawing's font
// stands for, 9 pixels high.
void PlainQPainterSurvey(benchmark::State& state) {
  ScriptedUi ui;
  auto frame = MakeFrame(ui);
  FillSurvey(*frame);
  const TsgViewTransform t = frame->View()->Transform();
  const std::string family = SharedTextGlyphs().GlyphSet(SurveyFont()).FaceFamily();
  QFont font(QString::fromStdString(family));
  font.setPixelSize(9);
  QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
  const int r = kCrossSize / 2;
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < kSurveyPoints; ++i) {
      const auto [x, y] = SurveyPoint(i);
      const int cx = static_cast<int>(t.ToDeviceX(x)), cy = static_cast<int>(t.ToDeviceY(y));
      p.drawPoint(cx, cy);
      p.drawLine(cx - r, cy - r, cx + r, cy + r);
      p.drawLine(cx + r, cy - r, cx - r, cy + r);
      p.drawText(QPointF(t.ToDeviceX(x + 1.0), t.ToDeviceY(y + 1.0)), QString::fromStdString(SurveyName(i)));
    }
  }
  state.SetLabel("baseline of SurveyDrawingPaint");
  ReportPeak(state);
}
BENCHMARK(PlainQPainterSurvey)->Unit(benchmark::kMillisecond);

void DeleteTenThousandPoints(benchmark::State& state) {
  ScriptedUi ui;
  auto frame = MakeFrame(ui);
  for (auto _ : state) {
    state.PauseTiming();
    FillSurvey(*frame);
    state.ResumeTiming();
    frame->DeleteLayerEntities("_MeasPts");
  }
  ReportPeak(state);
}
BENCHMARK(DeleteTenThousandPoints)->Unit(benchmark::kMillisecond)->Iterations(3);

// Five pages of a network-RTK record (page 1 and four continuation pages with their rows) printed
// to a PDF file in one job.
void FivePageRecordPdf(benchmark::State& state) {
  ScriptedUi ui;
  auto frame = MakeFrame(ui);
  const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "quorvi-bench-record.pdf";
  for (auto _ : state) {
    TQPrinterDevice printer;
    printer.SetOutputFile(pdf);
    frame->GetPrintRect(printer, 0);
    printer.SetTitle("RTK");
    printer.BeginDoc();
    for (int page = 1; page <= 5; ++page) {
      frame->LoadDrawing(std::string(QUORVI_PROGRAM_DIR) + (page == 1 ? "/f6d001.dll" : "/f6d002.dll"));
      frame->AddPageBorder(0);
      double x[14] = {}, y = 0, h = 2.5;
      int hj = 1, vj = 2;
      for (int j = 1; j <= 13; ++j) {
        double yj = 0;
        frame->FindLayerText("B0" + std::string(j < 10 ? "0" : "") + format_int(j), "", x[j], yj, h, hj, vj);
        if (j == 1) y = yj;
      }
      const int rows = page == 1 ? 10 : 20;
      for (int r = 0; r < rows; ++r)
        for (int j = 1; j <= 13; ++j)
          frame->AddText("452310.123", hj, x[j], y - r * 6.5, 0, h, 0, vj, cp949("맑은 고딕"), 0, 0,
                         "B0" + std::string(j < 10 ? "0" : "") + format_int(j));
      frame->FitDrawing();
      if (page > 1) printer.NewPage();
      frame->DrawPrintPage(printer);
    }
    printer.EndDoc();
  }
  std::filesystem::remove(pdf);
  ReportPeak(state);
}
BENCHMARK(FivePageRecordPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

/*
 * Sets up what every main-window test relies on: one QApplication per test program, made by a
 * global test environment that filters one offscreen warning and first records the process
 * environment. The rest are helpers. A dialog runner answers each call from a queue of scripted
 * answers. Writers produce CP949 measurement and control-point files. Readers walk the layers of a
 * frame's CAD model. The MainWindowTest fixture clears the global data sets, copies the built DLLs
 * into its own program folder, starts a 20 ms watchdog against visible dialogs and then builds the
 * TF1 window with the scripted Ui, dialog runner and printer.
 */
#include "main_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>
#include <QWidget>
#include <atomic>
#include <fstream>
#include <random>

#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"
#include "frame/frame_paint_box.h"
#include "main/qt_translations.h"
#include "main/tf1_data.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "survey/data_sets.h"

// The C library's own environment list, read directly so that a snapshot holds the very pointers
// the library keeps.
extern char** environ;

namespace quorvi::test {

// Copies only the pointers, not the strings, up to the terminating null entry. A replaced entry or
// a moved list therefore makes two snapshots compare unequal even when the text is the same.
EnvironmentSnapshot TakeEnvironment() {
  EnvironmentSnapshot snapshot{environ, {}};
  for (char** v = environ; *v != nullptr; ++v) snapshot.entries.push_back(*v);
  return snapshot;
}

// One snapshot shared by the whole program, filled by QtEnvironment::SetUp before the application
// is made.
EnvironmentSnapshot& EnvironmentBeforeStart() {
  static EnvironmentSnapshot snapshot;
  return snapshot;
}

namespace {

// The handler that was installed before QuietHandler; every message not dropped is passed on to
// it.
QtMessageHandler g_previous_handler = nullptr;

// The offscreen platform says on every window that it cannot pass size hints on; nothing else of
// Qt's output is dropped.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QStringLiteral("propagateSizeHints"))) return;
  if (g_previous_handler != nullptr) g_previous_handler(type, context, message);
}

// One QApplication for the whole test program, made before the first test runs.
class QtEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static because QApplication keeps argc and argv by reference, so they must outlive the
    // application object.
    static int argc = 1;
    static char name[] = "main_tests";
    static char* argv[] = {name, nullptr};
    g_previous_handler = qInstallMessageHandler(QuietHandler);
    // Made as the program makes its application, whatever the environment of the test run.
    EnvironmentBeforeStart() = TakeEnvironment();
    // An existing application is left alone and not owned, so TearDown then resets nothing.
    if (QApplication::instance() == nullptr) app_ = MakeKoreanApplication(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation; gtest owns the environment and runs SetUp before the
// first test.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::string Fixed(double value, int decimals) { return format_fixed(value, decimals); }

}  // namespace

std::string K(const char* utf8) { return cp949(utf8); }

// ASSERT_NE returns from this function on a null edit. Each UTF-16 unit goes as a press and a
// release with no key code and only its text, so the edit inserts it as typed input.
void TypeInto(QLineEdit* edit, const char* utf8) {
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  for (const QChar c : QString::fromUtf8(utf8)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &release);
  }
}

std::filesystem::path BuiltProgramDir() { return QUORVI_PROGRAM_DIR; }

std::filesystem::path TestData() { return QUORVI_TEST_DATA; }

// ---- scripted dialogs --------------------------------------------------------------------------

namespace {

// An empty queue means a cancel: false, and no answer runs. The answer is moved out and popped
// before it is called, so an answer that pushes onto the same queue does not disturb it.
template <class Queue, class... Args>
bool RunScripted(Queue& queue, Args&&... args) {
  if (queue.empty()) return false;
  auto answer = std::move(queue.front());
  queue.pop_front();
  return answer(std::forward<Args>(args)...);
}

}  // namespace

bool ScriptedDialogs::RunFi4(DiF4& record, int& data_modified, std::optional<TDateTime> preset) {
  // The call is recorded even when no answer is queued.
  calls.push_back("Fi4");
  return RunScripted(fi4, record, data_modified, preset);
}

bool ScriptedDialogs::RunFi6(DiF6& record, int& data_modified, std::optional<TDateTime> preset) {
  calls.push_back("Fi6");
  return RunScripted(fi6, record, data_modified, preset);
}

bool ScriptedDialogs::RunFi7(DiF7& record, int& data_modified, std::optional<TDateTime> preset) {
  calls.push_back("Fi7");
  return RunScripted(fi7, record, data_modified, preset);
}

bool ScriptedDialogs::RunFi14(DiF14& record, int& data_modified) {
  calls.push_back("Fi14");
  return RunScripted(fi14, record, data_modified);
}

bool ScriptedDialogs::RunFivrs(const ReceiverFiles& files, const ShownReceiver& shown,
                               const std::function<void(const std::string&)>& set_antenna_height,
                               UnsavedReceiverValues& unsaved) {
  calls.push_back("Fivrs");
  return RunScripted(fivrs, files, shown, set_antenna_height, unsaved);
}

bool ScriptedDialogs::RunFiRS(const ReceiverFiles& files, const ShownReceiver& shown, UnsavedReceiverValues& unsaved) {
  calls.push_back("FiRS");
  return RunScripted(firs, files, shown, unsaved);
}

// Only records the call; there is nothing to answer.
void ScriptedDialogs::RunFAbout() { calls.push_back("FAbout"); }

// ---- measurement and control-point files ---------------------------------------------------------

void WriteElt(const std::filesystem::path& path, const std::vector<EltObservation>& observations) {
  // The header lines come first. Each observation then gets its name line, an optional N E H line,
  // the LLH line (latitude and longitude at 7 decimals, precisions, mode, epochs) and, when timed,
  // the HDOP line.
  std::string text = ";타원체: GRS80\n;투영: TM\n;원점: 중부원점\n;TH 0\n";
  for (const EltObservation& o : observations) {
    text += o.name + "\n";
    if (o.located) text += Fixed(o.n, 4) + " " + Fixed(o.e, 4) + " " + Fixed(o.h, 4) + "\n";
    text += ";LLH " + Fixed(o.lat, 7) + " " + Fixed(o.lon, 7) + " " + Fixed(o.ell_height, 4) + " 0 " +
            Fixed(o.prec_n, 4) + " " + Fixed(o.prec_e, 4) + " " + Fixed(o.prec_h, 4) + " " + std::to_string(o.mode) +
            " " + std::to_string(o.epochs) + "\n";
    if (!o.timed) continue;
    text += ";HDOP 0.8 1.2 " + Fixed(o.pdop, 2) + " " + std::to_string(o.satellites) + " " + o.start;
    // The end time is written only for two epochs or more; one epoch gives just the start time.
    if (o.epochs >= 2) text += " - " + o.end;
    text += " 0\n";
  }
  // LF becomes CR LF before encoding. The stream is binary, so no further line-end translation
  // happens.
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::ofstream out(path, std::ios::binary);
  out << cp949(crlf);
}

// Observation i sits i metres north and east of the default. It starts at minute (i − 1) mod 60
// past hour 10 + (i − 1) / 60 and ends 30 s later. For example, i = 61 gives "11:00:00" to
// "11:00:30".
std::vector<EltObservation> NumberedObservations(int n) {
  std::vector<EltObservation> out;
  for (int i = 1; i <= n; ++i) {
    EltObservation o;
    o.name = "P" + std::to_string(i);
    o.n = 453200 + i;
    o.e = 198700 + i;
    const int minute = (i - 1) % 60;
    const int hour = 10 + (i - 1) / 60;
    const std::string hh = (hour < 10 ? "0" : "") + std::to_string(hour);
    const std::string mm = (minute < 10 ? "0" : "") + std::to_string(minute);
    o.start = "2023-05-01 " + hh + ":" + mm + ":00";
    o.end = "2023-05-01 " + hh + ":" + mm + ":30";
    out.push_back(o);
  }
  return out;
}

void WriteCdf(const std::filesystem::path& path, const std::vector<CdfSession>& sessions,
              const std::vector<CdfPoint>& points) {
  // Unlike WriteElt, lines stay LF only. Each session line is keyed "point-session", and its
  // latitude, longitude, base station and DOP columns are fixed.
  std::string text = ";타원체: GRS80\n;투영: TM\n;원점: 중부원점\n";
  text += ";측번,시작,끝,PDOP,에폭,위성수,RMS N,RMS E,RMS H,N,E,H,위도,경도,타원체고,-,-,모드,기준국,-,HDOP,VDOP\n";
  for (const CdfSession& s : sessions) {
    text += s.point + "-" + std::to_string(s.session) + "," + s.start + "," + s.end + "," + Fixed(s.pdop, 3) + "," +
            std::to_string(s.epochs) + "," + std::to_string(s.satellites) + "," + Fixed(s.rms_n, 4) + "," +
            Fixed(s.rms_e, 4) + "," + Fixed(s.rms_h, 4) + "," + Fixed(s.n, 4) + "," + Fixed(s.e, 4) + ",46.1," +
            "37.123456789,127.123456789," + Fixed(s.ell_height, 4) + ",0,0," + std::to_string(s.mode) +
            ",VRS01,1,0.9,1.3\n";
  }
  text += ";측점 데이타: 점명 위도 경도 타원체고 N E 기타\n";
  for (const CdfPoint& p : points) {
    text += p.name + " " + Fixed(p.lat, 9) + " " + Fixed(p.lon, 9) + " " + Fixed(p.ell_height, 4) + " " +
            Fixed(p.n, 4) + " " + Fixed(p.e, 4) + " 0\n";
  }
  std::ofstream out(path, std::ios::binary);
  out << cp949(text);
}

// ---- the frames' drawings ----------------------------------------------------------------------

namespace {

// A null frame, image or converter visits nothing. Entities without a layer are skipped, and layer
// names must match exactly.
template <class Visit>
void ForEachOnLayer(TframePaintBox* frame, const std::string& layer, Visit visit) {
  if (frame == nullptr || frame->GetCadImage() == nullptr) return;
  TsgDXFConverter* model = frame->GetCadImage()->Converter();
  if (model == nullptr) return;
  const std::int32_t count = model->GetCount(csEntities);
  for (std::int32_t i = 0; i < count; ++i) {
    TsgDXFEntity* entity = model->GetEntity(i);
    if (entity == nullptr || entity->GetLayer() == nullptr || entity->GetLayer()->GetName() != layer) continue;
    visit(entity);
  }
}

}  // namespace

std::vector<DrawnText> LayerTexts(TframePaintBox* frame, const std::string& layer) {
  std::vector<DrawnText> out;
  ForEachOnLayer(frame, layer, [&](TsgDXFEntity* entity) {
    // The exact class is required, so subclasses of TsgDXFText are left out, unlike the
    // dynamic_cast in LayerPoints.
    if (&entity->ClassInfo() != &TsgDXFText::StaticClass()) return;
    auto* text = static_cast<TsgDXFText*>(entity);
    // Any non-zero justification on either axis places the text by its alignment point rather than
    // its insertion point.
    const bool aligned = text->GetHJustification() != 0 || text->GetVJustification() != 0;
    const TFPoint p = aligned ? text->GetPoint1() : text->GetPoint();
    out.push_back({text->GetText(), p.X, p.Y, text->GetHeight()});
  });
  return out;
}

int LayerPointCount(TframePaintBox* frame, const std::string& layer) {
  return static_cast<int>(LayerPoints(frame, layer).size());
}

std::vector<std::pair<double, double>> LayerPoints(TframePaintBox* frame, const std::string& layer) {
  std::vector<std::pair<double, double>> out;
  ForEachOnLayer(frame, layer, [&](TsgDXFEntity* entity) {
    // dynamic_cast also admits subclasses of TsgDXFPoint.
    if (auto* point = dynamic_cast<TsgDXFPoint*>(entity)) out.emplace_back(point->GetPoint().X, point->GetPoint().Y);
  });
  return out;
}

// A null frame, image or converter also gives nullopt, the same as a missing layer; with duplicate
// names the first layer found decides.
std::optional<bool> LayerShown(TframePaintBox* frame, const std::string& layer) {
  if (frame == nullptr || frame->GetCadImage() == nullptr) return std::nullopt;
  TsgDXFConverter* model = frame->GetCadImage()->Converter();
  if (model == nullptr) return std::nullopt;
  const std::int32_t count = model->GetCount(csLayers);
  for (std::int32_t i = 0; i < count; ++i) {
    TsgDXFLayer* l = model->GetLayer(i);
    if (l != nullptr && l->GetName() == layer) return l->GetVisible();
  }
  return std::nullopt;
}

bool LayerExists(TframePaintBox* frame, const std::string& layer) { return LayerShown(frame, layer).has_value(); }

int OverlayCount(TframePaintBox* frame, const std::string& group) {
  if (frame == nullptr) return 0;
  int n = 0;
  for (const auto& o : frame->Overlays()) n += o->Group == group ? 1 : 0;
  return n;
}

// ---- the fixture -------------------------------------------------------------------------------

void MainWindowTest::SetUp() {
  // The data sets are global, so they are cleared to keep one test's data out of the next.
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
  // The program folder is a fresh temporary one, so copy_file finds no file already there to
  // collide with.
  for (const auto& entry : std::filesystem::directory_iterator(BuiltProgramDir())) {
    if (entry.path().extension() == ".dll") {
      std::filesystem::copy_file(entry.path(), program_.path() / entry.path().filename());
    }
  }
  // The timer fires only while events are processed, so dialogs are found during ProcessEvents or
  // a nested event loop.
  watchdog_ = std::make_unique<QTimer>();
  watchdog_->setInterval(20);
  QObject::connect(watchdog_.get(), &QTimer::timeout, [this] { CheckDialogs(); });
  watchdog_->start();
  Start();
}

void MainWindowTest::TearDown() {
  // The window goes first, while the watchdog and data sets it may still touch are intact.
  window_.reset();
  watchdog_.reset();
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
}

void MainWindowTest::CheckDialogs() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Only visible QDialog or QMessageBox windows count. Each is failed and closed so the test can
    // continue.
    if (w->isVisible() && (qobject_cast<QDialog*>(w) != nullptr || qobject_cast<QMessageBox*>(w) != nullptr)) {
      ADD_FAILURE() << "a dialog became visible: " << w->metaObject()->className() << " "
                    << w->windowTitle().toStdString();
      w->close();
    }
  }
}

// Written with the same CR LF conversion as WriteElt, replacing any settings file already in the
// program folder.
void MainWindowTest::WriteSettings(const std::string& utf8) {
  std::string crlf;
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::ofstream out(program_.path() / "Quorvi.cfg", std::ios::binary);
  out << cp949(crlf);
}

void MainWindowTest::Start(Settings settings) {
  // The old window is destroyed before its settings files are touched or replaced.
  window_.reset();
  const std::filesystem::path cfg = program_.path() / "Quorvi.cfg";
  // The shipped file is copied only when none is there, so a file from WriteSettings survives
  // Start.
  if (settings == Settings::Shipped && !std::filesystem::exists(cfg)) {
    std::filesystem::copy_file(BuiltProgramDir() / "Quorvi.cfg", cfg);
  }
  // None removes both the program copy and the user's copy; the error code swallows a file that is
  // not there.
  if (settings == Settings::None) {
    std::error_code ec;
    std::filesystem::remove(cfg, ec);
    std::filesystem::remove(config_.path() / "Quorvi.cfg", ec);
  }
  window_ = std::make_unique<TF1>(program_.path(), config_.path(), ui_, printer_, dialogs_);
  window_->resize(1272, 823);
  window_->show();
  // Processes the events the show posts before the test goes on.
  ProcessEvents();
}

// Overwrites the program folder's settings with the shipped file and empties the user's folder, so
// nothing kept by a previous window carries over.
void MainWindowTest::Restart() {
  std::filesystem::copy_file(BuiltProgramDir() / "Quorvi.cfg", program_.path() / "Quorvi.cfg",
                             std::filesystem::copy_options::overwrite_existing);
  for (const auto& entry : std::filesystem::directory_iterator(config_.path())) std::filesystem::remove_all(entry.path());
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
  Start();
}

void MainWindowTest::ProcessEvents() {
  QApplication::processEvents();
  // A second pass handles events posted while the first was running.
  QApplication::processEvents();
}

void MainWindowTest::OpenCadastral(const std::filesystem::path& path) {
  // Switches to the cadastral kind only when it is not already selected; clicking it again could
  // toggle it.
  if (!F().btnSJ->isChecked()) F().btnSJClick();
  // With a file loaded or unsaved changes the program asks before replacing them, so a yes is
  // queued ahead of the file choice.
  if (Present(F().CadastralPath) || F().DataModified.Of(dkCadastral)) ui_.yes_no_answers.push_back(true);
  ui_.open_file_answers.push_back(path);
  F().AdvGlowButton1Click();
}

void MainWindowTest::OpenPublic(const std::filesystem::path& path) {
  const bool control_point = F().btnSG->isChecked();
  const bool loaded = control_point ? Present(F().ControlPointPath) : Present(F().StatusPath);
  // A survey file read keeps the limits and the receiver: a change of them alone asks nothing.
  const unsigned lost = F().DataModified.Changes(control_point ? dkControlPoint : dkStatus) & ~unsigned{kSharedChanged};
  if (loaded || lost != 0) ui_.yes_no_answers.push_back(true);
  ui_.open_file_answers.push_back(path);
  F().AdvGlowButton25Click();
}

void MainWindowTest::OpenCadastralObservations(int n) {
  // The name follows the count, e.g. n = 12 writes obs12.ELT in the work folder.
  const auto path = Work("obs" + std::to_string(n) + ".ELT");
  WriteElt(path, NumberedObservations(n));
  OpenCadastral(path);
}

std::vector<std::string> MainWindowTest::Texts(ScriptedUi::Kind kind) const {
  std::vector<std::string> out;
  // Keeps the recorded order of the Ui's messages of that kind.
  for (const auto& r : ui_.of_kind(kind)) out.push_back(r.text);
  return out;
}

}  // namespace quorvi::test

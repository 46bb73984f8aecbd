// What the main-window tests share: the QApplication, a program folder of their own, the scripted
// Ui and dialog runner, the image printer, a watchdog against visible dialogs, writers of
// measurement and control-point files, and readers of the frames' drawings.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/dialog_runner.h"
#include "main/tf1.h"
#include "support/scripted_ui.h"
#include "tools/scratch_dir.h"
#include "view/print_device.h"

class QLineEdit;

namespace quorvi::test {

// The folder the build lays the program into (templates, settings file).
std::filesystem::path BuiltProgramDir();
// tests/data.
std::filesystem::path TestData();
// The process environment as the C library holds it: its list and the list's entries
// ("NAME=value"). Setting a variable replaces its entry or moves the list, unsetting one drops it.
struct EnvironmentSnapshot {
  char** list = nullptr;
  std::vector<const char*> entries;
  bool operator==(const EnvironmentSnapshot&) const = default;
};
EnvironmentSnapshot TakeEnvironment();
// The environment as it was before the test program made its application.
EnvironmentSnapshot& EnvironmentBeforeStart();

// A folder removed with everything in it when the object goes.
using TempDir = ScratchDir;

// A dialog runner whose answers are scripted: each call takes the front of its queue (none left:
// cancel, nothing changed) and is counted.
class ScriptedDialogs final : public DialogRunner {
 public:
  using Fi4 = std::function<bool(DiF4&, int&, std::optional<TDateTime>)>;
  using Fi6 = std::function<bool(DiF6&, int&, std::optional<TDateTime>)>;
  using Fi7 = std::function<bool(DiF7&, int&, std::optional<TDateTime>)>;
  using Fi14 = std::function<bool(DiF14&, int&)>;
  using Receiver = std::function<bool(const ReceiverFiles&, const ShownReceiver&, UnsavedReceiverValues&)>;
  using ReceiverEditor =
      std::function<bool(const ReceiverFiles&, const ShownReceiver&, const AntennaHeightSink&, UnsavedReceiverValues&)>;

  std::deque<Fi4> fi4;
  std::deque<Fi6> fi6;
  std::deque<Fi7> fi7;
  std::deque<Fi14> fi14;
  std::deque<ReceiverEditor> fivrs;
  std::deque<Receiver> firs;
  std::vector<std::string> calls;  // "Fi4", "Fi6", … in call order

  bool RunFi4(DiF4& record, int& data_modified, std::optional<TDateTime> preset) override;
  bool RunFi6(DiF6& record, int& data_modified, std::optional<TDateTime> preset) override;
  bool RunFi7(DiF7& record, int& data_modified, std::optional<TDateTime> preset) override;
  bool RunFi14(DiF14& record, int& data_modified) override;
  bool RunFivrs(const ReceiverFiles& files, const ShownReceiver& shown,
                const std::function<void(const std::string&)>& set_antenna_height, UnsavedReceiverValues& unsaved) override;
  bool RunFiRS(const ReceiverFiles& files, const ShownReceiver& shown, UnsavedReceiverValues& unsaved) override;
  void RunFAbout() override;
};

// One observation of a generated measurement file.
struct EltObservation {
  std::string name;  // UTF-8
  double n = 453200;
  double e = 198700;
  double h = 45;
  double prec_n = 0.01;
  double prec_e = 0.01;
  double prec_h = 0.02;
  int mode = 4;
  int epochs = 60;
  double pdop = 1.5;
  int satellites = 12;
  std::string start = "2023-05-01 10:00:00";
  std::string end = "2023-05-01 10:01:00";
  double lat = 3730.45;  // DDMM.mmmm
  double lon = 12700.12;
  double ell_height = 70;
  bool timed = true;  // false: the LLH line has no HDOP line, so the file gives no DOPs and no times
  // false: no coordinate line before it, so it has no position when no earlier observation had one
  bool located = true;
};

// Writes a CP949 measurement file with CR LF line ends.
void WriteElt(const std::filesystem::path& path, const std::vector<EltObservation>& observations);
// n observations P1 … Pn, one metre apart, starting 10:00:00 a minute each.
std::vector<EltObservation> NumberedObservations(int n);

// One session of a generated control-point file.
struct CdfSession {
  std::string point;  // UTF-8
  int session = 1;
  std::string start = "2023-05-01 10:00:00";
  std::string end = "2023-05-01 10:03:00";
  double pdop = 1.5;
  int epochs = 180;
  int satellites = 12;
  double rms_n = 0.01;
  double rms_e = 0.01;
  double rms_h = 0.02;
  double n = 453210;
  double e = 198765;
  double ell_height = 70;
  int mode = 4;
};

struct CdfPoint {
  std::string name;  // UTF-8
  double lat = 37.304512346;
  double lon = 127.1;
  double ell_height = 70;
  double n = 453210;
  double e = 198765;
};

void WriteCdf(const std::filesystem::path& path, const std::vector<CdfSession>& sessions,
              const std::vector<CdfPoint>& points);

// A text entity as the tests read it back from a frame's drawing.
struct DrawnText {
  std::string text;  // CP949
  double x = 0;      // the alignment point (or the insertion point for justification 0/0)
  double y = 0;
  double height = 0;
};

// The texts (class exactly TsgDXFText) on a layer of the frame's drawing, in entity order.
std::vector<DrawnText> LayerTexts(TframePaintBox* frame, const std::string& layer);
// The number of point entities on a layer.
int LayerPointCount(TframePaintBox* frame, const std::string& layer);
// The points on a layer as (x, y).
std::vector<std::pair<double, double>> LayerPoints(TframePaintBox* frame, const std::string& layer);
// Whether the first layer of that name is shown; none when the drawing has no such layer.
std::optional<bool> LayerShown(TframePaintBox* frame, const std::string& layer);
bool LayerExists(TframePaintBox* frame, const std::string& layer);
// Overlay markers of a group.
int OverlayCount(TframePaintBox* frame, const std::string& group);

// The main window on a program folder and a user's configuration folder of its own (never the real
// one of whoever runs the tests), shown at 1272 × 823, with a scripted Ui, a
// scripted dialog runner and an A4 image printer of 254 dpi. A dialog window that becomes visible
// fails the test.
class MainWindowTest : public ::testing::Test {
 protected:
  // What the program folder starts with.
  enum class Settings { Shipped, None };

  void SetUp() override;
  void TearDown() override;

  // Builds the window (SetUp builds one with the shipped settings; call again to rebuild).
  void Start(Settings settings = Settings::Shipped);
  // A new window as at the program's start: the shipped settings, nothing the user kept and no
  // data of any kind.
  void Restart();
  // Writes the settings file of the program folder before Start (UTF-8 text, written as CP949):
  // the defaults the user reads while they have no copy of their own.
  void WriteSettings(const std::string& utf8);

  TF1& F() { return *window_; }
  std::filesystem::path ProgramFolder() const { return program_.path(); }
  // The user's configuration folder; empty at the start of each test.
  std::filesystem::path ConfigFolder() const { return config_.path(); }
  std::filesystem::path Work(const std::string& name) const { return work_ / name; }

  // Loads a measurement file through "측량파일 열기" of page 0 (cadastral kind).
  void OpenCadastral(const std::filesystem::path& path);
  // Loads a file through "측량파일 열기" of page 5 in the current public kind.
  void OpenPublic(const std::filesystem::path& path);
  // Writes n numbered observations and opens them in the cadastral kind.
  void OpenCadastralObservations(int n);

  // Messages of one kind recorded by the Ui, texts only.
  std::vector<std::string> Texts(ScriptedUi::Kind kind) const;
  void ProcessEvents();

  ScriptedUi ui_;
  ScriptedDialogs dialogs_;
  TImagePrintDevice printer_{254};
  std::unique_ptr<TF1> window_;

 private:
  void CheckDialogs();

  TempDir program_;
  TempDir config_;
  TempDir work_;
  std::unique_ptr<QTimer> watchdog_;
};

// UTF-8 literal as CP949.
std::string K(const char* utf8);

// UTF-8 text typed into an edit key by key, as the keyboard delivers it (the edit tells it as
// edited by the user).
void TypeInto(QLineEdit* edit, const char* utf8);

}  // namespace quorvi::test

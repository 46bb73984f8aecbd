// Every save of the program under a file-size limit (ulimit -f, a disk quota): with only what the
// program's start routine sets, the save reports its failure instead of the process being killed,
// the previous file stays byte for byte and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cad/formats/dxf/dxf_picture.h"
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "dialogs/receiver_list.h"
#include "platform/ini.h"
#include "platform/process_start.h"
#include "support/scripted_ui.h"
#include "survey/cadastral_file.h"
#include "survey/control_point_file.h"
#include "survey/data_sets.h"
#include "survey/fixed_text.h"
#include "survey/status_file.h"
#include "tools/scratch_dir.h"
#include "xls/xls.h"

extern char** environ;

namespace quorvi {
namespace {

namespace fs = std::filesystem;

// Files may grow to this size only; every save below writes far more.
constexpr rlim_t kLimit = 4096;

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Records enough for project files far larger than the limit.
void fill_project_sets() {
  TGPSData observation;
  observation.HeadIndex = 0;
  set_text(observation.Remark, std::string(200, 'r'));
  CadastralSet.Clear();
  CadastralSet.Heads = {TGPSHead{}};
  CadastralSet.HeadCount = 1;
  CadastralSet.Observations.assign(100, observation);
  CadastralSet.ObservationCount = 100;
  StatusSet = CadastralSet;
  TCPTail point;
  set_text(point.PointName, "P1");
  ControlPointSet.Clear();
  ControlPointSet.Points.assign(100, point);
  ControlPointSet.PointCount = 100;
}

bool save_dxf(const fs::path& path) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  auto* line = new TsgDXFLine();
  line->SetPoint({0.0, 0.0, 0.0});
  line->SetPoint1({10.0, 5.0, 0.0});
  line->SetLayer(conv.LayerByName("0"));
  conv.FEntities()->AddEntity(line);
  conv.Loads(line);
  conv.SetLoading(false, nullptr);
  TsgDXFPictureData picture(&conv);
  try {
    TsgCADtoDXF(&picture).SaveToFile(path.string());
    return true;
  } catch (const EsgDXFWriteError&) {
    return false;
  }
}

bool save_book(const fs::path& path) {
  xls::Book book;
  xls::Sheet* sheet = book.AddSheet("Sheet1");
  for (int row = 0; row < 2000; ++row) sheet->WriteText(row, 0, "row " + std::to_string(row));
  return book.Save(path.string());
}

bool save_receivers(const fs::path& path) {
  ReceiverList list;
  for (int i = 0; i < 100; ++i) {
    DiReciever entry;
    entry.Texts[0] = "GNSS RECEIVER MODEL " + std::to_string(i);
    entry.Texts[2] = "GEODETIC ANTENNA MODEL " + std::to_string(i);
    entry.Texts[1] = "SN-" + std::to_string(i);
    list.Receivers.push_back(entry);
  }
  list.ReceiverCount = 100;
  ScriptedUi ui;
  return WriteReceiverList(path, list, ui);
}

struct Saver {
  const char* name;
  const char* file;
  std::string previous;  // the file's bytes before the save
  std::function<bool(const fs::path&)> save;  // true: the save reported success
};

DiF4 f4;
DiF6 f6;
DiF7 f7;
DiF14 f14;

std::vector<Saver> savers() {
  std::string settings = "[OLD]\r\n";
  for (int i = 0; i < 400; ++i) settings += "KEY" + std::to_string(i) + "=value\r\n";
  return {
      {"cadastral project (ZQJ)", "survey.ZQJ", "the previous ZQJ\r\n",
       [](const fs::path& p) {
         ScriptedUi ui;
         return SaveCadastralFile(p, ui, HeaderRecords{f4, f6, f7, f14}) == SurveyStatus::Ok;
       }},
      {"control-point project (ZQG)", "points.ZQG", "the previous ZQG\r\n",
       [](const fs::path& p) {
         ScriptedUi ui;
         return SaveControlPointFile(p, ui, LimitTexts{}, VrsHeaderTexts{}, AntennaHeightMethod::kVertical) ==
                SurveyStatus::Ok;
       }},
      {"status project (ZQH)", "status.ZQH", "the previous ZQH\r\n",
       [](const fs::path& p) {
         ScriptedUi ui;
         return SaveStatusFile(p, ui, LimitTexts{}, VrsHeaderTexts{}, AntennaHeightMethod::kVertical) ==
                SurveyStatus::Ok;
       }},
      {"receiver list", "Quorvi.RCV", "QUORVI Reciever LIST 1.1\r\n0\r\nEND\r\n", save_receivers},
      {"settings", "Quorvi.cfg", settings,
       [](const fs::path& p) { return write_profile_string(p, "VRS_HEAD", "MODEL", "R10"); }},
      {"workbook (.xls)", "book.xls", "the previous workbook", save_book},
      {"drawing (DXF)", "drawing.dxf", "the previous drawing\r\n", save_dxf},
  };
}

TEST(SaveUnderAFileSizeLimit, EverySaveReportsFailureAndKeepsThePreviousFile) {
  fill_project_sets();
  for (const Saver& saver : savers()) {
    SCOPED_TRACE(saver.name);
    test::ScratchDir dir;
    const fs::path path = dir / saver.file;
    write_bytes(path, saver.previous);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Only what the program itself sets at its start: the signal's default action is restored
      // first, whatever the test runner inherited.
      ::signal(SIGXFSZ, SIG_DFL);
      prepare_process();
      const rlimit limit{kLimit, kLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
      ::_exit(saver.save(path) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
      ADD_FAILURE() << "the process was ended by signal " << WTERMSIG(status);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save reported success; 3: no limit could be set";
    }
    EXPECT_EQ(read_bytes(path), saver.previous);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{saver.file}) << "a temporary file is left";
  }
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
}

// The same savers without a limit, so that the failures above are the limit's and nothing else.
TEST(SaveUnderAFileSizeLimit, WithoutTheLimitEverySaveSucceeds) {
  fill_project_sets();
  for (const Saver& saver : savers()) {
    SCOPED_TRACE(saver.name);
    test::ScratchDir dir;
    const fs::path path = dir / saver.file;
    write_bytes(path, saver.previous);
    EXPECT_TRUE(saver.save(path));
    EXPECT_GT(fs::file_size(path), kLimit);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{saver.file});
  }
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
}

// The signals a running process ignores, from its status file.
bool ignores_signal(pid_t pid, int signal) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("SigIgn:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return ((mask >> (signal - 1)) & 1u) != 0;
  }
  return false;
}

// The program itself, started as a user starts it, ignores the signal from its first moments.
TEST(SaveUnderAFileSizeLimit, TheProgramIgnoresTheFileSizeSignal) {
  const std::string program = (fs::path(QUORVI_PROGRAM_DIR) / "quorvi").string();
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built: " << program;
  if (!fs::exists("/proc/self/status")) GTEST_SKIP() << "no /proc to read a process's signals from";
  posix_spawnattr_t attr;
  ASSERT_EQ(::posix_spawnattr_init(&attr), 0);
  // The program starts with the default action, whatever this test inherited.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  ASSERT_EQ(::posix_spawnattr_setsigdefault(&attr, &defaults), 0);
  ASSERT_EQ(::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF), 0);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  // Without a display: the window is made offscreen.
  std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen"};
  for (char** v = environ; *v != nullptr; ++v) {
    if (std::string_view(*v).rfind("QT_QPA_PLATFORM=", 0) != 0) variables.emplace_back(*v);
  }
  std::vector<char*> env;
  for (std::string& v : variables) env.push_back(v.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, env.data()), 0);
  ::posix_spawnattr_destroy(&attr);
  bool ignored = false;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ignored && std::chrono::steady_clock::now() < give_up) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      ADD_FAILURE() << "the program ended on its own";
      return;
    }
    ignored = ignores_signal(pid, SIGXFSZ);
    if (!ignored) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_TRUE(ignored);
}

}  // namespace
}  // namespace quorvi

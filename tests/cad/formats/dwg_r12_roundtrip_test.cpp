// A real R12 drawing read and saved again as DXF: the outside reader (ezdxf, run by the system's
// Python) opens the saved file without audit errors and finds the drawing's entities, texts and
// blocks.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dxf/dxf_picture.h"
#include "cad/formats/dxf/dxf_writer.h"

extern char** environ;

namespace quorvi {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;
  std::string output;
};

// Runs the program with these arguments (no shell) and collects what it prints.
RunResult RunProgram(const std::vector<std::string>& args) {
  RunResult result;
  int fds[2];
  if (::pipe(fds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return result;
  }
  char buf[4096];
  ssize_t n = 0;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(Dwg12RoundTrip, SavedDrawingPassesTheOutsideReader) {
  const fs::path dwg = fs::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg" / "r11" / "entities-3d.dwg";
  if (!fs::exists(dwg)) GTEST_SKIP() << "fixture absent: " << dwg;
  TsgDWGImage image;
  image.LoadFromFile(dwg.string());
  ASSERT_NE(image.Converter(), nullptr);

  std::string dir = (fs::temp_directory_path() / "quorvi_r12_XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string out = dir + "/entities.dxf";
  TsgDXFPictureData picture(image.Converter());
  picture.Extents = image.Extents();
  TsgCADtoDXF writer(&picture);
  writer.SaveToFile(out);

  const std::string script = std::string(QUORVI_TEST_DATA) + "/../cad/formats/validate_dxf.py";
  const RunResult r = RunProgram({"/usr/bin/python3", script, out, "POINT=1", "LINE=1", "ARC=1", "CIRCLE=1",
                                  "TEXT=1", "TRACE=1", "INSERT=2", "SOLID=1", "ATTDEF=1", "POLYLINE=1",
                                  "DIMENSION=1", "3DFACE=1", "--text", "FOO", "--text", "4", "--block",
                                  "BLOCK1", "--block", "BLOCK2"});
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (r.status == 77) GTEST_SKIP() << "ezdxf is not available";
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace quorvi

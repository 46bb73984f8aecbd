// Helpers of the DXF writer tests: groups as (code, value) pairs and the records among them, and
// the outside checker that opens a saved file.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cad/formats/dxf/dxf_tag_sink.h"

extern char** environ;

namespace quorvi::dxftest {

using Pair = std::pair<int, std::string>;
using Pairs = std::vector<Pair>;

// A handle as DXF writes it: upper-case hexadecimal without leading zeros.
inline std::string HexHandle(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return out;
}

inline Pairs PairsOf(const TsgDXFVectorSink& sink) {
  Pairs out;
  for (const TsgDXFTag& t : sink.Tags()) out.emplace_back(t.Code, t.Value.value_or("<none>"));
  return out;
}

// Every record (from a 0 group up to the next) whose 0 group is `name`.
inline std::vector<Pairs> Records(const Pairs& all, const std::string& name) {
  std::vector<Pairs> found;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].first != 0 || all[i].second != name) continue;
    Pairs rec{all[i]};
    for (std::size_t j = i + 1; j < all.size() && all[j].first != 0; ++j) rec.push_back(all[j]);
    found.push_back(rec);
  }
  return found;
}

// The values of a code within a record, in order.
inline std::vector<std::string> Values(const Pairs& rec, int code) {
  std::vector<std::string> v;
  for (const Pair& p : rec)
    if (p.first == code) v.push_back(p.second);
  return v;
}

inline bool Has(const Pairs& rec, int code) { return !Values(rec, code).empty(); }

// The value after the 9 group naming a header variable (the first group after it).
inline Pairs HeaderVar(const Pairs& all, const std::string& name) {
  Pairs v;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].first != 9 || all[i].second != name) continue;
    for (std::size_t j = i + 1; j < all.size() && all[j].first != 9 && all[j].first != 0; ++j) v.push_back(all[j]);
    break;
  }
  return v;
}

// The groups of a section (between 2 name and ENDSEC).
inline Pairs Section(const Pairs& all, const std::string& name) {
  Pairs s;
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i] != Pair{0, "SECTION"} || all[i + 1] != Pair{2, name}) continue;
    for (std::size_t j = i + 2; j < all.size() && all[j] != Pair{0, "ENDSEC"}; ++j) s.push_back(all[j]);
    break;
  }
  return s;
}

struct RunResult {
  int status = -1;
  std::string output;
};

// Runs the program with these arguments (no shell) and collects what it prints.
inline RunResult RunProgram(const std::vector<std::string>& args) {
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

inline constexpr const char* kPython = "/usr/bin/python3";

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorvi_dxf_XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data()) != nullptr ? tmpl : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string ScriptPath(const std::string& name) {
  return std::string(QUORVI_TEST_DATA) + "/../cad/formats/" + name;
}

// Opens the saved file at `path` with the outside reader and checks it against `checks` (entity
// counts as KIND=n, then --text, --block and --layer with the value each must find). Status 0 when
// every check holds, 77 when the reader is not installed, anything else a failure.
inline RunResult RunValidator(const std::string& path, const std::vector<std::string>& checks) {
  std::vector<std::string> args{kPython, ScriptPath("validate_dxf.py"), path};
  args.insert(args.end(), checks.begin(), checks.end());
  return RunProgram(args);
}

}  // namespace quorvi::dxftest

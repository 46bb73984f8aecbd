// Start to the first window: the program, and a plain Qt program with the same tabs, tables and
// toolbar (bench/plain_window), each started as a process on the X display of DISPLAY (Xvfb),
// timed from before the fork to the first frame drawn into its main window. The benchmark
// watches the display from outside: it sees each top-level window created, tracks the drawing
// into it (the DAMAGE extension), and takes the first drawing into a mapped window that is not
// the splash screen as the window shown. Nothing in either program knows it is watched.
//
// Read BM_StartRatio, which alternates the programs inside one case and reports the median of
// each and their ratio: on a busy machine separate cases drift apart. QUORVI_BENCH_COMPARE names
// other builds of the program (executables, separated by ':') that BM_StartRatio starts in the
// same rounds, each reported as compare<N>_ms and compare<N>_ratio against the plain window: an
// earlier build set against this one in the same conditions.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kPlainWindow = QUORVI_PLAIN_WINDOW_PATH;
constexpr const char* kProgram = QUORVI_PROGRAM_PATH;

// The other builds named by QUORVI_BENCH_COMPARE.
std::vector<std::string> ComparedPrograms() {
  std::vector<std::string> programs;
  const char* list = std::getenv("QUORVI_BENCH_COMPARE");
  if (list == nullptr) return programs;
  std::string rest(list);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string path = rest.substr(0, colon);
    if (!path.empty()) programs.push_back(path);
    if (colon == std::string::npos) break;
    rest.erase(0, colon + 1);
  }
  return programs;
}

// The processor time the threads of a process have used so far (the scheduler's own account, in
// nanoseconds, the first field of each thread's schedstat).
double CpuSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    double ns = 0;
    if (stat >> ns) total += ns;
  }
  closedir(dir);
  return total / 1e9;
}

// Windows of a process that has just been killed may still send errors (BadWindow, BadDamage):
// they are expected and ignored.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

struct StartTimes {
  double window_seconds = 0;        // fork to the first frame drawn into the main window
  double cpu_seconds = 0;           // the processor time its threads had used by then
  std::optional<double> splash_up;  // fork to the splash screen mapped
  std::optional<double> splash_down;
};

class Watcher {
 public:
  Watcher() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return;
    display_ = XOpenDisplay(name);
    if (display_ == nullptr) return;
    int error_base = 0;
    if (!XDamageQueryExtension(display_, &damage_event_, &error_base)) {
      XCloseDisplay(display_);
      display_ = nullptr;
      return;
    }
    XSetErrorHandler(IgnoreXErrors);
    window_type_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    splash_type_ = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~Watcher() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  bool Ready() const { return display_ != nullptr; }

  // Starts the program, waits for its main window to be drawn (and, when asked, for its splash
  // screen to close), then kills it. None when the window did not come within the time allowed.
  std::optional<StartTimes> Start(const char* program, bool until_splash_closes, std::string& error) {
    Drain();
    const std::vector<std::string> env_text = ChildEnvironment();
    std::vector<char*> env;
    for (const std::string& e : env_text) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      error = std::string("cannot start ") + program;
      return std::nullopt;
    }

    StartTimes times;
    bool shown = false;
    Window splash = None;
    std::set<Window> mapped;
    const Clock::time_point deadline = start + std::chrono::seconds(until_splash_closes ? 20 : 10);
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    while (!(shown && (!until_splash_closes || times.splash_down)) && Clock::now() < deadline) {
      if (XPending(display_) == 0) {
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, 50);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display_)) {
        // Watched from its creation on, so no drawing into it can be missed.
        damages_[event.xcreatewindow.window] =
            XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
        XFlush(display_);
      } else if (event.type == MapNotify && damages_.count(event.xmap.window) != 0) {
        if (IsSplash(event.xmap.window)) {
          splash = event.xmap.window;
          times.splash_up = seconds();
        } else {
          mapped.insert(event.xmap.window);
        }
      } else if (event.type == UnmapNotify && event.xunmap.window == splash && splash != None) {
        if (!times.splash_down) times.splash_down = seconds();
      } else if (event.type == damage_event_ + XDamageNotify) {
        const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
        if (!shown && mapped.count(damage->drawable) != 0) {
          times.window_seconds = seconds();
          times.cpu_seconds = CpuSeconds(pid);
          shown = true;
        }
        XDamageSubtract(display_, damage->damage, None, None);
      }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XSync(display_, False);
    if (!shown) {
      error = std::string(program) + ": no window drawn in time";
      return std::nullopt;
    }
    if (until_splash_closes && !times.splash_down) {
      error = std::string(program) + ": the splash screen did not close in time";
      return std::nullopt;
    }
    return times;
  }

 private:
  static std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.emplace_back(*e);
    }
    env.emplace_back("QT_QPA_PLATFORM=xcb");
    return env;
  }

  bool IsSplash(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool splash = false;
    if (XGetWindowProperty(display_, window, window_type_, 0, 16, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < count; ++i) splash = splash || atoms[i] == splash_type_;
    }
    if (data != nullptr) XFree(data);
    return splash;
  }

  // Forgets the windows of the previous run; their damage objects went with them.
  void Drain() {
    XSync(display_, False);
    while (XPending(display_) != 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
    damages_.clear();
  }

  Display* display_ = nullptr;
  int damage_event_ = 0;
  Atom window_type_ = None;
  Atom splash_type_ = None;
  std::map<Window, Damage> damages_;
};

Watcher& TheWatcher() {
  static Watcher watcher;
  return watcher;
}

bool NeedDisplay(benchmark::State& state) {
  if (TheWatcher().Ready()) return true;
  state.SkipWithError("needs an X display with the DAMAGE extension in DISPLAY (e.g. Xvfb :99 and DISPLAY=:99)");
  return false;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void StartToFirstWindow(benchmark::State& state, const char* program) {
  if (!NeedDisplay(state)) return;
  for (auto _ : state) {
    std::string error;
    const auto times = TheWatcher().Start(program, false, error);
    if (!times) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(times->window_seconds);
  }
}

void BM_StartPlainQtWindow(benchmark::State& state) { StartToFirstWindow(state, kPlainWindow); }
BENCHMARK(BM_StartPlainQtWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StartProgram(benchmark::State& state) { StartToFirstWindow(state, kProgram); }
BENCHMARK(BM_StartProgram)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The plain window, the program and any compared builds in turn, the order rotated every round:
// the medians and their ratios to the plain window are the figures to read.
void BM_StartRatio(benchmark::State& state) {
  if (!NeedDisplay(state)) return;
  std::vector<std::string> programs = {kPlainWindow, kProgram};
  for (std::string& other : ComparedPrograms()) programs.push_back(std::move(other));
  const std::size_t n = programs.size();
  std::vector<std::vector<double>> wall(n);
  std::vector<std::vector<double>> cpu(n);
  std::size_t first = 0;
  for (auto _ : state) {
    std::string error;
    for (std::size_t k = 0; k < n && error.empty(); ++k) {
      const std::size_t i = (first + k) % n;
      const auto times = TheWatcher().Start(programs[i].c_str(), false, error);
      if (!times) break;
      wall[i].push_back(times->window_seconds);
      cpu[i].push_back(times->cpu_seconds);
    }
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(wall[1].back());
    first = (first + 1) % n;
  }
  const double plain = Median(wall[0]);
  const double plain_cpu = Median(cpu[0]);
  auto report = [&](const std::string& name, std::size_t i) {
    const double w = Median(wall[i]);
    const double c = Median(cpu[i]);
    state.counters[name + "_ms"] = w * 1000;
    state.counters[name + "_cpu_ms"] = c * 1000;
    if (i == 0) return;
    state.counters[name + "_ratio"] = plain > 0 ? w / plain : 0;
    // The processor time used by the first frame: what a busy machine blurs least.
    state.counters[name + "_cpu_ratio"] = plain_cpu > 0 ? c / plain_cpu : 0;
  };
  report("plain", 0);
  report("program", 1);
  for (std::size_t i = 2; i < n; ++i) report("compare" + std::to_string(i - 1), i);
}
BENCHMARK(BM_StartRatio)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// The splash screen still stands for its three seconds: the time from its mapping to its closing,
// and when it came up.
void BM_SplashShown(benchmark::State& state) {
  if (!NeedDisplay(state)) return;
  for (auto _ : state) {
    std::string error;
    const auto times = TheWatcher().Start(kProgram, true, error);
    if (!times || !times->splash_up) {
      state.SkipWithError(times ? "no splash screen was shown" : error.c_str());
      break;
    }
    state.SetIterationTime(times->window_seconds);
    state.counters["splash_up_ms"] = *times->splash_up * 1000;
    state.counters["splash_shown_ms"] = (*times->splash_down - *times->splash_up) * 1000;
    state.counters["window_ms"] = times->window_seconds * 1000;
  }
}
BENCHMARK(BM_SplashShown)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// What the tests of the file readers share to put something other than a regular file where a
// reader expects one: a FIFO, a folder, a device, nothing; a guard that lets a reader waiting on a
// FIFO go (so that such a reader fails its test instead of hanging it); and an alternator that
// turns a path from a regular file into a FIFO and back, again and again, while a reader looks.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quorvi::test {

// One thing that is no regular file, at a path of its own.
struct SpecialFile {
  std::string what;  // for the test's messages
  std::filesystem::path path;
};

// A FIFO without a writer, a folder, /dev/zero and a path with nothing at it, the first, second and
// last in the folder dir under names that end in extension (".ELT", …).
inline std::vector<SpecialFile> special_files(const std::filesystem::path& dir, const std::string& extension) {
  const std::filesystem::path fifo = dir / ("fifo" + extension);
  const std::filesystem::path folder = dir / ("folder" + extension);
  ::mkfifo(fifo.c_str(), 0644);
  std::filesystem::create_directory(folder);
  return {{"a FIFO", fifo}, {"a folder", folder}, {"/dev/zero", "/dev/zero"}, {"nothing", dir / ("missing" + extension)}};
}

// Runs work on a thread of its own and returns its result, with whether it had to be let go: when
// it has not ended after the patience given, every path of fifos is opened for writing (without
// waiting, and closed at once) again and again until it ends, which releases an open that waits
// on a FIFO there. Opening a regular file so changes nothing in it.
template <class Work>
auto run_released(Work work, const std::vector<std::filesystem::path>& fifos,
                  std::chrono::milliseconds patience = std::chrono::seconds(5)) {
  auto done = std::async(std::launch::async, std::move(work));
  bool released = false;
  if (done.wait_for(patience) != std::future_status::ready) {
    released = true;
    do {
      for (const std::filesystem::path& fifo : fifos) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
      }
    } while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
  }
  return std::pair{done.get(), released};
}

// Turns a path from a regular file into a FIFO and back, again and again on a thread of its own,
// until it is destroyed: a reader of the path meets one or the other, and the kind can change
// between two looks of the reader at the same path. Each change puts a new hard link of the file
// or of the FIFO over the path with one rename, so the path always names one of the two.
class PathAlternator {
 public:
  PathAlternator(std::filesystem::path path, std::filesystem::path fifo)
      : path_(std::move(path)),
        fifo_(std::move(fifo)),
        file_(path_.string() + ".file"),
        next_(path_.string() + ".next"),
        thread_([this] {
          if (::link(path_.c_str(), file_.c_str()) != 0) return;
          for (bool to_fifo = true; !stop_.load(); to_fifo = !to_fifo) {
            const std::filesystem::path& source = to_fifo ? fifo_ : file_;
            if (::link(source.c_str(), next_.c_str()) == 0 && ::rename(next_.c_str(), path_.c_str()) == 0) ++changes_;
          }
        }) {}
  ~PathAlternator() {
    stop_.store(true);
    thread_.join();
  }
  PathAlternator(const PathAlternator&) = delete;
  PathAlternator& operator=(const PathAlternator&) = delete;

  long changes() const { return changes_.load(); }

 private:
  std::filesystem::path path_, fifo_, file_, next_;
  std::atomic<bool> stop_{false};
  std::atomic<long> changes_{0};
  std::thread thread_;
};

// How reads of a path that changes between a regular file and a FIFO ended.
struct AlternatedReads {
  int whole = 0;    // read the regular file
  int refused = 0;  // met the FIFO and failed at once
  int held = -1;    // the first read that waited on the FIFO and had to be let go; -1 for none
};

// Makes a FIFO beside path (a regular file) and reads path the number of times given while the path
// turns from the one into the other and back; read returns true when it read the file whole, false
// when it was refused. Stops at the first read that waits on the FIFO.
template <class Read>
AlternatedReads read_while_alternating(const std::filesystem::path& path, Read read, int reads = 400) {
  AlternatedReads result;
  const std::filesystem::path fifo = path.parent_path() / (path.filename().string() + ".fifo");
  if (::mkfifo(fifo.c_str(), 0644) != 0) return result;
  PathAlternator alternator(path, fifo);
  for (int i = 0; i < reads; ++i) {
    const auto [whole, released] = run_released(read, {path, fifo});
    if (released) {
      result.held = i;
      break;
    }
    ++(whole ? result.whole : result.refused);
  }
  return result;
}

}  // namespace quorvi::test

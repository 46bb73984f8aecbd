// Other instances of the program, for the tests of what several of them do to one file: processes
// of their own (children of the test) that change it at the same moment, or one that holds the
// file's lock.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/file_lock.h"

namespace quorvi::test {

// Runs body(index) in each of count child processes, all released at once, and gives their exit
// codes in index order (body's result, or 128 + the signal for a child a signal ended; -1 for one
// that could not be started). A child ends with _exit, so nothing of the test runs twice.
inline std::vector<int> run_racing(int count, const std::function<int(int index)>& body) {
  int gate[2];
  if (::pipe2(gate, O_CLOEXEC) != 0) return std::vector<int>(static_cast<std::size_t>(count), -1);
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(gate[1]);
      char byte = 0;
      // Every child waits here until the test closes its end of the pipe.
      while (::read(gate[0], &byte, 1) < 0) {
      }
      ::_exit(body(i));
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);  // the gate opens for all at once
  std::vector<int> codes;
  for (const pid_t child : children) {
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
      codes.push_back(-1);
    } else {
      codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
  }
  return codes;
}

// A process that holds the lock of target (file_lock.h) from construction until destruction, as
// an instance in the middle of a change would (or one that hangs there).
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& target) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(release_, O_CLOEXEC) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      FileLock lock;
      const char held = lock.Acquire(target) == 0 ? '1' : '0';
      (void)::write(ready[1], &held, 1);
      char byte = 0;
      while (::read(release_[0], &byte, 1) < 0) {
      }
      lock.Release();
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    release_[0] = -1;
    char held = '0';
    if (child_ > 0 && ::read(ready[0], &held, 1) == 1) holding_ = held == '1';
    ::close(ready[0]);
  }
  ~LockHolder() {
    if (release_[1] >= 0) ::close(release_[1]);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Whether the process got the lock and holds it now.
  bool holding() const { return holding_; }

 private:
  pid_t child_ = -1;
  int release_[2] = {-1, -1};
  bool holding_ = false;
};

}  // namespace quorvi::test

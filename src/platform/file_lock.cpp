#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/file_save.h"

namespace quorvi {

namespace fs = std::filesystem;

namespace {

// How often a waiting change tries the lock again.
constexpr std::chrono::milliseconds kRetry{5};

// Takes the lock of the open file fd before deadline: 0, kSaveLockTimeout or the system's errno.
int lock_before(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    if (std::chrono::steady_clock::now() >= deadline) return kSaveLockTimeout;
    std::this_thread::sleep_for(kRetry);
  }
}

}  // namespace

fs::path lock_path(const fs::path& target) {
  fs::path path = target;
  path += ".lock";
  return path;
}

FileLock::~FileLock() { Release(); }

int FileLock::Acquire(const fs::path& target, std::chrono::milliseconds wait) {
  Release();
  const fs::path path = lock_path(target);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Opened for reading only: the lock needs no right to write the file, and a FIFO put in its
    // place must not make the open wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    struct stat locked {};
    int error = ::fstat(fd, &locked) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(locked.st_mode)) error = kSaveNotRegularFile;
    if (error == 0) error = lock_before(fd, deadline);
    if (error != 0) {
      ::close(fd);
      return error;
    }
    // The holder before this one removed the file before letting go: a lock on a file no longer at
    // the path keeps no other instance out. Try again with the file that is there now.
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0 && now.st_dev == locked.st_dev && now.st_ino == locked.st_ino) {
      fd_ = fd;
      path_ = path;
      return 0;
    }
    ::close(fd);
    if (std::chrono::steady_clock::now() >= deadline) return kSaveLockTimeout;
  }
}

void FileLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so that no one can lock it after this holder and believe the lock
  // theirs alone: whoever waits on it finds it gone and takes the next one.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace quorvi

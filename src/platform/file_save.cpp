#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace quorvi {
namespace {

namespace fs = std::filesystem;

bool write_all(int fd, std::string_view content) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Opens a new, unused file beside target; -1 (errno set) when none can be created.
int create_beside(const fs::path& target, fs::path& created) {
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string stem(".");
  stem.append(target.filename().string()).append(".~").append(std::to_string(::getpid())).append("-");
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = dir / (stem + std::to_string(attempt));
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The temporary file of a save: removed unless it was put in place, whatever ends the save.
class TempFile {
 public:
  TempFile(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  const fs::path& path() const { return path_; }
  // Closes the file; false (errno set) when the close reports an error.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void placed() { placed_ = true; }

 private:
  int fd_;
  fs::path path_;
  bool placed_ = false;
};

SaveResult failed(SaveOutcome outcome, int error) { return SaveResult{outcome, error}; }

}  // namespace

SaveOutcome save_atomically(const fs::path& requested, std::string_view content) {
  return save_atomically_with(requested, [content](int fd) { return write_all(fd, content); }).Outcome;
}

SaveResult save_atomically_with(const fs::path& requested, const std::function<bool(int fd)>& write) {
  std::error_code error;
  if (requested.empty() || !requested.has_filename()) return failed(SaveOutcome::CreateFailed, ENOENT);
  if (fs::is_directory(requested, error)) return failed(SaveOutcome::CreateFailed, EISDIR);
  // A link is followed: the file it names is replaced, and the link keeps pointing at it.
  fs::path target = requested;
  if (fs::is_symlink(requested, error)) {
    target = fs::weakly_canonical(requested, error);
    if (error || target.empty() || !target.has_filename()) return failed(SaveOutcome::CreateFailed, ENOENT);
    if (fs::is_directory(target, error)) return failed(SaveOutcome::CreateFailed, EISDIR);
  }
  // Renaming over a file needs no right to write it; a file the user may not write must not be
  // replaced behind their back, so the save fails as opening it for writing would.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    return failed(SaveOutcome::CreateFailed, errno);
  }
  fs::path temp_path;
  const int fd = create_beside(target, temp_path);
  if (fd < 0) return failed(SaveOutcome::CreateFailed, errno != 0 ? errno : EEXIST);
  TempFile temp(fd, temp_path);

  // A replaced file keeps its permissions. They are set before any byte is written, so the
  // content of a private file is never readable by others on its way.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && ::fchmod(temp.fd(), existing.st_mode & 07777) != 0) {
    return failed(SaveOutcome::WriteFailed, errno);
  }
  errno = 0;
  if (!write(temp.fd())) return failed(SaveOutcome::WriteFailed, errno != 0 ? errno : EIO);
  if (::fsync(temp.fd()) != 0) return failed(SaveOutcome::WriteFailed, errno);
  if (!temp.close()) return failed(SaveOutcome::WriteFailed, errno);
  if (::rename(temp.path().c_str(), target.c_str()) != 0) return failed(SaveOutcome::WriteFailed, errno);
  temp.placed();
  // Make the rename itself durable; a failure here no longer endangers either file.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return SaveResult{};
}

}  // namespace quorvi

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
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Opens a new, unused file beside target; -1 when none can be created.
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

}  // namespace

SaveOutcome save_atomically(const fs::path& requested, std::string_view content) {
  std::error_code error;
  if (requested.empty() || !requested.has_filename() || fs::is_directory(requested, error)) {
    return SaveOutcome::CreateFailed;
  }
  // A link is followed: the file it names is replaced, and the link keeps pointing at it.
  fs::path target = requested;
  if (fs::is_symlink(requested, error)) {
    target = fs::weakly_canonical(requested, error);
    if (error || target.empty() || !target.has_filename() || fs::is_directory(target, error)) {
      return SaveOutcome::CreateFailed;
    }
  }
  // Renaming over a file needs no right to write it; a file the user may not write must not be
  // replaced behind their back, so the save fails as opening it for writing would.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return SaveOutcome::CreateFailed;
  fs::path temp;
  const int fd = create_beside(target, temp);
  if (fd < 0) return SaveOutcome::CreateFailed;

  bool ok = write_all(fd, content);
  // A replaced file keeps its permissions.
  struct stat existing {};
  if (ok && ::stat(target.c_str(), &existing) == 0) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return SaveOutcome::WriteFailed;
  }
  // Make the rename itself durable; a failure here no longer endangers either file.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return SaveOutcome::Saved;
}

}  // namespace quorvi

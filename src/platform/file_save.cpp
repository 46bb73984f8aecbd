#include "platform/file_save.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/codepage.h"
#include "platform/file_lock.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one path before it gives up.
constexpr int kMaxLinks = 40;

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

// Where a save to path lands: the path itself, or for a symbolic link the place the chain of
// links ends at, whether a file is there yet or not (a relative link is read against the folder
// the link is in). Renaming onto the link itself would replace the link with a plain file. False
// (error set) when a link cannot be read or the chain does not end.
bool follow_links(fs::path& path, int& error) {
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::error_code ec;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) {
      error = ec.value();
      return false;
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  error = ELOOP;
  return false;
}

// The length of the longest start of name, at most max bytes, that ends between two characters
// whether the name is UTF-8 (names from the file dialogs) or CP949 (names from older archives):
// a cut between the bytes of one character could make a name the file system refuses.
std::size_t whole_characters(std::string_view name, std::size_t max) {
  if (name.size() <= max) return name.size();
  std::size_t best = 0;
  std::size_t i = 0;  // walks the CP949 character starts
  while (i <= max) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if ((byte & 0xC0) != 0x80) best = i;  // no UTF-8 continuation byte: a UTF-8 start too
    i += is_lead_byte(byte) ? 2 : 1;
  }
  return best;
}

// The name of the temporary file of a save: ".NAME.~PID-N", unique to this process and attempt.
// NAME is the target's name, shortened when the whole would pass the folder's limit on names, so
// that every name the folder can hold can also be saved.
std::string temporary_name(std::string_view target, std::size_t name_max, int attempt) {
  const std::string tail = ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
  const std::size_t room = name_max > tail.size() + 1 ? name_max - tail.size() - 1 : 0;
  std::string name(".");
  name.append(target.substr(0, whole_characters(target, room))).append(tail);
  return name;
}

// The folder of the file a save replaces, held open so that the temporary file, the rename and
// its flush all happen in the same folder (a rename within one folder is atomic), and so that
// only the folder's path, never the longer path of a file in it, must fit the system's limit.
class Folder {
 public:
  explicit Folder(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The folder's limit on the length of a name, in bytes.
  std::size_t name_max() const {
    const long max = ::fpathconf(fd_, _PC_NAME_MAX);
    return max > 0 && max < NAME_MAX ? static_cast<std::size_t>(max) : NAME_MAX;
  }

 private:
  int fd_;
};

// The temporary file of a save: removed unless it was put in place, whatever ends the save.
class TempFile {
 public:
  TempFile(const Folder& folder, int fd, std::string name) : folder_(folder), fd_(fd), name_(std::move(name)) {}
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) ::unlinkat(folder_.fd(), name_.c_str(), 0);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  // Closes the file; false (errno set) when the close reports an error.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  // Renames the file over name in the same folder; false (errno set) when the rename fails.
  bool place_as(const std::string& name) {
    if (::renameat(folder_.fd(), name_.c_str(), folder_.fd(), name.c_str()) != 0) return false;
    placed_ = true;
    return true;
  }

 private:
  const Folder& folder_;
  int fd_;
  std::string name_;
  bool placed_ = false;
};

// Creates a new, unused file in folder for a save to name; -1 (errno set) when none can be made.
int create_temporary(const Folder& folder, const std::string& name, std::string& created) {
  const std::size_t name_max = folder.name_max();
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = temporary_name(name, name_max, attempt);
    const int fd = ::openat(folder.fd(), created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

SaveResult failed(SaveOutcome outcome, int error) { return SaveResult{outcome, error}; }

}  // namespace

SaveOutcome save_atomically(const fs::path& requested, std::string_view content) {
  return save_atomically_with_reason(requested, content).Outcome;
}

SaveResult save_atomically_with_reason(const fs::path& requested, std::string_view content) {
  return save_atomically_with(requested, [content](int fd) { return write_all(fd, content); });
}

SaveResult save_atomically_with(const fs::path& requested, const std::function<bool(int fd)>& write) {
  PendingSave save;
  const SaveResult begun = save.Begin(requested);
  if (begun.Outcome != SaveOutcome::Saved) return begun;
  errno = 0;
  if (!write(save.fd())) return failed(SaveOutcome::WriteFailed, errno != 0 ? errno : EIO);
  return save.Commit();
}

// The folder held open, the target's name in it and the new file.
struct PendingSave::State {
  State(const fs::path& folder_path, std::string target_name) : folder(folder_path), name(std::move(target_name)) {}
  Folder folder;
  std::string name;
  std::unique_ptr<TempFile> temp;
};

PendingSave::PendingSave() = default;
PendingSave::~PendingSave() = default;

bool PendingSave::Active() const { return state_ != nullptr && state_->temp != nullptr; }

int PendingSave::fd() const { return Active() ? state_->temp->fd() : -1; }

SaveResult PendingSave::Begin(const fs::path& requested) {
  state_.reset();
  if (requested.empty()) return failed(SaveOutcome::CreateFailed, ENOENT);
  // A link is followed to where it points, existing or not: the file there is replaced or
  // created, and the link keeps pointing at it.
  fs::path target = requested;
  int error = 0;
  if (!follow_links(target, error)) return failed(SaveOutcome::CreateFailed, error);
  if (!target.has_filename()) return failed(SaveOutcome::CreateFailed, EISDIR);
  auto state = std::make_unique<State>(target.has_parent_path() ? target.parent_path() : fs::path("."),
                                       target.filename().string());
  const Folder& folder = state->folder;
  const std::string& name = state->name;
  if (!folder.is_open()) return failed(SaveOutcome::CreateFailed, errno);

  // What is in the target's place is looked at, never opened: opening a FIFO waits for a reader,
  // and a folder, a FIFO or a device must not be swapped for a plain file.
  struct stat existing {};
  const bool exists = ::fstatat(folder.fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return failed(SaveOutcome::CreateFailed, errno);
  if (exists && S_ISDIR(existing.st_mode)) return failed(SaveOutcome::CreateFailed, EISDIR);
  if (exists && !S_ISREG(existing.st_mode)) return failed(SaveOutcome::CreateFailed, kSaveNotRegularFile);
  // Renaming over a file needs no right to write it; a file the user may not write must not be
  // replaced behind their back, so the save fails as opening it for writing would.
  if (exists && ::faccessat(folder.fd(), name.c_str(), W_OK, 0) != 0) {
    return failed(SaveOutcome::CreateFailed, errno);
  }

  std::string temp_name;
  const int fd = create_temporary(folder, name, temp_name);
  if (fd < 0) return failed(SaveOutcome::CreateFailed, errno);
  state->temp = std::make_unique<TempFile>(folder, fd, std::move(temp_name));

  // A replaced file keeps its permissions. They are set before any byte is written, so the
  // content of a private file is never readable by others on its way.
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) return failed(SaveOutcome::WriteFailed, errno);
  state_ = std::move(state);
  return SaveResult{};
}

SaveResult PendingSave::Commit() {
  if (!Active()) return failed(SaveOutcome::WriteFailed, EBADF);
  // The save ends here whatever happens; the new file goes unless it was put in place.
  const std::unique_ptr<State> state = std::move(state_);
  TempFile& temp = *state->temp;
  if (::fsync(temp.fd()) != 0) return failed(SaveOutcome::WriteFailed, errno);
  if (!temp.close()) return failed(SaveOutcome::WriteFailed, errno);
  if (!temp.place_as(state->name)) return failed(SaveOutcome::WriteFailed, errno);
  // Make the rename itself durable; a failure here no longer endangers either file.
  ::fsync(state->folder.fd());
  return SaveResult{};
}

std::string save_error_reason(int error) { return error != 0 ? save_error_text(error) : std::string(); }

std::string save_error_text(int error) {
  switch (error) {
    case EISDIR: return cp949("같은 이름의 폴더가 있습니다.");
    case EACCES:
    case EPERM: return cp949("쓰기 권한이 없습니다.");
    case ENOENT: return cp949("저장할 폴더가 없습니다.");
    case ENOTDIR: return cp949("경로 중에 폴더가 아닌 것이 있습니다.");
    case EROFS: return cp949("읽기 전용 파일 시스템입니다.");
    case ENOSPC:
    case EDQUOT: return cp949("디스크 공간이 부족합니다.");
    case EFBIG: return cp949("파일이 허용된 크기를 넘습니다.");
    case ENAMETOOLONG: return cp949("파일 이름이 너무 깁니다.");
    case ELOOP: return cp949("링크가 끝없이 이어집니다.");
    case kSaveNotRegularFile: return cp949("파일이 아닌 것(장치, FIFO 등)이 있습니다.");
    case kSaveUnreadableFile: return cp949("지금 있는 파일을 읽을 수 없어 덮어쓰지 않았습니다.");
    case kSaveBeyondReadBound: return cp949("저장하면 파일이 너무 커져 다시 읽을 수 없으므로 저장하지 않았습니다.");
    case kSaveLockTimeout:
      return cp949("다른 창에서 이 파일을 저장하고 있어 ") +
             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kFileLockWait).count()) +
             cp949("초를 기다렸지만 끝나지 않았습니다. 잠시 후 다시 저장해 주세요.");
    // A name the file system cannot hold (a FAT stick refuses ':', '?', '"' and the like).
    case EINVAL: return cp949("이 위치의 파일 시스템이 받지 않는 파일 이름입니다.");
    case EIO: return cp949("디스크에 쓰는 중 입출력 오류가 났습니다.");
    default: return cp949("시스템 오류 ") + std::to_string(error) + cp949("번입니다.");
  }
}

std::string save_error_description(int error) {
  if (error == kSaveNotRegularFile) return "Not a regular file";
  if (error == kSaveUnreadableFile) return "The file there cannot be read";
  if (error == kSaveBeyondReadBound) return "The file would be too large to be read again";
  if (error == kSaveLockTimeout) return "Another instance held the file's lock too long";
  return std::strerror(error);
}

}  // namespace quorvi

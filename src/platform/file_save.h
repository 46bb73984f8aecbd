// Saving a whole file so that a failure never costs the user the previous one.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvi {

enum class SaveOutcome { Saved, CreateFailed, WriteFailed };

// The reason of a failed save that no errno value names: what stands at the target's place is no
// regular file (a FIFO, a device, a socket). It lies beyond every errno value, so a reason the
// system gives, such as EINVAL for a name the file system cannot hold, is never taken for it.
inline constexpr int kSaveNotRegularFile = 1 << 20;
// The reason of a change that was not saved because the file to be changed cannot be read: it is
// never replaced by the little the program knows of it.
inline constexpr int kSaveUnreadableFile = kSaveNotRegularFile + 1;
// The reason of a change that was not saved because the file it would write is larger than the
// file may be when it is read again: saved, it would be refused by every later read.
inline constexpr int kSaveBeyondReadBound = kSaveNotRegularFile + 2;
// The reason of a change that was not saved because another instance of the program held the
// file's lock for longer than a change may wait (file_lock.h).
inline constexpr int kSaveLockTimeout = kSaveNotRegularFile + 3;

// How a save ended, with the system's reason (an errno value, or kSaveNotRegularFile) for a
// failure that has one.
struct SaveResult {
  SaveOutcome Outcome = SaveOutcome::Saved;
  int Error = 0;
};

// Writes content to a new file beside target and renames it over target only once every byte is
// written and flushed to the disk, so a failed save leaves the previous file as it was.
// CreateFailed: the file beside the target cannot be created, or the target's place holds what
// must not be replaced: a folder (EISDIR), anything else that is no regular file, such as a FIFO
// or a device (kSaveNotRegularFile; never opened, so a FIFO cannot make the save wait), or a file the user may
// not write. WriteFailed: writing, flushing or the final rename failed (the temporary file is
// removed). A target that is a symbolic link is saved where the link points, through a chain of
// links and whether a file is there yet or not (a relative link is read against the link's own
// folder); the link stays. The temporary file is named after the target within the folder's limit
// on names, so any name the folder can hold can be saved. A replaced file keeps its permissions; a
// new one gets the usual ones (0666 less the process's umask).
SaveOutcome save_atomically(const std::filesystem::path& target, std::string_view content);
// The same save with the system's reason for a failure, for a message that gives it.
SaveResult save_atomically_with_reason(const std::filesystem::path& target, std::string_view content);

// Why a save failed, for the user (CP949): the reason of an errno value a save reported, such as
// "같은 이름의 폴더가 있습니다." for EISDIR or "쓰기 권한이 없습니다." for EACCES, or of
// kSaveNotRegularFile.
std::string save_error_text(int error);
// The reason of a save that reported error, or nothing where it reported none (0).
std::string save_error_reason(int error);
// The same reason in English, for the messages of exceptions: the system's text of an errno value.
std::string save_error_description(int error);

// The same save for content written piece by piece: write gets the descriptor of the new, empty
// file (open for writing) and returns false when it could not write everything (WriteFailed,
// with the errno it left). An exception write throws removes the new file and passes on.
SaveResult save_atomically_with(const std::filesystem::path& target, const std::function<bool(int fd)>& write);

// The same save for a writer that works over several calls (a print job into a PDF): Begin makes
// the new file beside the target, with the checks and outcomes of save_atomically_with; the writer
// fills it through fd(); Commit puts it in place. Until Commit succeeds the target stays as it
// was, and a save that is dropped (destroyed, or begun anew) removes its new file.
class PendingSave {
 public:
  PendingSave();
  ~PendingSave();
  PendingSave(const PendingSave&) = delete;
  PendingSave& operator=(const PendingSave&) = delete;

  SaveResult Begin(const std::filesystem::path& target);
  // While begun and not committed: the new file, open for writing (else -1).
  bool Active() const;
  int fd() const;
  // Flushes the new file to the disk, closes it and renames it over the target (WriteFailed, and
  // the new file removed, when any of it fails). Ends the save either way.
  SaveResult Commit();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quorvi

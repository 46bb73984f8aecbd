// Keeping two instances of the program from changing one file at the same moment. Each change of
// a file that several instances share (the settings file, the receiver list, the dialogs' folders)
// reads the file, changes it and saves it whole; two such changes at once would each save what
// they read, and one of them would be lost. An advisory lock, held from the read to the save, puts
// them one after the other.
//
// The lock is taken on a file of its own beside the changed one ("Quorvi.cfg.lock" beside
// "Quorvi.cfg"): the save replaces the changed file by a new one, so a lock on the file itself
// would be left on the old one. The lock file lives only while a change holds it: its holder
// removes it before letting go, and a new holder makes sure the file it locked is still the one
// at the path, so the folder keeps no trace of it.
#pragma once

#include <chrono>
#include <filesystem>

namespace quorvi {

// How long a change waits for the lock another instance holds before it fails: far longer than
// any change takes (a few milliseconds, a disk's flush included), short enough for a user waiting.
inline constexpr std::chrono::milliseconds kFileLockWait{5000};

// The lock file of target: its path with ".lock" added.
std::filesystem::path lock_path(const std::filesystem::path& target);

// The lock of one file, held from a successful Acquire until Release or destruction.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock for changing target, waiting at most wait while another process holds it.
  // 0 once held; else the reason it is not: kSaveLockTimeout (file_save.h) when the wait ran out,
  // or the system's errno when the lock file cannot be made (no folder, no right to write it);
  // kSaveNotRegularFile when something else stands at its place. A held lock is released first.
  int Acquire(const std::filesystem::path& target, std::chrono::milliseconds wait = kFileLockWait);
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace quorvi

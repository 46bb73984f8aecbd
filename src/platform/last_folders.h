// The folder each kind of file was last opened from or saved into, kept for the user beside their
// settings, so that every file dialog starts where the user was, from one session to the next.
//
// The file holds one line per kind, "<key>=<folder>", the folder as the file system names it
// (UTF-8 on a Linux desktop; any length, the whole file within 1 MB). Unknown lines are passed over; a file that cannot be read
// is no memory at all, never a failure the user is told of.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "platform/file_lock.h"

namespace quorvi {

// Print: the PDF files the prints write where the output is a file.
enum class FileKind { Survey, Project, Workbook, Dxf, Print };
inline constexpr std::size_t kFileKindCount = 5;

// The file's name in the user's configuration folder.
inline constexpr std::string_view kLastFoldersFileName = "Quorvi.dirs";

class LastFolders {
 public:
  LastFolders() = default;
  // Reads the memory kept at path (none when there is no file); Remember writes it back there,
  // waiting at most lock_wait for another instance that holds the file's lock.
  explicit LastFolders(std::filesystem::path path, std::chrono::milliseconds lock_wait = kFileLockWait);

  // The folder last used for the kind, when it still is a folder; else empty.
  std::filesystem::path Folder(FileKind kind) const;
  // The folder of a file of the kind the program has read or saved, kept at once. A folder whose name
  // holds a line break is not kept (it would split its line). Only this kind's line of the file
  // changes, read again under the file's lock, so the folders other instances kept meanwhile stay.
  // The memory is a convenience: a write that fails (the lock not had within its wait, a file the
  // next read would refuse as too large) keeps it for the session and says nothing.
  void Remember(FileKind kind, const std::filesystem::path& file);

 private:
  std::filesystem::path path_;
  std::chrono::milliseconds lock_wait_ = kFileLockWait;
  std::array<std::filesystem::path, kFileKindCount> folders_{};
};

}  // namespace quorvi

#include "platform/last_folders.h"

#include <string>
#include <system_error>
#include <utility>

#include "platform/file_save.h"
#include "platform/regular_file.h"

namespace quorvi {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, kFileKindCount> kKeys = {"survey", "project", "workbook", "dxf", "print"};

// Far more than any list of five folders: a larger file is none of ours.
constexpr std::uint64_t kMaxFileBytes = 1 << 20;

using Folders = std::array<fs::path, kFileKindCount>;

std::size_t index_of(FileKind kind) { return static_cast<std::size_t>(kind); }

// The folders the file at path holds; none for a file that cannot be read.
Folders read_folders(const fs::path& path) {
  Folders folders{};
  const std::optional<std::string> text = read_regular_file(path, nullptr, kMaxFileBytes);
  if (!text) return folders;
  std::size_t at = 0;
  while (at < text->size()) {
    std::size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    const std::string_view line(text->data() + at, end - at);
    at = end + 1;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals + 1 == line.size()) continue;
    for (std::size_t k = 0; k < kFileKindCount; ++k) {
      if (line.substr(0, equals) == kKeys[k]) folders[k] = fs::path(std::string(line.substr(equals + 1)));
    }
  }
  return folders;
}

std::string folders_text(const Folders& folders) {
  std::string text;
  for (std::size_t k = 0; k < kFileKindCount; ++k) {
    if (folders[k].empty()) continue;
    text.append(kKeys[k]).append("=").append(folders[k].native()).append("\n");
  }
  return text;
}

}  // namespace

LastFolders::LastFolders(fs::path path, std::chrono::milliseconds lock_wait)
    : path_(std::move(path)), lock_wait_(lock_wait), folders_(read_folders(path_)) {}

fs::path LastFolders::Folder(FileKind kind) const {
  const fs::path& folder = folders_[index_of(kind)];
  std::error_code ec;
  if (folder.empty() || !folder.is_absolute() || !fs::is_directory(folder, ec)) return {};
  return folder;
}

void LastFolders::Remember(FileKind kind, const fs::path& file) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  if (ec) return;
  const fs::path folder = absolute.parent_path();
  const std::string& name = folder.native();
  if (folder.empty() || name.find_first_of("\r\n") != std::string::npos) return;
  folders_[index_of(kind)] = folder;
  if (path_.empty()) return;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  // Another instance may have kept its folders since this one read the file: the file is read
  // again under its lock and only this kind's line changes. The memory is a convenience; where
  // the lock cannot be had, the session keeps it alone.
  FileLock lock;
  if (lock.Acquire(path_, lock_wait_) != 0) return;
  Folders kept = read_folders(path_);
  if (kept[index_of(kind)] == folder) return;
  kept[index_of(kind)] = folder;
  const std::string text = folders_text(kept);
  // A file the next read refuses would cost every kind its folder.
  if (text.size() > kMaxFileBytes) return;
  (void)save_atomically(path_, text);
}

}  // namespace quorvi

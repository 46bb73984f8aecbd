#include "platform/user_file.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/file_save.h"
#include "platform/regular_file.h"

namespace quorvi {

namespace fs = std::filesystem;

namespace {

// Whether the user has a copy: anything at the path, a link followed (a link to nowhere is no copy
// yet; the first save writes where it points).
bool has_own_copy(const fs::path& own) {
  std::error_code ec;
  return fs::exists(fs::status(own, ec));
}

// Makes the configuration folder the user's copy goes into.
SaveResult make_folder(const UserFile& file) {
  if (!file.Own.has_parent_path()) return SaveResult{};
  std::error_code ec;
  fs::create_directories(file.Own.parent_path(), ec);
  if (ec) return SaveResult{SaveOutcome::CreateFailed, ec.value()};
  return SaveResult{};
}

}  // namespace

UserFile user_file(const fs::path& config_dir, const fs::path& program_dir, std::string_view name) {
  return UserFile{config_dir / std::string(name), program_dir / std::string(name)};
}

fs::path read_path(const UserFile& file) { return has_own_copy(file.Own) ? file.Own : file.Defaults; }

bool prepare_change(const UserFile& file) { return prepare_change_with_reason(file).Outcome == SaveOutcome::Saved; }

SaveResult prepare_change_with_reason(const UserFile& file, std::uint64_t read_bound) {
  if (has_own_copy(file.Own)) return SaveResult{};
  const SaveResult folder = make_folder(file);
  if (folder.Outcome != SaveOutcome::Saved) return folder;
  RegularFileOpen why = RegularFileOpen::Opened;
  const std::optional<std::string> defaults = read_regular_file(file.Defaults, &why, read_bound);
  if (!defaults) {
    if (why == RegularFileOpen::Missing) return SaveResult{};
    // Defaults beyond the bound are read no further: a copy of them would be refused by every read.
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file.Defaults, ec);
    if (!ec && size > read_bound) return SaveResult{SaveOutcome::CreateFailed, EFBIG};
    return SaveResult{SaveOutcome::CreateFailed, kSaveUnreadableFile};
  }
  return save_atomically_with_reason(file.Own, *defaults);
}

SaveResult change_user_file(const UserFile& file, std::uint64_t read_bound, const UserFileChange& change,
                            std::chrono::milliseconds wait) {
  const SaveResult folder = make_folder(file);
  if (folder.Outcome != SaveOutcome::Saved) return folder;
  FileLock lock;
  if (const int error = lock.Acquire(file.Own, wait); error != 0) return SaveResult{SaveOutcome::CreateFailed, error};
  const SaveResult prepared = prepare_change_with_reason(file, read_bound);
  if (prepared.Outcome != SaveOutcome::Saved) return prepared;
  return change(file.Own);
}

}  // namespace quorvi

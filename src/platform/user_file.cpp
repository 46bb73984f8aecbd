#include "platform/user_file.h"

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

}  // namespace

UserFile user_file(const fs::path& config_dir, const fs::path& program_dir, std::string_view name) {
  return UserFile{config_dir / std::string(name), program_dir / std::string(name)};
}

fs::path read_path(const UserFile& file) { return has_own_copy(file.Own) ? file.Own : file.Defaults; }

bool prepare_change(const UserFile& file) { return prepare_change_with_reason(file).Outcome == SaveOutcome::Saved; }

SaveResult prepare_change_with_reason(const UserFile& file) {
  if (has_own_copy(file.Own)) return SaveResult{};
  std::error_code ec;
  if (file.Own.has_parent_path()) {
    fs::create_directories(file.Own.parent_path(), ec);
    if (ec) return SaveResult{SaveOutcome::CreateFailed, ec.value()};
  }
  RegularFileOpen why = RegularFileOpen::Opened;
  const std::optional<std::string> defaults = read_regular_file(file.Defaults, &why);
  if (!defaults) {
    if (why == RegularFileOpen::Missing) return SaveResult{};
    return SaveResult{SaveOutcome::CreateFailed, kSaveUnreadableFile};
  }
  return save_atomically_with_reason(file.Own, *defaults);
}

}  // namespace quorvi

// Saving a whole file so that a failure never costs the user the previous one.
#pragma once

#include <filesystem>
#include <string_view>

namespace quorvi {

enum class SaveOutcome { Saved, CreateFailed, WriteFailed };

// Writes content to a new file beside target and renames it over target only once every byte is
// written and flushed to the disk, so a failed save leaves the previous file as it was.
// CreateFailed: the file beside the target cannot be created (or the target is a folder);
// WriteFailed: writing, flushing or the final rename failed (the temporary file is removed).
// A target that is a symbolic link is replaced where the link points; the link stays. A replaced
// file keeps its permissions.
SaveOutcome save_atomically(const std::filesystem::path& target, std::string_view content);

}  // namespace quorvi

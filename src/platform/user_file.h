// Files the program keeps for each user (the settings file, the receiver list): the user's own
// copy in their configuration folder, and the file of the program folder that holds the shipped
// defaults. A user without a copy yet reads the defaults; the first change writes the user's copy,
// so the program folder, which users of an installed program may not write, is never written.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>

#include "platform/file_lock.h"
#include "platform/file_save.h"

namespace quorvi {

struct UserFile {
  std::filesystem::path Own;       // the user's copy: read once it exists, and every change goes here
  std::filesystem::path Defaults;  // the program folder's file: read while the user has no copy
};

// The file name in the user's configuration folder and in the program folder.
UserFile user_file(const std::filesystem::path& config_dir, const std::filesystem::path& program_dir,
                   std::string_view name);

// The file to read: the user's copy when anything stands at its path (a copy that cannot be read is
// then reported as the user's, never passed over for the defaults), else the defaults.
std::filesystem::path read_path(const UserFile& file);

// Before a change is written into file.Own: makes the configuration folder and, where the user has
// no copy yet, copies the defaults there through the safe save, so that a change of one entry keeps
// every other. True when the change can go ahead (also when there are no defaults: the change then
// starts the file); false when the folder cannot be made or the defaults cannot be read or copied,
// and then nothing was written.
bool prepare_change(const UserFile& file);
// The same with the reason of a failure: the system's, kSaveUnreadableFile for defaults that
// cannot be read, or EFBIG for defaults larger than read_bound, the most bytes the file is read
// with (a copy of them would be refused by every read).
SaveResult prepare_change_with_reason(const UserFile& file,
                                      std::uint64_t read_bound = std::numeric_limits<std::uint64_t>::max());

// What changes the user's copy: reads the file at its path, changes it and saves it whole.
using UserFileChange = std::function<SaveResult(const std::filesystem::path& own)>;

// One change of the user's copy that no other instance of the program can come between: makes the
// configuration folder, takes the file's lock (file_lock.h; waiting at most wait), makes the
// user's copy from the defaults where there is none yet (prepare_change_with_reason, read_bound as
// there), then change(file.Own), and lets go of the lock. Two instances that change the file at
// once thus each read what the other saved. The reason of a failure: kSaveLockTimeout when
// another held the lock all the wait, or the lock's, prepare's or change's own; nothing was
// changed then but what change saved.
SaveResult change_user_file(const UserFile& file, std::uint64_t read_bound, const UserFileChange& change,
                            std::chrono::milliseconds wait = kFileLockWait);

}  // namespace quorvi

// Private-profile (INI) files: the settings file of the program folder.
//
//   [SECTION]
//   KEY=value
//   ; a comment
//
// Section and key names are compared with ASCII letters folded (Hangul bytes compare exactly);
// names and values are trimmed of blanks and tabs. Lines may end in CR LF or LF; written files
// always use CR LF. Texts are CP949 bytes and pass through untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_save.h"

namespace quorvi {

// The most bytes a profile read returns (a 256-byte buffer with its terminating zero).
inline constexpr std::size_t kProfileValueMax = 255;

// The most bytes a profile file is read with: a settings file the program writes holds a few
// kilobytes; one far beyond that is no settings file, and reading it would hold the window.
inline constexpr std::uint64_t kProfileFileMax = 1 << 20;

// How reading a profile file ended.
enum class ProfileRead {
  Read,
  Missing,     // nothing at the path: every key reads as its default
  NotRegular,  // a folder, FIFO, device or socket at the path (refused without waiting)
  Failed,      // the system refused the open or failed while reading
  TooLarge,    // larger than the bound it is read with (refused before it is read)
};

// A profile file read once into its lines: every key is then looked up, and changed, in memory,
// by the rules of read_profile_string and write_profile_string below.
class Profile {
 public:
  // An empty profile: every key reads as its default.
  Profile() = default;
  // The lines of the file at path; an empty profile when it cannot be read (why tells how the
  // read ended).
  static Profile Read(const std::filesystem::path& file, ProfileRead* why = nullptr,
                      std::uint64_t max_bytes = kProfileFileMax);

  // The value of key in section, as read_profile_string gives it.
  std::string Get(std::string_view section, std::string_view key, std::string_view default_value) const;
  // Sets key in section to value, as write_profile_string does in the file; false (nothing
  // changed) for names it refuses.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // The bytes of the file: every line ended with CR LF.
  std::string Text() const;

 private:
  std::vector<std::string> lines_;
};

// One key and its new value, for a change of several keys of one section.
struct ProfileEntry {
  std::string_view key;
  std::string_view value;
};

// Sets every entry in section with one save of the file, so that either all of them are kept or
// none. The reason of a failure: the system's (save_atomically_with_reason), EINVAL for a name
// write_profile_string refuses, EFBIG for a file beyond kProfileFileMax and kSaveUnreadableFile
// for one that cannot be read (neither is ever overwritten: it still holds the user's settings),
// kSaveBeyondReadBound when the file as it would be written (every line ended with CR LF) is
// larger than kProfileFileMax: the save never writes a file the next read refuses.
// It reads, changes and saves without a lock: a file that other instances of the program change
// too is changed inside change_user_file (user_file.h), which holds the file's lock around it.
SaveResult write_profile_strings(const std::filesystem::path& file, std::string_view section,
                                 std::span<const ProfileEntry> entries);

// The value of key in section of the file, trimmed; a value enclosed in a matching pair of double
// or single quotes loses the quotes. When the file, the section or the key is missing, the
// default text as given; so also when the path is no regular file (a FIFO, a device: refused
// without waiting for a writer) or a file beyond kProfileFileMax. Each call reads the file: a
// reader of several keys reads it once with Profile::Read. The result is cut to kProfileValueMax bytes on a
// whole-character boundary. When a section or a key occurs twice, the first one counts.
std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value);

// Sets key in section to value. The line of the key is rewritten in place; every other line,
// comment and blank line stays as it was. A missing key is added after the last entry of its
// section, a missing section is added at the end of the file, a missing file is created. The new
// file is written beside the target and renamed over it only once it is complete and flushed:
// on failure (false) the old file is left as it was, so also when the new file would be larger
// than kProfileFileMax. A file that is a symbolic link is updated
// where the link points; the link stays. The file keeps its permissions (a new one gets 0666
// less the umask); a file the user may not write, or one that is no regular file, is refused.
// A line break in the value would split the entry and inject further lines into the file, so CR
// and LF in the value are written as blanks. Section or key names that are empty or contain
// CR, LF, '=' (key) or ']' (section) are refused (false).
bool write_profile_string(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value);

}  // namespace quorvi

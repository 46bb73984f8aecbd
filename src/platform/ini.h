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
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvi {

// The most bytes a profile read returns (a 256-byte buffer with its terminating zero).
inline constexpr std::size_t kProfileValueMax = 255;

// The value of key in section of the file, trimmed; a value enclosed in a matching pair of double
// or single quotes loses the quotes. When the file, the section or the key is missing, the
// default text as given; so also when the path is no regular file (a FIFO, a device: refused
// without waiting for a writer). The result is cut to kProfileValueMax bytes on a
// whole-character boundary. When a section or a key occurs twice, the first one counts.
std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value);

// Sets key in section to value. The line of the key is rewritten in place; every other line,
// comment and blank line stays as it was. A missing key is added after the last entry of its
// section, a missing section is added at the end of the file, a missing file is created. The new
// file is written beside the target and renamed over it only once it is complete and flushed:
// on failure (false) the old file is left as it was. A file that is a symbolic link is updated
// where the link points; the link stays. The file keeps its permissions (a new one gets 0666
// less the umask); a file the user may not write, or one that is no regular file, is refused.
// A line break in the value would split the entry and inject further lines into the file, so CR
// and LF in the value are written as blanks. Section or key names that are empty or contain
// CR, LF, '=' (key) or ']' (section) are refused (false).
bool write_profile_string(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value);

}  // namespace quorvi

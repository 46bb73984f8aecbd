#include "platform/ini.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/codepage.h"
#include "platform/file_save.h"
#include "platform/regular_file.h"

namespace quorvi {
namespace {

// The syntax bytes '[', ']', '=', ';', CR and LF never occur as the trail byte of a two-byte
// CP949 character (trail bytes are 0x41-0x5A, 0x61-0x7A, 0x81-0xFE), so lines can be searched
// byte by byte.

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The lines of bytes without their line ends (LF or CR LF).
std::vector<std::string> split_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// What one line of a profile file is.
struct LineInfo {
  enum Kind { Other, Section, Entry } kind = Other;
  std::string_view name;   // section name or key, trimmed
  std::string_view value;  // entry value, trimmed
};

LineInfo classify(std::string_view line) {
  LineInfo info;
  // A file saved by an editor as UTF-8 may start with a byte-order mark; it is kept as it is but
  // must not hide the first section.
  if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  std::string_view t = trim(line);
  if (t.empty() || t.front() == ';') return info;
  if (t.front() == '[') {
    std::string_view rest = t.substr(1);
    std::size_t close = rest.find(']');
    info.kind = LineInfo::Section;
    info.name = trim(rest.substr(0, close));
    return info;
  }
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return info;
  info.kind = LineInfo::Entry;
  info.name = trim(t.substr(0, eq));
  info.value = trim(t.substr(eq + 1));
  return info;
}

bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

Profile Profile::Read(const std::filesystem::path& file, ProfileRead* why, std::uint64_t max_bytes) {
  ProfileRead outcome = ProfileRead::Read;
  Profile profile;
  RegularFileStream in;
  switch (in.open(file)) {
    case RegularFileOpen::Opened:
      break;
    case RegularFileOpen::Missing:
      outcome = ProfileRead::Missing;
      break;
    case RegularFileOpen::NotRegular:
      outcome = ProfileRead::NotRegular;
      break;
    case RegularFileOpen::Failed:
      outcome = ProfileRead::Failed;
      break;
  }
  if (outcome == ProfileRead::Read && in.size() > max_bytes) outcome = ProfileRead::TooLarge;
  if (outcome == ProfileRead::Read) {
    // Only the bytes the file held when it was opened (it may grow meanwhile).
    std::string bytes(static_cast<std::size_t>(in.size()), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
      outcome = ProfileRead::Failed;
    } else {
      bytes.resize(static_cast<std::size_t>(in.gcount()));
      profile.lines_ = split_lines(bytes);
    }
  }
  if (why != nullptr) *why = outcome;
  return profile;
}

std::string Profile::Get(std::string_view section, std::string_view key, std::string_view default_value) const {
  section = trim(section);
  key = trim(key);
  bool in_section = false;
  bool seen_section = false;
  for (const std::string& line : lines_) {
    LineInfo info = classify(line);
    if (info.kind == LineInfo::Section) {
      if (seen_section) break;  // only the first section of that name counts
      in_section = ascii_iequal(info.name, section);
      seen_section = in_section;
      continue;
    }
    if (!in_section || info.kind != LineInfo::Entry || !ascii_iequal(info.name, key)) continue;
    std::string_view value = info.value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return cut_text(value, kProfileValueMax);
  }
  return cut_text(default_value, kProfileValueMax);
}

bool Profile::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = trim(section);
  key = trim(key);
  if (section.empty() || key.empty() || has_line_break(section) || has_line_break(key) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
      key.front() == '[' || key.front() == ';') {
    return false;
  }
  std::string clean_value(value);
  for (char& c : clean_value) {
    if (c == '\r' || c == '\n') c = ' ';
  }

  // Find the section, the key inside it and the place for a new key.
  std::optional<std::size_t> section_line;
  std::optional<std::size_t> key_line;
  std::size_t insert_at = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    LineInfo info = classify(lines_[i]);
    if (info.kind == LineInfo::Section) {
      if (section_line) break;
      if (ascii_iequal(info.name, section)) {
        section_line = i;
        insert_at = i + 1;
      }
      continue;
    }
    if (!section_line) continue;
    if (!trim(lines_[i]).empty()) insert_at = i + 1;  // after the last non-blank line of the section
    if (info.kind == LineInfo::Entry && ascii_iequal(info.name, key)) {
      key_line = i;
      break;
    }
  }

  if (key_line) {
    // Keep the key as the file spells it; only the value changes.
    LineInfo info = classify(lines_[*key_line]);
    lines_[*key_line] = std::string(info.name) + "=" + clean_value;
  } else if (section_line) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::string(key) + "=" + clean_value);
  } else {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::string(key) + "=" + clean_value);
  }
  return true;
}

std::string Profile::Text() const {
  std::string bytes;
  for (const std::string& line : lines_) {
    bytes.append(line);
    bytes.append("\r\n");
  }
  return bytes;
}

SaveResult write_profile_strings(const std::filesystem::path& file, std::string_view section,
                                 std::span<const ProfileEntry> entries) {
  ProfileRead read = ProfileRead::Read;
  Profile profile = Profile::Read(file, &read);
  switch (read) {
    case ProfileRead::Read:
    case ProfileRead::Missing:  // the save makes the file
      break;
    case ProfileRead::NotRegular: {
      // Refused as the save refuses it, by what stands there (through links, never opened).
      std::error_code ec;
      const bool folder = std::filesystem::is_directory(file, ec);
      return SaveResult{SaveOutcome::CreateFailed, folder ? EISDIR : kSaveNotRegularFile};
    }
    case ProfileRead::Failed:
      return SaveResult{SaveOutcome::CreateFailed, kSaveUnreadableFile};
    case ProfileRead::TooLarge:
      return SaveResult{SaveOutcome::CreateFailed, EFBIG};
  }
  for (const ProfileEntry& entry : entries) {
    if (!profile.Set(section, entry.key, entry.value)) return SaveResult{SaveOutcome::CreateFailed, EINVAL};
  }
  // Every line is written with CR LF, so a file read within the bound may pass it once saved; a
  // file the next read refuses would take every setting the user has with it.
  const std::string text = profile.Text();
  if (text.size() > kProfileFileMax) return SaveResult{SaveOutcome::CreateFailed, kSaveBeyondReadBound};
  // The program's one safe save: a link is updated where it points, the file keeps its
  // permissions, and a file the user may not write is refused.
  return save_atomically_with_reason(file, text);
}

std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value) {
  return Profile::Read(file).Get(section, key, default_value);
}

bool write_profile_string(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value) {
  const ProfileEntry entry{key, value};
  return write_profile_strings(file, section, std::span<const ProfileEntry>(&entry, 1)).Outcome ==
         SaveOutcome::Saved;
}

}  // namespace quorvi

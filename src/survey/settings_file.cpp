/*
 * Reads the user's settings, falling back to the program folder's defaults when the user's copy
 * cannot be read, and saves entries inside change_user_file's locked read-modify-write.
 */
#include "survey/settings_file.h"

#include "platform/file_save.h"

namespace quorvi::settings {

Profile read_settings(const UserFile& file, ProfileRead* why) {
  ProfileRead read = ProfileRead::Read;
  Profile profile = Profile::Read(read_path(file), &read);
  if (why != nullptr) *why = read;
  // Read and Missing keep the profile read_path gave; any other outcome rereads the defaults file.
  if (read == ProfileRead::Read || read == ProfileRead::Missing) return profile;
  return Profile::Read(file.Defaults);
}

SaveResult save_settings(const UserFile& file, std::string_view section, std::span<const ProfileEntry> entries,
                         std::chrono::milliseconds wait) {
  return change_user_file(
      file, kProfileFileMax, [&](const std::filesystem::path& own) { return write_profile_strings(own, section, entries); },
      wait);
}

}  // namespace quorvi::settings

// The settings file "Quorvi.cfg" beside the program: its sections, its keys and the texts a key
// the file does not hold reads as. The regulation limits of the VRS record page, the checklist's
// item texts and the receiver of the VRS record are kept there.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/ini.h"
#include "platform/user_file.h"

namespace quorvi::settings {

inline constexpr const char* kFileName = "Quorvi.cfg";

// The user's settings file in their configuration folder, over the program folder's defaults: the
// one place both are named, for the window and the receiver dialogs alike.
inline UserFile user_settings_file(const std::filesystem::path& config_dir, const std::filesystem::path& program_dir) {
  return user_file(config_dir, program_dir, kFileName);
}

// The settings as they stand, read once for every key a use needs: the user's copy, or the
// program folder's while the user has none. A copy of the user's that cannot be read (no regular
// file, no right to read it, beyond kProfileFileMax) gives the shipped values of the program
// folder; why then tells how its read ended (else ProfileRead::Read or Missing).
Profile read_settings(const UserFile& file, ProfileRead* why = nullptr);

// Sets the entries of section in the user's copy with one save, the copy made from the program
// folder's file where the user has none yet: all of them are kept or none. The change holds the
// file's lock from its read to its save (change_user_file), so two instances saving settings at
// once each keep what the other saved; one that waits for the lock longer than wait fails with
// kSaveLockTimeout. The other reasons are write_profile_strings' and change_user_file's; a file
// that would be larger than kProfileFileMax is not saved (kSaveBeyondReadBound).
SaveResult save_settings(const UserFile& file, std::string_view section, std::span<const ProfileEntry> entries,
                         std::chrono::milliseconds wait = kFileLockWait);

// The regulation limits, in the order of the limits row's columns from grid_chk::kFirstLimit.
inline constexpr const char* kLimitsSection = "PUBLIC_CP";
struct LimitKey {
  const char* key;
  const char* fallback;
};
inline constexpr std::array<LimitKey, 7> kLimitKeys = {{{"PDOP", "3.0"},
                                                        {"SAT", "5"},
                                                        {"HRMS", "0.050"},
                                                        {"VRMS", "0.100"},
                                                        {"HSD", "0.050"},
                                                        {"VSD", "0.100"},
                                                        {"MOD", "Fixed"}}};

// The checklist's item texts, keys "1" to "12".
inline constexpr const char* kChecklistSection = "NETWORKRTK_CHK";
inline constexpr const char* kChecklistFallback = "-";

// The observer and the receiver of the VRS record.
inline constexpr const char* kVrsHeadSection = "VRS_HEAD";
inline constexpr const char* kVrsHeadFallback = " ";
inline constexpr const char* kObserverKey = "MAN";
inline constexpr const char* kReceiverModelKey = "MODEL";
inline constexpr const char* kReceiverSerialKey = "SN";
inline constexpr const char* kAntennaModelKey = "ANT_MODEL";
inline constexpr const char* kFirmwareKey = "FW";
inline constexpr const char* kAntennaSerialKey = "ANT_SN";
inline constexpr const char* kAntennaHeightKey = "ANT_HT";

}  // namespace quorvi::settings

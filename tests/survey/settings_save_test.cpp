// Saving settings: where other instances of the program save theirs (two that save at the same
// moment, the limits in one and the receiver in the other; one that holds the file's lock), each
// instance a process of its own as the instances are; and the first save's copy of the program
// folder's file, which must be a file the next read takes.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ini.h"
#include "platform/user_file.h"
#include "survey/settings_file.h"
#include "survey/survey_test_support.h"
#include "tools/other_instances.h"
#include "tools/scratch_dir.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShipped = "; shipped\r\n[PUBLIC_CP]\r\nPDOP=3.0\r\nSAT=5\r\n[VRS_HEAD]\r\nMODEL=\r\n";

// In every trial both saves land: each instance's change is in the file afterwards, whether the
// user's copy existed before (both read it) or not (both would make it from the shipped file).
TEST(SettingsRace, TwoInstancesSavingAtOnceLoseNothing) {
  constexpr int kTrials = 200;
  std::array<int, 2> lost{};  // trials with the user's copy made before, and without
  for (int trial = 0; trial < kTrials; ++trial) {
    test::ScratchDir root;
    fs::create_directory(root / "program");
    std::ofstream(root / "program" / settings::kFileName, std::ios::binary) << kShipped;
    const UserFile file = settings::user_settings_file(root / "config", root / "program");
    if (trial % 2 == 0) {
      fs::create_directory(root / "config");
      fs::copy_file(file.Defaults, file.Own);
    }
    const std::string value = std::to_string(trial);
    const std::vector<int> codes = test::run_racing(2, [&](int index) {
      std::array<ProfileEntry, 7> limits;
      std::array<ProfileEntry, 5> receiver;
      for (std::size_t i = 0; i < limits.size(); ++i) limits[i] = {settings::kLimitKeys[i].key, value};
      const char* receiver_keys[] = {settings::kReceiverModelKey, settings::kReceiverSerialKey,
                                     settings::kAntennaModelKey, settings::kFirmwareKey, settings::kAntennaSerialKey};
      for (std::size_t i = 0; i < receiver.size(); ++i) receiver[i] = {receiver_keys[i], value};
      const SaveResult saved = index == 0 ? settings::save_settings(file, settings::kLimitsSection, limits)
                                          : settings::save_settings(file, settings::kVrsHeadSection, receiver);
      return saved.Outcome == SaveOutcome::Saved ? 0 : 1;
    });
    ASSERT_EQ(codes, (std::vector<int>{0, 0})) << "a save failed or a process did not end in trial " << trial;
    const Profile kept = Profile::Read(file.Own);
    const bool limits_kept = kept.Get(settings::kLimitsSection, "VSD", "") == value;
    const bool receiver_kept = kept.Get(settings::kVrsHeadSection, settings::kAntennaSerialKey, "") == value;
    if (!limits_kept || !receiver_kept) ++lost[trial % 2];
    // The lock leaves nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "config"), fs::directory_iterator()), 1);
  }
  EXPECT_EQ(lost[0] + lost[1], 0) << "a change was lost in " << lost[0] << " of " << kTrials / 2
                                  << " trials with the user's copy and in " << lost[1] << " of " << kTrials / 2
                                  << " trials that made it";
}

// A save that cannot have the lock within its wait fails with that reason, after the wait and not
// before, and leaves the file as it was; once the lock is free the same save goes through.
TEST(SettingsRace, ASaveThatCannotHaveTheLockFailsAfterItsWaitAndChangesNothing) {
  test::ScratchDir root;
  fs::create_directories(root / "config");
  const UserFile file = settings::user_settings_file(root / "config", root / "program");
  std::ofstream(file.Own, std::ios::binary) << kShipped;
  const ProfileEntry entry{"PDOP", "2.0"};
  constexpr std::chrono::milliseconds kWait{300};
  {
    const test::LockHolder other(file.Own);
    ASSERT_TRUE(other.holding());
    const auto start = std::chrono::steady_clock::now();
    const SaveResult saved =
        settings::save_settings(file, settings::kLimitsSection, std::span<const ProfileEntry>(&entry, 1), kWait);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(saved.Outcome, SaveOutcome::CreateFailed);
    EXPECT_EQ(saved.Error, kSaveLockTimeout);
    EXPECT_GE(waited, kWait);
    EXPECT_LT(waited, kWait + std::chrono::seconds(10)) << "the save waited far beyond its wait";
    EXPECT_EQ(test::read_bytes(file.Own), kShipped);
  }
  EXPECT_EQ(settings::save_settings(file, settings::kLimitsSection, std::span<const ProfileEntry>(&entry, 1), kWait)
                .Outcome,
            SaveOutcome::Saved);
  EXPECT_EQ(Profile::Read(file.Own).Get(settings::kLimitsSection, "PDOP", ""), "2.0");
}

// The user's first save copies the program folder's file: where that file is beyond the bound the
// settings are read with, the copy would be refused by every read, so the save makes none and says
// why; the program folder's file is as it was.
TEST(SettingsSave, ShippedSettingsBeyondTheReadBoundAreNotCopied) {
  test::ScratchDir root;
  fs::create_directory(root / "program");
  const UserFile file = settings::user_settings_file(root / "config", root / "program");
  const std::string shipped = std::string(kShipped) + std::string(kProfileFileMax, ';') + "\r\n";
  test::write_bytes(file.Defaults, shipped);
  const ProfileEntry entry{"PDOP", "2.0"};
  const SaveResult saved = settings::save_settings(file, settings::kLimitsSection, std::span<const ProfileEntry>(&entry, 1));
  EXPECT_EQ(saved.Outcome, SaveOutcome::CreateFailed);
  EXPECT_EQ(saved.Error, EFBIG);
  EXPECT_FALSE(fs::exists(file.Own));
  EXPECT_TRUE(test::read_bytes(file.Defaults) == shipped);
}

}  // namespace
}  // namespace quorvi

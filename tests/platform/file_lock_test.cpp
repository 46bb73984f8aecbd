// The lock that puts the changes of several instances of the program to one file one after the
// other: what stands at the lock's place, a lock left by an instance that ended while holding it,
// and that no lock file outlives its holder.
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/file_save.h"
#include "platform/user_file.h"
#include "tools/other_instances.h"
#include "tools/scratch_dir.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

TEST(FileLock, OneHolderAtATimeAndNoLockFileOutlivesIt) {
  test::ScratchDir dir;
  const fs::path target = dir / "Quorvi.cfg";
  EXPECT_EQ(lock_path(target), dir / "Quorvi.cfg.lock");
  FileLock first;
  ASSERT_EQ(first.Acquire(target, milliseconds(0)), 0);
  EXPECT_TRUE(first.Held());
  {
    // Another process: it waits its wait, then gives up with that reason.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<int> codes =
        test::run_racing(1, [&](int) { return FileLock().Acquire(target, milliseconds(200)) == kSaveLockTimeout ? 0 : 1; });
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(200));
  }
  first.Release();
  EXPECT_FALSE(first.Held());
  EXPECT_EQ(dir.entries(), std::vector<std::string>{});
  // Once let go, the next takes it at once.
  EXPECT_EQ(test::run_racing(1, [&](int) { return FileLock().Acquire(target, milliseconds(0)); }), std::vector<int>{0});
  EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

// A lock file left by an instance that ended while holding it (its lock ended with it) stops no one.
TEST(FileLock, ALockFileLeftBehindIsTakenAtOnce) {
  test::ScratchDir dir;
  const fs::path target = dir / "Quorvi.RCV";
  std::ofstream(lock_path(target)) << "";
  FileLock lock;
  EXPECT_EQ(lock.Acquire(target, milliseconds(0)), 0);
  lock.Release();
  EXPECT_EQ(dir.entries(), std::vector<std::string>{});
}

// What stands at the lock's place and is no file is named by the reason, at once; it is left as
// it was, and a change of the file through the lock fails with that reason.
TEST(FileLock, WhatIsNoFileAtTheLocksPlaceIsRefusedAtOnce) {
  test::ScratchDir dir;
  const fs::path folder_target = dir / "a.cfg";
  fs::create_directory(lock_path(folder_target));
  const fs::path fifo_target = dir / "b.cfg";
  ASSERT_EQ(::mkfifo(lock_path(fifo_target).c_str(), 0600), 0);
  FileLock lock;
  EXPECT_EQ(lock.Acquire(folder_target, milliseconds(1000)), EISDIR);
  EXPECT_EQ(lock.Acquire(fifo_target, milliseconds(1000)), kSaveNotRegularFile);
  EXPECT_FALSE(lock.Held());
  EXPECT_TRUE(fs::is_directory(lock_path(folder_target)));
  EXPECT_TRUE(fs::is_fifo(lock_path(fifo_target)));
  bool changed = false;
  const SaveResult saved = change_user_file(user_file(dir.path(), dir / "program", "a.cfg"), 1 << 20,
                                            [&](const fs::path&) {
                                              changed = true;
                                              return SaveResult{};
                                            });
  EXPECT_EQ(saved.Error, EISDIR);
  EXPECT_FALSE(changed);
}

}  // namespace
}  // namespace quorvi

// The files kept for each user: which copy is read, when the user's copy is made, that the program
// folder's file is never written; and the folders the file dialogs start in, kept from one session
// to the next.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ini.h"
#include "platform/last_folders.h"
#include "platform/user_file.h"
#include "tools/other_instances.h"
#include "tools/scratch_dir.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

void put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr const char* kDefaults = "; shipped\r\n[PUBLIC_CP]\r\nPDOP=3.0\r\nSAT=5\r\n";

// The user's folder does not exist yet (a first start): the defaults are read; the first change
// makes the folder and the user's copy from the defaults, with every entry but the one changed as
// it was; from then on the user's copy is read and the program folder's file never changes.
TEST(UserFile, TheFirstChangeCopiesTheDefaultsAndTheProgramFolderStaysAsItWas) {
  ScratchDir root;
  fs::create_directory(root / "program");
  put(root / "program" / "Quorvi.cfg", kDefaults);
  const UserFile file = user_file(root / "home" / ".config" / "Quorvi", root / "program", "Quorvi.cfg");
  EXPECT_EQ(file.Own, root / "home" / ".config" / "Quorvi" / "Quorvi.cfg");
  EXPECT_EQ(read_path(file), file.Defaults);
  EXPECT_EQ(read_profile_string(read_path(file), "PUBLIC_CP", "SAT", "?"), "5");
  EXPECT_FALSE(fs::exists(root / "home"));  // reading makes nothing

  ASSERT_TRUE(prepare_change(file));
  ASSERT_TRUE(write_profile_string(file.Own, "PUBLIC_CP", "PDOP", "2.0"));
  EXPECT_EQ(read_path(file), file.Own);
  EXPECT_EQ(get(file.Own), "; shipped\r\n[PUBLIC_CP]\r\nPDOP=2.0\r\nSAT=5\r\n");
  EXPECT_EQ(get(file.Defaults), kDefaults);

  // Later changes keep what the user changed before, and never take the defaults again.
  put(file.Defaults, "[PUBLIC_CP]\r\nSAT=9\r\n");
  ASSERT_TRUE(prepare_change(file));
  ASSERT_TRUE(write_profile_string(file.Own, "PUBLIC_CP", "SAT", "6"));
  EXPECT_EQ(get(file.Own), "; shipped\r\n[PUBLIC_CP]\r\nPDOP=2.0\r\nSAT=6\r\n");
}

// The path to read outlives the files it was chosen from: callers hand over a pair made for the
// call, and a path held by reference past it would point into freed memory.
TEST(UserFile, ThePathToReadOutlivesThePairItWasChosenFrom) {
  ScratchDir root;
  const fs::path config = root / "a configuration folder with a name longer than any short string";
  const fs::path& chosen = read_path(user_file(config, root / "program", "Quorvi.cfg"));
  EXPECT_EQ(chosen, root / "program" / "Quorvi.cfg");
}

TEST(UserFile, WhatStandsAtEitherPlaceDecidesWhatIsReadAndWhetherAChangeMayGoAhead) {
  struct Case {
    const char* name;
    bool defaults;                          // the program folder holds its file
    void (*make)(const ScratchDir& root);  // program/, config/ exist
    bool reads_own;
    bool change_goes_ahead;
    std::string own_after;  // "-": nothing at the user's path after the change was prepared
  };
  const Case cases[] = {
      {"no defaults: the change starts the user's file", false, [](const ScratchDir&) {}, false, true, "-"},
      {"the user's copy", true, [](const ScratchDir& r) { put(r / "config" / "Quorvi.cfg", "own"); }, true, true, "own"},
      {"an empty copy of the user's is still theirs", true,
       [](const ScratchDir& r) { put(r / "config" / "Quorvi.cfg", ""); }, true, true, ""},
      // A folder where the user's copy belongs: reported as the user's file when the write fails,
      // never passed over for the defaults.
      {"a folder in the user's place", true,
       [](const ScratchDir& r) { fs::create_directory(r / "config" / "Quorvi.cfg"); }, true, true, "folder"},
      {"a link to nowhere: the copy goes where it points", true,
       [](const ScratchDir& r) { fs::create_symlink(r / "config" / "target.cfg", r / "config" / "Quorvi.cfg"); }, false,
       true, kDefaults},
      // A file where the configuration folder belongs: no folder can be made, nothing is written.
      {"a file in the configuration folder's place", true,
       [](const ScratchDir& r) {
         fs::remove(r / "config");
         put(r / "config", "x");
       },
       false, false, "-"},
      // Defaults that cannot be read are not replaced by a file of one entry.
      {"a folder in the defaults' place", true,
       [](const ScratchDir& r) {
         fs::remove(r / "program" / "Quorvi.cfg");
         fs::create_directory(r / "program" / "Quorvi.cfg");
       },
       false, false, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir root;
    fs::create_directory(root / "program");
    fs::create_directory(root / "config");
    if (c.defaults) put(root / "program" / "Quorvi.cfg", kDefaults);
    c.make(root);
    const UserFile file = user_file(root / "config", root / "program", "Quorvi.cfg");
    EXPECT_EQ(read_path(file), c.reads_own ? file.Own : file.Defaults);
    const std::string defaults_before = fs::is_regular_file(file.Defaults) ? get(file.Defaults) : "";
    EXPECT_EQ(prepare_change(file), c.change_goes_ahead);
    if (c.own_after == "-") {
      EXPECT_FALSE(fs::exists(file.Own));
    } else if (c.own_after == "folder") {
      EXPECT_TRUE(fs::is_directory(file.Own));
    } else {
      EXPECT_EQ(get(file.Own), c.own_after);
    }
    if (fs::is_regular_file(file.Defaults)) {
      EXPECT_EQ(get(file.Defaults), defaults_before);
    }
  }
}

// Each kind of file keeps its own folder; the memory is read again by the next session; a folder
// that is gone, a relative one and a line of the file that is none of the kinds are passed over.
TEST(LastFolders, EachKindKeepsItsFolderFromOneSessionToTheNext) {
  ScratchDir root;
  const fs::path memory = root / "config" / "Quorvi.dirs";
  fs::create_directories(root / "field" / "현장 1");
  fs::create_directories(root / "projects");
  {
    LastFolders folders(memory);
    for (FileKind kind : {FileKind::Survey, FileKind::Project, FileKind::Workbook, FileKind::Dxf, FileKind::Print}) {
      EXPECT_EQ(folders.Folder(kind), fs::path());
    }
    folders.Remember(FileKind::Survey, root / "field" / "현장 1" / "a.ELT");
    folders.Remember(FileKind::Project, root / "projects" / "typed name without extension");
    folders.Remember(FileKind::Print, root / "projects" / "위성측량부.pdf");
    EXPECT_EQ(folders.Folder(FileKind::Survey), root / "field" / "현장 1");
    EXPECT_EQ(folders.Folder(FileKind::Project), root / "projects");
    EXPECT_EQ(folders.Folder(FileKind::Workbook), fs::path());
  }
  LastFolders next(memory);
  EXPECT_EQ(next.Folder(FileKind::Survey), root / "field" / "현장 1");
  EXPECT_EQ(next.Folder(FileKind::Project), root / "projects");
  EXPECT_EQ(next.Folder(FileKind::Print), root / "projects");
  EXPECT_EQ(next.Folder(FileKind::Dxf), fs::path());

  // A folder removed since is no place to start; the others stay.
  fs::remove_all(root / "projects");
  EXPECT_EQ(LastFolders(memory).Folder(FileKind::Project), fs::path());
  EXPECT_EQ(LastFolders(memory).Folder(FileKind::Survey), root / "field" / "현장 1");

  // A folder whose name holds a line break would split its line: it is not kept, and the file
  // keeps the lines it had.
  const std::string before = get(memory);
  fs::create_directories(root / "two\nlines");
  next.Remember(FileKind::Workbook, root / "two\nlines" / "a.xls");
  EXPECT_EQ(get(memory), before);

  put(memory, "survey=relative/folder\nnonsense\nworkbook=" + (root / "field").string() + "\ndxf=\n");
  const LastFolders read(memory);
  EXPECT_EQ(read.Folder(FileKind::Survey), fs::path());
  EXPECT_EQ(read.Folder(FileKind::Workbook), root / "field");
  EXPECT_EQ(read.Folder(FileKind::Dxf), fs::path());
}

// The memory is a convenience: where it cannot be kept (a folder in the file's place), the
// session still remembers, and nothing fails.
TEST(LastFolders, AMemoryThatCannotBeWrittenStillServesTheSession) {
  ScratchDir root;
  fs::create_directories(root / "config" / "Quorvi.dirs");
  fs::create_directories(root / "field");
  LastFolders folders(root / "config" / "Quorvi.dirs");
  folders.Remember(FileKind::Dxf, root / "field" / "a.dxf");
  EXPECT_EQ(folders.Folder(FileKind::Dxf), root / "field");
  EXPECT_TRUE(fs::is_directory(root / "config" / "Quorvi.dirs"));
}

// Instances that keep their folders at the same moment, each a process of its own and each for a
// kind of its own: the file ends with every instance's last folder, none of them undone by another
// writing the memory it read at its start. A folder too long for the file to be read again is not
// written: it would cost every kind its folder.
TEST(LastFolders, InstancesKeepingFoldersAtOnceLoseNone) {
  constexpr int kChanges = 20;
  ScratchDir root;
  const fs::path memory = root / "config" / "Quorvi.dirs";
  const auto folder = [&](int kind, int k) { return root / ("kind " + std::to_string(kind) + "-" + std::to_string(k)); };
  for (int kind = 0; kind < static_cast<int>(kFileKindCount); ++kind) {
    for (int k = 0; k < kChanges; ++k) fs::create_directory(folder(kind, k));
  }
  const std::vector<int> codes = test::run_racing(static_cast<int>(kFileKindCount), [&](int kind) {
    LastFolders folders(memory);
    for (int k = 0; k < kChanges; ++k) folders.Remember(static_cast<FileKind>(kind), folder(kind, k) / "a file");
    return 0;
  });
  EXPECT_EQ(codes, std::vector<int>(kFileKindCount, 0));
  const LastFolders kept(memory);
  for (int kind = 0; kind < static_cast<int>(kFileKindCount); ++kind) {
    EXPECT_EQ(kept.Folder(static_cast<FileKind>(kind)), folder(kind, kChanges - 1)) << "kind " << kind;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "config"), fs::directory_iterator()), 1) << "a lock is left";

  const std::string before = get(memory);
  LastFolders session(memory);
  session.Remember(FileKind::Dxf, root / std::string(1 << 20, 'x') / "a.dxf");
  EXPECT_TRUE(get(memory) == before) << "the memory was written with " << get(memory).size() << " bytes";
  EXPECT_EQ(LastFolders(memory).Folder(FileKind::Survey), folder(0, kChanges - 1));
}

// While another instance holds the file's lock, keeping a folder waits its wait and no longer; the
// file is as it was and the session still remembers.
TEST(LastFolders, AFolderKeptWhileAnotherHoldsTheLockServesTheSession) {
  ScratchDir root;
  const fs::path memory = root / "config" / "Quorvi.dirs";
  fs::create_directories(root / "config");
  fs::create_directories(root / "field");
  put(memory, "survey=" + root.path().string() + "\n");
  constexpr std::chrono::milliseconds kWait{300};
  LastFolders folders(memory, kWait);
  const test::LockHolder other(memory);
  ASSERT_TRUE(other.holding());
  const auto start = std::chrono::steady_clock::now();
  folders.Remember(FileKind::Survey, root / "field" / "a.ELT");
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, kWait);
  EXPECT_LT(waited, kWait + std::chrono::seconds(10));
  EXPECT_EQ(folders.Folder(FileKind::Survey), root / "field");
  EXPECT_EQ(get(memory), "survey=" + root.path().string() + "\n");
}

}  // namespace
}  // namespace quorvi

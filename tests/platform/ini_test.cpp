#include "platform/ini.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include "platform/codepage.h"
#include "tools/special_files.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;

class ProfileFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quorvi_ini_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "Quorvi.cfg";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void put(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }
  std::string get() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string read(std::string_view section, std::string_view key, std::string_view def = "DEF") const {
    return read_profile_string(path_, section, key, def);
  }
  std::size_t files_in_dir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
  fs::path path_;
};

TEST_F(ProfileFile, ReadsValuesByTheProfileRules) {
  put("; settings\r\n"
      "TOP=outside any section\r\n"
      "[PUBLIC_CP]\r\n"
      "PDOP=3\r\n"
      "  sat = 4  \r\n"
      "HRMS=\"0.05\"\r\n"
      "VRMS='  0.1 '\r\n"
      "HSD=\"unbalanced\r\n"
      "EMPTY=\r\n"
      "noequals\r\n"
      "; PDOP=99\r\n"
      "PDOP=second\r\n"
      "[vrs_head]\n"          // LF alone ends a line too
      "MODEL=first\n"
      "[PUBLIC_CP]\r\n"
      "MOD=later section\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"PUBLIC_CP", "PDOP", "3"},            // the first of two equal keys
      {"public_cp", "Sat", "4"},             // names fold ASCII case; values trimmed
      {"PUBLIC_CP", "HRMS", "0.05"},         // enclosing quotes dropped
      {"PUBLIC_CP", "VRMS", "  0.1 "},       // what is inside the quotes stays
      {"PUBLIC_CP", "HSD", "\"unbalanced"},
      {"PUBLIC_CP", "EMPTY", ""},            // present but empty is not the default
      {"PUBLIC_CP", "noequals", "DEF"},
      {"PUBLIC_CP", "TOP", "DEF"},
      {"PUBLIC_CP", "MOD", "DEF"},           // only the first section of a name counts
      {" VRS_HEAD ", " MODEL ", "first"},
      {"VRS_HEAD", "SN", "DEF"},
      {"NETWORKRTK_CHK", "1", "DEF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(read(c.section, c.key), c.expected);
  }
}

TEST_F(ProfileFile, ByteOrderMarkDoesNotHideTheFirstSection) {
  put("\xEF\xBB\xBF[PUBLIC_CP]\r\nPDOP=4\r\n");
  EXPECT_EQ(read("PUBLIC_CP", "PDOP"), "4");
  ASSERT_TRUE(write_profile_string(path_, "PUBLIC_CP", "SAT", "6"));
  EXPECT_EQ(get(), "\xEF\xBB\xBF[PUBLIC_CP]\r\nPDOP=4\r\nSAT=6\r\n");
}

TEST_F(ProfileFile, MissingFileGivesTheDefaultAsGiven) {
  EXPECT_EQ(read("VRS_HEAD", "MODEL", " "), " ");
  EXPECT_EQ(read("PUBLIC_CP", "PDOP", ""), "");
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(ProfileFile, Cp949NamesAndValuesPassThroughAndAreCutOnWholeCharacters) {
  const std::string gat = "\x81\x61";  // trail byte 'a'
  const std::string gak = "\x81\x41";  // trail byte 'A'
  std::string long_value;
  for (int i = 0; i < 150; ++i) long_value += cp949("가");  // 300 bytes
  put("[" + gat + "]\r\nKEY=" + cp949("위성측량부") + "\r\n[" + gak + "]\r\nKEY=other\r\nLONG=" + long_value + "\r\n");
  EXPECT_EQ(read(gat, "key"), cp949("위성측량부"));
  EXPECT_EQ(read(gak, "KEY"), "other");   // byte-wise folding would have merged the two sections
  const std::string cut = read(gak, "LONG");
  EXPECT_EQ(cut.size(), 254u);            // 255 would split the 128th syllable
  EXPECT_EQ(cut, long_value.substr(0, 254));
  const std::string ascii(300, 'x');
  put("[A]\r\nK=" + ascii + "\r\n");
  EXPECT_EQ(read("A", "K"), std::string(kProfileValueMax, 'x'));
  EXPECT_EQ(read("A", "MISSING", ascii).size(), kProfileValueMax);
}

TEST_F(ProfileFile, WriteRewritesOneKeyAndKeepsEveryOtherLine) {
  put("; Quorvi settings\r\n"
      "[PUBLIC_CP]\r\n"
      "PDOP=3\r\n"
      "; the satellite count\r\n"
      "sat = 4\r\n"
      "\r\n"
      "[VRS_HEAD]\r\n"
      "MODEL=M\r\n");
  ASSERT_TRUE(write_profile_string(path_, "public_cp", "SAT", "5"));
  EXPECT_EQ(get(),
            "; Quorvi settings\r\n"
            "[PUBLIC_CP]\r\n"
            "PDOP=3\r\n"
            "; the satellite count\r\n"
            "sat=5\r\n"
            "\r\n"
            "[VRS_HEAD]\r\n"
            "MODEL=M\r\n");
  // A new key goes after the last line of its section, before the blank separator.
  ASSERT_TRUE(write_profile_string(path_, "PUBLIC_CP", "HRMS", "0.05"));
  // A new section goes to the end.
  ASSERT_TRUE(write_profile_string(path_, "NETWORKRTK_CHK", "1", cp949("위성측량부")));
  ASSERT_TRUE(write_profile_string(path_, "VRS_HEAD", "ANT_HT", " "));
  EXPECT_EQ(get(),
            "; Quorvi settings\r\n"
            "[PUBLIC_CP]\r\n"
            "PDOP=3\r\n"
            "; the satellite count\r\n"
            "sat=5\r\n"
            "HRMS=0.05\r\n"
            "\r\n"
            "[VRS_HEAD]\r\n"
            "MODEL=M\r\n"
            "ANT_HT= \r\n"
            "[NETWORKRTK_CHK]\r\n"
            "1=" + cp949("위성측량부") + "\r\n");
  EXPECT_EQ(read("NETWORKRTK_CHK", "1"), cp949("위성측량부"));
  EXPECT_EQ(read("PUBLIC_CP", "HRMS"), "0.05");
}

TEST_F(ProfileFile, FirstWriteCreatesTheFileWithCrLf) {
  ASSERT_TRUE(write_profile_string(path_, "VRS_HEAD", "MODEL", "R10"));
  ASSERT_TRUE(write_profile_string(path_, "VRS_HEAD", "SN", "123"));
  EXPECT_EQ(get(), "[VRS_HEAD]\r\nMODEL=R10\r\nSN=123\r\n");
  EXPECT_EQ(files_in_dir(), 1u);  // no temporary file left behind
}

TEST_F(ProfileFile, LfFileAndMissingLastLineEndAreWrittenBackWithCrLf) {
  put("[A]\nX=1\nY=2");
  ASSERT_TRUE(write_profile_string(path_, "A", "X", "9"));
  EXPECT_EQ(get(), "[A]\r\nX=9\r\nY=2\r\n");
  put("[A]\r\n");
  ASSERT_TRUE(write_profile_string(path_, "A", "K", "v"));
  EXPECT_EQ(get(), "[A]\r\nK=v\r\n");
}

TEST_F(ProfileFile, LineBreaksInAValueCannotInjectEntries) {
  ASSERT_TRUE(write_profile_string(path_, "PUBLIC_CP", "PDOP", "3\r\n[PUBLIC_CP]\r\nSAT=0"));
  EXPECT_EQ(read("PUBLIC_CP", "PDOP"), "3  [PUBLIC_CP]  SAT=0");
  EXPECT_EQ(read("PUBLIC_CP", "SAT"), "DEF");
  const char* bad_names[][2] = {{"", "K"}, {"S", ""}, {"S]", "K"}, {"S", "K=1"}, {"S\n", "K"}, {"S", "K\r"}, {"S", ";K"}, {"S", "[K"}};
  for (auto& names : bad_names) {
    SCOPED_TRACE(std::string(names[0]) + "/" + names[1]);
    EXPECT_FALSE(write_profile_string(path_, names[0], names[1], "v"));
  }
}

TEST_F(ProfileFile, ALinkedFileIsUpdatedWhereItPoints) {
  const fs::path real = dir_ / "real.cfg";
  { std::ofstream(real, std::ios::binary) << "[A]\r\nK=1\r\n"; }
  fs::create_symlink(real, path_);
  ASSERT_TRUE(write_profile_string(path_, "A", "K", "2"));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(read_profile_string(real, "A", "K", ""), "2");

  // A link to a settings file not yet made: the file is made where the link points.
  const fs::path link = dir_ / "new.cfg";
  fs::create_symlink("made.cfg", link);
  ASSERT_TRUE(write_profile_string(link, "A", "K", "3"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_profile_string(dir_ / "made.cfg", "A", "K", ""), "3");
  EXPECT_EQ(files_in_dir(), 4u);  // no temporary file left
}

// A file far beyond any settings file is refused before it is read: every key reads as its
// default, the reader says why, and a change neither reads nor replaces it (it may be the user's).
TEST_F(ProfileFile, AFileBeyondTheBoundIsRefusedWhole) {
  std::string big = "[PUBLIC_CP]\r\nPDOP=2.0\r\n; padding\r\n";
  big += std::string(kProfileFileMax, ';');
  put(big);
  EXPECT_EQ(read("PUBLIC_CP", "PDOP"), "DEF");
  ProfileRead why = ProfileRead::Read;
  EXPECT_EQ(Profile::Read(path_, &why).Get("PUBLIC_CP", "PDOP", "DEF"), "DEF");
  EXPECT_EQ(why, ProfileRead::TooLarge);
  const ProfileEntry entry{"PDOP", "3.0"};
  const SaveResult saved = write_profile_strings(path_, "PUBLIC_CP", std::span<const ProfileEntry>(&entry, 1));
  EXPECT_EQ(saved.Outcome, SaveOutcome::CreateFailed);
  EXPECT_EQ(saved.Error, EFBIG);
  EXPECT_EQ(get(), big);
  // At the bound it is read.
  put("[PUBLIC_CP]\r\nPDOP=2.0\r\n" + std::string(kProfileFileMax - 23, ';'));
  ASSERT_EQ(fs::file_size(path_), kProfileFileMax);
  EXPECT_EQ(Profile::Read(path_, &why).Get("PUBLIC_CP", "PDOP", "DEF"), "2.0");
  EXPECT_EQ(why, ProfileRead::Read);
}

// A save never writes a file the next read refuses: where the file as saved (every line ended
// with CR LF, the new values in) would be larger than the bound, the save is refused with that
// reason and the file stays as it was, still read; up to the bound it is saved.
TEST_F(ProfileFile, ASaveNeverWritesAFileTheReadRefuses) {
  // A file of size bytes: the PDOP entry, then comment lines of ';' (each ended by line_end).
  const auto file_of = [](std::size_t size, std::string_view line_end, std::size_t comment_lines) {
    std::string text = "[PUBLIC_CP]" + std::string(line_end) + "PDOP=3.0" + std::string(line_end);
    const std::size_t room = size - text.size() - comment_lines * line_end.size();
    for (std::size_t i = 0; i < comment_lines; ++i) {
      const std::size_t length = i + 1 < comment_lines ? room / comment_lines : room - i * (room / comment_lines);
      text += std::string(length, ';') + std::string(line_end);
    }
    return text;
  };
  struct Case {
    const char* what;
    std::string before;
    std::string value;
    bool saved;
  };
  const Case cases[] = {
      // Read at the bound; with CR LF it would be 20 bytes beyond it.
      {"LF lines at the bound, a value of the same length", file_of(kProfileFileMax, "\n", 18), "2.0", false},
      {"CR LF lines at the bound, a value one byte longer", file_of(kProfileFileMax, "\r\n", 3), "2.05", false},
      {"CR LF lines one byte below, a value one byte longer", file_of(kProfileFileMax - 1, "\r\n", 3), "2.05", true},
      {"CR LF lines at the bound, a value of the same length", file_of(kProfileFileMax, "\r\n", 3), "2.0", true},
      {"LF lines 20 bytes below, a value of the same length", file_of(kProfileFileMax - 20, "\n", 18), "2.0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.before);
    const ProfileEntry entry{"PDOP", c.value};
    const SaveResult saved = write_profile_strings(path_, "PUBLIC_CP", std::span<const ProfileEntry>(&entry, 1));
    ProfileRead why = ProfileRead::Failed;
    const Profile after = Profile::Read(path_, &why);
    EXPECT_EQ(why, ProfileRead::Read);
    if (c.saved) {
      EXPECT_EQ(saved.Outcome, SaveOutcome::Saved);
      EXPECT_LE(fs::file_size(path_), kProfileFileMax);
      EXPECT_EQ(after.Get("PUBLIC_CP", "PDOP", "?"), c.value);
    } else {
      EXPECT_EQ(saved.Outcome, SaveOutcome::CreateFailed);
      EXPECT_EQ(saved.Error, kSaveBeyondReadBound);
      EXPECT_EQ(get(), c.before);
      EXPECT_EQ(after.Get("PUBLIC_CP", "PDOP", "?"), "3.0");
    }
    EXPECT_EQ(files_in_dir(), 1u);
  }
}

// Several keys change in one save, each by the rules of a single write; what cannot be read, or
// a name the rules refuse, changes nothing and says why.
TEST_F(ProfileFile, SeveralKeysChangeInOneSaveOrNotAtAll) {
  put("; kept\r\n[PUBLIC_CP]\r\nPDOP=3.0\r\nSAT=5\r\n[VRS_HEAD]\r\nSN=1\r\n");
  const ProfileEntry entries[] = {{"SAT", "6"}, {"PDOP", "2.5"}, {"MOD", "Float"}};
  EXPECT_EQ(write_profile_strings(path_, "public_cp", entries).Outcome, SaveOutcome::Saved);
  EXPECT_EQ(get(), "; kept\r\n[PUBLIC_CP]\r\nPDOP=2.5\r\nSAT=6\r\nMOD=Float\r\n[VRS_HEAD]\r\nSN=1\r\n");
  const Profile read = Profile::Read(path_);
  EXPECT_EQ(read.Get("PUBLIC_CP", "MOD", "?"), "Float");
  EXPECT_EQ(read.Get("VRS_HEAD", "SN", "?"), "1");
  EXPECT_EQ(read.Text(), get());

  const std::string before = get();
  const ProfileEntry refused[] = {{"SAT", "7"}, {"A=B", "1"}};
  const SaveResult saved = write_profile_strings(path_, "PUBLIC_CP", refused);
  EXPECT_EQ(saved.Outcome, SaveOutcome::CreateFailed);
  EXPECT_EQ(saved.Error, EINVAL);
  EXPECT_EQ(get(), before);

  // What stands in the file's place is named by the reason.
  const fs::path folder = dir_ / "folder.cfg";
  fs::create_directory(folder);
  EXPECT_EQ(write_profile_strings(folder, "A", entries).Error, EISDIR);
  const fs::path pipe = dir_ / "pipe.cfg";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(write_profile_strings(pipe, "A", entries).Error, kSaveNotRegularFile);
}

TEST_F(ProfileFile, FailedWriteKeepsTheOldFile) {
  // A target that cannot be replaced: a directory in its place.
  const fs::path blocked = dir_ / "blocked.cfg";
  fs::create_directories(blocked / "inside");
  EXPECT_FALSE(write_profile_string(blocked, "A", "K", "v"));
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_EQ(read_profile_string(blocked, "A", "K", "DEF"), "DEF");
  // A folder that does not exist: nothing is created.
  EXPECT_FALSE(write_profile_string(dir_ / "missing" / "x.cfg", "A", "K", "v"));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_EQ(files_in_dir(), 1u);  // only the blocked folder; no temporary files
}

// A FIFO in the settings file's place (a mistake, or a trap) is refused at once, as a file that
// cannot be opened: reading it would wait for a writer that never comes.
TEST_F(ProfileFile, AFifoIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
  auto read = std::async(std::launch::async, [this] { return read_profile_string(path_, "A", "K", "DEF"); });
  if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "reading a FIFO waits for a writer";
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);  // lets the blocked reader go
    if (writer >= 0) ::close(writer);
  }
  EXPECT_EQ(read.get(), "DEF");

  auto write = std::async(std::launch::async, [this] { return write_profile_string(path_, "A", "K", "v"); });
  if (write.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "writing over a FIFO waits for a writer";
    const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  EXPECT_FALSE(write.get());
  struct stat st {};
  ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(files_in_dir(), 1u);
}

// Whatever stands in the settings file's place that is no regular file reads as a missing file,
// at once: every key gives its default.
TEST_F(ProfileFile, WhatIsNoRegularFileReadsAsMissing) {
  for (const test::SpecialFile& special : test::special_files(dir_, ".cfg")) {
    SCOPED_TRACE(special.what);
    const auto [value, released] =
        test::run_released([&] { return read_profile_string(special.path, "A", "K", "DEF"); }, {special.path});
    EXPECT_FALSE(released) << "the read waited for a writer";
    EXPECT_EQ(value, "DEF");
  }
}

// A rewritten settings file keeps its permissions; a new one gets the usual ones.
TEST_F(ProfileFile, PermissionsAreKeptAndANewFileGetsTheUsualOnes) {
  const mode_t old_mask = ::umask(022);
  ASSERT_TRUE(write_profile_string(path_, "A", "K", "1"));
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
  ASSERT_TRUE(write_profile_string(path_, "A", "K", "2"));
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(read("A", "K"), "2");
  ::umask(old_mask);
  EXPECT_EQ(files_in_dir(), 1u);
}

// A settings file the user may not write is not replaced behind their back. Checked in a child
// that runs as an ordinary user, since the superuser may write any file.
TEST_F(ProfileFile, AReadOnlyFileIsRefused) {
  put("[A]\r\nK=1\r\n");
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  const uid_t nobody = 65534;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path_.c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);  // the folder itself would let the file be replaced
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
    ::_exit(write_profile_string(path_, "A", "K", "2") ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the read-only file was replaced; 3: could not become an ordinary user";
  EXPECT_EQ(get(), "[A]\r\nK=1\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(files_in_dir(), 1u);
}

}  // namespace
}  // namespace quorvi

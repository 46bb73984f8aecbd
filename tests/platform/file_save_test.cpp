// The safe save: what it does with what is in the target's place (a file, a link, a chain of links,
// a link to nowhere, a folder, a FIFO), with names at the system's limit, and that a save that
// fails leaves every file as it was and nothing beside it.
#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tools/scratch_dir.h"

namespace quorvi {

void PrintTo(SaveOutcome outcome, std::ostream* out) {
  const char* names[] = {"Saved", "CreateFailed", "WriteFailed"};
  *out << names[static_cast<int>(outcome)];
}

namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

void put(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything under a folder, links not followed: path (relative) → what is there.
using Tree = std::map<std::string, std::string>;

Tree tree_of(const fs::path& root) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = entry.path().lexically_relative(root).string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      tree[relative] = "link " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_directory(status)) {
      tree[relative] = "folder";
    } else if (fs::is_regular_file(status)) {
      tree[relative] = "file " + get(entry.path());
    } else if (fs::is_fifo(status)) {
      tree[relative] = "fifo";
    } else {
      tree[relative] = "other";
    }
  }
  return tree;
}

// Names at the limit of 255 bytes: k ASCII letters, then Korean syllables in the given encoding,
// then ASCII letters up to the length. Shifting k moves the syllables across every place where a
// temporary name built from the name may have to be cut.
std::string long_name(std::size_t k, bool utf8, std::size_t length = 255) {
  const std::string syllable = utf8 ? std::string("가") : cp949("가");
  std::string name(k, 'a');
  while (name.size() + syllable.size() <= length) name += syllable;
  name.append(length - name.size(), 'b');
  return name;
}

// True when the bytes decode in their encoding and come back the same: no character is split.
bool whole_in(std::string_view bytes, bool utf8) {
  if (utf8) return utf16_to_utf8(utf8_to_utf16(bytes)) == bytes;
  return from_utf16(to_utf16(bytes)) == bytes;
}

struct SaveCase {
  const char* name;
  // Builds the folder's contents and gives the path to save to.
  std::function<fs::path(const fs::path& dir)> setup;
  // Where the content must land (relative to the folder); none when the save must fail.
  std::optional<std::string> lands;
  SaveOutcome outcome;
  int error;  // the reason of a failure
  // For names at the limit: the encoding the temporary name must stay whole in.
  std::optional<bool> utf8_name = std::nullopt;
};

fs::path fifo(const fs::path& path) {
  EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
  return path;
}

fs::path socket_file(const fs::path& path) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  EXPECT_LT(text.size(), sizeof address.sun_path);
  text.copy(address.sun_path, sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  ::close(s);
  return path;
}

const SaveCase kCases[] = {
    {"new file", [](const fs::path& d) { return d / "new.dat"; }, "new.dat", SaveOutcome::Saved, 0},
    {"existing file",
     [](const fs::path& d) {
       put(d / "old.dat", "old contents");
       return d / "old.dat";
     },
     "old.dat", SaveOutcome::Saved, 0},
    {"link to an existing file in another folder",
     [](const fs::path& d) {
       fs::create_directory(d / "real");
       put(d / "real" / "data", "old contents");
       fs::create_symlink(fs::path("real") / "data", d / "link");
       return d / "link";
     },
     "real/data", SaveOutcome::Saved, 0},
    {"link to nowhere",
     [](const fs::path& d) {
       fs::create_symlink("made", d / "link");
       return d / "link";
     },
     "made", SaveOutcome::Saved, 0},
    {"relative link to nowhere, read against the link's folder",
     [](const fs::path& d) {
       fs::create_directories(d / "links");
       fs::create_directories(d / "data");
       fs::create_symlink(fs::path("..") / "data" / "made", d / "links" / "link");
       return d / "links" / "link";
     },
     "data/made", SaveOutcome::Saved, 0},
    {"absolute link to nowhere",
     [](const fs::path& d) {
       fs::create_directories(d / "data");
       fs::create_symlink(d / "data" / "made", d / "link");
       return d / "link";
     },
     "data/made", SaveOutcome::Saved, 0},
    {"chain of links to nowhere",
     [](const fs::path& d) {
       fs::create_directories(d / "one");
       fs::create_directories(d / "two");
       fs::create_symlink(d / "one" / "second", d / "first");    // absolute
       fs::create_symlink("../two/third", d / "one" / "second");  // relative to one/
       fs::create_symlink("made", d / "two" / "third");          // relative to two/
       return d / "first";
     },
     "two/made", SaveOutcome::Saved, 0},
    {"chain of links to an existing file",
     [](const fs::path& d) {
       put(d / "data", "old contents");
       fs::create_symlink("data", d / "second");
       fs::create_symlink("second", d / "first");
       return d / "first";
     },
     "data", SaveOutcome::Saved, 0},
    {"link into a folder that does not exist",
     [](const fs::path& d) {
       fs::create_symlink(fs::path("missing") / "made", d / "link");
       return d / "link";
     },
     std::nullopt, SaveOutcome::CreateFailed, ENOENT},
    {"links in a circle",
     [](const fs::path& d) {
       fs::create_symlink("b", d / "a");
       fs::create_symlink("a", d / "b");
       return d / "a";
     },
     std::nullopt, SaveOutcome::CreateFailed, ELOOP},
    {"folder in the target's place",
     [](const fs::path& d) {
       fs::create_directories(d / "folder" / "inside");
       return d / "folder";
     },
     std::nullopt, SaveOutcome::CreateFailed, EISDIR},
    {"link to a folder",
     [](const fs::path& d) {
       fs::create_directories(d / "folder");
       fs::create_symlink("folder", d / "link");
       return d / "link";
     },
     std::nullopt, SaveOutcome::CreateFailed, EISDIR},
    {"FIFO in the target's place", [](const fs::path& d) { return fifo(d / "pipe"); }, std::nullopt,
     SaveOutcome::CreateFailed, kSaveNotRegularFile},
    {"link to a FIFO",
     [](const fs::path& d) {
       fifo(d / "pipe");
       fs::create_symlink("pipe", d / "link");
       return d / "link";
     },
     std::nullopt, SaveOutcome::CreateFailed, kSaveNotRegularFile},
    {"socket in the target's place", [](const fs::path& d) { return socket_file(d / "sock"); }, std::nullopt,
     SaveOutcome::CreateFailed, kSaveNotRegularFile},
    {"folder that does not exist", [](const fs::path& d) { return d / "missing" / "x.dat"; }, std::nullopt,
     SaveOutcome::CreateFailed, ENOENT},
    {"path under a plain file",
     [](const fs::path& d) {
       put(d / "plain", "a file, not a folder");
       return d / "plain" / "x.dat";
     },
     std::nullopt, SaveOutcome::CreateFailed, ENOTDIR},
    {"ASCII name of 255 bytes", [](const fs::path& d) { return d / std::string(255, 'n'); }, std::string(255, 'n'),
     SaveOutcome::Saved, 0, true},
    {"ASCII name of 254 bytes replacing a file",
     [](const fs::path& d) {
       put(d / std::string(254, 'n'), "old contents");
       return d / std::string(254, 'n');
     },
     std::string(254, 'n'), SaveOutcome::Saved, 0, true},
    {"name of 256 bytes", [](const fs::path& d) { return d / std::string(256, 'n'); }, std::nullopt,
     SaveOutcome::CreateFailed, ENAMETOOLONG},
    {"UTF-8 name of 255 bytes, shift 0", [](const fs::path& d) { return d / long_name(0, true); }, long_name(0, true),
     SaveOutcome::Saved, 0, true},
    {"UTF-8 name of 255 bytes, shift 1", [](const fs::path& d) { return d / long_name(1, true); }, long_name(1, true),
     SaveOutcome::Saved, 0, true},
    {"UTF-8 name of 255 bytes, shift 2", [](const fs::path& d) { return d / long_name(2, true); }, long_name(2, true),
     SaveOutcome::Saved, 0, true},
    {"UTF-8 name of 254 bytes", [](const fs::path& d) { return d / long_name(1, true, 254); },
     long_name(1, true, 254), SaveOutcome::Saved, 0, true},
    {"CP949 name of 255 bytes, shift 0", [](const fs::path& d) { return d / long_name(0, false); },
     long_name(0, false), SaveOutcome::Saved, 0, false},
    {"CP949 name of 255 bytes, shift 1", [](const fs::path& d) { return d / long_name(1, false); },
     long_name(1, false), SaveOutcome::Saved, 0, false},
    {"link to nowhere with a name of 255 bytes",
     [](const fs::path& d) {
       fs::create_symlink(long_name(2, true), d / "link");
       return d / "link";
     },
     long_name(2, true), SaveOutcome::Saved, 0, true},
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class Save : public ::testing::TestWithParam<SaveCase> {};

// A save lands where the table says and changes nothing else: every link stays as it was, no
// temporary file is left, and the temporary file was made in the folder of the file it became.
// A save that fails leaves everything as it was, byte for byte, without having written a byte.
TEST_P(Save, LandsWhereTheLinkPointsOrChangesNothing) {
  const SaveCase& c = GetParam();
  ScratchDir dir;
  const fs::path target = c.setup(dir.path());
  const Tree before = tree_of(dir.path());

  std::optional<Tree> during;
  const SaveResult result = save_atomically_with(target, [&](int fd) {
    during = tree_of(dir.path());
    return ::write(fd, "new contents", 12) == 12;
  });
  EXPECT_EQ(result.Outcome, c.outcome);
  EXPECT_EQ(result.Error, c.error) << std::strerror(result.Error);

  Tree expected = before;
  if (c.lands) expected[*c.lands] = "file new contents";
  EXPECT_EQ(tree_of(dir.path()), expected);
  if (!c.lands) {
    EXPECT_FALSE(during) << "the save wrote although it could not be placed";
    return;
  }
  ASSERT_TRUE(during);
  // The one new entry while writing is the temporary file, beside the file it becomes.
  std::optional<std::string> temporary;
  for (const auto& [path, what] : *during) {
    if (before.count(path) != 0) continue;
    EXPECT_FALSE(temporary) << "a second new entry: " << path;
    temporary = path;
  }
  ASSERT_TRUE(temporary);
  const fs::path temp_path(*temporary);
  EXPECT_EQ(temp_path.parent_path(), fs::path(*c.lands).parent_path());
  const std::string temp_name = temp_path.filename().string();
  EXPECT_LE(temp_name.size(), 255u);
  EXPECT_EQ(temp_name.front(), '.');
  if (c.utf8_name) {
    EXPECT_TRUE(whole_in(temp_name, *c.utf8_name)) << "a character of the name is split";
  }
}

INSTANTIATE_TEST_SUITE_P(Places, Save, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name + "_" + std::to_string(info.index);
});

// The reasons the user reads: a name the file system cannot hold (EINVAL from a FAT stick) is no
// FIFO, and what stands in the target's place is told as such in both languages.
TEST(SaveErrorText, TellsANameTheFileSystemRefusesApartFromWhatIsNoFile) {
  const std::string fifo = cp949("FIFO");
  EXPECT_EQ(save_error_text(EINVAL).find(fifo), std::string::npos) << to_utf8(save_error_text(EINVAL));
  EXPECT_NE(save_error_text(EINVAL).find(cp949("파일 이름")), std::string::npos);
  EXPECT_NE(save_error_text(kSaveNotRegularFile).find(fifo), std::string::npos);
  EXPECT_EQ(save_error_description(kSaveNotRegularFile), "Not a regular file");
  EXPECT_EQ(save_error_description(EINVAL), std::strerror(EINVAL));
  // No errno value of the system is taken for it.
  EXPECT_EQ(std::string(std::strerror(kSaveNotRegularFile)).rfind("Unknown error", 0), 0u);
}

// A temporary file that a save could not remove (a crash) holds its name no longer: the next
// save, even with the name cut at the limit, takes another and leaves the old one alone.
TEST(SaveNames, ALeftoverTemporaryFileIsNeitherReusedNorTouched) {
  for (const std::string& name : {std::string("short.dat"), std::string(255, 'n'), long_name(2, true)}) {
    ScratchDir dir;
    const fs::path target = dir / name;
    put(target, "old contents");
    std::string first;
    const SaveResult failed = save_atomically_with(target, [&](int) {
      for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path() != target) first = entry.path().filename().string();
      }
      return false;
    });
    EXPECT_EQ(failed.Outcome, SaveOutcome::WriteFailed);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(get(target), "old contents");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{name}) << "a failed save leaves its temporary file";

    put(dir / first, "left over");
    EXPECT_EQ(save_atomically(target, "new contents"), SaveOutcome::Saved);
    EXPECT_EQ(get(target), "new contents");
    EXPECT_EQ(get(dir / first), "left over");
    EXPECT_EQ(dir.entries().size(), 2u);
  }
}

// A save written over several calls: until it is committed the target is as it was, and a save
// dropped or begun anew leaves nothing of itself beside it.
TEST(PendingSave, TakesThePlaceOnlyWhenCommitted) {
  ScratchDir dir;
  const fs::path target = dir / "book.pdf";
  put(target, "printed before");
  {
    PendingSave save;
    ASSERT_EQ(save.Begin(target).Outcome, SaveOutcome::Saved);
    ASSERT_TRUE(save.Active());
    ASSERT_EQ(::write(save.fd(), "half", 4), 4);
    EXPECT_EQ(dir.entries().size(), 2u);
    ASSERT_EQ(save.Begin(target).Outcome, SaveOutcome::Saved);  // begun anew
    EXPECT_EQ(dir.entries().size(), 2u);
    ASSERT_EQ(::write(save.fd(), "dropped", 7), 7);
  }
  EXPECT_EQ(get(target), "printed before");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.pdf"});

  PendingSave save;
  ASSERT_EQ(save.Begin(target).Outcome, SaveOutcome::Saved);
  ASSERT_EQ(::write(save.fd(), "whole", 5), 5);
  EXPECT_EQ(save.Commit().Outcome, SaveOutcome::Saved);
  EXPECT_FALSE(save.Active());
  EXPECT_EQ(get(target), "whole");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.pdf"});
  EXPECT_EQ(save.Commit().Outcome, SaveOutcome::WriteFailed) << "nothing begun";

  fs::create_directory(dir / "folder.pdf");
  const SaveResult refused = save.Begin(dir / "folder.pdf");
  EXPECT_EQ(refused.Outcome, SaveOutcome::CreateFailed);
  EXPECT_EQ(refused.Error, EISDIR);
  EXPECT_FALSE(save.Active());
}

}  // namespace
}  // namespace quorvi

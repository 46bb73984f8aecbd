// Saving: the file appears only when it is complete; a failed save reports failure and leaves
// what was at the path byte for byte, with nothing left beside it. The tests run as root in CI,
// where permissions stop nothing, so the failures are made otherwise: a missing folder, a path
// under a regular file, and a write cut short by the file-size limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "xls/xls.h"
#include "xls_test_support.h"

namespace quorvi::xls {
namespace {

using test::read_file_bytes;
using test::ScratchDir;

// A book of about rows * 60 bytes.
bool save_book(const std::string& path, int rows, const char* text) {
  Book book;
  Sheet* sheet = book.AddSheet("Sheet1");
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 4; ++c) sheet->WriteText(r, c, std::string(text) + std::to_string(r * 4 + c));
  }
  return book.Save(path);
}

TEST(Save, PathInAMissingFolderFails) {
  ScratchDir dir;
  EXPECT_FALSE(save_book(dir.file("missing/book.xls"), 3, "a"));
  EXPECT_TRUE(dir.entries().empty());
}

TEST(Save, PathUnderARegularFileFails) {
  ScratchDir dir;
  { std::ofstream(dir.file("plain")) << "not a folder"; }
  EXPECT_FALSE(save_book(dir.file("plain/book.xls"), 3, "a"));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"plain"});
  EXPECT_EQ(read_file_bytes(dir.file("plain")), "not a folder");
}

TEST(Save, AFifoInThePlaceIsRefusedAndALinkToNowhereIsFollowed) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.file("pipe.xls").c_str(), 0644), 0);
  EXPECT_FALSE(save_book(dir.file("pipe.xls"), 3, "a"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe.xls")));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"pipe.xls"});

  std::filesystem::create_symlink("made.xls", dir.file("link.xls"));
  EXPECT_TRUE(save_book(dir.file("link.xls"), 3, "a"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.xls")));
  const auto d = test::dump_xls(dir.file("made.xls"));
  EXPECT_EQ(d.error, "") << d.output;
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"link.xls", "made.xls", "pipe.xls"}));
}

TEST(Save, SavingOverAWorkbookReplacesIt) {
  ScratchDir dir;
  ASSERT_TRUE(save_book(dir.file("book.xls"), 3, "old"));
  ASSERT_TRUE(save_book(dir.file("book.xls"), 5, "new"));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.xls"});
  const auto d = test::dump_xls(dir.file("book.xls"));
  ASSERT_EQ(d.error, "") << d.output;
  EXPECT_EQ(d.text(0, 4, 3), "new19");
}

TEST(Save, RefusedBookLeavesTheOldWorkbook) {
  ScratchDir dir;
  ASSERT_TRUE(save_book(dir.file("book.xls"), 3, "old"));
  const std::string before = read_file_bytes(dir.file("book.xls"));
  Book book;
  book.AddSheet("Sheet1")->WriteText(70000, 0, "past the last row");
  EXPECT_FALSE(book.Save(dir.file("book.xls")));
  EXPECT_EQ(read_file_bytes(dir.file("book.xls")), before);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.xls"});
}

TEST(Save, WriteCutShortLeavesTheOldWorkbookByteForByte) {
  ScratchDir dir;
  ASSERT_TRUE(save_book(dir.file("book.xls"), 3, "old"));
  const std::string before = read_file_bytes(dir.file("book.xls"));
  ASSERT_LT(before.size(), 64u * 1024);

  // In a child process, files may grow to 64 kB only; the new book is far larger.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = save_book(dir.file("book.xls"), 20000, "new");
    ::_exit(saved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
  EXPECT_EQ(read_file_bytes(dir.file("book.xls")), before);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.xls"});  // no temporary file left
}

TEST(Save, ABookSavesTwiceTheSame) {
  ScratchDir dir;
  Book book;
  Sheet* sheet = book.AddSheet("Sheet1");
  Format* boxed = book.AddFormat();
  boxed->SetBorders(kBorderThin);
  sheet->WriteText(0, 0, "area", boxed);
  sheet->Merge(0, 1, 0, 3);
  ASSERT_TRUE(book.Save(dir.file("a.xls")));
  ASSERT_TRUE(book.Save(dir.file("b.xls")));
  EXPECT_EQ(read_file_bytes(dir.file("a.xls")), read_file_bytes(dir.file("b.xls")));
}

}  // namespace
}  // namespace quorvi::xls

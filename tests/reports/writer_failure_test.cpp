// How the writers end when something goes wrong: 0 when the book cannot be saved (nothing is left
// at the path, or the old file stays as it was), -9 when the source throws (nothing leaks: the
// tests run under AddressSanitizer).
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "reports/reports.h"
#include "report_test_source.h"

namespace quorvi::test {
namespace {

class Writers : public ::testing::TestWithParam<NamedWriter> {};

TEST_P(Writers, FolderThatCannotBeWrittenGivesZeroAndNoFile) {
  ScratchDir dir;
  FakeForm form;
  fill_grid1(form.grid1, 3);
  { std::ofstream(dir.file("plain")) << "a file, not a folder"; }
  // The system's reason comes back for the message that says why.
  int error = -1;
  EXPECT_EQ(GetParam().write(form, dir.file("missing/book.xls"), &error), 0);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(GetParam().write(form, dir.file("plain/book.xls"), &error), 0);
  EXPECT_EQ(error, ENOTDIR);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"plain"});
}

TEST_P(Writers, SavesOverAnOldWorkbook) {
  ScratchDir dir;
  FakeForm form;
  fill_grid1(form.grid1, 3);
  { std::ofstream(dir.file("book.xls")) << "an old file"; }
  int error = -1;
  EXPECT_EQ(GetParam().write(form, dir.file("book.xls"), &error), 1);
  EXPECT_EQ(error, 0);
  const auto d = dump_xls(dir.file("book.xls"));
  EXPECT_EQ(d.error, "") << d.output.substr(0, 2000);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"book.xls"});
}

INSTANTIATE_TEST_SUITE_P(All, Writers, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriterFailure, SourceThatThrowsGivesMinusNineAndNoFile) {
  ScratchDir dir;
  FakeForm form;
  fill_grid1(form.grid1, 3);
  fill_grid1(form.rtk_grid, 3);
  form.throw_on_rows = true;
  EXPECT_EQ(reports::WriteGridXls(form, dir.file("a.xls")), -9);
  EXPECT_EQ(reports::WriteNetworkRtkRecordXls(form, dir.file("b.xls")), -9);
  EXPECT_EQ(reports::WriteSingleBaseRtkRecordXls(form, dir.file("c.xls")), -9);
  EXPECT_TRUE(dir.entries().empty());
}

TEST(WriterFailure, RefusedBookLeavesTheOldWorkbookByteForByte) {
  ScratchDir dir;
  FakeForm form;
  fill_grid1(form.grid1, 3);
  ASSERT_EQ(reports::WriteGridXls(form, dir.file("list.xls")), 1);
  const std::string before = read_file_bytes(dir.file("list.xls"));
  form.grid1.SetRowCount(70000);  // past the sheet's last row: the book refuses
  int error = -1;
  EXPECT_EQ(reports::WriteGridXls(form, dir.file("list.xls"), &error), 0);
  EXPECT_EQ(error, 0);  // no fault of the system
  EXPECT_EQ(read_file_bytes(dir.file("list.xls")), before);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"list.xls"});
}

}  // namespace
}  // namespace quorvi::test

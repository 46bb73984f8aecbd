// Reading a file that must be a regular file: what stands at the path decides at once, and a
// regular file reads and seeks as any input stream does, across the buffer's edges.
#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tools/scratch_dir.h"
#include "tools/special_files.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes that differ from place to place, so that a byte read from the wrong offset shows.
std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

TEST(RegularFile, WhatStandsAtThePathDecidesAtOnce) {
  test::ScratchDir dir;
  write(dir / "plain", "x");
  struct Case {
    std::string what;
    fs::path path;
    RegularFileOpen outcome;
  };
  std::vector<Case> cases;
  for (const test::SpecialFile& special : test::special_files(dir.path(), ".txt")) {
    cases.push_back({special.what, special.path,
                     special.what == "nothing" ? RegularFileOpen::Missing : RegularFileOpen::NotRegular});
  }
  cases.push_back({"a path through a file", dir / "plain" / "below", RegularFileOpen::Missing});
  fs::create_symlink(dir / "fifo.txt", dir / "link to fifo");
  cases.push_back({"a link to a FIFO", dir / "link to fifo", RegularFileOpen::NotRegular});
  fs::create_symlink(dir / "plain", dir / "link to plain");
  cases.push_back({"a link to a file", dir / "link to plain", RegularFileOpen::Opened});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [outcome, released] = test::run_released(
        [&] {
          RegularFileStream in;
          const RegularFileOpen opened = in.open(c.path);
          EXPECT_EQ(in.is_open(), opened == RegularFileOpen::Opened);
          EXPECT_EQ(static_cast<bool>(in), opened == RegularFileOpen::Opened);
          return opened;
        },
        {c.path});
    EXPECT_FALSE(released) << "the open waited for a writer";
    EXPECT_EQ(outcome, c.outcome);
    RegularFileOpen why = RegularFileOpen::Opened;
    const auto bytes = test::run_released([&] { return read_regular_file(c.path, &why); }, {c.path}).first;
    EXPECT_EQ(why, c.outcome);
    EXPECT_EQ(bytes.has_value(), c.outcome == RegularFileOpen::Opened);
  }
}

// Lines, reads larger and smaller than the buffer, and seeks from every end, against the bytes
// that were written: with the default buffer, the page a drawing's load asks for, and one byte.
TEST(RegularFile, ReadsAndSeeksAsTheBytesWereWritten) {
  test::ScratchDir dir;
  const std::string bytes = pattern(200'000) + "\nlast line\r\nno end";
  write(dir / "data", bytes);
  for (const std::size_t buffer : {RegularFileBuffer::kDefaultBufferBytes, std::size_t{4096}, std::size_t{1}}) {
    SCOPED_TRACE(buffer);
    RegularFileStream in(buffer);
    ASSERT_EQ(in.open(dir / "data"), RegularFileOpen::Opened);
    EXPECT_EQ(in.size(), bytes.size());

    auto read = [&](std::size_t n) {
      std::string got(n, '\0');
      in.read(got.data(), static_cast<std::streamsize>(n));
      got.resize(static_cast<std::size_t>(in.gcount()));
      return got;
    };
    EXPECT_EQ(read(10), bytes.substr(0, 10));
    EXPECT_EQ(read(70'000), bytes.substr(10, 70'000));  // past the default buffer's first fill
    EXPECT_EQ(in.tellg(), 70'010);
    EXPECT_EQ(read(100'000), bytes.substr(70'010, 100'000));  // larger than the buffer
    in.seekg(-5, std::ios::cur);
    EXPECT_EQ(read(20), bytes.substr(170'005, 20));
    in.seekg(3);
    EXPECT_EQ(read(4), bytes.substr(3, 4));
    in.seekg(-6, std::ios::end);
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(bytes.size() - 6));
    EXPECT_EQ(read(100), "no end");
    EXPECT_TRUE(in.eof());
    in.clear();
    in.seekg(200'001);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "last line\r");
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "no end");
    EXPECT_FALSE(std::getline(in, line));
    // A seek before the start is refused and leaves the stream failed.
    in.clear();
    in.seekg(-1, std::ios::beg);
    EXPECT_TRUE(in.fail());
  }
  EXPECT_EQ(read_regular_file(dir / "data"), bytes);
}

TEST(RegularFile, AWholeReadKeepsToItsLimit) {
  test::ScratchDir dir;
  write(dir / "empty", "");
  write(dir / "ten", "0123456789");
  RegularFileOpen why = RegularFileOpen::Failed;
  EXPECT_EQ(read_regular_file(dir / "empty", &why), "");
  EXPECT_EQ(why, RegularFileOpen::Opened);
  EXPECT_EQ(read_regular_file(dir / "ten", &why, 10), "0123456789");
  EXPECT_EQ(read_regular_file(dir / "ten", &why, 9), std::nullopt);
  EXPECT_EQ(why, RegularFileOpen::Failed);
}

}  // namespace
}  // namespace quorvi

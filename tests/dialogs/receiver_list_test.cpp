// The receiver list file "Quorvi.RCV": what is read from it, what is written, and that neither a
// bad file nor a failed write costs the user entries.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "dialogs/receiver_list.h"
#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "survey/survey_test_support.h"
#include "tools/special_files.h"

namespace quorvi {
namespace {

using test::join;
using test::lines_of;
using test::read_bytes;
using test::ScratchDir;
using test::write_bytes;

const std::string kHead = "QUORVI Reciever LIST 1.1";

std::filesystem::path fixture(std::string_view name) {
  return std::filesystem::path(QUORVI_TEST_DATA) / "dialogs" / name;
}

DiReciever receiver(std::string model, std::string serial, std::string antenna = "", std::string firmware = "",
                    std::string antenna_serial = "") {
  DiReciever entry;
  entry.Texts[0] = std::move(model);
  entry.Texts[1] = std::move(serial);
  entry.Texts[2] = std::move(antenna);
  entry.Texts[3] = std::move(firmware);
  entry.Texts[4] = std::move(antenna_serial);
  return entry;
}

// The ten lines of an entry.
std::vector<std::string> entry_lines(const DiReciever& entry) {
  return std::vector<std::string>(entry.Texts.begin(), entry.Texts.end());
}

std::vector<std::string> file_lines(std::string count, const std::vector<DiReciever>& entries, bool end = true) {
  std::vector<std::string> lines{kHead, std::move(count)};
  for (const DiReciever& entry : entries) {
    for (std::string& line : entry_lines(entry)) lines.push_back(std::move(line));
  }
  if (end) lines.push_back("END");
  return lines;
}

ReceiverListRead read_text(const std::string& text, ReceiverList& list) {
  std::istringstream in(text);
  return read_receiver_list(in, list);
}

std::vector<std::string> models(const ReceiverList& list) {
  std::vector<std::string> out;
  for (const DiReciever& entry : list.Receivers) out.push_back(entry.Texts[0]);
  return out;
}

TEST(ReceiverList, WrittenListsReadBackWhole) {
  ReceiverList list;
  list.Receivers = {
      receiver(cp949("GNSS 수신기 M20"), "SN-1", cp949("안테나"), "1.0", "AS-1"),
      receiver("", "", "", "", ""),  // every text empty
      receiver(std::string(1000, 'L') + cp949("끝"), cp949("일련번호"), "A", "", std::string(300, 's')),
  };
  list.Receivers[1].Texts[4] = "X";  // an entry need not have a model
  list.ReceiverCount = 3;
  const std::string text = receiver_list_text(list);
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 2u + 30u + 1u);
  EXPECT_EQ(lines[0], kHead);
  EXPECT_EQ(lines[1], "3");
  EXPECT_EQ(lines.back(), "END");
  EXPECT_EQ(text, join(lines));  // CR LF after every line, the last included

  ReceiverList back;
  ASSERT_EQ(read_text(text, back), ReceiverListRead::Ok);
  EXPECT_EQ(back.Receivers, list.Receivers);
  EXPECT_EQ(back.ReceiverCount, 3);
}

TEST(ReceiverList, DeletedEntriesAreNotWritten) {
  ScratchDir dir;
  ReceiverList list;
  list.Receivers = {receiver("A", "1"), receiver("B", "2"), receiver("C", "3")};
  list.Receivers[1].State = -1;
  list.ReceiverCount = 3;
  ScriptedUi ui;
  const auto path = receiver_list_path(dir.path());
  ASSERT_TRUE(WriteReceiverList(path, list, ui));
  EXPECT_TRUE(ui.records.empty());  // nothing is shown on success
  EXPECT_EQ(read_bytes(path), join(file_lines("2", {receiver("A", "1"), receiver("C", "3")})));

  ReceiverList back;
  ASSERT_EQ(ReadReceiverList(path, back, ui), ReceiverListRead::Ok);
  EXPECT_EQ(models(back), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(back.Receivers[1].State, 0);
  EXPECT_EQ(back.ReceiverCount, 2);
}

TEST(ReceiverList, ALineBreakInsideATextIsWrittenAsABlank) {
  ReceiverList list;
  list.Receivers = {receiver("M\r\nX", "S\n1", "A\rB")};
  ReceiverList back;
  ASSERT_EQ(read_text(receiver_list_text(list), back), ReceiverListRead::Ok);
  ASSERT_EQ(back.Receivers.size(), 1u);
  EXPECT_EQ(back.Receivers[0].Texts[0], "M  X");
  EXPECT_EQ(back.Receivers[0].Texts[1], "S 1");
  EXPECT_EQ(back.Receivers[0].Texts[2], "A B");
}

TEST(ReceiverList, FixtureWithKoreanTexts) {
  ScriptedUi ui;
  ReceiverList list;
  ASSERT_EQ(ReadReceiverList(fixture("receivers.RCV"), list, ui), ReceiverListRead::Ok);
  EXPECT_TRUE(ui.records.empty());
  ASSERT_EQ(list.ReceiverCount, 3);
  EXPECT_EQ(list.Receivers[0], receiver(cp949("GNSS 수신기 M20"), "SN-1001", cp949("안테나 A1"), "2.10", "AS-77"));
  EXPECT_EQ(list.Receivers[1].Texts[1], cp949("가나다123"));
  EXPECT_EQ(list.Receivers[1].Texts[2], "");
  // Writing what was read gives the file back byte for byte.
  EXPECT_EQ(receiver_list_text(list), read_bytes(fixture("receivers.RCV")));
}

// Every way a read can end, from the bytes of the file.
TEST(ReceiverList, ReadingTable) {
  const std::string two = join(file_lines("2", {receiver("A", "1"), receiver("B", "2")}));
  const std::string three_of_two = join(file_lines("3", {receiver("A", "1"), receiver("B", "2")}));
  struct Case {
    const char* what;
    std::string text;
    ReceiverListRead result;
    std::vector<std::string> models;
  };
  const auto with_first_line = [&](std::string first) {
    std::vector<std::string> lines = file_lines("1", {receiver("A", "1")});
    lines[0] = std::move(first);
    return join(lines);
  };
  const auto with_count = [&](std::string count) { return join(file_lines(std::move(count), {receiver("A", "1")})); };
  const Case cases[] = {
      {"two entries", two, ReceiverListRead::Ok, {"A", "B"}},
      {"empty file", "", ReceiverListRead::BadHeader, {}},
      {"first line only", kHead + "\r\n", ReceiverListRead::BadContent, {}},
      {"first line in other case", with_first_line("quorvi RECIEVER list 1.1"), ReceiverListRead::Ok, {"A"}},
      {"first line spelt right", with_first_line("QUORVI Receiver LIST 1.1"), ReceiverListRead::BadHeader, {}},
      {"first line with a blank", with_first_line(kHead + " "), ReceiverListRead::BadHeader, {}},
      {"other version", with_first_line("QUORVI Reciever LIST 1.2"), ReceiverListRead::BadHeader, {}},
      {"LF line ends", "QUORVI Reciever LIST 1.1\n1\nA\n1\n\n\n\n\n\n\n\n\nEND\n", ReceiverListRead::Ok, {"A"}},
      {"count without a number", with_count("abc"), ReceiverListRead::BadContent, {}},
      {"empty count", with_count(""), ReceiverListRead::BadContent, {}},
      {"negative count", with_count("-1"), ReceiverListRead::BadContent, {}},
      {"a sign alone", with_count("+"), ReceiverListRead::BadContent, {}},
      {"count with a tail", with_count("1 entries"), ReceiverListRead::Ok, {"A"}},
      {"count 0", with_count("0"), ReceiverListRead::Ok, {}},
      {"count 3, two entries and END", join(file_lines("3", {receiver("A", "1"), receiver("B", "2")})),
       ReceiverListRead::Ok, {"A", "B"}},
      {"count 2, no END", join(file_lines("2", {receiver("A", "1"), receiver("B", "2")}, false)),
       ReceiverListRead::Ok, {"A", "B"}},
      {"the file ends inside the second entry", two.substr(0, two.find("B\r\n") + 5), ReceiverListRead::BadContent,
       {"A"}},
      {"count 3, two entries, no END", join(file_lines("3", {receiver("A", "1"), receiver("B", "2")}, false)),
       ReceiverListRead::BadContent, {"A", "B"}},
      {"count 3, two entries, END cut to EN", three_of_two.substr(0, three_of_two.rfind("END") + 2),
       ReceiverListRead::BadContent, {"A", "B"}},
      {"count 3, two entries, END without its line end", three_of_two.substr(0, three_of_two.size() - 2),
       ReceiverListRead::Ok, {"A", "B"}},
      {"count 1 of 2: the rest is not read", join(file_lines("1", {receiver("A", "1"), receiver("B", "2")})),
       ReceiverListRead::Ok, {"A"}},
      {"the last line without its line end", two.substr(0, two.size() - 2), ReceiverListRead::Ok, {"A", "B"}},
  };
  for (const Case& c : cases) {
    ReceiverList list;
    list.Receivers = {receiver("old", "0")};  // the reader starts from an empty list
    list.ReceiverCount = 1;
    EXPECT_EQ(read_text(c.text, list), c.result) << c.what;
    EXPECT_EQ(models(list), c.models) << c.what;
    EXPECT_EQ(list.ReceiverCount, static_cast<std::int32_t>(c.models.size())) << c.what;
    for (const DiReciever& entry : list.Receivers) EXPECT_EQ(entry.State, 0) << c.what;
  }
}

// A list cut short anywhere before its "END" line either still holds every entry (the cut falls
// after the last one) or fails to read, keeping only the whole entries before the cut: never a
// shorter list read as the whole one. A failure past the first line names the last line read and
// the receiver, or the list, that had to come next.
TEST(ReceiverList, EveryCutBeforeTheEndLineReadsWholeOrFails) {
  const std::string bytes = read_bytes(fixture("receivers.RCV"));
  const std::size_t end_line = bytes.rfind("\r\nEND\r\n") + 2;
  ASSERT_EQ(bytes.size(), end_line + 5);
  ReceiverList whole;
  ASSERT_EQ(read_text(bytes, whole), ReceiverListRead::Ok);
  ASSERT_EQ(whole.Receivers.size(), 3u);
  int read_whole = 0;
  for (std::size_t cut = 0; cut <= end_line; ++cut) {
    ReceiverList list;
    const std::string text = bytes.substr(0, cut);
    std::istringstream in(text);
    ReadResult fault;
    const ReceiverListRead result = read_receiver_list(in, list, &fault);
    if (result == ReceiverListRead::Ok) {
      EXPECT_EQ(list.Receivers, whole.Receivers) << "cut at " << cut;
      ++read_whole;
      continue;
    }
    EXPECT_TRUE(read_failed(result)) << "cut at " << cut;
    if (result == ReceiverListRead::BadContent) {
      const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
      EXPECT_EQ(fault.line, lines) << "cut at " << cut;
      EXPECT_EQ(fault.problem, ReadProblem::EndedInside) << "cut at " << cut;
      const std::string message = to_utf8(read_failed_message("f", fault));
      EXPECT_NE(message.find(std::to_string(lines) + "번째 줄: 파일이 이 줄에서 끝났습니다. 다음에 수신기"),
                std::string::npos)
          << "cut at " << cut << ": " << message;
    }
    ASSERT_LE(list.Receivers.size(), 2u) << "cut at " << cut;
    for (std::size_t i = 0; i < list.Receivers.size(); ++i) EXPECT_EQ(list.Receivers[i], whole.Receivers[i]);
  }
  // Only the cuts after the third entry's last line (before or after its CR) read whole.
  EXPECT_EQ(read_whole, 2);
}

// A stream that serves some bytes and then fails to read.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("device error"); }

 private:
  std::string text_;
};

TEST(ReceiverList, AReadErrorOfTheStreamEmptiesTheList) {
  FailingBuffer buffer(kHead + "\r\n3\r\nA\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nB\r\n");
  std::istream in(&buffer);
  ReceiverList list;
  EXPECT_EQ(read_receiver_list(in, list), ReceiverListRead::BadContent);
  EXPECT_TRUE(list.Receivers.empty());
  EXPECT_EQ(list.ReceiverCount, 0);
}

TEST(ReceiverList, FileOutcomesAndTheirMessages) {
  ScratchDir dir;
  // The file, then the failure with its code, then where and what was wrong.
  const auto message = [&](const std::string& name, const char* utf8) { return (dir / name).string() + cp949(utf8); };
  std::filesystem::create_directories(dir / "folder");
  write_bytes(dir / "bad_head.RCV", "LIST\r\n");
  write_bytes(dir / "bad_count.RCV", kHead + "\r\nx\r\n");
  write_bytes(dir / "good.RCV", join(file_lines("1", {receiver("A", "1")})));
  std::filesystem::create_symlink(dir / "nowhere.RCV", dir / "dangling.RCV");
  struct Case {
    std::string name;
    ReceiverListRead result;
    std::string message;  // empty: nothing shown
  };
  const Case cases[] = {
      {"missing.RCV", ReceiverListRead::Missing, ""},
      {"dangling.RCV", ReceiverListRead::Missing, ""},
      {"folder", ReceiverListRead::OpenFailed,
       message("folder", "\n\n수신기 정보 파일 읽기 실패 [B0001]\n일반 파일이 아닙니다(폴더나 장치 등).")},
      {"bad_head.RCV", ReceiverListRead::BadHeader,
       message("bad_head.RCV",
               "\n\n수신기 정보 파일 읽기 실패 [B0001]\n1번째 줄: 첫 줄은 \"QUORVI Reciever LIST 1.1\"이어야 합니다.")},
      {"bad_count.RCV", ReceiverListRead::BadContent,
       message("bad_count.RCV", "\n\n자료 파일 열기 실패 [A0022]\n2번째 줄: 이 줄에는 뒤따르는 자료의 개수가 있어야 하는데, 숫자가 아니거나 0보다 작습니다.")},
      {"good.RCV", ReceiverListRead::Ok, ""},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    ReceiverList list;
    list.Receivers = {receiver("old", "0")};
    EXPECT_EQ(ReadReceiverList(dir / c.name, list, ui), c.result) << c.name;
    EXPECT_EQ(list.Receivers.size(), c.result == ReceiverListRead::Ok ? 1u : 0u) << c.name;
    if (c.message.empty()) {
      EXPECT_TRUE(ui.records.empty()) << c.name;
    } else {
      ASSERT_EQ(ui.records.size(), 1u) << c.name;
      EXPECT_EQ(ui.records[0].kind, ScriptedUi::Kind::MessageBox);
      EXPECT_EQ(ui.records[0].caption, warning_caption());
      EXPECT_EQ(ui.records[0].text, c.message) << c.name;
    }
  }
  // /dev/null can be opened but is no regular file.
  ScriptedUi ui;
  ReceiverList list;
  EXPECT_EQ(ReadReceiverList("/dev/null", list, ui), ReceiverListRead::OpenFailed);
  EXPECT_EQ(ui.last_text(), cp949("/dev/null\n\n수신기 정보 파일 읽기 실패 [B0001]\n일반 파일이 아닙니다(폴더나 장치 등)."));
}

// A FIFO, a folder or a device in the list's place is refused at once with the open message, a
// FIFO without a writer included; nothing there is a missing list, shown as nothing. Also when the
// list turns into a FIFO between two looks at its path, as long as the dialog is open.
TEST(ReceiverList, WhatIsNoRegularFileIsRefusedAtOnce) {
  ScratchDir dir;
  for (const test::SpecialFile& special : test::special_files(dir.path(), ".RCV")) {
    SCOPED_TRACE(special.what);
    ScriptedUi ui;
    ReceiverList list;
    const auto [result, released] =
        test::run_released([&] { return ReadReceiverList(special.path, list, ui); }, {special.path});
    EXPECT_FALSE(released) << "the read waited for a writer";
    const bool missing = special.what == "nothing";
    EXPECT_EQ(result, missing ? ReceiverListRead::Missing : ReceiverListRead::OpenFailed);
    EXPECT_EQ(ui.last_text(), missing ? "" : special.path.string() + cp949("\n\n수신기 정보 파일 읽기 실패 [B0001]\n"
                                                                            "일반 파일이 아닙니다(폴더나 장치 등)."));
  }

  const std::filesystem::path path = dir / "Quorvi.RCV";
  write_bytes(path, join(file_lines("1", {receiver("A", "1")})));
  const test::AlternatedReads reads = test::read_while_alternating(path, [&] {
    ScriptedUi ui;
    ReceiverList list;
    const ReceiverListRead result = ReadReceiverList(path, list, ui);
    if (result != ReceiverListRead::Ok) {
      EXPECT_EQ(result, ReceiverListRead::OpenFailed);
    }
    return result == ReceiverListRead::Ok && list.ReceiverCount == 1;
  });
  EXPECT_EQ(reads.held, -1) << "a read waited on the FIFO";
  EXPECT_GT(reads.whole, 0);
  EXPECT_GT(reads.refused, 0);
}

// A model or serial that is, or begins with, "END" is a text of its entry: the entries after it
// keep their places.
TEST(ReceiverList, EndInsideAnEntryIsText) {
  ReceiverList list;
  ScriptedUi ui;
  ASSERT_EQ(ReadReceiverList(fixture("end_texts.RCV"), list, ui), ReceiverListRead::Ok);
  ASSERT_EQ(list.ReceiverCount, 3);
  EXPECT_EQ(list.Receivers[0], receiver("ENDX-200", "E-1", cp949("END 안테나"), "1.0", "EA-1"));
  EXPECT_EQ(list.Receivers[1], receiver("M2", "END", "A2", "2.0", "END"));
  EXPECT_EQ(list.Receivers[2], receiver("M3", "S-3", "A3", "3.0", "AS-3"));
  // And what is written of them reads back the same.
  ReceiverList back;
  ASSERT_EQ(read_text(receiver_list_text(list), back), ReceiverListRead::Ok);
  EXPECT_EQ(back.Receivers, list.Receivers);
}

// A count larger than the entries never makes entries of lines that are not there.
TEST(ReceiverList, NoEntriesFromPastTheEnd) {
  ReceiverList list;
  ScriptedUi ui;
  ASSERT_EQ(ReadReceiverList(fixture("count_too_large.RCV"), list, ui), ReceiverListRead::Ok);
  EXPECT_EQ(models(list), (std::vector<std::string>{"M1", "M2"}));
  EXPECT_EQ(list.ReceiverCount, 2);
  EXPECT_TRUE(ui.records.empty());

  // A count near the int32 limit neither reserves room for it nor reads past the file (ASan would
  // stop an allocation of that size).
  ASSERT_EQ(read_text(join(file_lines("2000000000", {receiver("A", "1"), receiver("B", "2")})), list),
            ReceiverListRead::Ok);
  EXPECT_EQ(models(list), (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(read_text(join(file_lines("99999999999999999999", {receiver("A", "1")})), list), ReceiverListRead::Ok);
  EXPECT_EQ(models(list), (std::vector<std::string>{"A"}));
}

TEST(ReceiverList, LongLinesAreReadWhole) {
  ReceiverList list;
  ScriptedUi ui;
  ASSERT_EQ(ReadReceiverList(fixture("long_text.RCV"), list, ui), ReceiverListRead::Ok);
  ASSERT_EQ(list.ReceiverCount, 2);
  EXPECT_EQ(list.Receivers[0].Texts[0], cp949("긴 모델 ") + std::string(600, 'X'));
  EXPECT_EQ(list.Receivers[1], receiver("M2", "S-2", "A2", "2", "AS-2"));
}

TEST(ReceiverList, AFailedWriteKeepsThePreviousFile) {
  ScratchDir dir;
  ReceiverList list;
  list.Receivers = {receiver("A", "1")};
  // The message names the file, as the settings file's do, and why on the next line.
  auto write_failed = [](const std::filesystem::path& path, const char* why) {
    return path.string() + cp949("\n\n수신기 정보 파일 쓰기 실패 [B0001]\n") + cp949(why);
  };

  // The path is a folder, or its folder is missing.
  const struct {
    std::filesystem::path path;
    const char* why;
  } places[] = {{dir.path(), "같은 이름의 폴더가 있습니다."}, {dir / "missing" / "Quorvi.RCV", "저장할 폴더가 없습니다."}};
  for (const auto& place : places) {
    ScriptedUi ui;
    EXPECT_FALSE(WriteReceiverList(place.path, list, ui)) << place.path;
    ASSERT_EQ(ui.records.size(), 1u);
    EXPECT_EQ(ui.records[0].caption, warning_caption());
    EXPECT_EQ(ui.records[0].text, write_failed(place.path, place.why));
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

  // The disk fills up while the new list is written: the old file stays as it was and no
  // temporary file is left beside it.
  const auto path = receiver_list_path(dir.path());
  const std::string old_bytes = read_bytes(fixture("receivers.RCV"));
  write_bytes(path, old_bytes);
  for (int i = 0; i < 200; ++i) list.Receivers.push_back(receiver(std::string(100, 'M'), std::to_string(i)));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ScriptedUi ui;
  const bool written = WriteReceiverList(path, list, ui);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ui.last_text(), write_failed(path, "파일이 허용된 크기를 넘습니다."));
  EXPECT_EQ(read_bytes(path), old_bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(ReceiverList, ViewsAndLivePositions) {
  EXPECT_EQ(receiver_view(receiver("M", "123")), "M [ 123 ]");
  EXPECT_EQ(receiver_view(receiver("", "")), " [  ]");
  ReceiverList list;
  list.Receivers = {receiver("A", "1"), receiver("B", "2"), receiver("C", "3"), receiver("D", "4")};
  list.Receivers[0].State = -1;
  list.Receivers[2].State = -1;
  EXPECT_EQ(receiver_views(list), (std::vector<std::string>{"B [ 2 ]", "D [ 4 ]"}));
  EXPECT_EQ(receiver_at_position(list, 0), 1u);
  EXPECT_EQ(receiver_at_position(list, 1), 3u);
  EXPECT_EQ(receiver_at_position(list, 2), std::nullopt);
  EXPECT_EQ(position_of_receiver(list, 3), 1u);
  EXPECT_EQ(position_of_receiver(list, 2), std::nullopt);
  EXPECT_EQ(position_of_receiver(list, 9), std::nullopt);
}

}  // namespace
}  // namespace quorvi

// The receiver editor and chooser without widgets: the list operations, the "VRS_HEAD" keys and
// what reaches the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "dialogs/receiver_editor.h"
#include "dialogs/receiver_list.h"
#include "platform/codepage.h"
#include "platform/ini.h"
#include "support/scripted_ui.h"
#include "survey/survey_test_support.h"
#include "tools/other_instances.h"

namespace quorvi {
namespace {

using test::join;
using test::read_bytes;
using test::ScratchDir;
using test::write_bytes;

using Fields = std::array<std::string, kReceiverFields>;

// A program folder with a receiver list and a settings file.
class ReceiverEditorTest : public ::testing::Test {
 protected:
  std::filesystem::path list_path() const { return receiver_list_path(dir_.path()); }
  std::filesystem::path config() const { return dir_ / "Quorvi.cfg"; }

  void write_list(const std::vector<Fields>& entries) {
    ReceiverList list;
    for (const Fields& fields : entries) {
      DiReciever entry;
      std::copy(fields.begin(), fields.end(), entry.Texts.begin());
      list.Receivers.push_back(entry);
    }
    ScriptedUi quiet;
    ASSERT_TRUE(WriteReceiverList(list_path(), list, quiet));
  }

  void write_settings(const Fields& fields) {
    for (std::size_t i = 0; i < kReceiverFields; ++i) {
      ASSERT_TRUE(write_profile_string(config(), "VRS_HEAD", kReceiverFieldKeys[i], fields[i]));
    }
  }

  // The editor as the dialog makes and shows it, opened from a window that shows shown_.
  ReceiverEditor open(bool editor = true) {
    ReceiverEditor logic(ui_, receiver_files(dir_.path(), dir_.path()), shown_, editor);
    logic.FormCreate();
    logic.FormShow();
    return logic;
  }

  // The entries of the file as it is on disk.
  std::vector<std::string> file_models() {
    ReceiverList list;
    ScriptedUi quiet;
    EXPECT_EQ(ReadReceiverList(list_path(), list, quiet), ReceiverListRead::Ok);
    std::vector<std::string> models;
    for (const DiReciever& entry : list.Receivers) models.push_back(entry.Texts[0] + "/" + entry.Texts[1]);
    return models;
  }

  ScratchDir dir_;
  ScriptedUi ui_;
  ShownReceiver shown_;
};

const Fields kFirst{"M1", "S-1", "A1", "1.0", "AS-1"};
const Fields kSecond{"M2", "SN-b2", "A2", "2.0", "as-B2"};
const Fields kThird{"M3", "S-3", "A3", "3.0", "AS-3"};

TEST_F(ReceiverEditorTest, OpeningSelectsTheEntryOfTheShownSerials) {
  write_list({kFirst, kSecond, kThird});
  shown_.Fields = {"m2 typed", "sn-B2", "x", "y", "AS-b2"};  // the second entry's serials, other case
  ReceiverEditor logic = open();
  EXPECT_EQ(logic.ListBoxLines(), (std::vector<std::string>{"M1 [ S-1 ]", "M2 [ SN-b2 ]", "M3 [ S-3 ]"}));
  EXPECT_EQ(logic.Selection, 1u);
  // The selection made on opening copies nothing: the edits keep the window's values and case.
  EXPECT_EQ(logic.Fields, (Fields{"m2 typed", "sn-B2", "x", "y", "AS-b2"}));
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(ReceiverEditorTest, HangulSerialsCompareByteForByte) {
  // Two syllables whose second bytes differ only as ASCII letters would in case (0x41, 0x61).
  const std::string serial_a = "\x81\x41";
  const std::string serial_b = "\x81\x61";
  write_list({{"M", serial_a, "", "", "X"}});
  shown_.Fields = {"", serial_b, "", "", "x"};
  EXPECT_EQ(open().Selection, std::nullopt);
  shown_.Fields = {"", serial_a, "", "", "x"};
  EXPECT_EQ(open().Selection, 0u);
}

// The dialogs open with the receiver the window shows, which the user may have typed there, not
// with the one the settings file last kept: "선 택" with nothing changed gives the window back what it
// showed, and "안테나고 적용" the height it showed.
TEST_F(ReceiverEditorTest, TheEditorOpensWithTheReceiverTheWindowShows) {
  write_list({kFirst, kSecond});
  write_settings(kFirst);
  ASSERT_TRUE(write_profile_string(config(), "VRS_HEAD", "ANT_HT", "1.55"));
  shown_.Fields = {cp949("입력한 수신기"), "NEW-7", cp949("안테나"), "", "AS-7"};  // typed, one field emptied
  shown_.AntennaHeight = "1.65";
  ReceiverEditor logic = open();
  EXPECT_EQ(logic.Fields, shown_.Fields);
  EXPECT_EQ(logic.AntennaHeight, "1.65");
  EXPECT_EQ(logic.Selection, std::nullopt);
  EXPECT_TRUE(logic.Choose());
  for (std::size_t i = 0; i < kReceiverFields; ++i) {
    EXPECT_EQ(read_profile_string(config(), "VRS_HEAD", kReceiverFieldKeys[i], "?"), shown_.Fields[i]) << i;
  }
  std::string handed;
  logic.ApplyAntennaHeight([&](const std::string& height) { handed = height; });
  EXPECT_EQ(handed, "1.65");
  EXPECT_TRUE(ui_.records.empty());
  // The chooser has no antenna height: it shows none.
  EXPECT_EQ(open(false).AntennaHeight, "");
}

TEST_F(ReceiverEditorTest, ChooseWritesTheFiveKeysAndNotTheHeight) {
  write_list({kFirst, kSecond});
  write_settings(kFirst);
  ASSERT_TRUE(write_profile_string(config(), "VRS_HEAD", "ANT_HT", "1.55"));
  shown_.Fields = kFirst;
  ReceiverEditor logic = open();
  logic.ListBox1Click(1);
  EXPECT_EQ(logic.Fields, kSecond);
  logic.AntennaHeight = "9.99";
  logic.Choose();
  for (std::size_t i = 0; i < kReceiverFields; ++i) {
    EXPECT_EQ(read_profile_string(config(), "VRS_HEAD", kReceiverFieldKeys[i], "?"), kSecond[i]);
  }
  EXPECT_EQ(read_profile_string(config(), "VRS_HEAD", "ANT_HT", "?"), "1.55");
}

// The chooser's fields are hidden and hold what the window showed when it opened: "선 택" takes the
// entry selected in the list (the one of the window's serials, or a line the user chose),
// and with none selected it says so and writes nothing. The editor, where the user may type a
// receiver, chooses its fields as they are.
TEST_F(ReceiverEditorTest, TheChooserChoosesOnlyAnEntryOfItsList) {
  write_list({kFirst, kSecond});
  const Fields window{cp949("수신기"), "sn-b2", "A", "F", "AS-B2"};  // kSecond's serials, other case
  const Fields unknown{cp949("입력한 수신기"), "X-9", "A", "F", "AX-9"};
  const Fields kept{"kept", "K-0", "KA", "KF", "KAS-0"};  // what the settings file held before
  struct Case {
    const char* name;
    Fields shown;
    bool editor;
    std::optional<std::size_t> click;
    bool chosen;
    Fields written;
  };
  const Case cases[] = {
      {"the window's entry, as the list shows it", window, false, std::nullopt, true, kSecond},
      {"a line the user chose", window, false, 0, true, kFirst},
      {"nothing selected", unknown, false, std::nullopt, false, kept},
      {"the editor chooses its fields", unknown, true, std::nullopt, true, unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.records.clear();
    write_settings(kept);
    shown_.Fields = c.shown;
    ReceiverEditor logic = open(c.editor);
    if (c.click) logic.ListBox1Click(*c.click);
    EXPECT_EQ(logic.Choose(), c.chosen);
    for (std::size_t i = 0; i < kReceiverFields; ++i) {
      EXPECT_EQ(read_profile_string(config(), "VRS_HEAD", kReceiverFieldKeys[i], "?"), c.written[i]) << i;
    }
    if (c.chosen) {
      EXPECT_TRUE(ui_.records.empty());
    } else {
      ASSERT_EQ(ui_.records.size(), 1u);
      EXPECT_EQ(ui_.records[0].caption, warning_caption());
      EXPECT_EQ(ui_.records[0].text, cp949("자료를 먼저 선택해 주세요!"));
    }
  }
}

TEST_F(ReceiverEditorTest, AddRefusesADuplicateLiveEntry) {
  write_list({kFirst, kSecond});
  ReceiverEditor logic = open();
  logic.Fields = {"other model", "sn-B2", "", "", "AS-b2"};  // kSecond's serials, other case
  logic.Add();
  ASSERT_EQ(ui_.records.size(), 1u);
  EXPECT_EQ(ui_.records[0].caption, warning_caption());
  EXPECT_EQ(ui_.records[0].text, cp949("이미 같은 시리얼의 자료가 있습니다"));
  EXPECT_EQ(logic.List().Receivers.size(), 2u);

  // Once that entry is deleted, the same add goes through.
  logic.ListBox1Click(1);
  logic.Delete();
  logic.Fields = {"other model", "sn-B2", "", "", "AS-b2"};
  logic.Add();
  EXPECT_EQ(ui_.records.size(), 1u);
  EXPECT_EQ(logic.List().ReceiverCount, 3);  // the deleted entry still counts in memory
  EXPECT_EQ(logic.ListBoxLines(), (std::vector<std::string>{"M1 [ S-1 ]", "other model [ sn-B2 ]"}));
  EXPECT_EQ(file_models(), (std::vector<std::string>{"M1/S-1", "other model/sn-B2"}));
}

TEST_F(ReceiverEditorTest, DeleteEmptiesTheEditsAndTheFileLosesTheEntry) {
  write_list({kFirst, kSecond, kThird});
  ReceiverEditor logic = open();
  logic.Delete();  // nothing selected: nothing happens
  EXPECT_EQ(logic.ListBoxLines().size(), 3u);
  logic.ListBox1Click(0);
  const std::uint64_t revision = logic.ListRevision();
  logic.Delete();
  EXPECT_EQ(logic.Fields, (Fields{"", "", "", "", ""}));
  EXPECT_EQ(logic.Selection, std::nullopt);
  EXPECT_GT(logic.ListRevision(), revision);
  EXPECT_EQ(file_models(), (std::vector<std::string>{"M2/SN-b2", "M3/S-3"}));

  // The first line now stands for the former second entry, and "수 정" changes that one.
  logic.ListBox1Click(0);
  EXPECT_EQ(logic.Fields, kSecond);
  logic.Fields[0] = "M2 new";
  logic.Change();
  EXPECT_EQ(logic.ListBoxLines(), (std::vector<std::string>{"M2 new [ SN-b2 ]", "M3 [ S-3 ]"}));
  EXPECT_EQ(file_models(), (std::vector<std::string>{"M2 new/SN-b2", "M3/S-3"}));
  EXPECT_EQ(logic.List().Receivers[0].State, -1);
  EXPECT_EQ(logic.List().Receivers[1].Texts[0], "M2 new");
  EXPECT_TRUE(ui_.records.empty());
}

TEST_F(ReceiverEditorTest, ChangeNeedsASelectionAndEveryRefillClearsIt) {
  write_list({kFirst});
  ReceiverEditor logic = open();
  logic.Change();
  ASSERT_EQ(ui_.records.size(), 1u);
  EXPECT_EQ(ui_.records[0].text, cp949("자료를 먼저 선택해 주세요!"));
  logic.ListBox1Click(0);
  logic.Fields[3] = "9.9";
  logic.Change();
  EXPECT_EQ(logic.Selection, std::nullopt);
  logic.Change();  // a second change needs a new click
  EXPECT_EQ(ui_.records.size(), 2u);
  EXPECT_EQ(logic.List().Receivers[0].Texts[3], "9.9");
}

TEST_F(ReceiverEditorTest, ApplyAntennaHeightWritesTheKeyAndTellsTheMainWindow) {
  ReceiverEditor logic = open();
  logic.AntennaHeight = "1.234";
  std::vector<std::string> told;
  logic.ApplyAntennaHeight([&](const std::string& height) { told.push_back(height); });
  EXPECT_EQ(told, (std::vector<std::string>{"1.234"}));
  EXPECT_EQ(read_profile_string(config(), "VRS_HEAD", "ANT_HT", "?"), "1.234");
  EXPECT_FALSE(std::filesystem::exists(list_path()));  // the list is not touched
}

TEST_F(ReceiverEditorTest, AMissingListIsCreatedByTheFirstAdd) {
  ReceiverEditor logic = open();
  EXPECT_EQ(logic.LastRead(), ReceiverListRead::Missing);
  EXPECT_TRUE(logic.ListBoxLines().empty());
  logic.Fields = kThird;
  logic.Add();
  EXPECT_TRUE(ui_.records.empty());
  EXPECT_EQ(file_models(), (std::vector<std::string>{"M3/S-3"}));
}

// A list the program could not read is not replaced by the entries typed since.
TEST_F(ReceiverEditorTest, NoOverwriteAfterAFailedRead) {
  // The message names the file that was kept, and why.
  const std::string write_failed = list_path().string() + cp949("\n\n수신기 정보 파일 쓰기 실패 [B0001]\n"
                                                                "지금 있는 파일을 읽을 수 없어 덮어쓰지 않았습니다.");
  const std::string damaged[] = {
      "QUORVI Reciever LIST 9\r\n1\r\n",                          // B0001
      "QUORVI Reciever LIST 1.1\r\nmany\r\nM\r\nS\r\n",           // A0022
  };
  for (const std::string& bytes : damaged) {
    write_bytes(list_path(), bytes);
    ScriptedUi ui;
    ReceiverEditor logic(ui, receiver_files(dir_.path(), dir_.path()), shown_, true);
    logic.FormCreate();
    logic.FormShow();
    ASSERT_EQ(ui.records.size(), 1u);  // the read failure
    logic.Fields = kFirst;
    logic.Add();
    // The file was left alone and said so; the list shows what the file gave, the fields keep
    // what was typed.
    EXPECT_TRUE(logic.List().Receivers.empty());
    EXPECT_TRUE(logic.ListBoxLines().empty());
    EXPECT_EQ(logic.Fields, kFirst);
    ASSERT_EQ(ui.records.size(), 2u);
    EXPECT_EQ(ui.records[1].caption, warning_caption());
    EXPECT_EQ(ui.records[1].text, write_failed);
    EXPECT_EQ(read_bytes(list_path()), bytes);
  }
}

// A list cut short inside an entry shows the whole entries before the cut and the read failure;
// what the user then adds is refused with its reason, the list showing no entry the file does not
// keep, and the file keeps the lines the cut entry still has.
TEST_F(ReceiverEditorTest, ACutListShowsItsWholeEntriesAndIsNeverRewritten) {
  write_list({kFirst, kSecond, kThird});
  const std::string whole = read_bytes(list_path());
  const std::string cut = whole.substr(0, whole.find("M3\r\nS-3\r\n") + 6);
  write_bytes(list_path(), cut);
  ScriptedUi ui;
  ReceiverEditor logic(ui, receiver_files(dir_.path(), dir_.path()), shown_, true);
  logic.FormCreate();
  logic.FormShow();
  EXPECT_EQ(logic.LastRead(), ReceiverListRead::BadContent);
  ASSERT_EQ(ui.records.size(), 1u);
  // The list says it was cut, and how much of it is shown.
  EXPECT_EQ(ui.records[0].text, list_path().string() + cp949("\n\n자료 파일 열기 실패 [A0022]\n24번째 줄: 파일이 이 줄에서 끝났습니다. "
                                                               "다음에 수신기 3의 10줄 중 3번째 줄이 와야 합니다.\n"
                                                               "수신기 2개까지 읽었습니다."));
  EXPECT_EQ(logic.ListBoxLines(), (std::vector<std::string>{"M1 [ S-1 ]", "M2 [ SN-b2 ]"}));

  logic.Fields = {"M4", "S-4", "A4", "4.0", "AS-4"};
  logic.Add();
  ASSERT_EQ(ui.records.size(), 2u);
  EXPECT_EQ(ui.records[1].text, list_path().string() + cp949("\n\n수신기 정보 파일 쓰기 실패 [B0001]\n"
                                                               "지금 있는 파일을 읽을 수 없어 덮어쓰지 않았습니다."));
  EXPECT_EQ(logic.ListBoxLines(), (std::vector<std::string>{"M1 [ S-1 ]", "M2 [ SN-b2 ]"}));
  EXPECT_EQ(read_bytes(list_path()), cut);
}

// Three instances with the editor open change the one list at the same moment, each a process of
// its own: two add receivers of their own, the third changes one entry again and again and then
// deletes another. Every change of each is in the file afterwards.
TEST_F(ReceiverEditorTest, InstancesChangingTheListAtOnceLoseNothing) {
  constexpr int kChanges = 20;
  write_list({kFirst, kSecond, kThird});
  const std::vector<int> codes = test::run_racing(3, [&](int index) {
    ScriptedUi ui;
    ReceiverEditor logic(ui, receiver_files(dir_.path(), dir_.path()), shown_, true);
    logic.FormCreate();
    logic.FormShow();
    for (int k = 0; k < kChanges; ++k) {
      const std::string n = std::to_string(k);
      if (index < 2) {
        const std::string serial = "P" + std::to_string(index) + "-" + n;
        logic.Fields = {"M", serial, "A", "1.0", "AS-" + serial};
        logic.Add();
      } else {
        logic.ListBox1Click(1);
        logic.Fields[0] = "M2 v" + n;
        logic.Change();
      }
    }
    if (index == 2) {
      logic.ListBox1Click(2);
      logic.Delete();
    }
    return ui.records.empty() ? 0 : 1;
  });
  EXPECT_EQ(codes, (std::vector<int>{0, 0, 0})) << "an instance was told of a failure";

  std::vector<std::string> expected{"M1/S-1", "M2 v" + std::to_string(kChanges - 1) + "/SN-b2"};
  for (int index = 0; index < 2; ++index) {
    for (int k = 0; k < kChanges; ++k) expected.push_back("M/P" + std::to_string(index) + "-" + std::to_string(k));
  }
  std::vector<std::string> models = file_models();
  std::sort(models.begin(), models.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(models, expected);
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{std::string(kReceiverListFileName)}) << "a lock file is left";
}

// While another instance holds the list's lock, a change waits its few seconds and then says the
// file could not be written and why; the file is as it was, and so is the list the dialog shows.
TEST_F(ReceiverEditorTest, AChangeThatCannotHaveTheLockIsToldAndTheFileKept) {
  write_list({kFirst});
  const std::string before = read_bytes(list_path());
  ReceiverEditor logic = open();
  {
    const test::LockHolder other(list_path());
    ASSERT_TRUE(other.holding());
    logic.Fields = kSecond;
    logic.Add();
  }
  ASSERT_EQ(ui_.records.size(), 1u);
  EXPECT_EQ(ui_.records[0].caption, warning_caption());
  EXPECT_EQ(ui_.records[0].text, list_path().string() + cp949("\n\n수신기 정보 파일 쓰기 실패 [B0001]\n"
                                                                "다른 창에서 이 파일을 저장하고 있어 5초를 기다렸지만 "
                                                                "끝나지 않았습니다. 잠시 후 다시 저장해 주세요."));
  EXPECT_EQ(read_bytes(list_path()), before);
  EXPECT_EQ(logic.ListBoxLines(), (std::vector<std::string>{"M1 [ S-1 ]"}));
  EXPECT_EQ(logic.Fields, kSecond);
}

// A list that cannot be saved shows what its file holds: "추 가", "수 정" and "삭 제" each say the
// file could not be written and why, and leave the list, the selection's entry and the file as they
// were, the fields keeping what was typed; once the file can be written the same change goes
// through. The failures hold for root too: the user's settings folder is a file, so nothing can be
// made in it (the program folder's list is read), or a folder stands in the place of the user's
// copy of the list.
TEST_F(ReceiverEditorTest, AChangeTheFileCouldNotKeepLeavesTheListAsTheFileHoldsIt) {
  struct Case {
    const char* name;
    std::function<void()> block;    // after the dialog opened
    std::function<void()> unblock;
  };
  const std::filesystem::path config_dir = dir_ / "config";
  const std::filesystem::path own = config_dir / std::string(kReceiverListFileName);
  const Case cases[] = {
      {"settings folder is a file", [&] { write_bytes(config_dir, "x"); },
       [&] { std::filesystem::remove(config_dir); }},
      {"a folder in the list's place",
       [&] { std::filesystem::create_directories(own); },
       [&] { std::filesystem::remove_all(config_dir); }},
  };
  struct Step {
    const char* name;
    std::optional<std::size_t> select;  // the line clicked first
    Fields typed;
    void (ReceiverEditor::*run)();
    std::vector<std::string> after;  // the list once the file took it
  };
  const Fields second_changed{"M2 new", "SN-b2", "A2", "2.0", "as-B2"};
  const Step steps[] = {
      {"추 가", std::nullopt, kThird, &ReceiverEditor::Add, {"M1 [ S-1 ]", "M2 [ SN-b2 ]", "M3 [ S-3 ]"}},
      {"수 정", 1, second_changed, &ReceiverEditor::Change, {"M1 [ S-1 ]", "M2 new [ SN-b2 ]"}},
      {"삭 제", 0, kFirst, &ReceiverEditor::Delete, {"M2 [ SN-b2 ]"}},
  };
  for (const Case& c : cases) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(c.name) + ", " + step.name);
      std::filesystem::remove_all(config_dir);
      write_list({kFirst, kSecond});
      const std::string before = read_bytes(list_path());
      ScriptedUi ui;
      ReceiverEditor logic(ui, receiver_files(config_dir, dir_.path()), shown_, true);
      logic.FormCreate();
      logic.FormShow();
      ASSERT_TRUE(ui.records.empty());
      const auto run = [&] {
        if (step.select) logic.ListBox1Click(*step.select);
        logic.Fields = step.typed;
        (logic.*step.run)();
      };
      c.block();
      run();
      ASSERT_EQ(ui.records.size(), 1u);
      EXPECT_EQ(ui.records[0].caption, warning_caption());
      EXPECT_NE(ui.records[0].text.find(cp949("수신기 정보 파일 쓰기 실패 [B0001]\n")), std::string::npos)
          << ui.records[0].text;
      EXPECT_EQ(logic.ListBoxLines(), (std::vector<std::string>{"M1 [ S-1 ]", "M2 [ SN-b2 ]"}));
      EXPECT_EQ(logic.Fields, step.typed);
      EXPECT_EQ(logic.Selection, step.select);
      EXPECT_EQ(read_bytes(list_path()), before);

      // The same change, once the file can be written.
      c.unblock();
      ui.records.clear();
      run();
      EXPECT_TRUE(ui.records.empty());
      EXPECT_EQ(logic.ListBoxLines(), step.after);
    }
  }
}

}  // namespace
}  // namespace quorvi

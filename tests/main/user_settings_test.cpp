// The settings file and the receiver list kept for each user: read from the user's configuration
// folder, with the program folder's files as the defaults until the user has a copy; every change
// written into the user's folder, the program folder (which an installed program's users may not
// write) never.
#include <QDialog>
#include <QListWidget>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "dialogs/form_test_support.h"
#include "dialogs/receiver_dialogs.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "platform/ini.h"
#include "tools/other_instances.h"

namespace quorvi::test {
namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().lexically_relative(folder).string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

class UserSettingsTest : public MainWindowTest {
 protected:
  // The lines of the receiver chooser's list, the chooser opened from the window and closed.
  std::vector<std::string> ChooserLines() {
    std::vector<std::string> lines;
    dialogs_.firs.push_back([&](const ReceiverFiles& files, const ShownReceiver& shown, UnsavedReceiverValues&) {
      TFiRS dialog(ui_, files, shown);
      dialog.show();
      lines = lines_of(control<QListWidget>(dialog, "ListBox1"));
      return false;
    });
    F().Panel27Click();
    return lines;
  }
};

// A receiver added and chosen, its antenna height applied and the regulation limits saved: all of
// it is in the user's folder, the program folder is as it was, and the program started again shows
// it all, the receiver in the chooser's list too.
TEST_F(UserSettingsTest, WhatTheUserSetsIsKeptInTheirFolderAndTheProgramFolderIsNeverWritten) {
  const auto program_before = FilesOf(ProgramFolder());
  ASSERT_TRUE(program_before.count("Quorvi.cfg"));
  EXPECT_TRUE(FilesOf(ConfigFolder()).empty());  // the shipped settings read, nothing written
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kPdop, grid_chk::kLimitsRow), "3.0");

  dialogs_.fivrs.push_back([&](const ReceiverFiles& files, const ShownReceiver& shown, const AntennaHeightSink& sink,
                               UnsavedReceiverValues& unsaved) {
    TFivrs dialog(ui_, files, shown, sink);
    dialog.show();
    type(dialog, "Edit7", "측량 수신기 X");
    type(dialog, "Edit8", "SN-7");
    type(dialog, "Edit9", "안테나 Y");
    type(dialog, "Edit12", "2.1");
    type(dialog, "Edit10", "ANT-9");
    click(dialog, "AdvGlowButton2");  // "추 가"
    type(dialog, "Edit11", "1.65");
    click(dialog, "AdvGlowButton7");  // "안테나고 적용"
    click_line(control<QListWidget>(dialog, "ListBox1"), 0);
    click(dialog, "AdvGlowButton5");  // "선 택"
    unsaved = dialog.Unsaved();
    return dialog.result() == QDialog::Accepted;
  });
  F().btn_Pnl_6_Save_DefClick();
  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "2.2");
  F().btn_chksave_Pnl_6Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{K("검사 규정을 수정했습니다!")});

  EXPECT_EQ(FilesOf(ProgramFolder()), program_before);
  const auto user = FilesOf(ConfigFolder());
  ASSERT_TRUE(user.count("Quorvi.cfg") && user.count("Quorvi.RCV"));
  EXPECT_EQ(user.at("Quorvi.RCV"),
            K("QUORVI Reciever LIST 1.1\r\n1\r\n측량 수신기 X\r\nSN-7\r\n안테나 Y\r\n2.1\r\nANT-9\r\n\r\n\r\n\r\n\r\n\r\nEND\r\n"));
  // The user's settings are the shipped ones with the user's changes: the checklist items stay.
  const auto cfg = ConfigFolder() / "Quorvi.cfg";
  EXPECT_EQ(read_profile_string(cfg, "NETWORKRTK_CHK", "1", "?"),
            read_profile_string(ProgramFolder() / "Quorvi.cfg", "NETWORKRTK_CHK", "1", "!"));
  EXPECT_EQ(read_profile_string(cfg, "PUBLIC_CP", "PDOP", "?"), "2.2");
  EXPECT_EQ(read_profile_string(cfg, "VRS_HEAD", "SN", "?"), "SN-7");

  Start();  // the program started again
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kPdop, grid_chk::kLimitsRow), "2.2");
  EXPECT_EQ(TF1::Text(F().Edit7), K("측량 수신기 X"));
  EXPECT_EQ(TF1::Text(F().Edit10), "ANT-9");
  EXPECT_EQ(TF1::Text(F().Edit11), "1.65");
  EXPECT_EQ(ChooserLines(), std::vector<std::string>{K("측량 수신기 X [ SN-7 ]")});
  EXPECT_EQ(FilesOf(ProgramFolder()), program_before);
}

// The program folder's receiver list is the user's first list; the user's own list, once there,
// is the one shown, whatever the program folder holds.
TEST_F(UserSettingsTest, TheProgramFoldersReceiverListIsTheDefaultUntilTheUserHasOne) {
  const std::string one = "QUORVI Reciever LIST 1.1\r\n1\r\nOFFICE\r\nS1\r\nA\r\nF\r\nAS1\r\n\r\n\r\n\r\n\r\n\r\nEND\r\n";
  std::ofstream(ProgramFolder() / "Quorvi.RCV", std::ios::binary) << one;
  EXPECT_EQ(ChooserLines(), std::vector<std::string>{"OFFICE [ S1 ]"});
  std::ofstream(ConfigFolder() / "Quorvi.RCV", std::ios::binary) << "QUORVI Reciever LIST 1.1\r\n0\r\nEND\r\n";
  EXPECT_EQ(ChooserLines(), std::vector<std::string>{});
}

// A settings file of the user's that cannot be read (here a folder at its path, which holds for
// root too) is said at the start, with its path and reason; the shipped values are shown, and the
// thing at the path is left as it was when a setting is then saved.
TEST_F(UserSettingsTest, AnUnreadableSettingsFileIsSaidAtTheStartAndLeftAsItIs) {
  const auto cfg = ConfigFolder() / "Quorvi.cfg";
  std::filesystem::create_directory(cfg);
  std::ofstream(cfg / "kept", std::ios::binary) << "the user's";
  ui_.records.clear();
  Start();
  const auto shown = Texts(ScriptedUi::Kind::MessageBox);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(cfg.string() + "\n\n" + K("설정 파일 읽기 실패\n일반 파일이 아닙니다"), 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find(K("기본값으로 시작합니다")), std::string::npos);
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kPdop, grid_chk::kLimitsRow), "3.0");

  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "2.2");
  F().btn_chksave_Pnl_6Click();
  EXPECT_NE(Texts(ScriptedUi::Kind::MessageBox).back().find(K("검사 규정 저장 실패!")), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(cfg));
  EXPECT_EQ(FilesOf(cfg), (std::map<std::string, std::string>{{"kept", "the user's"}}));
}

// A settings file of the user's far beyond any the program writes (here 2 MB) is refused at the
// start with its path and why, read no further; the program folder's values are shown, and a save
// of a setting leaves the file as it was and says why.
TEST_F(UserSettingsTest, ASettingsFileBeyondItsBoundIsRefusedAtTheStartWithTheShippedValues) {
  const auto cfg = ConfigFolder() / "Quorvi.cfg";
  std::string big = "[PUBLIC_CP]\r\nPDOP=9.9\r\n[NETWORKRTK_CHK]\r\n12=mine\r\n";
  big += std::string(2 << 20, ';');
  std::ofstream(cfg, std::ios::binary) << big;
  ui_.records.clear();
  Start();
  const auto shown = Texts(ScriptedUi::Kind::MessageBox);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], cfg.string() + "\n\n" +
                          K("설정 파일 읽기 실패\n파일이 너무 큽니다(1 MB까지 읽습니다).\n\n"
                            "기본값으로 시작합니다. 이 파일을 고치기 전에는 설정을 저장할 수 없습니다."));
  EXPECT_EQ(ui_.records.back().caption, K("주의"));
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kPdop, grid_chk::kLimitsRow), "3.0");
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kItem, 12), K("관측 기록부 작성 및 서명"));

  F().btn_chksave_Pnl_6Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox).back(),
            cfg.string() + K("\n\n검사 규정 저장 실패!\n파일이 허용된 크기를 넘습니다."));
  std::ifstream in(cfg, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), big);
}

// A settings file the program reads at its bound (1 MB of lines ended with LF alone) would pass the
// bound once saved with CR LF: "규정 저장" then says the save failed and why, the file stays as it
// was, and the next start still reads the user's settings from it.
TEST_F(UserSettingsTest, ASaveThatWouldPassTheReadBoundIsRefusedAndTheSettingsStayReadable) {
  const auto cfg = ConfigFolder() / "Quorvi.cfg";
  std::string text = "[PUBLIC_CP]\nPDOP=2.5\n";
  while (text.size() < kProfileFileMax) text += std::string(std::min<std::size_t>(99, kProfileFileMax - text.size() - 1), ';') + "\n";
  ASSERT_EQ(text.size(), kProfileFileMax);
  std::ofstream(cfg, std::ios::binary) << text;
  Start();
  EXPECT_TRUE(Texts(ScriptedUi::Kind::MessageBox).empty());
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kPdop, grid_chk::kLimitsRow), "2.5");

  F().btn_chksave_Pnl_6Click();
  ASSERT_EQ(Texts(ScriptedUi::Kind::MessageBox).size(), 1u);
  EXPECT_EQ(ui_.records.back().caption, K("주의"));
  EXPECT_EQ(ui_.records.back().text,
            cfg.string() + K("\n\n검사 규정 저장 실패!\n저장하면 파일이 너무 커져 다시 읽을 수 없으므로 저장하지 않았습니다."));
  EXPECT_TRUE(FilesOf(ConfigFolder()) == (std::map<std::string, std::string>{{"Quorvi.cfg", text}}))
      << "the settings file was changed";

  ui_.records.clear();
  Start();
  EXPECT_TRUE(Texts(ScriptedUi::Kind::MessageBox).empty());
  EXPECT_EQ(F().GridChk.Cell(grid_chk::kPdop, grid_chk::kLimitsRow), "2.5");
}

// While another instance holds the settings file's lock (in the middle of its own save, or hung
// there), "규정 저장" waits its few seconds and then says the save failed and why; the file is as
// it was, and no lock of this window's is left behind.
TEST_F(UserSettingsTest, ASaveThatCannotHaveTheLockIsToldAsAFailure) {
  const auto cfg = ConfigFolder() / "Quorvi.cfg";
  const std::string mine = "[PUBLIC_CP]\r\nPDOP=2.5\r\n";
  std::ofstream(cfg, std::ios::binary) << mine;
  Start();
  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "2.0");
  {
    const LockHolder other(cfg);
    ASSERT_TRUE(other.holding());
    F().btn_chksave_Pnl_6Click();
  }
  ASSERT_EQ(Texts(ScriptedUi::Kind::MessageBox).size(), 1u);
  EXPECT_EQ(ui_.records.back().caption, K("주의"));
  EXPECT_EQ(ui_.records.back().text,
            cfg.string() + K("\n\n검사 규정 저장 실패!\n다른 창에서 이 파일을 저장하고 있어 5초를 기다렸지만 "
                             "끝나지 않았습니다. 잠시 후 다시 저장해 주세요."));
  EXPECT_EQ(FilesOf(ConfigFolder()), (std::map<std::string, std::string>{{"Quorvi.cfg", mine}}));

  // Once the other lets go, the same save goes through.
  F().btn_chksave_Pnl_6Click();
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox).back(), K("검사 규정을 수정했습니다!"));
  EXPECT_EQ(read_profile_string(cfg, "PUBLIC_CP", "PDOP", "?"), "2.0");
}

// A settings file of the user's that cannot be read shows the program folder's values, not the
// few the program knows without a file (the checklist items have none).
TEST_F(UserSettingsTest, AnUnreadableSettingsFileShowsTheProgramFoldersValues) {
  std::filesystem::create_directory(ConfigFolder() / "Quorvi.cfg");
  Start();
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kItem, 1), K("관측 전 수신기 및 안테나 상태 점검"));
}

}  // namespace
}  // namespace quorvi::test

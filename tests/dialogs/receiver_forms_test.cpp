// The receiver editor and chooser, the model chooser and the about box offscreen.
#include <gtest/gtest.h>

#include <QLabel>

#include "dialogs/about_dialog.h"
#include "dialogs/model_chooser_dialog.h"
#include "dialogs/model_list.h"
#include "dialogs/receiver_dialogs.h"
#include "form_test_support.h"
#include "platform/ini.h"
#include "support/scripted_ui.h"
#include "survey/survey_test_support.h"

namespace quorvi {
namespace {

using test::click;
using test::click_line;
using test::control;
using test::ended_with;
using test::text_of;
using test::type;

class ReceiverFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReceiverList list;
    for (const char* serial : {"S-1", "S-2", "S-3"}) {
      DiReciever entry;
      entry.Texts = {std::string("M") + serial, serial, "ANT", "FW", std::string("A") + serial};
      list.Receivers.push_back(entry);
    }
    ScriptedUi quiet;
    ASSERT_TRUE(WriteReceiverList(receiver_list_path(dir_.path()), list, quiet));
    // The settings file keeps the third receiver; the window shows the second, as the user typed it.
    const char* settings[] = {"settings model", "S-3", "settings antenna", "settings fw", "AS-3"};
    for (std::size_t i = 0; i < kReceiverFields; ++i) {
      ASSERT_TRUE(write_profile_string(config(), "VRS_HEAD", kReceiverFieldKeys[i], settings[i]));
    }
    ASSERT_TRUE(write_profile_string(config(), "VRS_HEAD", "ANT_HT", "1.1"));
    shown_.Fields = {"typed model", "s-2", "typed antenna", "typed fw", "as-2"};
    shown_.AntennaHeight = "1.5";
  }
  std::filesystem::path config() const { return dir_ / "Quorvi.cfg"; }
  // The list of the folder and the settings file given, each its own defaults.
  ReceiverFiles files(const std::filesystem::path& settings) const {
    const std::filesystem::path list = receiver_list_path(dir_.path());
    return ReceiverFiles{UserFile{list, list}, UserFile{settings, settings}};
  }
  std::string key(const char* name) const { return read_profile_string(config(), "VRS_HEAD", name, "?"); }

  test::ScratchDir dir_;
  ScriptedUi ui_;
  ShownReceiver shown_;
};

// The editor opens with the receiver the window shows, not the one the settings file kept, on the
// line of its serials.
TEST_F(ReceiverFormTest, EditorOpensOnTheShownEntryAndCopiesOnlyOnAClick) {
  std::vector<std::string> heights;
  TFivrs dialog(ui_, files(config()), shown_, [&](const std::string& h) { heights.push_back(h); });
  dialog.show();
  auto* list = control<QListWidget>(dialog, "ListBox1");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(test::lines_of(list), (std::vector<std::string>{"MS-1 [ S-1 ]", "MS-2 [ S-2 ]", "MS-3 [ S-3 ]"}));
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->row(list->selectedItems().front()), 1);
  EXPECT_EQ(text_of(dialog, "Edit7"), "typed model");  // the window's values stay
  EXPECT_EQ(text_of(dialog, "Edit8"), "s-2");
  EXPECT_EQ(text_of(dialog, "Edit11"), "1.5");

  // The program moving the current line copies nothing; the user's click does.
  list->setCurrentRow(2);
  EXPECT_EQ(text_of(dialog, "Edit7"), "typed model");
  click_line(list, 0);
  EXPECT_EQ(text_of(dialog, "Edit7"), "MS-1");
  EXPECT_EQ(text_of(dialog, "Edit8"), "S-1");
  EXPECT_EQ(text_of(dialog, "Edit9"), "ANT");
  EXPECT_EQ(text_of(dialog, "Edit12"), "FW");
  EXPECT_EQ(text_of(dialog, "Edit10"), "AS-1");

  // "수 정" shows the new model at once and clears the selection.
  type(dialog, "Edit7", "새 모델");
  click(dialog, "AdvGlowButton6");
  EXPECT_EQ(test::lines_of(list)[0], cp949("새 모델 [ S-1 ]"));
  EXPECT_TRUE(list->selectedItems().isEmpty());
  click(dialog, "AdvGlowButton6");
  EXPECT_EQ(ui_.last_text(), cp949("자료를 먼저 선택해 주세요!"));

  // "추 가" of the same serials is refused; "삭 제" empties the edits.
  click_line(list, 1);
  click(dialog, "AdvGlowButton2");
  EXPECT_EQ(ui_.last_text(), cp949("이미 같은 시리얼의 자료가 있습니다"));
  EXPECT_EQ(list->count(), 3);
  click(dialog, "AdvGlowButton1");
  EXPECT_EQ(list->count(), 2);
  for (const char* name : {"Edit7", "Edit8", "Edit9", "Edit12", "Edit10"}) EXPECT_EQ(text_of(dialog, name), "") << name;

  // "안테나고 적용" writes the height, tells the main window and leaves the dialog open.
  type(dialog, "Edit11", "2.25");
  click(dialog, "AdvGlowButton7");
  EXPECT_EQ(heights, (std::vector<std::string>{"2.25"}));
  EXPECT_EQ(key("ANT_HT"), "2.25");
  EXPECT_TRUE(dialog.isVisible());

  // "선 택" writes the five keys and accepts.
  click_line(list, 1);
  click(dialog, "AdvGlowButton5");
  EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
  EXPECT_EQ(key("MODEL"), "MS-3");
  EXPECT_EQ(key("SN"), "S-3");
  EXPECT_EQ(key("ANT_SN"), "AS-3");
}

TEST_F(ReceiverFormTest, ChooserChoosesTheSelectedEntryAndCloseChangesNothing) {
  {
    TFiRS dialog(ui_, files(config()), shown_);
    dialog.show();
    for (const char* name : {"Edit7", "Edit8", "Edit9", "Edit12", "Edit10"}) {
      auto* edit = control<QLineEdit>(dialog, name);
      ASSERT_NE(edit, nullptr);
      EXPECT_FALSE(edit->isVisible()) << name;
    }
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("Edit11")), nullptr);
    EXPECT_EQ(dialog.findChild<QAbstractButton*>(QStringLiteral("AdvGlowButton2")), nullptr);
    // The line of the window's serials is selected: "선 택" takes that entry as the list shows it.
    click(dialog, "AdvGlowButton5");
    EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
  }
  EXPECT_EQ(key("MODEL"), "MS-2");
  EXPECT_EQ(key("SN"), "S-2");
  EXPECT_EQ(key("ANT_MODEL"), "ANT");
  EXPECT_EQ(key("ANT_SN"), "AS-2");

  const std::string before = test::read_bytes(config());
  TFiRS dialog(ui_, files(config()), shown_);
  dialog.show();
  click_line(control<QListWidget>(dialog, "ListBox1"), 0);
  click(dialog, "AdvGlowButton3");  // "닫 기"
  EXPECT_TRUE(ended_with(dialog, QDialog::Rejected));
  EXPECT_EQ(test::read_bytes(config()), before);
  EXPECT_TRUE(ui_.records.empty());
}

// With no line selected (the window shows a receiver the list does not hold), "선 택" and Enter
// say so and the chooser stays open; the settings keep their receiver.
TEST_F(ReceiverFormTest, ChooserWithNothingSelectedChangesNothing) {
  shown_.Fields[1] = "typed serial";
  const std::string before = test::read_bytes(config());
  TFiRS dialog(ui_, files(config()), shown_);
  dialog.show();
  auto* list = control<QListWidget>(dialog, "ListBox1");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->selectedItems().isEmpty());
  click(dialog, "AdvGlowButton5");
  test::press_key(list, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(test::read_bytes(config()), before);
  ASSERT_EQ(ui_.records.size(), 2u);
  for (const ScriptedUi::Record& r : ui_.records) {
    EXPECT_EQ(r.caption, warning_caption());
    EXPECT_EQ(r.text, cp949("자료를 먼저 선택해 주세요!"));
  }
  // A line chosen afterwards is chosen.
  click_line(list, 2);
  click(dialog, "AdvGlowButton5");
  EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
  EXPECT_EQ(key("SN"), "S-3");
}

// The edits follow every line the user highlights, with the keyboard too: "수 정" then changes
// the highlighted entry and none is lost or doubled; the chooser's "선 택" writes the highlighted one.
TEST_F(ReceiverFormTest, TheKeyboardChoosesTheEntryTheEditsShow) {
  {
    TFivrs dialog(ui_, files(config()), shown_, [](const std::string&) {});
    dialog.show();
    auto* list = control<QListWidget>(dialog, "ListBox1");
    ASSERT_NE(list, nullptr);
    click_line(list, 0);
    ASSERT_EQ(text_of(dialog, "Edit8"), "S-1");
    test::press_key(list, Qt::Key_Down);
    ASSERT_EQ(list->row(list->selectedItems().value(0)), 1);
    EXPECT_EQ(text_of(dialog, "Edit7"), "MS-2");
    EXPECT_EQ(text_of(dialog, "Edit8"), "S-2");
    EXPECT_EQ(text_of(dialog, "Edit10"), "AS-2");
    type(dialog, "Edit7", "새 모델");
    click(dialog, "AdvGlowButton6");  // "수 정"
    EXPECT_EQ(test::lines_of(list),
              (std::vector<std::string>{"MS-1 [ S-1 ]", cp949("새 모델 [ S-2 ]"), "MS-3 [ S-3 ]"}));
    ScriptedUi quiet;
    ReceiverList saved;
    ASSERT_EQ(ReadReceiverList(receiver_list_path(dir_.path()), saved, quiet), ReceiverListRead::Ok);
    ASSERT_EQ(saved.Receivers.size(), 3u);
    EXPECT_EQ(saved.Receivers[0].Texts[1], "S-1");
    EXPECT_EQ(saved.Receivers[1].Texts[1], "S-2");
    EXPECT_EQ(saved.Receivers[1].Texts[0], cp949("새 모델"));
    EXPECT_EQ(saved.Receivers[2].Texts[1], "S-3");
  }
  TFiRS dialog(ui_, files(config()), shown_);
  dialog.show();
  auto* list = control<QListWidget>(dialog, "ListBox1");
  ASSERT_NE(list, nullptr);
  click_line(list, 0);
  test::press_key(list, Qt::Key_Down);
  test::press_key(list, Qt::Key_Down);
  click(dialog, "AdvGlowButton5");  // "선 택"
  EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
  EXPECT_EQ(key("MODEL"), "MS-3");
  EXPECT_EQ(key("SN"), "S-3");
  EXPECT_EQ(key("ANT_SN"), "AS-3");
}

// Where the settings file cannot be written (here a folder stands in its place, which holds for
// root too), "선 택" and "안테나고 적용" still give the window what was chosen, and say once that it
// was not kept, naming the file.
TEST_F(ReceiverFormTest, AChoiceTheSettingsCannotKeepIsToldAndHandedOn) {
  test::ScratchDir folder;
  const std::filesystem::path unwritable = folder / "Quorvi.cfg";
  std::filesystem::create_directory(unwritable);
  const std::string told_receiver = from_utf8(unwritable.string()) + cp949("\n\n수신기 정보 저장 실패!\n같은 이름의 폴더가 있습니다.");
  const std::string told_height = from_utf8(unwritable.string()) + cp949("\n\n안테나고 저장 실패!\n같은 이름의 폴더가 있습니다.");
  {
    TFiRS dialog(ui_, files(unwritable), shown_);
    dialog.show();
    click_line(control<QListWidget>(dialog, "ListBox1"), 2);
    click(dialog, "AdvGlowButton5");
    EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
    ASSERT_TRUE(dialog.Unsaved().fields.has_value());
    EXPECT_EQ(*dialog.Unsaved().fields, (std::array<std::string, kReceiverFields>{"MS-3", "S-3", "ANT", "FW", "AS-3"}));
    EXPECT_FALSE(dialog.Unsaved().antenna_height.has_value());
    EXPECT_EQ(ui_.records.size(), 1u);  // five keys, one message
    EXPECT_EQ(ui_.last_text(), told_receiver);
  }
  ui_.records.clear();
  std::string handed;
  TFivrs dialog(ui_, files(unwritable), shown_, [&](const std::string& height) { handed = height; });
  dialog.show();
  type(dialog, "Edit11", "1.75");
  click(dialog, "AdvGlowButton7");  // "안테나고 적용"
  EXPECT_EQ(handed, "1.75");
  EXPECT_EQ(ui_.last_text(), told_height);
  click_line(control<QListWidget>(dialog, "ListBox1"), 0);
  click(dialog, "AdvGlowButton5");
  EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
  EXPECT_EQ(dialog.Unsaved().antenna_height, std::optional<std::string>("1.75"));
  ASSERT_TRUE(dialog.Unsaved().fields.has_value());
  EXPECT_EQ((*dialog.Unsaved().fields)[1], "S-1");
  EXPECT_EQ(ui_.records.size(), 2u);
  EXPECT_EQ(ui_.last_text(), told_receiver);
  EXPECT_TRUE(std::filesystem::is_directory(unwritable));

  // A file that can be written keeps it all, and nothing is left over for the window.
  TFiRS saved(ui_, files(config()), shown_);
  saved.show();
  click(saved, "AdvGlowButton5");
  EXPECT_FALSE(saved.Unsaved().fields.has_value());
  EXPECT_EQ(ui_.records.size(), 2u);
}

// The chooser opens with the keyboard in its list; there, and in the model chooser's list, Enter
// chooses the highlighted line as "선 택" does.
TEST_F(ReceiverFormTest, TheChoosersListTakesTheKeyboardAndEnterChooses) {
  for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
    ASSERT_TRUE(write_profile_string(config(), "VRS_HEAD", "SN", "S-1"));
    TFiRS dialog(ui_, files(config()), shown_);
    dialog.show();
    auto* list = control<QListWidget>(dialog, "ListBox1");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(dialog.focusWidget(), list);
    test::press_key(list, Qt::Key_Down);  // from the line the window shows (the second)
    test::press_key(list, enter);
    EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
    EXPECT_EQ(key("SN"), "S-3");
    EXPECT_EQ(key("MODEL"), "MS-3");
  }
  TFA chooser;
  chooser.show();
  auto* models = control<QListWidget>(chooser, "ListBox1");
  ASSERT_NE(models, nullptr);
  test::press_key(models, Qt::Key_Return);  // nothing highlighted: stays open, as "선 택" does
  EXPECT_TRUE(chooser.isVisible());
  test::click_line(models, 0);
  test::press_key(models, Qt::Key_Down);
  test::press_key(models, Qt::Key_Down);
  test::press_key(models, Qt::Key_Return);
  EXPECT_TRUE(ended_with(chooser, QDialog::Accepted));
  EXPECT_EQ(chooser.SelectedText(), model_text(2));
}

TEST(ModelChooserForm, SelectThenChooseOrCancel) {
  {
    TFA dialog;
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialog.show();
    auto* list = control<QListWidget>(dialog, "ListBox1");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    click(dialog, "AdvGlowButton1");  // nothing selected: stays open
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.SelectedText(), "");
    test::click_line(list, 2);
    click(dialog, "AdvGlowButton1");
    EXPECT_TRUE(ended_with(dialog, QDialog::Accepted));
    EXPECT_EQ(dialog.SelectedText(), model_text(2));
  }
  for (const char* button : {"AdvGlowButton2", "AdvGlowButton4"}) {
    TFA dialog;
    dialog.show();
    test::click_line(control<QListWidget>(dialog, "ListBox1"), 1);
    click(dialog, button);
    EXPECT_TRUE(ended_with(dialog, QDialog::Rejected)) << button;
    EXPECT_EQ(dialog.SelectedText(), "") << button;
  }
  // The texts: four, in ascending model number, the second the RTK fields' design-time text.
  EXPECT_EQ(default_model_text(), model_text(1));
  for (std::size_t i = 1; i < kReceiverModels.size(); ++i) EXPECT_LT(kReceiverModels[i - 1], kReceiverModels[i]);
}

TEST(AboutForm, VersionAndManual) {
  test::ScratchDir dir;
  ScriptedUi ui;
  TFAbout dialog(ui, dir.path());
  dialog.show();
  auto* build = control<QLabel>(dialog, "lblBuild");
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(build->text(), QStringLiteral("2.0.2.2"));
  // The manual is handed to the desktop; the box stays open. A manual that is not there, or a
  // desktop that cannot open it, is said with the file's name and why it could not be opened.
  const std::filesystem::path manual = dir / "Quorvi 메뉴얼.pdf";
  const auto cannot = [&](const char* why) {
    return cp949(manual.string() + "\n\n도움말 파일을 열 수 없습니다.\n" + why);
  };
  click(dialog, "AdvGlowButton26");
  EXPECT_TRUE(ui.of_kind(ScriptedUi::Kind::OpenDocument).empty());
  ASSERT_EQ(ui.of_kind(ScriptedUi::Kind::MessageBox).size(), 1u);
  EXPECT_EQ(ui.records.back().text, cannot("파일이 없습니다."));
  EXPECT_EQ(ui.records.back().caption, cp949("주의"));

  ui.records.clear();
  std::filesystem::create_directory(manual);
  click(dialog, "AdvGlowButton26");
  EXPECT_TRUE(ui.of_kind(ScriptedUi::Kind::OpenDocument).empty());
  ASSERT_EQ(ui.records.size(), 1u);
  EXPECT_EQ(ui.records.back().text, cannot("일반 파일이 아닙니다(폴더나 장치 등)."));
  std::filesystem::remove(manual);

  ui.records.clear();
  test::write_bytes(manual, "%PDF-1.4\n");
  click(dialog, "AdvGlowButton26");
  const auto opened = ui.of_kind(ScriptedUi::Kind::OpenDocument);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, manual.string());
  EXPECT_EQ(ui.records.size(), 1u);  // and nothing else is shown
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(opened[0].text)));  // the UTF-8 name finds it

  ui.records.clear();
  ui.open_document_answers = {false};
  click(dialog, "AdvGlowButton26");
  ASSERT_EQ(ui.records.size(), 2u);
  EXPECT_EQ(ui.records[0].kind, ScriptedUi::Kind::OpenDocument);
  EXPECT_EQ(ui.records[1].kind, ScriptedUi::Kind::MessageBox);
  EXPECT_EQ(ui.records[1].text,
            cannot("이 컴퓨터에 PDF 파일을 여는 프로그램이 없거나, 그 프로그램을 실행하지 못했습니다."));
  EXPECT_TRUE(dialog.isVisible());
  click(dialog, "AdvGlowButton2");
  EXPECT_FALSE(dialog.isVisible());
}

// The build lays the manual into the program folder under the name the about box opens: a PDF
// whose Korean text is set in the Nanum font.
TEST(AboutForm, TheManualIsInTheProgramFolder) {
  const std::filesystem::path manual = manual_path(QUORVI_PROGRAM_DIR);
  ASSERT_TRUE(std::filesystem::is_regular_file(manual)) << manual;
  const std::string bytes = test::read_bytes(manual);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("NanumGothic"), std::string::npos);
  EXPECT_GT(bytes.size(), 10000u);
}

}  // namespace
}  // namespace quorvi

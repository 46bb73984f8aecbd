#include "platform/ui.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/codepage.h"
#include "support/scripted_ui.h"
#include "tools/scratch_dir.h"

namespace quorvi {
namespace {

// What a caller of the interface looks like: ask, and only Yes goes on.
bool replace_loaded_data(Ui& ui) {
  if (!ui.ask_yes_no(warning_caption(), cp949("자료가 있습니다. 계속하면 기존 자료가 삭제 됩니다.\n\n계속하시겠습니까?"))) {
    return false;
  }
  ui.confirm(cp949("\n\n자료 파일 저장 완료!"));
  return true;
}

TEST(Ui, CaptionsAreTheCp949Texts) {
  EXPECT_EQ(warning_caption(), "\xC1\xD6\xC0\xC7");       // 주의
  EXPECT_EQ(confirmation_caption(), "\xC8\xAE\xC0\xCE");  // 확인
}

TEST(Ui, ScriptedAnswersAreUsedInOrderAndEveryCallIsRecorded) {
  ScriptedUi ui;
  ui.yes_no_answers = {true, false};
  EXPECT_TRUE(replace_loaded_data(ui));
  EXPECT_FALSE(replace_loaded_data(ui));
  EXPECT_FALSE(replace_loaded_data(ui));  // an empty script answers No
  ASSERT_EQ(ui.records.size(), 4u);
  EXPECT_EQ(ui.records[0].kind, ScriptedUi::Kind::Question);
  EXPECT_EQ(ui.records[0].caption, warning_caption());
  EXPECT_EQ(ui.records[1].kind, ScriptedUi::Kind::MessageBox);
  EXPECT_EQ(ui.records[1].caption, confirmation_caption());
  EXPECT_EQ(ui.records[1].text, cp949("\n\n자료 파일 저장 완료!"));
  EXPECT_EQ(ui.of_kind(ScriptedUi::Kind::Question).size(), 3u);

  ui.warn("W");
  ui.show_message("CalcSd ");
  EXPECT_EQ(ui.records[4].caption, warning_caption());
  EXPECT_EQ(ui.records[5].kind, ScriptedUi::Kind::PlainMessage);
  EXPECT_EQ(ui.last_text(), "CalcSd ");
}

TEST(Ui, ScriptedDialogs) {
  ScriptedUi ui;
  FileDialogRequest request;
  request.filter = cp949("지적 데이터 파일(*.ZQJ)|*.ZQJ");
  request.default_extension = "ZQJ";
  ui.save_file_answers = {std::filesystem::path("/tmp/a.ZQJ"), std::nullopt};
  EXPECT_EQ(ui.save_file_dialog(request), std::filesystem::path("/tmp/a.ZQJ"));
  EXPECT_FALSE(ui.save_file_dialog(request));
  EXPECT_FALSE(ui.save_file_dialog(request));  // script used up: cancelled
  EXPECT_FALSE(ui.open_file_dialog(request));
  ASSERT_EQ(ui.file_requests.size(), 4u);
  EXPECT_EQ(ui.file_requests[0].default_extension, "ZQJ");
  EXPECT_EQ(ui.records[3].kind, ScriptedUi::Kind::OpenFile);
  EXPECT_EQ(ui.records[3].text, request.filter);
  ui.printer_setup_answers = {true};
  EXPECT_TRUE(ui.printer_setup_dialog());
  EXPECT_FALSE(ui.printer_setup_dialog());
  ui.open_document("/opt/quorvi/manual.pdf");
  EXPECT_EQ(ui.records.back().kind, ScriptedUi::Kind::OpenDocument);
  EXPECT_EQ(ui.last_text(), "/opt/quorvi/manual.pdf");
}

// Every save chooses its file through one loop: what is no file is refused with its reason, a
// file that exists is replaced only on Yes, and either way the dialog
// comes again where the user was. A link whose target is missing replaces nothing.
TEST(Ui, ASaveDialogRefusesWhatIsNoFileAndConfirmsAReplace) {
  test::ScratchDir dir;
  const auto file = dir / "book.pdf";
  std::ofstream(file) << "before";
  std::filesystem::create_directory(dir / "folder.pdf");
  std::filesystem::create_directory_symlink(dir / "folder.pdf", dir / "to_folder.pdf");
  std::filesystem::create_symlink(dir / "elsewhere" / "gone.pdf", dir / "dangling.pdf");
  std::filesystem::create_symlink(file, dir / "to_file.pdf");
  ASSERT_EQ(::mkfifo((dir / "fifo.pdf").c_str(), 0600), 0);
  const std::string folder_reason =
      cp949("\n\n같은 이름의 폴더가 있어 파일로 저장할 수 없습니다.\n다른 파일 이름을 정해 주세요.");
  const std::string other_reason =
      cp949("\n\n파일이 아닌 것(장치, FIFO 등)이 있어 저장할 수 없습니다.\n다른 파일 이름을 정해 주세요.");
  struct Case {
    const char* name;
    std::deque<bool> answers;
    bool chosen;               // the name comes back (else the dialog again, then cancelled)
    const char* question;      // asked, or none
    std::string refusal;       // told, or none
  };
  const Case cases[] = {
      {"new.pdf", {}, true, nullptr, ""},
      {"book.pdf", {true}, true, "book.pdf", ""},
      {"book.pdf", {false}, false, "book.pdf", ""},
      {"to_file.pdf", {true}, true, "to_file.pdf", ""},
      {"dangling.pdf", {}, true, nullptr, ""},
      {"folder.pdf", {true}, false, nullptr, folder_reason},
      {"to_folder.pdf", {true}, false, nullptr, folder_reason},
      {"fifo.pdf", {true}, false, nullptr, other_reason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi ui;
    ui.yes_no_answers = c.answers;
    ui.save_file_answers = {dir / c.name, std::nullopt};
    FileDialogRequest request;
    request.initial_name = "proposed.pdf";
    const auto chosen = ui.save_file_dialog(request);
    EXPECT_EQ(chosen, c.chosen ? std::optional<std::filesystem::path>(dir / c.name) : std::nullopt);
    const auto questions = ui.of_kind(ScriptedUi::Kind::Question);
    ASSERT_EQ(questions.size(), c.question ? 1u : 0u);
    if (c.question) {
      EXPECT_EQ(questions[0].caption, warning_caption());
      EXPECT_EQ(questions[0].text, std::string(c.question) + cp949("이(가) 이미 존재합니다.\n바꾸시겠습니까?"));
    }
    const auto told = ui.of_kind(ScriptedUi::Kind::MessageBox);
    ASSERT_EQ(told.size(), c.refusal.empty() ? 0u : 1u);
    if (!c.refusal.empty()) {
      EXPECT_EQ(told[0].caption, warning_caption());
      EXPECT_EQ(told[0].text, from_utf8((dir / c.name).string()) + c.refusal);
    }
    // Not used: the dialog again, in the folder of the name chosen and proposing it.
    ASSERT_EQ(ui.file_requests.size(), c.chosen ? 1u : 2u);
    if (!c.chosen) {
      EXPECT_EQ(ui.file_requests[1].initial_dir, dir.path());
      EXPECT_EQ(ui.file_requests[1].initial_name, std::filesystem::path(c.name));
    }
  }
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "before");
}

}  // namespace
}  // namespace quorvi

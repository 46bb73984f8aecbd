#include "platform/ui.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "support/scripted_ui.h"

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
  request.overwrite_prompt = true;
  ui.save_file_answers = {std::filesystem::path("/tmp/a.ZQJ"), std::nullopt};
  EXPECT_EQ(ui.save_file_dialog(request), std::filesystem::path("/tmp/a.ZQJ"));
  EXPECT_FALSE(ui.save_file_dialog(request));
  EXPECT_FALSE(ui.save_file_dialog(request));  // script used up: cancelled
  EXPECT_FALSE(ui.open_file_dialog(request));
  ASSERT_EQ(ui.file_requests.size(), 4u);
  EXPECT_EQ(ui.file_requests[0].default_extension, "ZQJ");
  EXPECT_TRUE(ui.file_requests[0].overwrite_prompt);
  EXPECT_EQ(ui.records[3].kind, ScriptedUi::Kind::OpenFile);
  EXPECT_EQ(ui.records[3].text, request.filter);
  ui.printer_setup_answers = {true};
  EXPECT_TRUE(ui.printer_setup_dialog());
  EXPECT_FALSE(ui.printer_setup_dialog());
  ui.open_document("/opt/quorvi/manual.pdf");
  EXPECT_EQ(ui.records.back().kind, ScriptedUi::Kind::OpenDocument);
  EXPECT_EQ(ui.last_text(), "/opt/quorvi/manual.pdf");
}

}  // namespace
}  // namespace quorvi

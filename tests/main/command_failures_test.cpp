// A command that ends by a failure nothing else reports says which command it was, in Korean,
// before the exception's own words.
#include <QAbstractButton>
#include <stdexcept>

#include "main/tf1.h"
#include "main_test_support.h"

namespace quorvi::test {
namespace {

using CommandFailuresTest = MainWindowTest;

TEST_F(CommandFailuresTest, AnUnexpectedFailureNamesTheCommandTheUserStarted) {
  const auto failing_editor = [](const ReceiverFiles&, const ShownReceiver&, const AntennaHeightSink&,
                                 UnsavedReceiverValues&) -> bool { throw std::runtime_error("bad receiver"); };
  const std::string failed = K("작업 중 오류가 나서 끝까지 하지 못했습니다.\n예기치 않은 오류입니다. (bad receiver)");
  struct Case {
    const char* how;
    bool by_button;
    std::string text;
  };
  const Case cases[] = {
      // The button the user clicked names the work.
      {"clicked", true, K("\"수신기 정보 관리\"\n\n") + failed},
      // Run by no button, after the click above: no name is left over from it.
      {"called", false, failed},
  };
  for (const Case& c : cases) {
    ui_.records.clear();
    dialogs_.fivrs.push_back(failing_editor);
    if (c.by_button) {
      auto* button = F().findChild<QAbstractButton*>(QStringLiteral("btn_Pnl_6_Save_Def"));
      ASSERT_NE(button, nullptr);
      button->click();
    } else {
      F().btn_Pnl_6_Save_DefClick();
    }
    const auto boxes = ui_.of_kind(ScriptedUi::Kind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u) << c.how;
    EXPECT_EQ(boxes[0].text, c.text) << c.how;
    EXPECT_EQ(boxes[0].caption, K("주의")) << c.how;
  }
}

}  // namespace
}  // namespace quorvi::test

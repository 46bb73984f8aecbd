#include "platform/held_messages.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

namespace quorvi {
namespace {

using Kind = ScriptedUi::Kind;

std::vector<std::string> texts(const ScriptedUi& ui) {
  std::vector<std::string> out;
  for (const auto& r : ui.records) out.push_back(r.text);
  return out;
}

// Messages of a command that shows its wait panel wait for the panel to go, in the order they
// came; nested holds show them only when the outermost ends; without a hold they go through.
TEST(HeldMessages, MessagesWaitForTheLastHoldAndKeepTheirOrder) {
  ScriptedUi desktop;
  HeldMessages messages(desktop);
  messages.warn("before");
  EXPECT_EQ(texts(desktop), std::vector<std::string>{"before"});
  {
    MessageHold outer(messages);
    messages.warn("first");
    {
      MessageHold inner(messages);
      messages.show_message("second");
      messages.confirm("third");
    }
    EXPECT_EQ(desktop.records.size(), 1u) << "an inner hold ending shows nothing yet";
  }
  EXPECT_EQ(texts(desktop), (std::vector<std::string>{"before", "first", "second", "third"}));
  EXPECT_EQ(desktop.records[1].caption, warning_caption());
  EXPECT_EQ(desktop.records[2].kind, Kind::PlainMessage);
  EXPECT_EQ(desktop.records[3].caption, confirmation_caption());
  messages.release();  // one release too many changes nothing
  messages.warn("after");
  EXPECT_EQ(desktop.records.back().text, "after");
}

// A question or a dialog needs its answer now: what was held before it comes first.
TEST(HeldMessages, AQuestionOrDialogShowsTheHeldMessagesFirst) {
  ScriptedUi desktop;
  desktop.yes_no_answers = {true};
  HeldMessages messages(desktop);
  MessageHold hold(messages);
  messages.warn("held");
  EXPECT_TRUE(messages.ask_yes_no(warning_caption(), "question"));
  messages.warn("held again");
  EXPECT_FALSE(messages.open_file_dialog({}));
  EXPECT_FALSE(messages.save_file_dialog({}));
  EXPECT_FALSE(messages.printer_setup_dialog());
  EXPECT_TRUE(messages.open_document("manual.pdf"));
  ASSERT_EQ(desktop.records.size(), 7u);
  EXPECT_EQ(desktop.records[0].text, "held");
  EXPECT_EQ(desktop.records[1].kind, Kind::Question);
  EXPECT_EQ(desktop.records[2].text, "held again");
  EXPECT_EQ(desktop.records[3].kind, Kind::OpenFile);
}

// So does a question the user may step back from, and its answer is the user's, 취소 too.
TEST(HeldMessages, AQuestionWithCancelShowsTheHeldMessagesFirst) {
  ScriptedUi desktop;
  desktop.yes_no_cancel_answers = {Ui::Answer::No};
  HeldMessages messages(desktop);
  MessageHold hold(messages);
  messages.warn("held");
  EXPECT_EQ(messages.ask_yes_no_cancel(warning_caption(), "question"), Ui::Answer::No);
  EXPECT_EQ(messages.ask_yes_no_cancel(warning_caption(), "again"), Ui::Answer::Cancel);
  ASSERT_EQ(desktop.records.size(), 3u);
  EXPECT_EQ(desktop.records[0].text, "held");
  EXPECT_EQ(desktop.records[1].kind, Kind::Question);
  EXPECT_EQ(desktop.records[2].text, "again");
}

}  // namespace
}  // namespace quorvi

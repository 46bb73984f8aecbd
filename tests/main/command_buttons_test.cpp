// The window's command buttons as the table gives them: each made once, where the table puts it,
// with its caption; and a click runs the handler the table names.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QPushButton>
#include <QToolButton>
#include <set>
#include <string>

#include "main/command_buttons.h"
#include "main/qt_text.h"
#include "main/tf1.h"
#include "main_test_support.h"

namespace quorvi::test {
namespace {

class CommandButtonsTest : public MainWindowTest {};

bool Inside(const QWidget* widget, const QWidget* container) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w == container) return true;
  }
  return false;
}

TEST_F(CommandButtonsTest, EveryButtonOfTheTableSitsWhereTheTableSays) {
  std::set<std::string> names;
  for (const CommandButton& b : CommandButtons()) {
    SCOPED_TRACE(b.name);
    EXPECT_TRUE(names.insert(b.name).second) << "named twice";
    const auto found = F().findChildren<QAbstractButton*>(QString::fromLatin1(b.name));
    ASSERT_EQ(found.size(), 1);
    const QAbstractButton* button = found.front();
    EXPECT_EQ(button->text(), Utf8(b.caption));
    EXPECT_EQ(button->toolTip(), b.hint != nullptr ? Utf8(b.hint) : QString());
    EXPECT_EQ(button->isCheckable(), b.checkable);
    switch (b.place) {
      case CommandButton::kRibbon:
        EXPECT_NE(qobject_cast<const QToolButton*>(button), nullptr);
        for (const QWidget* row : F().PageTools) EXPECT_FALSE(Inside(button, row));
        break;
      case CommandButton::kTools:
        EXPECT_TRUE(Inside(button, F().PageTools[static_cast<std::size_t>(b.page)]));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        if (b.group != nullptr) {
          EXPECT_EQ(button->parentWidget()->objectName(), QString::fromLatin1(b.group));
        }
        break;
      case CommandButton::kPanel:
        EXPECT_TRUE(Inside(button, F().Pnl_6));
        break;
    }
  }
  // The members that name a button of the table are that button.
  EXPECT_EQ(F().btnSG->objectName(), QStringLiteral("btnSG"));
  EXPECT_EQ(F().btn_PrtSetting->objectName(), QStringLiteral("btn_PrtSetting"));
  // Every tool row's group box exists once, with what comes before its buttons.
  EXPECT_TRUE(Inside(F().edTextHt, F().PageTools[pgSurveyData]));
  EXPECT_TRUE(Inside(F().edTexCdftHt, F().PageTools[pgDrawing]));
  EXPECT_TRUE(Inside(F().lblPnoP6, F().gPGP6));
  EXPECT_TRUE(Inside(F().lbl_a_pnl_8, F().ag_pnl_8));
  EXPECT_EQ(F().lbl_a_pnl_8->text(), QStringLiteral("0"));
}

// A click runs the table's handler: the kind buttons switch the kind.
TEST_F(CommandButtonsTest, AClickRunsTheHandlerOfTheTable) {
  auto click = [&](const char* name) { F().findChild<QAbstractButton*>(QString::fromLatin1(name))->click(); };
  click("btnSJ");
  EXPECT_TRUE(F().btnSJ->isChecked());
  EXPECT_FALSE(F().btnSG->isChecked());
  EXPECT_TRUE(F().aPager1->isTabVisible(pgSurveyData));
  click("btnSH");
  EXPECT_TRUE(F().btnSH->isChecked());
  EXPECT_FALSE(F().btnSJ->isChecked());
}

}  // namespace
}  // namespace quorvi::test

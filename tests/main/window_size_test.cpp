// The window's minimum size: one size whatever the kind and the page, and at it the tab strip, the
// buttons beside it and the page's tool row stand side by side inside the window, and the page's
// work panel has the room its layout needs.
#include <QAbstractButton>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

#include "main/tf1.h"
#include "main_test_support.h"

// Sizes in the failures as "848x440".
inline void PrintTo(const QSize& size, std::ostream* os) { *os << size.width() << "x" << size.height(); }

namespace quorvi::test {
namespace {

class WindowSizeTest : public MainWindowTest {
 protected:
  QRect InWindow(const QWidget* w) { return QRect(w->mapTo(&F(), QPoint(0, 0)), w->size()); }

  // The buttons a user sees beside the tabs and on the tool row of the page shown (not the tab
  // strip's own scroll arrows).
  std::vector<QAbstractButton*> ShownButtons() {
    std::vector<QAbstractButton*> shown;
    for (QAbstractButton* b : F().findChildren<QAbstractButton*>()) {
      if (!b->isVisibleTo(&F()) || b->parentWidget() == F().aPager1) continue;
      const bool tools = F().PageTools[static_cast<std::size_t>(F().aPager1->currentIndex())]->isAncestorOf(b);
      const bool ribbon = qobject_cast<QToolButton*>(b) != nullptr;
      if (tools || ribbon) shown.push_back(b);
    }
    return shown;
  }

  // At the minimum size: everything shown inside the window, nothing over anything else, the
  // work panel at least as large as its layout asks.
  void ExpectLaidOutAt(const QSize& minimum, const std::string& where) {
    SCOPED_TRACE(where);
    F().resize(1, 1);  // held at the minimum
    ProcessEvents();
    EXPECT_EQ(F().minimumSize(), minimum);
    EXPECT_EQ(F().size(), minimum);
    const QRect window = F().rect();
    const QRect tabs = InWindow(F().aPager1);
    EXPECT_TRUE(window.contains(tabs));
    const std::vector<QAbstractButton*> buttons = ShownButtons();
    EXPECT_GE(buttons.size(), 6u);  // at least those beside the tabs
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const QRect r = InWindow(buttons[i]);
      const std::string name = buttons[i]->objectName().toStdString();
      EXPECT_TRUE(window.contains(r)) << name;
      EXPECT_FALSE(r.intersects(tabs)) << name << " lies over the tab strip";
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        EXPECT_FALSE(r.intersects(InWindow(buttons[j]))) << name << " and " << buttons[j]->objectName().toStdString();
      }
    }
    QWidget* panels[] = {F().Pnl0, F().Pnl4, F().Pnl6, F().Pnl7, F().Pnl14, F().Pnl_6, F().Pnl_7, F().Pnl_8, F().Pnl_9};
    const QWidget* panel = panels[F().aPager1->currentIndex()];
    EXPECT_GE(panel->width(), panel->minimumSizeHint().width());
    EXPECT_GE(panel->height(), panel->minimumSizeHint().height());
  }
};

TEST_F(WindowSizeTest, OneMinimumAtWhichNothingOverlapsOnAnyPageOfAnyKind) {
  // A window dragged as small as 500 × 350 stays at its minimum.
  F().resize(500, 350);
  ProcessEvents();
  const QSize minimum = F().minimumSize();
  EXPECT_EQ(F().size(), minimum);
  EXPECT_GT(minimum.width(), 500);
  EXPECT_GT(minimum.height(), 350);
  EXPECT_LE(minimum.width(), 1272);  // the window's own size is above it
  EXPECT_LE(minimum.height(), 823);

  for (const char* kind : {"btnSG", "btnSH", "btnSJ"}) {
    F().findChild<QAbstractButton*>(QString::fromLatin1(kind))->click();
    for (int page = 0; page < kPageCount; ++page) {
      if (!F().aPager1->isTabVisible(page)) continue;
      F().aPager1->setCurrentIndex(page);
      ExpectLaidOutAt(minimum, std::string(kind) + " page " + std::to_string(page));
    }
  }
  // A record of several pages shows its page group on the tool row.
  OpenCadastralObservations(60);
  for (int page : {pgNetworkRtk, pgSingleBaseRtk}) {
    F().aPager1->setCurrentIndex(page);
    ProcessEvents();
    ASSERT_TRUE((page == pgNetworkRtk ? F().gPGP6 : F().gPGP7)->isVisible());
    ExpectLaidOutAt(minimum, "record pages on page " + std::to_string(page));
  }
}

}  // namespace
}  // namespace quorvi::test

// No button does nothing: every command button of every page, clicked with no data, with data and
// after a read that failed, either does its work (a dialog, a print, a change the window shows) or
// says why not. The user's answers are all "cancel": what a command then does before it stops is
// what the user sees of it.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "main/command_buttons.h"
#include "main/tf1.h"
#include "main/vrs_header_edits.h"
#include "main_test_support.h"
#include "pages/grid_chk.h"
#include "pages/grid2.h"

namespace quorvi::test {
namespace {

class EveryButtonTest : public MainWindowTest {
 protected:
  // What the window shows that a command may change.
  std::vector<std::string> Seen() {
    std::vector<std::string> out;
    out.push_back(std::string("kind ") + (F().btnSG->isChecked() ? "G" : "") + (F().btnSH->isChecked() ? "H" : "") +
                  (F().btnSJ->isChecked() ? "J" : ""));
    out.push_back("page " + std::to_string(F().aPager1->currentIndex()));
    for (QLabel* label : {F().lblPnoP6, F().lblPgCntP6, F().lblPnoP7, F().lblPgCntP7, F().lbl_c_pnl_8}) {
      out.push_back(label->objectName().toStdString() + " " + TF1::Text(label));
    }
    for (const VrsHeaderEdit& h : kVrsHeaderEdits) out.push_back(std::string(h.name) + " " + TF1::Text(F().*h.edit));
    for (const StringGrid* grid : {&F().Grid1, &F().Grid2, &F().Grid2X, &F().Grid3, &F().GridChk, &F().GridCL}) {
      out.push_back("rows " + std::to_string(grid->RowCount()));
      for (int r = 0; r < grid->RowCount(); ++r) {
        for (int c = 0; c < grid->ColCount(); ++c) out.push_back(grid->Cell(c, r));
      }
    }
    for (TframePaintBox* frame : {F().SurveyFrame, F().ControlPointDrawingFrame, F().StatusDrawingFrame}) {
      for (const DrawnText& t : LayerTexts(frame, "_PtNo")) out.push_back(t.text + " " + std::to_string(t.height));
    }
    out.push_back("status " + F().statusBar()->currentMessage().toStdString());
    return out;
  }

  // The data a state starts from, in the kind shown.
  void Load(TDataKind kind) {
    if (kind == dkCadastral) {
      OpenCadastral(TestData() / "survey" / "sample.ELT");
    } else {
      OpenPublic(TestData() / "survey" / (kind == dkControlPoint ? "sample.CDF" : "sample.ELT"));
    }
  }
  void FailARead(TDataKind kind) {
    const auto bad = Work("damaged.txt");
    std::ofstream(bad, std::ios::binary) << "no survey file\r\n";
    if (kind == dkCadastral) {
      OpenCadastral(bad);
    } else {
      OpenPublic(bad);
    }
  }
};

enum class State { kNoData, kData, kFailedRead };

TEST_F(EveryButtonTest, EveryCommandButtonDoesItsWorkOrSaysWhyNot) {
  struct Kind {
    const char* name;
    TDataKind kind;
    void (TF1::*show)();
    std::vector<int> pages;
  };
  const Kind kinds[] = {
      {"지적 성과", dkCadastral, &TF1::btnSJClick, {pgSurveyData, pgSurveyBook, pgNetworkRtk, pgSingleBaseRtk, pgElevationBook}},
      {"공공 기준점 성과", dkControlPoint, &TF1::btnSGClick, {pgVrsRecord, pgResults, pgChecklist, pgDrawing}},
      {"공공 현황 성과", dkStatus, &TF1::btnSHClick, {pgVrsRecord, pgResults, pgDrawing}},
  };
  const struct {
    const char* name;
    State state;
  } states[] = {{"no data", State::kNoData}, {"data", State::kData}, {"after a failed read", State::kFailedRead}};
  std::vector<std::string> idle;
  int clicked = 0;
  for (const auto& s : states) {
    for (const Kind& k : kinds) {
      for (int page : k.pages) {
        for (const CommandButton& b : CommandButtons()) {
          if (b.page != page && !(b.page < 0 && page == k.pages.front())) continue;
          const std::string where = std::string(k.name) + ", " + s.name + ", page " + std::to_string(page) + ", " +
                                    b.name;
          SCOPED_TRACE(where);
          Restart();
          (F().*k.show)();
          if (s.state == State::kData) Load(k.kind);
          if (s.state == State::kFailedRead) FailARead(k.kind);
          F().aPager1->setCurrentIndex(page);
          ProcessEvents();
          auto* button = F().findChild<QAbstractButton*>(QString::fromLatin1(b.name));
          ASSERT_NE(button, nullptr);
          // A button the user cannot see or press does nothing by itself.
          if (!button->isVisibleTo(&F()) || !button->isEnabled()) continue;
          // A command whose work leaves the page as it was (the check of rows already checked, labels
          // at the height they have) is given something to do first, as the user would.
          if (s.state == State::kData) {
            const std::string name = b.name;
            if (name == "btn_chk_Pnl_6") F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "0.1");
            if (name == "AdvGlowButton17") TF1::SetText(F().edTextHt, "0.75");
            if (name == "AdvGlowButton15") {
              TF1::SetText(k.kind == dkControlPoint ? F().edTexCdftHt : F().edTexElttHt, "0.75");
            }
          }
          ui_.records.clear();
          dialogs_.calls.clear();
          const int jobs = printer_.JobsBegun();
          const std::vector<std::string> before = Seen();
          button->click();
          ProcessEvents();
          ++clicked;
          const bool did = !ui_.records.empty() || !dialogs_.calls.empty() || printer_.JobsBegun() != jobs ||
                           Seen() != before || (b.checkable && button->isChecked());
          if (!did) idle.push_back(where);
        }
      }
    }
  }
  EXPECT_GT(clicked, 100);
  EXPECT_EQ(idle, std::vector<std::string>{});
}

// The page buttons go only where there is a page to go to: back past the first, on before the last,
// on both RTK records and the checklist's points; and each enabled one changes the page shown.
TEST_F(EveryButtonTest, PageButtonsAreEnabledWhereThereIsAPageToGoTo) {
  const auto enabled = [&](const char* name) {
    return F().findChild<QAbstractButton*>(QString::fromLatin1(name))->isEnabled();
  };
  struct Group {
    const char* name;
    int page;
    const char* first;
    const char* back;
    const char* on;
    const char* last;
    QLabel* TF1::*shown;
  };
  const Group groups[] = {
      {"네트워크 RTK", pgNetworkRtk, "btnGoStartP6", "btnGoSP6", "btnGoNP6", "btnGoEndP6", &TF1::lblPnoP6},
      {"단일기준국 RTK", pgSingleBaseRtk, "AdvGlowButton24", "AdvGlowButton21", "AdvGlowButton22", "AdvGlowButton23",
       &TF1::lblPnoP7},
  };
  OpenCadastralObservations(45);
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    F().aPager1->setCurrentIndex(g.page);
    ProcessEvents();
    const auto page = [&] { return TF1::Text(F().*g.shown); };
    const auto expect = [&](bool back, bool on) {
      EXPECT_EQ(enabled(g.first), back) << page();
      EXPECT_EQ(enabled(g.back), back) << page();
      EXPECT_EQ(enabled(g.on), on) << page();
      EXPECT_EQ(enabled(g.last), on) << page();
    };
    F().findChild<QAbstractButton*>(QString::fromLatin1(g.first))->click();
    ASSERT_EQ(page(), "1");
    expect(false, true);
    F().findChild<QAbstractButton*>(QString::fromLatin1(g.on))->click();
    EXPECT_EQ(page(), "2");
    expect(true, true);
    F().findChild<QAbstractButton*>(QString::fromLatin1(g.last))->click();
    EXPECT_NE(page(), "2");
    expect(true, false);
  }

  F().btnSGClick();
  OpenPublic(TestData() / "survey" / "sample.CDF");
  ASSERT_EQ(TF1::Text(F().lbl_a_pnl_8), "2");
  EXPECT_TRUE(enabled("btn_pnl_8_apply"));
  EXPECT_FALSE(enabled("btn_p_pnl_8"));
  EXPECT_FALSE(enabled("btn_f_pnl_8"));
  EXPECT_TRUE(enabled("btn_n_pnl_8"));
  EXPECT_TRUE(enabled("btn_l_pnl_8"));
  F().btn_n_pnl_8Click();
  EXPECT_TRUE(enabled("btn_p_pnl_8"));
  EXPECT_FALSE(enabled("btn_n_pnl_8"));
  // No point: nothing to apply, nowhere to go.
  F().ClearDataSets(dkControlPoint);
  for (const char* name : {"btn_pnl_8_apply", "btn_p_pnl_8", "btn_f_pnl_8", "btn_n_pnl_8", "btn_l_pnl_8"}) {
    EXPECT_FALSE(enabled(name)) << name;
  }
}

}  // namespace
}  // namespace quorvi::test

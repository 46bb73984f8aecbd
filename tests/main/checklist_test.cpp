// The network-RTK checklist of page 7.
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <fstream>

#include "main/grid_view.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "survey/control_point_file.h"
#include "survey/data_sets.h"
#include "survey/fixed_text.h"

namespace quorvi::test {
namespace {

class ChecklistTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const auto cdf = Work("three.CDF");
    std::vector<CdfSession> sessions = {{"A", 1}, {"B", 1}, {"C", 1}};
    sessions[1].start = "2023-05-01 11:00:00";
    sessions[1].end = "2023-05-01 11:03:00";
    WriteCdf(cdf, sessions, {{"A"}, {"B"}, {"C"}});
    OpenPublic(cdf);
    ui_.records.clear();
  }
  std::string Current() const { return TF1::Text(window_->lbl_c_pnl_8); }
  std::string Shown() const { return TF1::Text(window_->Pnl_8_PtNo); }
  std::size_t Questions() const { return ui_.of_kind(ScriptedUi::Kind::Question).size(); }
  // The first point shown with its answers as stored, all "예" and no remark.
  void ShowChecklistOfFirstPointAsStored() {
    TCPTail& a = ControlPointSet.Points[0];
    for (int k = 0; k < 12; ++k) {
      a.Answers[k] = 1;
      set_text(a.Remarks[k], "");
    }
    // What the page showed differently is not applied on the way.
    ui_.yes_no_cancel_answers = {Ui::Answer::No};
    F().btn_f_pnl_8Click();
    ui_.yes_no_cancel_answers.clear();
  }
};

TEST_F(ChecklistTest, LoadingShowsTheFirstPoint) {
  EXPECT_EQ(Current(), "1");
  EXPECT_EQ(TF1::Text(F().lbl_a_pnl_8), "3");
  EXPECT_EQ(Shown(), "A");
  EXPECT_EQ(TF1::Text(F().ed_8_DtStart), "2023-05-01 10:00:00");
  EXPECT_EQ(TF1::Text(F().ed_8_DtEnd), "2023-05-01 10:03:00");
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, k), K("예"));
    EXPECT_EQ(F().GridCL.Cell(grid_cl::kRemark, k), "");
  }
  EXPECT_NE(F().GridCL.Cell(grid_cl::kItem, 1), "-");  // the item texts of the shipped settings
}

TEST_F(ChecklistTest, NavigationStaysWithinThePoints) {
  struct Step {
    void (TF1::*command)();
    const char* point;
  };
  const Step steps[] = {{&TF1::btn_p_pnl_8Click, "A"}, {&TF1::btn_n_pnl_8Click, "B"}, {&TF1::btn_n_pnl_8Click, "C"},
                        {&TF1::btn_n_pnl_8Click, "C"}, {&TF1::btn_f_pnl_8Click, "A"}, {&TF1::btn_l_pnl_8Click, "C"},
                        {&TF1::btn_p_pnl_8Click, "B"}};
  for (const Step& s : steps) {
    (F().*s.command)();
    EXPECT_EQ(Shown(), s.point);
  }
  EXPECT_EQ(Current(), "2");
  EXPECT_EQ(TF1::Text(F().ed_8_DtStart), "2023-05-01 11:00:00");
  EXPECT_EQ(Questions(), 0u);
}

TEST_F(ChecklistTest, ApplyStoresAnswersAndRemarks) {
  F().GridCLDblClickCell(2, grid_cl::kAnswer);
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 2), K("아니오"));
  F().GridCL.SetCell(grid_cl::kRemark, 1, K("재측량"));
  F().GridCL.SetCell(grid_cl::kRemark, 3, "  ");  // only blanks: the stored remark stays
  set_text(ControlPointSet.Points[0].Remarks[2], "old");
  F().btn_pnl_8_applyClick();
  const TCPTail& a = ControlPointSet.Points[0];
  EXPECT_EQ(a.Answers[1], 0);
  EXPECT_EQ(a.Answers[0], 1);
  EXPECT_EQ(text_of(a.Remarks[0]), K("재측량"));
  EXPECT_EQ(text_of(a.Remarks[2]), "old");
  EXPECT_TRUE(F().DataModified.Of(dkControlPoint));
  EXPECT_EQ(Texts(ScriptedUi::Kind::MessageBox), std::vector<std::string>{K("A 적용 완료!")});
  EXPECT_EQ(ui_.records.back().caption, K("확인"));
  // Shown again, the point gives back what was applied.
  F().btn_n_pnl_8Click();
  F().btn_p_pnl_8Click();
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 2), K("아니오"));
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kRemark, 1), K("재측량"));
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kRemark, 3), "old");
}

// Leaving a point with answers changed and not applied asks, with a way back: 예 applies and goes,
// 아니요 goes without them, 취소 stays on the point with the answers as they are shown, whichever
// button of the four was pressed.
TEST_F(ChecklistTest, LeavingWithChangesAsks) {
  const std::string question =
      K("자료가 변경되었습니다.\n\n적용하시겠습니까?\n(예: 적용하고 넘어갑니다. 아니요: 적용하지 않고 넘어갑니다. "
        "취소: 이 기준점에 머뭅니다.)");
  // Toggled twice: nothing differs, nothing is asked.
  F().GridCLDblClickCell(5, grid_cl::kAnswer);
  F().GridCLDblClickCell(5, grid_cl::kAnswer);
  F().btn_n_pnl_8Click();
  EXPECT_EQ(Questions(), 0u);
  // An answer changed and 취소: the point stays, its answer shown and not applied.
  F().GridCLDblClickCell(5, grid_cl::kAnswer);
  for (void (TF1::*leave)() : {&TF1::btn_p_pnl_8Click, &TF1::btn_f_pnl_8Click, &TF1::btn_n_pnl_8Click,
                               &TF1::btn_l_pnl_8Click}) {
    ui_.records.clear();
    ui_.yes_no_cancel_answers.push_back(Ui::Answer::Cancel);
    (F().*leave)();
    EXPECT_EQ(Texts(ScriptedUi::Kind::Question), std::vector<std::string>{question});
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 5), K("아니오"));
    EXPECT_EQ(ControlPointSet.Points[1].Answers[4], 1);
  }
  ui_.records.clear();
  // No: the point is left as stored.
  ui_.yes_no_cancel_answers.push_back(Ui::Answer::No);
  F().btn_p_pnl_8Click();
  EXPECT_EQ(Questions(), 1u);
  EXPECT_EQ(ControlPointSet.Points[1].Answers[4], 1);
  EXPECT_EQ(Shown(), "A");
  // A remark typed alone asks too, and Yes applies it.
  F().GridCL.SetCell(grid_cl::kRemark, 7, K("비고만"));
  ui_.yes_no_cancel_answers.push_back(Ui::Answer::Yes);
  F().btn_n_pnl_8Click();
  EXPECT_EQ(Questions(), 2u);
  EXPECT_EQ(text_of(ControlPointSet.Points[0].Remarks[6]), K("비고만"));
  EXPECT_EQ(Shown(), "B");
  // A remark equal to the stored one asks nothing.
  F().btn_p_pnl_8Click();
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kRemark, 7), K("비고만"));
  F().btn_n_pnl_8Click();
  EXPECT_EQ(Questions(), 2u);
}

// A save of what the control points hold (their project file, their workbook) with answers or
// remarks changed on the page and not applied asks first, naming its buttons as they are labelled:
// 예 applies and saves them, 아니요 saves without them and says so, and the change then still
// counts as unsaved work; 취소 saves nothing and applies nothing.
TEST_F(ChecklistTest, ASaveWithUnappliedChangesAsksToApplyThem) {
  const std::string question =
      K("A 체크리스트에 적용하지 않은 변경이 있습니다.\n\n적용하고 저장하시겠습니까?\n(예: 적용하고 저장합니다. 아니요: "
        "적용하지 않고 저장합니다. 취소: 저장하지 않습니다.)");
  const std::string told = K("A 체크리스트의 변경은 적용하지 않아 저장하지 않았습니다.");
  struct Case {
    const char* name;
    void (TF1::*save)();
    const char* file;
    bool yes;
  };
  const Case cases[] = {
      {"project, Yes", &TF1::AdvGlowButton5Click, "yes.ZQG", true},
      {"project, No", &TF1::AdvGlowButton5Click, "no.ZQG", false},
      {"workbook, Yes", &TF1::AdvGlowButton30Click, "yes.XLS", true},
      {"workbook, No", &TF1::AdvGlowButton30Click, "no.XLS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowChecklistOfFirstPointAsStored();
    ui_.records.clear();
    F().GridCLDblClickCell(2, grid_cl::kAnswer);                // 예 → 아니오, not applied
    F().GridCL.SetCell(grid_cl::kRemark, 4, K("재측량 필요"));  // typed, not applied
    ui_.save_file_answers.push_back(Work(c.file));
    ui_.yes_no_cancel_answers.push_back(c.yes ? Ui::Answer::Yes : Ui::Answer::No);
    (F().*c.save)();
    EXPECT_EQ(Texts(ScriptedUi::Kind::Question), std::vector<std::string>{question});
    const TCPTail& a = ControlPointSet.Points[0];
    EXPECT_EQ(a.Answers[1], c.yes ? 0 : 1);
    EXPECT_EQ(text_of(a.Remarks[3]), c.yes ? K("재측량 필요") : "");
    const std::vector<std::string> messages = Texts(ScriptedUi::Kind::MessageBox);
    ASSERT_FALSE(messages.empty());
    if (c.yes) {
      EXPECT_NE(messages.back(), told);
      EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 2), K("아니오"));
    } else {
      EXPECT_EQ(messages.back(), told);
      EXPECT_EQ(ui_.records.back().caption, K("주의"));
      EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 2), K("아니오"));  // still shown, to apply later
    }
    if (c.save == &TF1::AdvGlowButton5Click) {
      // The file holds what the answer chose.
      std::ifstream in(Work(c.file), std::ios::binary);
      TControlPointSet saved;
      ASSERT_TRUE(load_control_point(in, saved).ok());
      ASSERT_FALSE(saved.Points.empty());
      EXPECT_EQ(saved.Points[0].Answers[1], c.yes ? 0 : 1);
      EXPECT_EQ(text_of(saved.Points[0].Remarks[3]), c.yes ? K("재측량 필요") : "");
      // Saved with everything, nothing is left unsaved; without the change, closing still asks.
      if (c.yes) {
        EXPECT_FALSE(F().DataModified.Of(dkControlPoint));
      } else {
        EXPECT_FALSE(F().FormCloseQuery());
      }
    }
  }
  // 취소: no file is written, nothing is applied or told, and the change stays unsaved.
  for (void (TF1::*save)() : {&TF1::AdvGlowButton5Click, &TF1::AdvGlowButton30Click}) {
    ShowChecklistOfFirstPointAsStored();
    ui_.records.clear();
    F().GridCLDblClickCell(2, grid_cl::kAnswer);
    const auto file = Work(save == &TF1::AdvGlowButton5Click ? "cancelled.ZQG" : "cancelled.XLS");
    ui_.save_file_answers.push_back(file);
    ui_.yes_no_cancel_answers.push_back(Ui::Answer::Cancel);
    (F().*save)();
    EXPECT_EQ(Texts(ScriptedUi::Kind::Question), std::vector<std::string>{question});
    EXPECT_TRUE(Texts(ScriptedUi::Kind::MessageBox).empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ControlPointSet.Points[0].Answers[1], 1);
    EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 2), K("아니오"));
    EXPECT_FALSE(F().FormCloseQuery());
  }
  // Nothing changed on the page: no question.
  ShowChecklistOfFirstPointAsStored();
  ui_.records.clear();
  ui_.save_file_answers.push_back(Work("plain.ZQG"));
  F().AdvGlowButton5Click();
  EXPECT_TRUE(Texts(ScriptedUi::Kind::Question).empty());
  // Cancelling the save dialog applies nothing and asks nothing.
  F().GridCLDblClickCell(2, grid_cl::kAnswer);
  F().AdvGlowButton5Click();
  EXPECT_TRUE(Texts(ScriptedUi::Kind::Question).empty());
  EXPECT_EQ(ControlPointSet.Points[0].Answers[1], 1);
}

// A switch to a public kind fills the checklist page anew: answers changed there and not applied
// are asked about first, as leaving the point does. The cadastral kind's tabs leave the page as it is.
TEST_F(ChecklistTest, SwitchingKindsWithChangesAsks) {
  F().GridCLDblClickCell(4, grid_cl::kAnswer);
  // 취소 keeps the kind, its page and the point as shown.
  ui_.yes_no_cancel_answers.push_back(Ui::Answer::Cancel);
  F().btnSH->click();
  EXPECT_EQ(Questions(), 1u);
  EXPECT_TRUE(F().btnSG->isChecked());
  EXPECT_FALSE(F().btnSH->isChecked());
  EXPECT_EQ(F().PagerTag, dkControlPoint);
  EXPECT_TRUE(F().aPager1->isTabVisible(pgChecklist));
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 4), K("아니오"));
  EXPECT_EQ(ControlPointSet.Points[0].Answers[3], 1);
  ui_.records.clear();
  F().btnSJClick();
  EXPECT_EQ(Questions(), 0u);
  ui_.yes_no_cancel_answers.push_back(Ui::Answer::Yes);
  F().btnSGClick();
  EXPECT_EQ(Questions(), 1u);
  EXPECT_EQ(ControlPointSet.Points[0].Answers[3], 0);
  EXPECT_TRUE(F().DataModified.Of(dkControlPoint));
  // No leaves the point as stored.
  F().GridCLDblClickCell(6, grid_cl::kAnswer);
  ui_.yes_no_cancel_answers.push_back(Ui::Answer::No);
  F().btnSHClick();
  EXPECT_EQ(Questions(), 2u);
  EXPECT_EQ(ControlPointSet.Points[0].Answers[5], 1);
  EXPECT_FALSE(F().DataModified.Of(dkStatus));  // the applied change stays with its own kind
  EXPECT_TRUE(F().DataModified.Of(dkControlPoint));
  F().btnSGClick();
  EXPECT_EQ(Questions(), 2u);
  EXPECT_TRUE(F().DataModified.Of(dkControlPoint));
}

TEST_F(ChecklistTest, ALongRemarkIsCutOnAWholeCharacter) {
  const std::string remark = K("가나다라마바사아자차카타파하가나다라마바");  // 20 syllables, 40 bytes
  ASSERT_EQ(remark.size(), 40u);
  F().GridCL.SetCell(grid_cl::kRemark, 1, remark);
  F().btn_pnl_8_applyClick();
  const std::string_view stored = text_of(ControlPointSet.Points[0].Remarks[0]);
  EXPECT_EQ(stored, remark.substr(0, 32));
  // Odd lengths: a one-byte character first leaves a whole syllable out.
  F().GridCL.SetCell(grid_cl::kRemark, 2, "a" + remark);
  F().btn_pnl_8_applyClick();
  EXPECT_EQ(text_of(ControlPointSet.Points[0].Remarks[1]), "a" + remark.substr(0, 30));
  // The editor itself keeps no more than 32 bytes either.
  EXPECT_EQ(F().GridCLView->Model()->Roles().max_bytes(grid_cl::kRemark, 1), 32u);
}

TEST_F(ChecklistTest, OnlyRemarksAreEditable) {
  EXPECT_TRUE(F().GridCLCanEditCell(1, grid_cl::kRemark));
  EXPECT_FALSE(F().GridCLCanEditCell(0, grid_cl::kRemark));
  EXPECT_FALSE(F().GridCLCanEditCell(1, grid_cl::kAnswer));
  EXPECT_FALSE(F().GridCLCanEditCell(1, grid_cl::kItem));
  F().SyncGridViews();
  StringGridModel* model = F().GridCLView->Model();
  EXPECT_TRUE(model->flags(model->index(0, grid_cl::kRemark)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->flags(model->index(0, grid_cl::kAnswer)) & Qt::ItemIsEditable);
  // A double click elsewhere than the answers changes nothing.
  F().GridCLDblClickCell(1, grid_cl::kRemark);
  F().GridCLDblClickCell(0, grid_cl::kAnswer);
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 1), K("예"));
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 0), K("확인"));
}

TEST_F(ChecklistTest, NoPointShownClearsThePage) {
  F().ShowChecklistPoint(7);
  EXPECT_EQ(Current(), "0");
  EXPECT_EQ(TF1::Text(F().lbl_a_pnl_8), "0");
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(TF1::Text(F().ed_8_DtStart), "");
  EXPECT_EQ(TF1::Text(F().ed_8_DtEnd), "");
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 1), "");
  // Apply and the question do nothing without a point.
  F().GridCL.SetCell(grid_cl::kAnswer, 1, K("아니오"));
  F().btn_pnl_8_applyClick();
  F().ConfirmChecklistChanges();
  EXPECT_TRUE(ui_.records.empty());
  EXPECT_EQ(ControlPointSet.Points[0].Answers[0], 1);
}

}  // namespace
}  // namespace quorvi::test

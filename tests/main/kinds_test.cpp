// The data kinds and the switches between them.
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <utility>

#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid1.h"
#include "pages/grid2.h"
#include "pages/grid3.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "survey/data_sets.h"

namespace quorvi::test {
namespace {

class KindsTest : public MainWindowTest {
 protected:
  std::vector<int> VisibleTabs() const {
    std::vector<int> out;
    for (int i = 0; i < kPageCount; ++i) {
      if (window_->aPager1->isTabVisible(i)) out.push_back(i);
    }
    return out;
  }
};

TEST_F(KindsTest, EachKindShowsItsTabsAndButtons) {
  struct Case {
    void (TF1::*command)();
    std::vector<int> tabs;
    int page;
    int tag;
    bool printer_setup;
    bool limit_columns_hidden;
  };
  const Case cases[] = {
      {&TF1::btnSHClick, {5, 6, 8}, 5, 2, false, true},
      {&TF1::btnSJClick, {0, 1, 2, 3, 4}, 0, 3, true, true},  // the cadastral kind leaves the columns
      {&TF1::btnSGClick, {5, 6, 7, 8}, 5, 1, false, false},
  };
  // The program starts in the control-point kind, looking as a switch to it leaves it.
  EXPECT_FALSE(F().btn_PrtSetting->isVisibleTo(&F()));
  for (const Case& c : cases) {
    (F().*c.command)();
    EXPECT_EQ(VisibleTabs(), c.tabs);
    EXPECT_EQ(F().aPager1->currentIndex(), c.page);
    EXPECT_EQ(F().PagerTag, c.tag);
    EXPECT_EQ(F().btn_PrtSetting->isVisibleTo(&F()), c.printer_setup);
    EXPECT_EQ(F().GridChk.ColHidden(grid_chk::kHorizontalSd), c.limit_columns_hidden);
    EXPECT_EQ(F().GridChk.ColHidden(grid_chk::kVerticalSd), c.limit_columns_hidden);
    const int checked = (F().btnSG->isChecked() ? 1 : 0) + (F().btnSH->isChecked() ? 1 : 0) + (F().btnSJ->isChecked() ? 1 : 0);
    EXPECT_EQ(checked, 1);
  }
}

// Whatever kind came before, the kind's tabs stand side by side from the strip's left end, none
// scrolled out of sight, and the page the kind starts on is active.
TEST_F(KindsTest, EverySwitchShowsTheKindsTabsFromTheLeftEnd) {
  struct Kind {
    const char* name;
    void (TF1::*command)();
    std::vector<int> tabs;
    int page;
  };
  const Kind kinds[] = {{"control point", &TF1::btnSGClick, {5, 6, 7, 8}, 5},
                        {"status", &TF1::btnSHClick, {5, 6, 8}, 5},
                        {"cadastral", &TF1::btnSJClick, {0, 1, 2, 3, 4}, 0}};
  auto check = [&](const Kind& k, const std::string& how) {
    ProcessEvents();
    QTabBar* bar = F().aPager1;
    EXPECT_EQ(VisibleTabs(), k.tabs) << how;
    EXPECT_EQ(bar->currentIndex(), k.page) << how;
    int left = 0;
    for (int tab : k.tabs) {
      const QRect r = bar->tabRect(tab);
      EXPECT_TRUE(bar->rect().contains(r)) << how << ": tab " << tab << " at " << r.x() << "," << r.width();
      EXPECT_EQ(r.left(), left) << how << ": tab " << tab;
      left = r.right() + 1;
    }
    for (const QToolButton* scroll : bar->findChildren<QToolButton*>()) {
      EXPECT_FALSE(scroll->isVisible()) << how << ": a scroll button is shown";
    }
  };
  check(kinds[0], "at start");
  for (const Kind& from : kinds) {
    for (const Kind& to : kinds) {
      (F().*from.command)();
      check(from, std::string("to ") + from.name);
      (F().*to.command)();
      check(to, std::string(from.name) + " to " + to.name);
    }
  }
  const int sequence[] = {2, 1, 0, 2, 0, 1, 1, 2, 2, 0};
  std::string how = "sequence";
  for (int k : sequence) {
    (F().*kinds[k].command)();
    how += std::string(" > ") + kinds[k].name;
    check(kinds[k], how);
  }
}

TEST_F(KindsTest, SwitchingKeepsBothDataSetsAndRebuildsThePages) {
  OpenPublic(TestData() / "survey" / "sample.CDF");
  const std::string grid_row = F().Grid2.Cell(grid2::kN, 1);
  F().GridCL.SetCell(grid_cl::kRemark, 1, "typed");
  ui_.yes_no_cancel_answers.push_back(Ui::Answer::No);  // "자료가 변경되었습니다": not applied
  F().btnSHClick();
  const auto elt = Work("status.ELT");
  WriteElt(elt, NumberedObservations(3));
  OpenPublic(elt);
  EXPECT_EQ(F().Grid2.RowCount(), 4);
  EXPECT_EQ(LayerPointCount(F().StatusDrawingFrame, "_MeasPts"), 3);

  F().btnSGClick();
  EXPECT_EQ(ControlPointSet.SessionCount, 4);
  EXPECT_EQ(StatusSet.ObservationCount, 3);
  EXPECT_EQ(F().Grid2.RowCount(), 5);
  EXPECT_EQ(F().Grid2.Cell(grid2::kN, 1), grid_row);
  EXPECT_EQ(F().Grid3.RowCount(), 3);
  EXPECT_EQ(TF1::Text(F().lbl_a_pnl_8), "2");
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kRemark, 1), "");  // an unapplied remark does not survive the switch
  EXPECT_EQ(LayerPointCount(F().ControlPointDrawingFrame, "_MeasPts"), 4);
  EXPECT_NE(F().Grid2.Cell(grid2::kHrms, 1), "");  // the check ran again

  F().btnSHClick();
  EXPECT_EQ(F().Grid2.RowCount(), 4);
  EXPECT_EQ(F().Grid2.Cell(grid2::kPointName, 3), "P3");
}

// What the user typed into the VRS record's header stays with its kind's data through any
// switches; a new file of the kind empties it.
TEST_F(KindsTest, EachPublicKindKeepsItsTypedHeader) {
  auto header = [&] {
    std::vector<std::string> out;
    for (QLineEdit* e : {F().Edit5, F().Edit3, F().Edit2, F().Edit13}) out.push_back(TF1::Text(e));
    return out;
  };
  auto type = [&](const std::string& tag) {
    for (QLineEdit* e : {F().Edit5, F().Edit3, F().Edit2, F().Edit13}) {
      TF1::SetText(e, K("입력 ") + tag + e->objectName().toStdString());
    }
    return header();
  };
  OpenPublic(TestData() / "survey" / "sample.CDF");
  const auto control_point = type("cp");
  const std::string date = TF1::Text(F().Edit4);
  F().btnSHClick();
  EXPECT_EQ(header(), std::vector<std::string>(4));  // nothing typed for the status kind yet
  const auto status = type("st");  // typed with no status data loaded
  F().btnSJClick();
  F().btnSGClick();
  EXPECT_EQ(header(), control_point);
  EXPECT_EQ(TF1::Text(F().Edit4), date);  // the date comes from the data, as before
  F().btnSGClick();
  EXPECT_EQ(header(), control_point);
  F().btnSHClick();
  EXPECT_EQ(header(), status);
  F().btnSJClick();
  F().btnSHClick();
  EXPECT_EQ(header(), status);

  F().btnSGClick();
  OpenPublic(TestData() / "survey" / "sample.CDF");  // replaces the data: its header goes with it
  EXPECT_EQ(header(), std::vector<std::string>(4));
  F().btnSHClick();
  EXPECT_EQ(header(), status);
}

TEST_F(KindsTest, ClearingThePublicPagesKeepsTheData) {
  OpenPublic(TestData() / "survey" / "sample.CDF");
  for (QLineEdit* e : {F().Edit5, F().Edit2, F().Edit3, F().Edit13, F().Edit7, F().Edit11}) TF1::SetText(e, "x");
  F().DataModified.Changed(dkControlPoint, kHeaderChanged);
  F().ClearDataSets(dkSharedPages);
  EXPECT_EQ(ControlPointSet.SessionCount, 4);
  // The pages alone hold nothing of their own: the kind's work stays unsaved with its data.
  EXPECT_TRUE(F().DataModified.Of(dkControlPoint));
  for (QLineEdit* e : {F().Edit5, F().Edit4, F().Edit3, F().Edit2, F().Edit1, F().Edit6, F().Edit13}) {
    EXPECT_EQ(TF1::Text(e), "") << e->objectName().toStdString();
  }
  EXPECT_EQ(TF1::Text(F().Edit7), "x");
  EXPECT_EQ(TF1::Text(F().Edit11), "x");
  for (int c = 0; c < grid2::kColumnCount; ++c) EXPECT_EQ(F().Grid2.Cell(c, 1), "") << c;
  EXPECT_EQ(F().Grid2X.Cell(grid2::kRowNumber, 1), "");
  EXPECT_EQ(F().Grid3.Cell(grid3::kPointName, 1), "");
  EXPECT_EQ(F().GridCL.Cell(grid_cl::kAnswer, 1), "");
  EXPECT_NE(F().GridCL.Cell(grid_cl::kItem, 1), "");  // the item texts stay
  EXPECT_EQ(LayerPointCount(F().ControlPointDrawingFrame, "_MeasPts"), 0);
}

TEST_F(KindsTest, ClearingAKindEmptiesItsDataSet) {
  OpenPublic(TestData() / "survey" / "sample.CDF");
  F().ClearDataSets(dkControlPoint);
  EXPECT_EQ(ControlPointSet.SessionCount, 0);
  EXPECT_EQ(ControlPointSet.PointCount, 0);
  EXPECT_EQ(std::string(ControlPointSet.Ellipsoid), "");
  EXPECT_FALSE(F().ControlPointPath.empty());  // the path stays: the next open asks again

  OpenCadastralObservations(3);
  F().NetworkRtkPage = 1;
  F().ClearDataSets(dkCadastral);
  EXPECT_EQ(CadastralSet.ObservationCount, 0);
  EXPECT_EQ(F().Grid1.Cell(grid1::kPointName, 1), "");
  EXPECT_EQ(F().NetworkRtkPage, -1);
  EXPECT_EQ(F().SingleBaseRtkPage, -1);
}

}  // namespace
}  // namespace quorvi::test

// The three data kinds: clearing a kind and switching between them.
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

#include "main/grid_view.h"
#include "main/tf1.h"
#include "main/tf1_data.h"
#include "main/wait_guard.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "survey/data_sets.h"

namespace quorvi {

void TF1::SetKindButtons(int kind) {
  btnSG->setChecked(kind == dkControlPoint);
  btnSH->setChecked(kind == dkStatus);
  btnSJ->setChecked(kind == dkCadastral);
}

int TF1::ActiveKind() const {
  if (btnSG->isChecked()) return dkControlPoint;
  if (btnSH->isChecked()) return dkStatus;
  if (btnSJ->isChecked()) return dkCadastral;
  return 0;
}

bool TF1::KindLoaded(int kind) const {
  switch (kind) {
    case dkControlPoint: return Present(ControlPointPath);
    case dkStatus: return Present(StatusPath);
    case dkCadastral: return Present(CadastralPath);
    default: return false;
  }
}

void TF1::ShowTabs(std::initializer_list<int> shown, int active) {
  auto is_shown = [&](int page) { return std::find(shown.begin(), shown.end(), page) != shown.end(); };
  {
    // The tab bar hears nothing of the changes of visibility: hiding the current tab would make it
    // choose some other page by itself, and the panels would follow that choice. The old tabs go
    // before the new ones come (all but the page to show, so that the bar always has a tab): with
    // both kinds' tabs at once the strip scrolls, and it does not scroll back when the old ones go.
    const QSignalBlocker quiet(aPager1);
    aPager1->setTabVisible(active, true);
    for (int page = 0; page < kPageCount; ++page) {
      if (!is_shown(page)) aPager1->setTabVisible(page, false);
    }
    for (int page : shown) aPager1->setTabVisible(page, true);
    // A change of visibility alone leaves the tabs where they were laid out before (a tab just
    // shown keeps an empty place); setting a text lays out the whole strip again.
    aPager1->setTabText(active, aPager1->tabText(active));
  }
  if (aPager1->currentIndex() != active) {
    aPager1->setCurrentIndex(active);
  } else if (current_page_ != active) {
    PageChosen(active);  // the bar chose the page itself while it was not heard
  }
}

void TF1::ClearDataSets(int kind) {
  DataModified = 0;
  if (kind == dkCadastral) {
    CadastralSet.Clear();
    Grid1.ClearRowsFrom(1);
    LoadDocumentTemplates();
    return;
  }
  if (kind == dkControlPoint) ControlPointSet.Clear();
  if (kind == dkStatus) StatusSet.Clear();
  // The typed header of the VRS record belongs to the data shown; the receiver edits stay.
  for (QLineEdit* edit : {Edit5, Edit4, Edit3, Edit2, Edit1, Edit6, Edit13}) SetText(edit, "");
  Grid2.ClearRowsFrom(1);
  Grid2X.ClearRowsFrom(1);
  Grid3.ClearRowsFrom(1);
  GridCL.ClearColumnFrom(grid_cl::kAnswer, 1);
  GridCL.ClearColumnFrom(grid_cl::kRemark, 1);
  SyncGridViews();
  LoadDocumentTemplate(9);
}

void TF1::SwitchToPublicKind(int kind) {
  WaitGuard wait(PnlMsg);
  ClearDataSets(100);
  const bool control_point = kind == dkControlPoint;
  SetKindButtons(kind);
  btn_PrtSetting->setVisible(false);
  if (control_point) {
    ShowTabs({pgVrsRecord, pgResults, pgChecklist, pgDrawing}, pgVrsRecord);
  } else {
    ShowTabs({pgVrsRecord, pgResults, pgDrawing}, pgVrsRecord);
  }
  // The dispersion limits apply to control points only.
  GridChk.SetColHidden(grid_chk::kHorizontalSd, !control_point);
  GridChk.SetColHidden(grid_chk::kVerticalSd, !control_point);
  PagerTag = kind;
  if (KindLoaded(kind)) {
    ShowPublicData(kind);
    btn_chk_Pnl_6Click();
  }
}

void TF1::btnSGClick() {
  Protect([&] { SwitchToPublicKind(dkControlPoint); });
}

void TF1::btnSHClick() {
  Protect([&] { SwitchToPublicKind(dkStatus); });
}

void TF1::btnSJClick() {
  Protect([&] {
    WaitGuard wait(PnlMsg);
    SetKindButtons(dkCadastral);
    btn_PrtSetting->setVisible(true);
    ShowTabs({pgSurveyData, pgSurveyBook, pgNetworkRtk, pgSingleBaseRtk, pgElevationBook}, pgSurveyData);
    PagerTag = dkCadastral;
  });
}

}  // namespace quorvi

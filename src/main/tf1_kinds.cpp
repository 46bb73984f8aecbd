// The three data kinds: clearing a kind and switching between them.
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <tuple>

#include "main/grid_view.h"
#include "main/tf1.h"
#include "main/tf1_data.h"
#include "main/vrs_header_edits.h"
#include "main/wait_guard.h"
#include "pages/checklist.h"
#include "pages/grid_chk.h"
#include "pages/grid_cl.h"
#include "platform/window_messages.h"
#include "survey/data_sets.h"

namespace quorvi {

void TF1::SetKindButtons(TDataKind kind) {
  btnSG->setChecked(kind == dkControlPoint);
  btnSH->setChecked(kind == dkStatus);
  btnSJ->setChecked(kind == dkCadastral);
}

TDataKind TF1::ActiveKind() const {
  if (btnSG->isChecked()) return dkControlPoint;
  if (btnSH->isChecked()) return dkStatus;
  if (btnSJ->isChecked()) return dkCadastral;
  return dkNone;
}

bool TF1::KindLoaded(TDataKind kind) const {
  switch (kind) {
    case dkControlPoint: return Present(ControlPointPath);
    case dkStatus: return Present(StatusPath);
    case dkCadastral: return Present(CadastralPath);
    default: return false;
  }
}

KindWork TF1::WorkOf(TDataKind kind, FileKind file_kind) const {
  unsigned lost = DataModified.Changes(kind);
  // A survey file brings no limits and no receiver: those on the page stay through its read. A
  // project file brings its own in their place.
  if (file_kind != FileKind::Project) lost &= ~unsigned{kSharedChanged};
  // Answers changed on the checklist page and not applied go with the points they were typed for.
  if (kind == dkControlPoint) {
    const TCPTail* point = ShownChecklistPoint();
    if (point != nullptr && ChecklistDiffers(GridCL, *point)) lost |= kChecklistChanged;
  }
  return {KindLoaded(kind), lost};
}

std::string TF1::ReplaceQuestion(TDataKind kind, KindWork work) const {
  if (work.lost == kNoChange) return window_message(WindowMessage::ReplaceData);
  std::string text =
      window_message(work.data ? WindowMessage::ReplaceDataAndUnsaved : WindowMessage::ReplaceUnsaved);
  const auto item = [&](unsigned change, WindowMessage what) {
    if ((work.lost & change) == 0) return;
    text += "\n- ";
    text += window_message(what);
  };
  item(kHeaderChanged, kind == dkCadastral ? WindowMessage::UnsavedDocumentHeaders : WindowMessage::UnsavedVrsHeader);
  item(kChecklistChanged, WindowMessage::UnsavedChecklist);
  item(kSharedChanged, WindowMessage::UnsavedLimitsAndReceiver);
  text += "\n\n";
  text += window_message(WindowMessage::ContinueReplace);
  return text;
}

namespace {

std::string* PathOf(TF1& form, TDataKind kind) {
  switch (kind) {
    case dkControlPoint: return &form.ControlPointPath;
    case dkStatus: return &form.StatusPath;
    case dkCadastral: return &form.CadastralPath;
    default: return nullptr;
  }
}

}  // namespace

KindReplacement TF1::ReplacementSteps(TDataKind kind, FileKind file_kind, const FileDialogRequest& request) {
  KindReplacement steps;
  steps.choose_file = [this, file_kind, request] { return OpenFileDialog(file_kind, request); };
  steps.work = [this, kind, file_kind] { return WorkOf(kind, file_kind); };
  steps.ask = [this, kind](KindWork work) {
    return ui_.ask_yes_no(window_message_caption(WindowMessage::ReplaceData), ReplaceQuestion(kind, work));
  };
  steps.clear = [this, kind] { ClearDataSets(kind); };
  steps.name = [this, kind](const std::filesystem::path& file) {
    if (std::string* path = PathOf(*this, kind)) *path = file.string();
    NameProject(kind, file);
  };
  steps.show = [this, kind] {
    ShowFirstPageOf(kind);
    if (kind == dkCadastral) {
      ShowCadastralData();
    } else {
      ShowPublicData(kind);
      CheckShownRows();
    }
  };
  steps.mark_saved = [this, kind] { DataModified.Replaced(kind); };
  return steps;
}

void TF1::ReplaceKindWork(FileKind file_kind, const KindReplacement& steps) {
  if (const auto file = ReplaceKind(steps)) RememberFolder(file_kind, *file);
}

void TF1::ShowFirstPageOf(TDataKind kind) { SetActivePage(kind == dkCadastral ? pgSurveyData : pgVrsRecord); }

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

namespace {

// The header edits of page 5 that belong to the data shown (typed, or filled from the data), in
// the table's order; the receiver edits are shared by both kinds.
constexpr auto kTypedHeaderEdits = [] {
  std::array<QLineEdit* TF1::*, std::tuple_size_v<decltype(TF1::TypedHeader::texts)>> edits{};
  std::size_t n = 0;
  for (const VrsHeaderEdit& h : kVrsHeaderEdits) {
    if (h.role != VrsHeaderRole::kReceiver) edits.at(n++) = h.edit;  // more than the array holds: no constant
  }
  return edits;
}();
// Fewer such entries in the table would leave members of no edit here.
static_assert(std::all_of(kTypedHeaderEdits.begin(), kTypedHeaderEdits.end(), [](auto edit) { return edit != nullptr; }),
              "the header table has fewer edits of the data shown than TF1::TypedHeader holds");

}  // namespace

void TF1::ClearDataSets(TDataKind kind) {
  // What the cleared kind had unsaved is gone with its data; another kind's stays unsaved, and
  // the shared pages alone (a switch) hold nothing of their own.
  DataModified.Replaced(kind);
  // The project named the data cleared.
  if (const auto index = DataKindIndex(kind)) project_files_[*index].clear();
  // The cursor's position and a row's RMS belong to what was shown.
  SetText(StatusPanel0, "");
  SetText(StatusPanel1, "");
  if (kind == dkCadastral) {
    CadastralSet.Clear();
    Grid1.ClearRowsFrom(1);
    Grid1.SetRowCount(1);
    RtkRows.Clear();
    ClearPointDrawing(SurveyFrame, edTextHt);
    LoadDocumentTemplates();
    return;
  }
  if (kind == dkControlPoint) ControlPointSet.Clear();
  if (kind == dkStatus) {
    StatusSet.Clear();
    ClearPointDrawing(StatusDrawingFrame, edTexElttHt);
  }
  if (kind == dkControlPoint || kind == dkStatus) TypedHeaderOf(kind) = {};
  // The header of the VRS record belongs to the data shown; the receiver edits stay. A switch
  // keeps what was typed for its kind before this clears it.
  for (const VrsHeaderEdit& h : kVrsHeaderEdits) {
    if (h.role != VrsHeaderRole::kReceiver) SetText(this->*h.edit, "");
  }
  SetHeightMethod(AntennaHeightMethod::kVertical);
  // The grids go back to their header rows, as at the start: no empty rows of earlier data stay.
  for (StringGrid* grid : {&Grid2, &Grid2X, &Grid3}) {
    grid->ClearRowsFrom(1);
    grid->SetRowCount(1);
  }
  GridCL.ClearColumnFrom(grid_cl::kAnswer, 1);
  GridCL.ClearColumnFrom(grid_cl::kRemark, 1);
  ShowChecklistPoint(-1);
  LoadDocumentTemplate(tcControlPointDrawing);
  ShowLabelHeight(edTexCdftHt, "");
}

TF1::TypedHeader& TF1::TypedHeaderOf(TDataKind kind) { return typed_headers_[kind == dkStatus ? 1 : 0]; }

void TF1::KeepTypedHeader() {
  TypedHeader& kept = TypedHeaderOf(header_kind_);
  for (std::size_t i = 0; i < kept.texts.size(); ++i) kept.texts[i] = Text(this->*kTypedHeaderEdits[i]);
  kept.height_method = CurrentHeightMethod();
}

void TF1::ShowTypedHeader(TDataKind kind) {
  const TypedHeader& kept = TypedHeaderOf(kind);
  for (std::size_t i = 0; i < kept.texts.size(); ++i) SetText(this->*kTypedHeaderEdits[i], kept.texts[i]);
  SetHeightMethod(kept.height_method);
  header_kind_ = kind;
}

bool TF1::WorkUnsaved() const {
  for (const TDataKind kind : {dkControlPoint, dkStatus, dkCadastral}) {
    unsigned changes = DataModified.Changes(kind);
    // A limit or a receiver that only a project save keeps is lost with the window where a kind
    // holds data to save it with; without data there is no project of the kind to keep it in.
    if (!KindLoaded(kind)) changes &= ~unsigned{kSharedChanged};
    if (changes != kNoChange) return true;
  }
  const TCPTail* point = ShownChecklistPoint();
  return point != nullptr && ChecklistDiffers(GridCL, *point);
}

void TF1::SwitchToPublicKind(TDataKind kind) {
  // The checklist page is filled anew: what was changed there and not applied is asked about
  // first, as leaving the point does; stepping back keeps the kind and the point shown.
  if (!ConfirmChecklistChanges()) {
    SetKindButtons(PagerTag);
    return;
  }
  WaitGuard wait(messages_, PnlMsg);
  KeepTypedHeader();
  ClearDataSets(dkSharedPages);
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
    CheckShownRows();
  }
  // The header as the kind showed it when it was left: its own texts, times and method over the
  // times just filled from its data.
  ShowTypedHeader(kind);
}

void TF1::btnSGClick() {
  Protect([&] { SwitchToPublicKind(dkControlPoint); });
}

void TF1::btnSHClick() {
  Protect([&] { SwitchToPublicKind(dkStatus); });
}

void TF1::btnSJClick() {
  Protect([&] {
    WaitGuard wait(messages_, PnlMsg);
    SetKindButtons(dkCadastral);
    btn_PrtSetting->setVisible(true);
    ShowTabs({pgSurveyData, pgSurveyBook, pgNetworkRtk, pgSingleBaseRtk, pgElevationBook}, pgSurveyData);
    PagerTag = dkCadastral;
  });
}

}  // namespace quorvi

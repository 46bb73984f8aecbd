// The project-file commands of the toolbar and the commands that open the dialogs.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "main/dialog_runner.h"
#include "main/tf1.h"
#include "main/tf1_data.h"
#include "main/vrs_header_edits.h"
#include "main/wait_guard.h"
#include "pages/grid_chk.h"
#include "platform/codepage.h"
#include "survey/cadastral_file.h"
#include "survey/control_point_file.h"
#include "survey/status_file.h"

namespace quorvi {

namespace {

// The extension of a kind's project file.
const char* ProjectExtension(TDataKind kind) {
  if (kind == dkControlPoint) return "ZQG";
  if (kind == dkStatus) return "ZQH";
  return "ZQJ";
}

// The file dialog of a kind's project file: the open dialog has no default extension, the save
// dialog adds it.
FileDialogRequest ProjectRequest(TDataKind kind, bool save) {
  const char* filter = "지적 데이터 파일(*.ZQJ)|*.ZQJ";
  if (kind == dkControlPoint) {
    filter = "공공기준점 데이터 파일(*.ZQG)|*.ZQG";
  } else if (kind == dkStatus) {
    filter = "공공현황 데이터 파일(*.ZQH)|*.ZQH";
  }
  FileDialogRequest request;
  request.filter = cp949(filter);
  request.filter_index = 1;
  if (save) request.default_extension = ProjectExtension(kind);
  return request;
}

}  // namespace

// ---- the texts of page 5 as the project files carry them ------------------------------------

// The project files keep the limits in the order of the limits row.
static_assert(kLimitTextCount == grid_chk::kLimitCount);

LimitTexts TF1::CurrentLimitTexts() const {
  LimitTexts limits;
  for (int i = 0; i < kLimitTextCount; ++i) {
    limits[static_cast<std::size_t>(i)] = GridChk.Cell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow);
  }
  return limits;
}

VrsHeaderTexts TF1::CurrentHeaderTexts() const {
  VrsHeaderTexts headers;
  for (const VrsHeaderEdit& h : kVrsHeaderEdits) headers[static_cast<std::size_t>(h.field)] = Text(this->*h.edit);
  return headers;
}

AntennaHeightMethod TF1::CurrentHeightMethod() const {
  return rb2 != nullptr && rb2->isChecked() ? AntennaHeightMethod::kSlant : AntennaHeightMethod::kVertical;
}

void TF1::SetHeightMethod(AntennaHeightMethod method) {
  if (rb1 == nullptr || rb2 == nullptr) return;
  // Only the user's choice is a change of the project: rb2 tells of every change of the pair.
  const QSignalBlocker quiet(rb2);
  (method == AntennaHeightMethod::kSlant ? rb2 : rb1)->setChecked(true);
}

void TF1::HeightMethodChanged() { DataModified.Changed(header_kind_, kHeaderChanged); }

void TF1::SetLimitTexts(const LimitTexts& limits) {
  for (int i = 0; i < kLimitTextCount; ++i) {
    GridChk.SetCell(grid_chk::kFirstLimit + i, grid_chk::kLimitsRow, limits[static_cast<std::size_t>(i)]);
  }
}

void TF1::SetHeaderTexts(const VrsHeaderTexts& headers) {
  for (const VrsHeaderEdit& h : kVrsHeaderEdits) SetText(this->*h.edit, headers[static_cast<std::size_t>(h.field)]);
}

// ---- file dialogs and the names they propose ------------------------------------------------------

std::filesystem::path TF1::StartFolder(FileKind kind) const {
  const std::filesystem::path last = last_folders_.Folder(kind);
  return last.empty() ? std::filesystem::path(QDir::homePath().toStdString()) : last;
}

std::optional<std::filesystem::path> TF1::OpenFileDialog(FileKind kind, FileDialogRequest request) {
  if (request.initial_dir.empty()) request.initial_dir = StartFolder(kind);
  return ui_.open_file_dialog(request);
}

std::optional<std::filesystem::path> TF1::SaveFileDialog(FileKind kind, FileDialogRequest request) {
  if (request.initial_dir.empty()) request.initial_dir = StartFolder(kind);
  return ui_.save_file_dialog(request);
}

void TF1::RememberFolder(FileKind kind, const std::filesystem::path& file) { last_folders_.Remember(kind, file); }

std::filesystem::path TF1::ProposedProjectName(TDataKind kind) const {
  const auto index = DataKindIndex(kind);
  return index ? project_files_[*index].filename() : std::filesystem::path();
}

std::filesystem::path TF1::ProjectStartFolder(TDataKind kind) const {
  const auto index = DataKindIndex(kind);
  const std::filesystem::path folder = index ? project_files_[*index].parent_path() : std::filesystem::path();
  std::error_code ec;
  if (!folder.empty() && folder.is_absolute() && std::filesystem::is_directory(folder, ec)) return folder;
  return StartFolder(FileKind::Project);
}

void TF1::NameProject(TDataKind kind, const std::filesystem::path& file) {
  const auto index = DataKindIndex(kind);
  if (!index) return;
  // A project file keeps its name as it is (a lower-case extension too); a survey file lends its
  // name to the project, with the project's extension.
  const std::string extension = std::string(".") + ProjectExtension(kind);
  std::filesystem::path name = file.filename();
  if (!ascii_iequal(name.extension().string(), extension)) {
    name = file.stem();
    name += extension;
  }
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  project_files_[*index] = (ec ? file : absolute).parent_path() / name;
}

// ---- project files -----------------------------------------------------------------------------

void TF1::AdvGlowButton20Click() {
  Protect([&] {
    const TDataKind kind = ActiveKind();
    if (kind == dkNone) return;
    const FileDialogRequest request = ProjectRequest(kind, false);
    if (kind == dkCadastral) {
      ReplaceCadastralWork(FileKind::Project, request,
                           [&](const std::filesystem::path& path, TMeasurementSet& set, const HeaderRecords& headers) {
                             return LoadCadastralFile(path, ui_, set, headers) == SurveyStatus::Ok;
                           });
      return;
    }
    KindReplacement steps = ReplacementSteps(kind, FileKind::Project, request);
    std::optional<WaitGuard> wait;
    steps.wait = [&] { wait.emplace(messages_, PnlMsg); };
    TControlPointSet control_points;
    TMeasurementSet observations;
    ProjectLoadResult result;
    // A file of which nothing could be read loads nothing and leaves the kind as it was; one cut
    // after its first sections keeps what was read before the cut, as the readers do.
    steps.read = [&](const std::filesystem::path& path) {
      result = kind == dkControlPoint ? LoadControlPointFile(path, ui_, control_points)
                                      : LoadStatusFile(path, ui_, observations);
      const bool no_data = kind == dkControlPoint
                               ? Sessions(control_points).empty() && Points(control_points).empty()
                               : Observations(observations).empty();
      return result.ok() || !no_data || result.limits || result.headers;
    };
    steps.move_in = [&] {
      if (kind == dkControlPoint) {
        ControlPointSet = std::move(control_points);
      } else {
        StatusSet = std::move(observations);
      }
      if (result.limits) SetLimitTexts(*result.limits);
    };
    // The project brings its limits and receiver with its header: then nothing on the page is
    // unsaved in the kind.
    steps.mark_saved = [&] {
      if (result.limits && result.headers) {
        DataModified.Saved(kind);
      } else {
        DataModified.Replaced(kind);
      }
    };
    steps.show = [&] {
      ShowFirstPageOf(kind);
      ShowPublicData(kind);
      // The header as the project keeps it: the date and the work times filled from the sessions
      // only where it holds none. The file's antenna-height method comes with its header texts:
      // vertical when it names none, never the one of the project shown before.
      if (result.headers) {
        VrsHeaderTexts headers = *result.headers;
        const VrsHeaderTexts computed = CurrentHeaderTexts();
        for (const VrsHeaderEdit& h : kVrsHeaderEdits) {
          const auto i = static_cast<std::size_t>(h.field);
          if (h.role == VrsHeaderRole::kFromData && !NotEmpty(headers[i])) headers[i] = computed[i];
        }
        SetHeaderTexts(headers);
        SetHeightMethod(result.height_method);
      }
      CheckShownRows();
    };
    ReplaceKindWork(FileKind::Project, steps);
  });
}

void TF1::AdvGlowButton5Click() {
  Protect([&] {
    const TDataKind kind = ActiveKind();
    if (kind == dkNone) return;
    FileDialogRequest request = ProjectRequest(kind, true);
    request.initial_dir = ProjectStartFolder(kind);
    request.initial_name = ProposedProjectName(kind);
    const auto path = SaveFileDialog(FileKind::Project, request);
    if (!path) return;
    const ChecklistAtSave checklist = kind == dkControlPoint ? ChecklistBeforeSave() : ChecklistAtSave::kWhole;
    if (checklist == ChecklistAtSave::kCancelled) return;
    SurveyStatus status = SurveyStatus::Ok;
    if (kind == dkControlPoint) {
      status = SaveControlPointFile(*path, ui_, CurrentLimitTexts(), CurrentHeaderTexts(), CurrentHeightMethod());
    } else if (kind == dkStatus) {
      status = SaveStatusFile(*path, ui_, CurrentLimitTexts(), CurrentHeaderTexts(), CurrentHeightMethod());
    } else {
      const HeaderRecords headers{SurveyBookHeader, NetworkRtkHeader, SingleBaseRtkHeader, ElevationBookHeader};
      status = SaveCadastralFile(*path, ui_, headers);
    }
    if (status != SurveyStatus::Ok) return;
    DataModified.Saved(kind);
    NameProject(kind, *path);
    RememberFolder(FileKind::Project, *path);
    if (checklist == ChecklistAtSave::kLeftOut) TellChecklistLeftOut();
  });
}

// ---- dialogs -----------------------------------------------------------------------------------

namespace {

// The start of the first cadastral observation, which the header dialogs take as their date. An
// observation the file gave no time is passed over: its zero is no day of the survey. Without any
// time the dialogs keep their own date.
std::optional<TDateTime> FirstObservationStart() {
  for (const TGPSData& d : Observations(CadastralSet)) {
    if (HoldsTime(d.Start)) return d.Start;
  }
  return std::nullopt;
}

}  // namespace

void TF1::AdvGlowButton6Click() {
  Protect([&] {
    int applied = 0;
    if (dialogs_.RunFi4(SurveyBookHeader, applied, FirstObservationStart())) FillSurveyBookPage();
    if (applied != 0) DataModified.Changed(dkCadastral, kHeaderChanged);
  });
}

void TF1::AdvGlowButton8Click() {
  Protect([&] {
    int applied = 0;
    if (dialogs_.RunFi6(NetworkRtkHeader, applied, FirstObservationStart())) FillNetworkRtkFirstPage();
    if (applied != 0) DataModified.Changed(dkCadastral, kHeaderChanged);
  });
}

void TF1::AdvGlowButton2Click() {
  Protect([&] {
    int applied = 0;
    if (dialogs_.RunFi7(SingleBaseRtkHeader, applied, FirstObservationStart())) FillSingleBaseRtkFirstPage();
    if (applied != 0) DataModified.Changed(dkCadastral, kHeaderChanged);
  });
}

void TF1::AdvGlowButton13Click() {
  Protect([&] {
    int applied = 0;
    if (dialogs_.RunFi14(ElevationBookHeader, applied)) FillElevationBookPage();
    if (applied != 0) DataModified.Changed(dkCadastral, kHeaderChanged);
  });
}

void TF1::btn_Pnl_6_Save_DefClick() {
  Protect([&] {
    const VrsHeaderTexts before = CurrentHeaderTexts();
    const auto set_height = [this](const std::string& height) { SetText(Edit11, height); };
    UnsavedReceiverValues unsaved;
    if (dialogs_.RunFivrs(UserReceiverFiles(), ReceiverShown(), set_height, unsaved)) ShowReceiverChoice(unsaved);
    // Both public kinds' project files keep the receiver beside the settings file: a new one needs
    // a save of each.
    if (CurrentHeaderTexts() != before) DataModified.ChangedPublic();
  });
}

void TF1::Panel27Click() {
  Protect([&] {
    const VrsHeaderTexts before = CurrentHeaderTexts();
    UnsavedReceiverValues unsaved;
    if (dialogs_.RunFiRS(UserReceiverFiles(), ReceiverShown(), unsaved)) ShowReceiverChoice(unsaved);
    if (CurrentHeaderTexts() != before) DataModified.ChangedPublic();
  });
}

void TF1::AdvGlowButton14Click() {
  Protect([&] { dialogs_.RunFAbout(); });
}

}  // namespace quorvi

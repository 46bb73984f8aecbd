// The VRS record of page 5 and the results table of page 6, for the two public kinds.
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <vector>

#include "main/tf1.h"
#include "main/tf1_data.h"
#include "main/wait_guard.h"
#include "pages/angle_text.h"
#include "pages/grid2.h"
#include "pages/grid3.h"
#include "pages/grid_fills.h"
#include "pages/regulation_check.h"
#include "platform/codepage.h"
#include "platform/window_messages.h"
#include "survey/control_point_reader.h"
#include "survey/fixed_text.h"
#include "survey/measurement_reader.h"

namespace quorvi {

namespace {

// Grid2 and the work times of page 5 from the rows of a public kind; on a failure every row below
// the header is emptied and the failure shown. Grid2X always ends with Grid2's rows and no marks.
void ShowVrsRows(TF1& form, std::vector<VrsRow> (*rows_of)(), bool group_points, WindowMessage failure) {
  form.Grid2.ClearRowsFrom(1);
  TF1::SetText(form.Edit4, "");
  TF1::SetText(form.Edit1, "");
  TF1::SetText(form.Edit6, "");
  try {
    const WorkTimes times = FillVrsGrid(form.Grid2, rows_of(), GridDecimalFormat(form));
    if (group_points) GroupPointRows(form.Grid2);
    TF1::SetText(form.Edit4, times.date);
    TF1::SetText(form.Edit1, times.start);
    TF1::SetText(form.Edit6, times.end);
  } catch (const std::exception& e) {
    form.Grid2.ClearRowsFrom(1);
    form.Tell(failure, {}, failure_reason(&e));
  } catch (...) {
    form.Grid2.ClearRowsFrom(1);
    form.Tell(failure, {}, failure_reason(nullptr));
  }
  ClearMarks(form.Grid2, form.Grid2X);
}

// Grid3 from the rows of a public kind; on a failure every row below the header is emptied and
// the failure shown.
void ShowResultsRows(TF1& form, std::vector<ResultsRow> (*rows_of)(), WindowMessage failure) {
  form.Grid3.ClearRowsFrom(1);
  try {
    FillResultsGrid(form.Grid3, rows_of(), GridDecimalFormat(form));
  } catch (const std::exception& e) {
    form.Grid3.ClearRowsFrom(1);
    form.Tell(failure, {}, failure_reason(&e));
  } catch (...) {
    form.Grid3.ClearRowsFrom(1);
    form.Tell(failure, {}, failure_reason(nullptr));
  }
}

}  // namespace

void TF1::FillControlPointVrsGrid() {
  ShowVrsRows(*this, [] { return ControlPointVrsRows(ControlPointSet); }, true, WindowMessage::ControlPointVrsRowsFailed);
}

void TF1::FillStatusVrsGrid() {
  ShowVrsRows(*this, [] { return StatusVrsRows(StatusSet); }, false, WindowMessage::StatusVrsRowsFailed);
}

void TF1::FillControlPointResultsGrid() {
  SetText(Pnl_7G, text_of(ControlPointSet.Ellipsoid));
  ShowResultsRows(*this, [] { return ControlPointResultsRows(ControlPointSet); }, WindowMessage::ControlPointResultsRowsFailed);
}

void TF1::FillStatusResultsGrid() {
  if (const auto ellipsoid = StatusEllipsoid(StatusSet)) SetText(Pnl_7G, *ellipsoid);
  ShowResultsRows(*this, [] { return StatusResultsRows(StatusSet); }, WindowMessage::StatusResultsRowsFailed);
}

std::string TF1::FormatDms(int mode, double value) { return quorvi::FormatDms(mode, value); }

void TF1::AdvGlowButton25Click() {
  Protect([&] {
    const bool control_point = btnSG->isChecked();
    const TDataKind kind = control_point ? dkControlPoint : dkStatus;
    FileDialogRequest request;
    request.filter_index = 1;
    request.default_extension = control_point ? "CDF" : "ELT";
    // The status kind reads RAW files too: the same format under the name some receivers give it.
    request.filter = control_point ? cp949("측정 파일(*.CDF)|*.CDF") : cp949("측정 파일(*.ELT)|*.ELT|RAW 파일(*.RAW)|*.RAW");
    KindReplacement steps = ReplacementSteps(kind, FileKind::Survey, request);
    std::optional<WaitGuard> wait;
    steps.wait = [&] { wait.emplace(messages_, PnlMsg); };
    // A file that holds no point, or no observation, is a failed read, told by the reader.
    TControlPointSet control_points;
    TMeasurementSet observations;
    steps.read = [&](const std::filesystem::path& path) {
      if (control_point) return ReadControlPointFile(path, ui_, control_points) == SurveyStatus::Ok;
      return ReadStatusMeasurementFile(path, ui_, observations) == SurveyStatus::Ok;
    };
    steps.move_in = [&] {
      if (control_point) {
        ControlPointSet = std::move(control_points);
      } else {
        StatusSet = std::move(observations);
      }
    };
    ReplaceKindWork(FileKind::Survey, steps);
  });
}

void TF1::ShowPublicData(TDataKind kind) {
  if (kind == dkControlPoint) {
    DrawControlPointSessions();
    FillControlPointVrsGrid();
    FillControlPointResultsGrid();
    ShowChecklistPoint(0);
  } else {
    DrawStatusPoints();
    FillStatusVrsGrid();
    FillStatusResultsGrid();
  }
}

bool TF1::Grid2SelectCell(int col, int row) {
  if (row >= 1) {
    SetText(StatusPanel1, "");
    if (col >= grid2::kPrecisionN && col <= grid2::kPrecisionH) {
      SetText(StatusPanel1,
              "HRms[m]: " + Grid2.Cell(grid2::kHrms, row) + "  VRms[m]: " + Grid2.Cell(grid2::kVrms, row));
    }
  }
  return true;
}

void TF1::Grid2Exit() { SetText(StatusPanel1, ""); }

Qt::Alignment TF1::Grid2GetAlignment(int col, int row) const {
  if (row == 0 || col == grid2::kRowNumber || col == grid2::kPointName) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

Qt::Alignment TF1::Grid3GetAlignment(int col, int row) const {
  if (row == 0 || (col >= grid3::kRowNumber && col <= grid3::kLongitude)) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace quorvi

// The survey data page and the three point drawings.
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QToolButton>
#include <cmath>

#include "frame/frame_paint_box.h"
#include "main/grid_view.h"
#include "main/tf1.h"
#include "main/tf1_data.h"
#include "main/wait_guard.h"
#include "pages/grid1.h"
#include "pages/grid_fills.h"
#include "pages/label_height.h"
#include "platform/codepage.h"
#include "platform/numbers.h"
#include "platform/window_messages.h"
#include "survey/data_sets.h"
#include "survey/fixed_text.h"
#include "survey/measurement_reader.h"

namespace quorvi {

void TF1::FillSurveyGrid() {
  quorvi::FillSurveyGrid(Grid1, CadastralSet, GridDecimalFormat(*this));
  RtkRows.Fill(CadastralSet, GridDecimalFormat(*this));
  if (Grid1View != nullptr) Grid1View->AutoSizeColumns();
}

namespace {

// One point of a point drawing: where it stands and what its label says.
struct DrawnPoint {
  double x;
  double y;
  double z;
  std::string label;
};

std::vector<DrawnPoint> PointsOfKind(TDataKind kind) {
  std::vector<DrawnPoint> points;
  if (kind == dkControlPoint) {
    for (const TCPData2& s : Sessions(ControlPointSet)) {
      points.push_back({s.E, s.N, s.EllHeight, std::string(text_of(s.ObsId))});
    }
  } else {
    const bool cadastral = kind == dkCadastral;
    for (const TGPSData& d : Observations(cadastral ? CadastralSet : StatusSet)) {
      // An observation read before any coordinate line has no position: drawn at (0, 0), it would
      // stretch the drawing over hundreds of kilometres and shrink every label to nothing.
      if (!HoldsCoordinates(d)) continue;
      points.push_back({d.E, d.N, cadastral ? d.H : d.EllHeight, std::string(text_of(d.PointName))});
    }
  }
  return points;
}

// The view paints again at the event loop's next turn, once for everything the command changed.
void RefreshView(TframePaintBox& frame) {
  if (frame.View() != nullptr) frame.View()->Invalidate();
}

// Whether a row of the survey list shows a position (its X and Y are not empty), so that choosing
// it marks or centres a point.
bool ShowsPosition(const StringGrid& grid1, int row) {
  return row >= 1 && NotEmpty(grid1.Cell(grid1::kX, row)) && NotEmpty(grid1.Cell(grid1::kY, row));
}

// Extents recomputed and the picture fitted to its window, without the frame's extra zoom.
void FitToExtents(TframePaintBox& frame) {
  if (TsgCADImage* image = frame.GetCadImage()) image->GetExtents();
  if (frame.View() != nullptr && frame.GetCadImage() != nullptr) frame.View()->FitToSize();
}

}  // namespace

void TF1::AddPointLabels(TframePaintBox* frame, double height, TDataKind kind) {
  if (frame == nullptr) return;
  const std::string font = cp949("굴림");
  for (const DrawnPoint& p : PointsOfKind(kind)) {
    frame->AddText(p.label, 1, p.x, p.y + height, p.z, height, 0, 0, font, 0, 1, "_PtNo");
  }
}

namespace {

void DeletePoints(TframePaintBox& frame) {
  frame.DeleteLayerEntities("_MeasPts");
  frame.DeleteLayerEntities("_PtNo");
  frame.DeleteOverlays("_MeasPts");
  frame.DeleteOverlays("_PtNo");
  // The marker of a point chosen among the previous data would mark nothing in the new.
  frame.DeleteOverlays("_SelectedPt");
  RefreshView(frame);
}

}  // namespace

void TF1::ShowLabelHeight(QLineEdit* height_edit, const std::string& height) {
  SetText(height_edit, height);
  label_heights_[height_edit] = height;
}

void TF1::ClearPointDrawing(TframePaintBox* frame, QLineEdit* height_edit) {
  ShowLabelHeight(height_edit, "");
  if (frame == nullptr) return;
  DeletePoints(*frame);
  frame->FitDrawing();
}

void TF1::DrawPoints(TframePaintBox* frame, QLineEdit* height_edit, TDataKind kind) {
  if (frame == nullptr) return;
  const std::vector<DrawnPoint> points = PointsOfKind(kind);
  // Observations none of which has a position draw nothing and have no label height, as no data.
  if (points.empty()) {
    ClearPointDrawing(frame, height_edit);
    return;
  }
  DeletePoints(*frame);
  for (const DrawnPoint& p : points) {
    frame->AddPoint(0, 1, p.x, p.y, p.z, "_MeasPts");
    frame->AddPointOverlay(18, 0, p.x, p.y, 18, "_MeasPts", "_MeasPts");
  }
  FitToExtents(*frame);
  // The labels stand one text height above their points: the drawing length of half a marker, as
  // the edit shows it, so that what it shows is the height in use.
  const std::string height_text = label_height_text(frame->DrawingLength(18 / 2));
  const double height = parse_double(height_text).value_or(0);
  ShowLabelHeight(height_edit, height_text);
  // Its DXF shows the points as the screen does: crosses of the markers' size at this scale.
  frame->MarkSurveyPointDrawing(frame->DrawingLength(18));
  AddPointLabels(frame, height, kind);
  frame->FitDrawing();
}

void TF1::DrawMeasuredPoints() { DrawPoints(SurveyFrame, edTextHt, dkCadastral); }

void TF1::DrawControlPointSessions() { DrawPoints(ControlPointDrawingFrame, edTexCdftHt, dkControlPoint); }

void TF1::DrawStatusPoints() { DrawPoints(StatusDrawingFrame, edTexElttHt, dkStatus); }

void TF1::MarkSelectedPoint(double x, double y) {
  if (SurveyFrame == nullptr) return;
  SurveyFrame->DeleteOverlays("_SelectedPt");
  SurveyFrame->AddPointOverlay(6, 255, x, y, 15, "_SelectedPt", "_SelectedPt");
  SurveyFrame->AddPointOverlay(9, 255, x, y, 25, "_SelectedPt", "_SelectedPt");
  RefreshView(*SurveyFrame);
}

bool TF1::Grid1SelectCell(int, int row) {
  Protect([&] {
    if (!ShowsPosition(Grid1, row)) return;
    const auto observations = Observations(CadastralSet);
    const auto index = static_cast<std::size_t>(row - 1);
    if (index >= observations.size()) return;
    MarkSelectedPoint(observations[index].E, observations[index].N);
  });
  return true;
}

void TF1::Grid1DblClickCell(int row, int) {
  Protect([&] {
    if (!ShowsPosition(Grid1, row)) return;
    const auto observations = Observations(CadastralSet);
    const auto index = static_cast<std::size_t>(row - 1);
    if (index >= observations.size() || SurveyFrame == nullptr) return;
    SurveyFrame->CenterOn(observations[index].E, observations[index].N);
  });
}

void TF1::AdvGlowButton15Click() { RelabelPoints(ActiveKind()); }

void TF1::AdvGlowButton17Click() { RelabelPoints(dkCadastral); }

void TF1::RelabelPoints(TDataKind kind) {
  Protect([&] {
    TframePaintBox* frame = nullptr;
    QLineEdit* edit = nullptr;
    switch (kind) {
      case dkControlPoint:
        frame = ControlPointDrawingFrame;
        edit = edTexCdftHt;
        break;
      case dkStatus:
        frame = StatusDrawingFrame;
        edit = edTexElttHt;
        break;
      case dkCadastral:
        frame = SurveyFrame;
        edit = edTextHt;
        break;
      default:
        return;
    }
    // The height is read before anything is deleted, so a typing error keeps the labels.
    const std::string text = Text(edit);
    const auto height = parse_double(text);
    // A height of 0 or less, or none that is finite, would place labels nobody can see.
    if (!height || !std::isfinite(*height) || *height <= 0) {
      // The edit goes back to the height the labels have, so it never shows one not in use.
      SetText(edit, label_heights_[edit]);
      Tell(WindowMessage::LabelHeightInvalid, "'" + text + "'");
      return;
    }
    if (frame == nullptr) return;
    frame->DeleteLayerEntities("_PtNo");
    RefreshView(*frame);
    AddPointLabels(frame, *height, kind);
    label_heights_[edit] = text;
    frame->FitDrawing();
  });
}

void TF1::edTextHtKeyDown(int key) {
  if (key == 13) AdvGlowButton15Click();
}

void TF1::AdvGlowButton1Click() {
  Protect([&] {
    FileDialogRequest request;
    request.filter = cp949("측정 파일(*.ELT)|*.ELT|RAW 파일(*.RAW)|*.RAW");
    request.filter_index = 1;
    request.default_extension = "ELT";
    ReplaceCadastralWork(FileKind::Survey, request,
                         [&](const std::filesystem::path& path, TMeasurementSet& set, const HeaderRecords& headers) {
                           // A file that holds no observation is a failed read, told by the reader.
                           return ReadMeasurementFile(path, ui_, set, headers) == SurveyStatus::Ok;
                         });
  });
}

void TF1::ShowCadastralData() {
  DrawMeasuredPoints();
  FillSurveyGrid();
  // Each document whose header was entered is laid out again for the data.
  ShowCadastralHeaders();
}

void TF1::ReplaceCadastralWork(
    FileKind file_kind, const FileDialogRequest& request,
    const std::function<bool(const std::filesystem::path&, TMeasurementSet&, const HeaderRecords&)>& read) {
  KindReplacement steps = ReplacementSteps(dkCadastral, file_kind, request);
  std::optional<WaitGuard> wait;
  // The survey list is hidden while it is read into, where it shows.
  steps.wait = [&] { wait.emplace(messages_, PnlMsg, current_page_ == pgSurveyData ? Pnl0 : nullptr); };
  TMeasurementSet set;
  DiF4 f4 = SurveyBookHeader;
  DiF6 f6 = NetworkRtkHeader;
  DiF7 f7 = SingleBaseRtkHeader;
  DiF14 f14 = ElevationBookHeader;
  steps.read = [&](const std::filesystem::path& path) { return read(path, set, HeaderRecords{f4, f6, f7, f14}); };
  // Every page starts again from its template (the clear), so no header typed for earlier data
  // stays printed: the file brings its own header records.
  steps.move_in = [&] {
    CadastralSet = std::move(set);
    SurveyBookHeader = std::move(f4);
    NetworkRtkHeader = std::move(f6);
    SingleBaseRtkHeader = std::move(f7);
    ElevationBookHeader = std::move(f14);
  };
  ReplaceKindWork(file_kind, steps);
}

void TF1::ShowCadastralHeaders() {
  if (SurveyBookHeader.Count > 0) FillSurveyBookPage();
  if (NetworkRtkHeader.Count > 0) FillNetworkRtkFirstPage();
  if (SingleBaseRtkHeader.Count > 0) FillSingleBaseRtkFirstPage();
  if (ElevationBookHeader.Count > 0) FillElevationBookPage();
}

namespace {

// The save dialog of a drawing's DXF file, proposing the drawing's name (UTF-8).
FileDialogRequest DxfSaveRequest(const char* name) {
  FileDialogRequest request;
  request.filter = cp949("DXF 파일(*.DXF)|*.DXF");
  request.filter_index = 1;
  request.default_extension = "DXF";
  request.initial_name = std::string(name) + "." + request.default_extension;
  return request;
}

}  // namespace

void TF1::AdvGlowButton3Click() {
  Protect([&] {
    const auto path = SaveFileDialog(FileKind::Dxf, DxfSaveRequest("측량자료"));
    if (!path || SurveyFrame == nullptr) return;
    // The frame reports its own outcome.
    if (SurveyFrame->SaveAsDxf(path->string())) RememberFolder(FileKind::Dxf, *path);
  });
}

void TF1::AdvGlowButton16Click() {
  Protect([&] {
    const auto path =
        SaveFileDialog(FileKind::Dxf, DxfSaveRequest(btnSH->isChecked() ? "공공 현황 성과 도면" : "공공 기준점 성과 도면"));
    if (!path) return;
    TframePaintBox* frame = btnSG->isChecked() ? ControlPointDrawingFrame
                            : btnSH->isChecked() ? StatusDrawingFrame
                                                 : nullptr;
    if (frame == nullptr) return;
    // The frame reports its own outcome.
    if (frame->SaveAsDxf(path->string())) RememberFolder(FileKind::Dxf, *path);
  });
}

}  // namespace quorvi

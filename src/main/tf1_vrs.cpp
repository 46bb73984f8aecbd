// The VRS record of page 5 and the results table of page 6, for the two public kinds.
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>
#include <optional>
#include <utility>

#include "main/tf1.h"
#include "main/tf1_data.h"
#include "main/wait_guard.h"
#include "platform/codepage.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "survey/control_point_reader.h"
#include "survey/fixed_text.h"
#include "survey/measurement_reader.h"

namespace quorvi {

namespace {

// The part of a "date time" text after its first blank (the time), and before it (the date; the
// whole text when it has no blank).
std::string_view AfterFirstBlank(std::string_view text) {
  const std::size_t blank = text.find(' ');
  return blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
}

std::string_view BeforeFirstBlank(std::string_view text) {
  const std::size_t blank = text.find(' ');
  return blank == std::string_view::npos ? text : text.substr(0, blank);
}

// The observation date and the work start and end of page 5, gathered row by row. Times are
// compared together with their dates, so a record over two days starts on the first day and ends
// on the second.
class WorkTimes {
 public:
  void Add(std::string_view date, std::string_view start, std::string_view end_date, std::string_view end) {
    if (Present(date) && (!date_ || date < *date_)) date_ = std::string(date);
    if (Present(start)) {
      const Stamp s{std::string(date), std::string(start)};
      if (!earliest_start_ || s < *earliest_start_) earliest_start_ = s;
      if (!latest_start_ || *latest_start_ < s) latest_start_ = s;
    }
    if (Present(end)) {
      const Stamp e{std::string(end_date), std::string(end)};
      if (!latest_end_ || *latest_end_ < e) latest_end_ = e;
    }
  }

  std::string Date() const { return date_.value_or(std::string()); }
  std::string Start() const { return earliest_start_ ? earliest_start_->second : std::string(); }
  // The latest end, or the latest start when no row has an end.
  std::string End() const {
    if (latest_end_) return latest_end_->second;
    return latest_start_ ? latest_start_->second : std::string();
  }

 private:
  using Stamp = std::pair<std::string, std::string>;
  std::optional<std::string> date_;
  std::optional<Stamp> earliest_start_;
  std::optional<Stamp> latest_start_;
  std::optional<Stamp> latest_end_;
};

}  // namespace

void TF1::FillControlPointVrsGrid() {
  Grid2.ClearRowsFrom(1);
  SetText(Edit4, "");
  SetText(Edit1, "");
  SetText(Edit6, "");
  try {
    const auto sessions = Sessions(ControlPointSet);
    const auto points = Points(ControlPointSet);
    Grid2.SetRowCount(static_cast<int>(sessions.size()) + 1);
    WorkTimes times;
    int row = 1;
    for (const TCPData2& s : sessions) {
      const std::string_view name = text_of(s.PointName);
      const std::string_view start = text_of(s.Start);
      const std::string_view end = text_of(s.End);
      Grid2.SetCell(0, row, format_int(row));
      Grid2.SetCell(1, row, name);
      Grid2.SetCell(2, row, format_int(s.Session));
      Grid2.SetCell(3, row, AfterFirstBlank(start));
      Grid2.SetCell(4, row, AfterFirstBlank(end));
      Grid2.SetCell(5, row, Decimal(s.PDOP));
      Grid2.SetCell(6, row, format_int(s.Epochs));
      Grid2.SetCell(7, row, format_int(s.Satellites));
      Grid2.SetCell(8, row, Decimal(s.PrecN * 100));
      Grid2.SetCell(9, row, Decimal(s.PrecE * 100));
      Grid2.SetCell(10, row, Decimal(s.PrecH * 100));
      Grid2.SetCell(11, row, Decimal(s.N));
      Grid2.SetCell(12, row, Decimal(s.E));
      Grid2.SetCell(13, row, Decimal(s.EllHeight));
      // The session means come from the point the session belongs to, when that point exists.
      if (s.PointIndex >= 0 && static_cast<std::size_t>(s.PointIndex) < points.size()) {
        const TCPTail& p = points[static_cast<std::size_t>(s.PointIndex)];
        Grid2.SetCell(14, row, Decimal(p.N));
        Grid2.SetCell(15, row, Decimal(p.E));
        Grid2.SetCell(16, row, Decimal(p.EllHeight));
      }
      Grid2.SetCell(17, row, text_of(s.Remark));
      Grid2.SetCell(18, row, name);
      Grid2.SetCell(19, row, format_general(s.HDOP));
      Grid2.SetCell(20, row, format_general(s.VDOP));
      times.Add(BeforeFirstBlank(start), Grid2.Cell(3, row), BeforeFirstBlank(end), Grid2.Cell(4, row));
      ++row;
    }
    // Each point shows its name and its session means on its first row only.
    const int last = Grid2.RowCount() - 1;
    for (int p = 1; p <= last; ++p) {
      const std::string name = Grid2.Cell(1, p);
      if (!NotEmpty(name)) continue;
      for (int r = p + 1; r <= last; ++r) {
        if (!NotEmpty(Grid2.Cell(1, r))) break;
        if (Grid2.Cell(1, r) != name) continue;
        for (int c : {1, 14, 15, 16}) Grid2.SetCell(c, r, "");
      }
    }
    SetText(Edit4, times.Date());
    SetText(Edit1, times.Start());
    SetText(Edit6, times.End());
  } catch (...) {
    Grid2.ClearRowsFrom(1);
    ui_.warn(cp949("자료 처리 실패 [자료 파일 이상 1]"));
  }
  Grid2X.SetRowCount(Grid2.RowCount());
  for (int c = 1; c < Grid2X.ColCount(); ++c) Grid2X.ClearColumnFrom(c, 1);
}

void TF1::FillStatusVrsGrid() {
  Grid2.ClearRowsFrom(1);
  SetText(Edit4, "");
  SetText(Edit1, "");
  SetText(Edit6, "");
  try {
    const auto observations = Observations(StatusSet);
    Grid2.SetRowCount(static_cast<int>(observations.size()) + 1);
    WorkTimes times;
    int row = 1;
    for (const TGPSData& d : observations) {
      const std::string_view name = text_of(d.PointName);
      Grid2.SetCell(0, row, format_int(row));
      Grid2.SetCell(1, row, name);
      Grid2.SetCell(2, row, "1");
      Grid2.SetCell(3, row, format_date_time("HH:NN:SS", d.Start));
      Grid2.SetCell(4, row, d.End > d.Start ? format_date_time("HH:NN:SS", d.End) : std::string());
      Grid2.SetCell(5, row, Decimal(d.PDOP));
      Grid2.SetCell(6, row, format_int(d.Epochs));
      Grid2.SetCell(7, row, format_int(d.Satellites));
      Grid2.SetCell(8, row, Decimal(d.PrecN * 100));
      Grid2.SetCell(9, row, Decimal(d.PrecE * 100));
      Grid2.SetCell(10, row, Decimal(d.PrecH * 100));
      Grid2.SetCell(11, row, Decimal(d.N));
      Grid2.SetCell(12, row, Decimal(d.E));
      Grid2.SetCell(13, row, Decimal(d.EllHeight));
      Grid2.SetCell(17, row, text_of(d.Remark));
      Grid2.SetCell(18, row, name);
      Grid2.SetCell(19, row, format_general(d.HDOP));
      Grid2.SetCell(20, row, format_general(d.VDOP));
      // An observation without its times (no HDOP line) has none to give: its zero would count as
      // the earliest start, 1899-12-30 00:00:00.
      if (d.Start != TDateTime{}) {
        const std::string date = format_date_time("YYYY-MM-DD", d.Start);
        const std::string end_date = format_date_time("YYYY-MM-DD", d.End);
        times.Add(date, Grid2.Cell(3, row), end_date, Grid2.Cell(4, row));
      }
      ++row;
    }
    SetText(Edit4, times.Date());
    SetText(Edit1, times.Start());
    SetText(Edit6, times.End());
  } catch (...) {
    Grid2.ClearRowsFrom(1);
    ui_.warn(cp949("자료 처리 실패 [자료 파일 이상 3]"));
  }
  Grid2X.SetRowCount(Grid2.RowCount());
  for (int c = 1; c < Grid2X.ColCount(); ++c) Grid2X.ClearColumnFrom(c, 1);
}

void TF1::FillControlPointResultsGrid() {
  Grid3.ClearRowsFrom(1);
  try {
    const auto points = Points(ControlPointSet);
    Grid3.SetRowCount(static_cast<int>(points.size()) + 1);
    SetText(Pnl_7G, text_of(ControlPointSet.Ellipsoid));
    int row = 1;
    for (const TCPTail& p : points) {
      Grid3.SetCell(0, row, format_int(row));
      Grid3.SetCell(1, row, text_of(p.PointName));
      Grid3.SetCell(2, row, FormatDms(0, p.Lat));
      Grid3.SetCell(3, row, FormatDms(0, p.Lon));
      Grid3.SetCell(4, row, Decimal(p.EllHeight));
      Grid3.SetCell(5, row, Decimal(p.N));
      Grid3.SetCell(6, row, Decimal(p.E));
      ++row;
    }
  } catch (...) {
    Grid3.ClearRowsFrom(1);
    ui_.warn(cp949("자료 처리 실패 [자료 파일 이상 2]"));
  }
}

void TF1::FillStatusResultsGrid() {
  Grid3.ClearRowsFrom(1);
  try {
    const auto observations = Observations(StatusSet);
    const auto heads = Heads(StatusSet);
    Grid3.SetRowCount(static_cast<int>(observations.size()) + 1);
    int row = 1;
    for (const TGPSData& d : observations) {
      if (row == 1 && d.HeadIndex >= 0 && static_cast<std::size_t>(d.HeadIndex) < heads.size()) {
        SetText(Pnl_7G, text_of(heads[static_cast<std::size_t>(d.HeadIndex)].Ellipsoid));
      }
      Grid3.SetCell(0, row, format_int(row));
      Grid3.SetCell(1, row, text_of(d.PointName));
      Grid3.SetCell(2, row, FormatDms(1, d.Lat * 0.01));
      Grid3.SetCell(3, row, FormatDms(1, d.Lon * 0.01));
      Grid3.SetCell(4, row, Decimal(d.EllHeight));
      Grid3.SetCell(5, row, Decimal(d.N));
      Grid3.SetCell(6, row, Decimal(d.E));
      ++row;
    }
  } catch (...) {
    Grid3.ClearRowsFrom(1);
    ui_.warn(cp949("자료 처리 실패 [자료 파일 이상 4]"));
  }
}

std::string TF1::FormatDms(int mode, double value) {
  const std::string degree = cp949("°");
  if (!std::isfinite(value)) return format_fixed(value, 9);
  if (mode != 1) {
    // The stored packed value D.MMSSsssss shown digit for digit.
    const std::string text = format_fixed(value, 9);
    const std::size_t point = text.find('.');
    const std::string digits = point == std::string::npos ? std::string(9, '0') : text.substr(point + 1);
    return text.substr(0, point) + degree + digits.substr(0, 2) + "'" + digits.substr(2, 2) + "." +
           digits.substr(4, 5) + "\"";
  }
  // D.MMmmmm: degrees and decimal minutes. Rounded once to whole 0.0001 seconds, so a whole
  // minute never shows as 60 seconds of the minute before.
  const double magnitude = std::fabs(value);
  double degrees = std::trunc(magnitude);
  long long units = std::llround((magnitude - degrees) * 6e7);  // 60 minutes of 60 × 10^4 units
  if (units >= 60LL * 60 * 10000) {
    units -= 60LL * 60 * 10000;
    degrees += 1;
  }
  const long long minutes = units / 600000;
  const long long seconds = units % 600000 / 10000;
  const long long fraction = units % 10000;
  const bool negative = value < 0 && (degrees > 0 || units > 0);
  auto two = [](long long v) { return format_float("00", static_cast<double>(v)); };
  return (negative ? "-" : "") + format_fixed(degrees, 0) + degree + two(minutes) + "'" + two(seconds) + "." +
         format_float("0000", static_cast<double>(fraction)) + "\"";
}

void TF1::AdvGlowButton25Click() {
  Protect([&] {
    const bool control_point = btnSG->isChecked();
    if (Present(control_point ? ControlPointPath : StatusPath)) {
      if (!ui_.ask_yes_no(warning_caption(), DiscardQuestion())) return;
      ClearDataSets(control_point ? dkControlPoint : dkStatus);
    }
    FileDialogRequest request;
    request.filter_index = 1;
    request.default_extension = control_point ? "CDF" : "ELT";
    request.filter = control_point ? cp949("측정 파일(*.CDF)|*.CDF") : cp949("측정 파일(*.ELT)|*.ELT");
    const auto path = ui_.open_file_dialog(request);
    if (!path) return;

    WaitGuard wait(PnlMsg);
    // A file that holds no session or point, or no observation, is a failed read, not an empty
    // survey.
    if (control_point) {
      const SurveyStatus read = ReadControlPointFile(*path, ui_);
      if (read == SurveyStatus::Ok && Sessions(ControlPointSet).empty() && Points(ControlPointSet).empty()) {
        ui_.warn(status_message(SurveyStatus::ControlPointReadFailed));
      }
      ControlPointPath = path->string();
    } else {
      const SurveyStatus read = ReadStatusMeasurementFile(*path, ui_);
      if (read == SurveyStatus::Ok && Observations(StatusSet).empty()) {
        ui_.warn(status_message(SurveyStatus::StatusMeasurementReadFailed));
      }
      StatusPath = path->string();
    }
    ShowPublicData(control_point ? dkControlPoint : dkStatus);
    btn_chk_Pnl_6Click();
  });
}

void TF1::ShowPublicData(int kind) {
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
    if (col >= 8 && col <= 10) {
      SetText(StatusPanel1, "HRms[m]: " + Grid2.Cell(21, row) + "  VRms[m]: " + Grid2.Cell(22, row));
    }
  }
  return true;
}

void TF1::Grid2Exit() { SetText(StatusPanel1, ""); }

Qt::Alignment TF1::Grid2GetAlignment(int col, int row) const {
  if (row == 0 || col == 0 || col == 1) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

Qt::Alignment TF1::Grid3GetAlignment(int col, int row) const {
  if (row == 0 || (col >= 0 && col <= 3)) return Qt::AlignHCenter | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace quorvi

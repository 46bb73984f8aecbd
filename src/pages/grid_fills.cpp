#include "pages/grid_fills.h"

#include <set>
#include <unordered_map>
#include <utility>

#include "pages/angle_text.h"
#include "pages/data_views.h"
#include "pages/grid1.h"
#include "pages/grid2.h"
#include "pages/grid3.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "survey/fixed_text.h"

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

// The work times gathered row by row.
class WorkTimesOfRows {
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

  WorkTimes Result() const {
    WorkTimes times;
    times.date = date_.value_or(std::string());
    if (earliest_start_) times.start = earliest_start_->second;
    if (latest_end_) {
      times.end = latest_end_->second;
    } else if (latest_start_) {
      times.end = latest_start_->second;
    }
    return times;
  }

 private:
  using Stamp = std::pair<std::string, std::string>;
  std::optional<std::string> date_;
  std::optional<Stamp> earliest_start_;
  std::optional<Stamp> latest_start_;
  std::optional<Stamp> latest_end_;
};

// A start or end as "HH:NN:SS"; empty for a time the file did not give, which is no midnight.
std::string Time(TDateTime value) { return HoldsTime(value) ? format_date_time("HH:NN:SS", value) : std::string(); }

// The end shown beside a start: only a time of its own that is later than the start (a single
// epoch ends where it starts).
std::string EndTime(TDateTime start, TDateTime end) { return end > start ? Time(end) : std::string(); }

}  // namespace

// ---- Grid1 -----------------------------------------------------------------------------------------

void FillSurveyGrid(StringGrid& grid1, const TMeasurementSet& set, std::string_view decimal_format) {
  using namespace grid1;
  auto decimal = [&](double value) { return format_float(decimal_format, value); };
  grid1.ClearRowsFrom(1);
  const auto observations = Observations(set);
  grid1.SetRowCount(static_cast<int>(observations.size()) + 1);
  int row = 1;
  for (const TGPSData& d : observations) {
    grid1.SetCell(kRowNumber, row, format_int(row));
    grid1.SetCell(kPointName, row, text_of(d.PointName));
    grid1.SetCell(kStart, row, Time(d.Start));
    grid1.SetCell(kEnd, row, EndTime(d.Start, d.End));
    grid1.SetCell(kEpochs, row, format_int(d.Epochs));
    grid1.SetCell(kHorizontalPrecision, row, decimal(HorizontalPrecision(d)));
    grid1.SetCell(kVerticalPrecision, row, decimal(d.PrecH));
    // Values the file did not give stay empty: the zeros the readers leave for them are no
    // position and no DOP.
    const bool located = HoldsCoordinates(d);
    grid1.SetCell(kX, row, located ? decimal(d.N) : std::string());
    grid1.SetCell(kY, row, located ? decimal(d.E) : std::string());
    grid1.SetCell(kH, row, located ? decimal(d.H) : std::string());
    const bool dops = HoldsDops(d);
    grid1.SetCell(kPdop, row, dops ? decimal(d.PDOP) : std::string());
    grid1.SetCell(kHdop, row, dops ? decimal(d.HDOP) : std::string());
    grid1.SetCell(kVdop, row, dops ? decimal(d.VDOP) : std::string());
    grid1.SetCell(kRemark, row, text_of(d.Remark));
    ++row;
  }
}

// ---- Grid2 ---------------------------------------------------------------------------------------

std::vector<VrsRow> ControlPointVrsRows(const TControlPointSet& set) {
  const auto points = Points(set);
  std::vector<VrsRow> rows;
  for (const TCPData2& s : Sessions(set)) {
    VrsRow row;
    const std::string_view start = text_of(s.Start);
    const std::string_view end = text_of(s.End);
    row.name = text_of(s.PointName);
    row.session = format_int(s.Session);
    row.start = AfterFirstBlank(start);
    row.end = AfterFirstBlank(end);
    row.pdop = s.PDOP;
    row.epochs = s.Epochs;
    row.satellites = s.Satellites;
    row.prec_n = s.PrecN;
    row.prec_e = s.PrecE;
    row.prec_h = s.PrecH;
    row.n = s.N;
    row.e = s.E;
    row.ell_height = s.EllHeight;
    // The session means come from the point the session belongs to, when that point exists.
    if (s.PointIndex >= 0 && static_cast<std::size_t>(s.PointIndex) < points.size()) {
      const TCPTail& p = points[static_cast<std::size_t>(s.PointIndex)];
      row.means = std::array<double, 3>{p.N, p.E, p.EllHeight};
    }
    row.remark = text_of(s.Remark);
    row.hdop = s.HDOP;
    row.vdop = s.VDOP;
    row.timed = true;
    row.date = BeforeFirstBlank(start);
    row.end_date = BeforeFirstBlank(end);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<VrsRow> StatusVrsRows(const TMeasurementSet& set) {
  std::vector<VrsRow> rows;
  for (const TGPSData& d : Observations(set)) {
    VrsRow row;
    row.name = text_of(d.PointName);
    row.session = "1";
    row.start = Time(d.Start);
    row.end = EndTime(d.Start, d.End);
    // DOPs, satellites and a position only where the file gave them (its zeros are none).
    if (HoldsDops(d)) {
      row.pdop = d.PDOP;
      row.satellites = d.Satellites;
      row.hdop = d.HDOP;
      row.vdop = d.VDOP;
    }
    row.epochs = d.Epochs;
    row.prec_n = d.PrecN;
    row.prec_e = d.PrecE;
    row.prec_h = d.PrecH;
    if (HoldsCoordinates(d)) {
      row.n = d.N;
      row.e = d.E;
    }
    row.ell_height = d.EllHeight;
    row.remark = text_of(d.Remark);
    // An observation without its times (no HDOP line) has none to give: its zero would count as
    // the earliest start, 1899-12-30 00:00:00.
    row.timed = HoldsTime(d.Start);
    if (row.timed) {
      row.date = format_date_time("YYYY-MM-DD", d.Start);
      row.end_date = format_date_time("YYYY-MM-DD", d.End);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

WorkTimes FillVrsGrid(StringGrid& grid2, std::span<const VrsRow> rows, std::string_view decimal_format) {
  using namespace grid2;
  auto decimal = [&](std::optional<double> value) {
    return value ? format_float(decimal_format, *value) : std::string();
  };
  grid2.ClearRowsFrom(1);
  grid2.SetRowCount(static_cast<int>(rows.size()) + 1);
  WorkTimesOfRows times;
  int r = 1;
  for (const VrsRow& row : rows) {
    grid2.SetCell(kRowNumber, r, format_int(r));
    grid2.SetCell(kPointName, r, row.name);
    grid2.SetCell(kSession, r, row.session);
    grid2.SetCell(kStart, r, row.start);
    grid2.SetCell(kEnd, r, row.end);
    grid2.SetCell(kPdop, r, decimal(row.pdop));
    grid2.SetCell(kEpochs, r, format_int(row.epochs));
    grid2.SetCell(kSatellites, r, row.satellites ? format_int(*row.satellites) : std::string());
    grid2.SetCell(kPrecisionN, r, decimal(row.prec_n * 100));  // centimetres
    grid2.SetCell(kPrecisionE, r, decimal(row.prec_e * 100));
    grid2.SetCell(kPrecisionH, r, decimal(row.prec_h * 100));
    grid2.SetCell(kN, r, decimal(row.n));
    grid2.SetCell(kE, r, decimal(row.e));
    grid2.SetCell(kEllHeight, r, decimal(row.ell_height));
    if (row.means) {
      grid2.SetCell(kMeanN, r, decimal((*row.means)[0]));
      grid2.SetCell(kMeanE, r, decimal((*row.means)[1]));
      grid2.SetCell(kMeanEllHeight, r, decimal((*row.means)[2]));
    }
    grid2.SetCell(kRemark, r, row.remark);
    grid2.SetCell(kPoint, r, row.name);
    grid2.SetCell(kHdop, r, row.hdop ? format_general(*row.hdop) : std::string());
    grid2.SetCell(kVdop, r, row.vdop ? format_general(*row.vdop) : std::string());
    if (row.timed) times.Add(row.date, row.start, row.end_date, row.end);
    ++r;
  }
  return times.Result();
}

void GroupPointRows(StringGrid& grid2) {
  using namespace grid2;
  const int last = grid2.RowCount() - 1;
  if (last < 2) return;
  // The scan from a named row stops at the first row without a name: one empty from the start,
  // or one an earlier scan emptied. The rows of each name are kept in order, so a scan visits only
  // the rows of its own name instead of every row up to its stop.
  std::vector<int> next_unnamed(static_cast<std::size_t>(last) + 2, last + 1);
  for (int r = last; r >= 1; --r) {
    next_unnamed[static_cast<std::size_t>(r)] =
        NotEmpty(grid2.Cell(kPointName, r + 1)) ? next_unnamed[static_cast<std::size_t>(r) + 1] : r + 1;
  }
  std::unordered_map<std::string, std::vector<int>> rows_of_name;
  std::vector<std::size_t> place(static_cast<std::size_t>(last) + 1, 0);  // a row's place among its name's rows
  for (int r = 1; r <= last; ++r) {
    const std::string& name = grid2.Cell(kPointName, r);
    if (!NotEmpty(name)) continue;
    std::vector<int>& rows = rows_of_name[name];
    place[static_cast<std::size_t>(r)] = rows.size();
    rows.push_back(r);
  }
  std::set<int> emptied;
  for (int p = 1; p <= last; ++p) {
    const std::string& name = grid2.Cell(kPointName, p);
    if (!NotEmpty(name)) continue;  // empty from the start, or emptied by an earlier scan
    int stop = next_unnamed[static_cast<std::size_t>(p)];
    if (const auto e = emptied.upper_bound(p); e != emptied.end() && *e < stop) stop = *e;
    const std::vector<int>& rows = rows_of_name.find(name)->second;
    // A later row of the name before the stop is still named: an earlier scan that emptied it
    // would have emptied this row too.
    for (std::size_t i = place[static_cast<std::size_t>(p)] + 1; i < rows.size() && rows[i] < stop; ++i) {
      for (int c : {kPointName, kMeanN, kMeanE, kMeanEllHeight}) grid2.SetCell(c, rows[i], "");
      emptied.insert(rows[i]);
    }
  }
}

// ---- Grid3 ---------------------------------------------------------------------------------------

std::vector<ResultsRow> ControlPointResultsRows(const TControlPointSet& set) {
  std::vector<ResultsRow> rows;
  for (const TCPTail& p : Points(set)) {
    rows.push_back({text_of(p.PointName), FormatDms(0, p.Lat), FormatDms(0, p.Lon), p.EllHeight, p.N, p.E});
  }
  return rows;
}

std::vector<ResultsRow> StatusResultsRows(const TMeasurementSet& set) {
  std::vector<ResultsRow> rows;
  for (const TGPSData& d : Observations(set)) {
    const bool located = HoldsCoordinates(d);
    rows.push_back({text_of(d.PointName), FormatDms(1, d.Lat * 0.01), FormatDms(1, d.Lon * 0.01), d.EllHeight,
                    located ? std::optional(d.N) : std::nullopt, located ? std::optional(d.E) : std::nullopt});
  }
  return rows;
}

void FillResultsGrid(StringGrid& grid3, std::span<const ResultsRow> rows, std::string_view decimal_format) {
  using namespace grid3;
  auto decimal = [&](double value) { return format_float(decimal_format, value); };
  grid3.ClearRowsFrom(1);
  grid3.SetRowCount(static_cast<int>(rows.size()) + 1);
  int r = 1;
  for (const ResultsRow& row : rows) {
    grid3.SetCell(kRowNumber, r, format_int(r));
    grid3.SetCell(kPointName, r, row.name);
    grid3.SetCell(kLatitude, r, row.latitude);
    grid3.SetCell(kLongitude, r, row.longitude);
    grid3.SetCell(kEllHeight, r, decimal(row.ell_height));
    grid3.SetCell(kN, r, row.n ? decimal(*row.n) : std::string());
    grid3.SetCell(kE, r, row.e ? decimal(*row.e) : std::string());
    ++r;
  }
}

std::optional<std::string_view> StatusEllipsoid(const TMeasurementSet& set) {
  const auto observations = Observations(set);
  const auto heads = Heads(set);
  if (observations.empty()) return std::nullopt;
  const std::int32_t head = observations.front().HeadIndex;
  if (head < 0 || static_cast<std::size_t>(head) >= heads.size()) return std::nullopt;
  return text_of(heads[static_cast<std::size_t>(head)].Ellipsoid);
}

}  // namespace quorvi

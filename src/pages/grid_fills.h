// The fills of the grids from the data sets: Grid1 from the cadastral observations, and Grid2 (the
// VRS record) and Grid3 (the results table) of both public kinds, each through one row writer fed
// with the rows of either kind. Numbers are shown in the main window's decimal format ("0.000"),
// integers as plain decimal text. Every fill replaces all rows below the header.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/string_grid.h"
#include "survey/data_sets.h"

namespace quorvi {

// ---- Grid1 and the rows of the RTK records -------------------------------------------------------

// Grid1: the precisions in metres, as the survey list shows them (its heads name no unit).
void FillSurveyGrid(StringGrid& grid1, const TMeasurementSet& set, std::string_view decimal_format);
// (The rows of the two RTK observation records are Grid1's with other precisions: RtkRecordRows.)

// ---- Grid2 ---------------------------------------------------------------------------------------

// One row of the VRS record, whichever kind it comes from.
struct VrsRow {
  std::string_view name;
  std::string session;
  std::string start;  // the times as shown
  std::string end;
  // A value the file did not give is none and shows as an empty cell.
  std::optional<double> pdop;
  std::int32_t epochs = 0;
  std::optional<std::int32_t> satellites;
  double prec_n = 0;  // metres
  double prec_e = 0;
  double prec_h = 0;
  std::optional<double> n;
  std::optional<double> e;
  double ell_height = 0;
  std::optional<std::array<double, 3>> means;  // the point's N, E, ellipsoidal height
  std::string_view remark;
  std::optional<double> hdop;
  std::optional<double> vdop;
  // What the row gives the work times: the days of its start and end; nothing when it has no times.
  bool timed = false;
  std::string date;
  std::string end_date;
};

// A control-point session per row (data-set order): the times are the parts of its texts after
// the first blank, the dates the parts before it; the means come from the session's point when it
// has one.
std::vector<VrsRow> ControlPointVrsRows(const TControlPointSet& set);
// A status observation per row: session "1", times "HH:NN:SS" (no end unless later than the
// start); an observation without times (zero start) gives the work times nothing. DOPs and
// satellites of an observation without its HDOP line, and the position of one read before any
// coordinate line, are none.
std::vector<VrsRow> StatusVrsRows(const TMeasurementSet& set);

// The observation date (earliest), the work start (earliest) and end (latest, or the latest start
// when no row has an end) that the header edits show. Times count together with their dates, so a
// record over two days starts on the first day and ends on the second.
struct WorkTimes {
  std::string date;
  std::string start;
  std::string end;
};

// Grid2 from its rows; the work times gathered from them.
WorkTimes FillVrsGrid(StringGrid& grid2, std::span<const VrsRow> rows, std::string_view decimal_format);

// Each point shows its name and its session means on its first row only: going down from each
// named row, every row of the same name loses them, up to the first row without a name.
void GroupPointRows(StringGrid& grid2);

// ---- Grid3 ---------------------------------------------------------------------------------------

struct ResultsRow {
  std::string_view name;
  std::string latitude;  // angle texts
  std::string longitude;
  double ell_height = 0;
  std::optional<double> n;  // none for a position the file did not give: an empty cell
  std::optional<double> e;
};

// A control point per row, its packed angles shown (FormatDms mode 0).
std::vector<ResultsRow> ControlPointResultsRows(const TControlPointSet& set);
// A status observation per row, its DDMM.mmmm angles shown (FormatDms mode 1).
std::vector<ResultsRow> StatusResultsRows(const TMeasurementSet& set);

void FillResultsGrid(StringGrid& grid3, std::span<const ResultsRow> rows, std::string_view decimal_format);

// The ellipsoid of the first status observation's head; none without observations or when that
// head does not exist.
std::optional<std::string_view> StatusEllipsoid(const TMeasurementSet& set);

}  // namespace quorvi

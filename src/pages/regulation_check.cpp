#include "pages/regulation_check.h"

#include <cmath>
#include <unordered_map>

#include "pages/grid_chk.h"
#include "platform/numbers.h"

namespace quorvi {

int SolutionModeCode(std::string_view text) {
  if (text == "Fixed") return 4;
  if (text == "Float") return 5;
  if (text == "DGPS") return 2;
  if (text == "Single") return 1;
  return 0;
}

int SolutionModeRank(int code) {
  switch (code) {
    case 4: return 4;  // Fixed
    case 5: return 3;  // Float
    case 2: return 2;  // DGPS
    case 1: return 1;  // Single
    default: return 0;
  }
}

namespace {

// Where the number of a limit text starts: after blanks and a sign (and, for a real, a point);
// none when no digit follows.
std::optional<std::size_t> DigitsAt(std::string_view text, bool real) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (real && i < text.size() && text[i] == '.') ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  return i;
}

// The number at the start of a limit or of a cell; none when the text starts with no number.
std::optional<double> LeadingReal(std::string_view text) {
  if (!DigitsAt(text, true)) return std::nullopt;
  return read_double(text);
}

std::optional<std::int32_t> LeadingInt(std::string_view text) {
  if (!DigitsAt(text, false)) return std::nullopt;
  return read_int(text);
}

// A value fails a "below" limit at the limit and above it; a limit that is no number fails every
// value.
bool AtOrAbove(double value, const std::optional<double>& limit) { return !limit || value >= *limit; }

// A mode worse than the limit's fails; a limit that names no mode fails every one.
bool ModeFails(int code, int limit_code) {
  const int limit_rank = SolutionModeRank(limit_code);
  return limit_rank == 0 || SolutionModeRank(code) < limit_rank;
}

// The row that shows a point's session means is the first of its name whose number is not
// negative. Indexed by name once, so that each point finds its row without a scan of every row;
// the names are the rows' own bytes, compared whole (an empty name is the name of an unnamed row).
std::unordered_map<std::string_view, std::size_t> MeansRows(std::span<const CheckRow> rows) {
  std::unordered_map<std::string_view, std::size_t> first;
  first.reserve(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].number >= 0) first.try_emplace(rows[r].point, r);
  }
  return first;
}

}  // namespace

RegulationLimits ReadRegulationLimits(const StringGrid& grid_chk) {
  using namespace grid_chk;
  auto cell = [&](int column) -> const std::string& { return grid_chk.Cell(column, kLimitsRow); };
  RegulationLimits limits;
  limits.pdop = LeadingReal(cell(kPdop));
  limits.satellites = LeadingInt(cell(kSatellites));
  limits.horizontal_rms = LeadingReal(cell(kHorizontalRms));
  limits.vertical_rms = LeadingReal(cell(kVerticalRms));
  limits.horizontal_sd = LeadingReal(cell(kHorizontalSd));
  limits.vertical_sd = LeadingReal(cell(kVerticalSd));
  limits.mode = SolutionModeCode(cell(kMode));
  return limits;
}

std::vector<CheckRow> CheckRowsOf(const StringGrid& grid2) {
  using namespace grid2;
  std::vector<CheckRow> rows;
  for (int i = 1; i < grid2.RowCount(); ++i) {
    CheckRow row;
    row.number = read_int(grid2.Cell(kRowNumber, i));
    row.pdop = LeadingReal(grid2.Cell(kPdop, i));
    row.satellites = LeadingInt(grid2.Cell(kSatellites, i));
    row.n = read_double(grid2.Cell(kPrecisionN, i)) * 0.01;
    row.e = read_double(grid2.Cell(kPrecisionE, i)) * 0.01;
    row.v = read_double(grid2.Cell(kPrecisionH, i)) * 0.01;
    row.point = grid2.Cell(kPoint, i);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<RowVerdict> CheckRegulations(const RegulationLimits& limits, std::span<const CheckRow> rows,
                                         std::span<const PointDispersion> points, std::span<const int> modes) {
  using namespace grid2;
  std::vector<RowVerdict> verdicts(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CheckRow& row = rows[i];
    RowVerdict& verdict = verdicts[i];
    verdict.horizontal_rms = std::sqrt(row.n * row.n + row.e * row.e);
    verdict.vertical_rms = row.v;
    if (!row.pdop || AtOrAbove(*row.pdop, limits.pdop)) verdict.marks.set(kPdop);
    if (!row.satellites || !limits.satellites || *row.satellites < *limits.satellites) verdict.marks.set(kSatellites);
    if (AtOrAbove(verdict.horizontal_rms, limits.horizontal_rms)) {
      verdict.marks.set(kPrecisionN);
      verdict.marks.set(kPrecisionE);
    }
    if (AtOrAbove(verdict.vertical_rms, limits.vertical_rms)) verdict.marks.set(kPrecisionH);
  }

  const std::unordered_map<std::string_view, std::size_t> means_rows =
      points.empty() ? std::unordered_map<std::string_view, std::size_t>{} : MeansRows(rows);
  for (const PointDispersion& p : points) {
    // The dispersions are variances; the limits are standard deviations.
    const bool marks[3] = {AtOrAbove(std::sqrt(p.var_n), limits.horizontal_sd),
                           AtOrAbove(std::sqrt(p.var_e), limits.horizontal_sd),
                           AtOrAbove(std::sqrt(p.var_h), limits.vertical_sd)};
    if (!marks[0] && !marks[1] && !marks[2]) continue;
    const auto row = means_rows.find(p.name);
    if (row == means_rows.end()) continue;
    const int columns[3] = {kMeanN, kMeanE, kMeanEllHeight};
    for (int k = 0; k < 3; ++k) {
      if (marks[k]) verdicts[row->second].marks.set(static_cast<std::size_t>(columns[k]));
    }
  }

  for (std::size_t k = 0; k < modes.size() && k < verdicts.size(); ++k) {
    if (ModeFails(modes[k], limits.mode)) verdicts[k].marks.set(kPointName);
  }

  for (RowVerdict& verdict : verdicts) verdict.marks.set(kRowNumber, verdict.marks.any());
  return verdicts;
}

void ShowVerdicts(std::span<const RowVerdict> verdicts, std::string_view decimal_format, StringGrid& grid2,
                  StringGrid& grid2x) {
  using namespace grid2;
  grid2x.SetRowCount(grid2.RowCount());
  for (int r = 1; r < grid2x.RowCount(); ++r) {
    const auto i = static_cast<std::size_t>(r - 1);
    for (int c = 0; c < grid2x.ColCount(); ++c) {
      const bool marked =
          i < verdicts.size() && c < kColumnCount && verdicts[i].marks.test(static_cast<std::size_t>(c));
      grid2x.SetCell(c, r, marked ? kMark : "");
    }
    if (i < verdicts.size()) {
      grid2.SetCell(kHrms, r, format_float(decimal_format, verdicts[i].horizontal_rms));
      grid2.SetCell(kVrms, r, format_float(decimal_format, verdicts[i].vertical_rms));
    }
  }
}

void ClearMarks(const StringGrid& grid2, StringGrid& grid2x) {
  grid2x.SetRowCount(grid2.RowCount());
  for (int c = grid2::kRowNumber + 1; c < grid2x.ColCount(); ++c) grid2x.ClearColumnFrom(c, 1);
}

}  // namespace quorvi

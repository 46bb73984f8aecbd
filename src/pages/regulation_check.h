// The regulation check of the VRS record: the limits of the limits row (GridChk) against the rows
// of Grid2, the points' dispersions and the rows' solution modes; what fails is marked in Grid2X.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pages/grid2.h"
#include "platform/string_grid.h"

namespace quorvi {

// The solution-mode code of a text: "Fixed" 4, "Float" 5, "DGPS" 2, "Single" 1, anything else 0.
int SolutionModeCode(std::string_view text);
// How good a solution-mode code is: Fixed 4 > Float 3 > DGPS 2 > Single 1 > anything else 0.
int SolutionModeRank(int code);

// The limits as the check reads them from their texts: the number at the start of the text
// ("3.0abc" is 3.0), or none when the text starts with no number; a limit that is none fails
// every value, as a mode limit that names no mode does (a typing error must not let everything
// pass).
struct RegulationLimits {
  std::optional<double> pdop;              // fails at and above
  std::optional<std::int32_t> satellites;  // fails below
  std::optional<double> horizontal_rms;    // metres, fails at and above
  std::optional<double> vertical_rms;
  std::optional<double> horizontal_sd;     // standard deviations in metres, fail at and above
  std::optional<double> vertical_sd;
  int mode = 0;                            // solution-mode code; fails a worse mode
};
RegulationLimits ReadRegulationLimits(const StringGrid& grid_chk);

// One Grid2 row as the check reads it back from its texts.
struct CheckRow {
  int number = 0;          // column kRowNumber read as an integer
  // None when the cell holds no number (an observation without its HDOP line): a value the file
  // did not give meets no limit.
  std::optional<double> pdop;
  std::optional<std::int32_t> satellites;
  double n = 0;            // precisions in metres (the grid shows centimetres)
  double e = 0;
  double v = 0;
  std::string point;       // column kPoint
};
// Rows 1 to the last of Grid2.
std::vector<CheckRow> CheckRowsOf(const StringGrid& grid2);

// A control point's dispersions: sample variances about its position (no square root).
struct PointDispersion {
  std::string_view name;
  double var_n = 0;
  double var_e = 0;
  double var_h = 0;
};

// What the check finds of one row: its RMS in metres and the columns it marks (kRowNumber the
// summary: any mark in the row).
struct RowVerdict {
  double horizontal_rms = 0;
  double vertical_rms = 0;
  std::bitset<grid2::kColumnCount> marks;
};

// Judges each row: PDOP, satellites (a row without them fails both), horizontal RMS (marks both
// horizontal precisions) and vertical RMS. Each point with a dispersion at or above its limit marks
// its means (N, E against the horizontal limit, height against the vertical one) on the first row
// of its name whose number is not negative. Row k + 1 is marked in kPointName when modes[k] is
// worse than the limit's mode. Points and modes are empty for a kind that has none.
std::vector<RowVerdict> CheckRegulations(const RegulationLimits& limits, std::span<const CheckRow> rows,
                                         std::span<const PointDispersion> points, std::span<const int> modes);

// Writes the verdicts: Grid2X gets Grid2's row count and exactly the verdicts' marks, Grid2 the
// RMS texts (in the decimal format) of each row.
void ShowVerdicts(std::span<const RowVerdict> verdicts, std::string_view decimal_format, StringGrid& grid2,
                  StringGrid& grid2x);

// Grid2X of Grid2's row count with no marks (after every fill of Grid2).
void ClearMarks(const StringGrid& grid2, StringGrid& grid2x);

}  // namespace quorvi

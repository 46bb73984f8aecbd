// GridChk, the limits row of page 5: one editable row of the seven regulation limits, in the order
// the settings file and the project files keep them.
#pragma once

#include <iterator>

#include "pages/column_design.h"

namespace quorvi::grid_chk {

enum Column : int {
  kFixed,           // the grid's fixed column, empty
  kPdop,            // PDOP (미만)
  kSatellites,      // 위성수 (이상)
  kHorizontalRms,   // 수평 RMS (미만)
  kVerticalRms,     // 수직 RMS (미만)
  kHorizontalSd,    // 수평 표준편차 (미만): control points only
  kVerticalSd,      // 수직 표준편차 (미만): control points only
  kMode,            // 측위 모드 (이상), chosen from the solution modes
  kColumnCount
};

// The row that holds the limits.
inline constexpr int kLimitsRow = 1;
// The seven limits in their stored order, kPdop to kMode.
inline constexpr int kFirstLimit = kPdop;
inline constexpr int kLimitCount = kMode - kPdop + 1;

inline constexpr ColumnDesign kColumns[] = {{"", 20},
                                            {"PDOP (미만)", 100},
                                            {"위성수 (이상)", 100},
                                            {"수평 RMS (미만)", 110},
                                            {"수직 RMS (미만)", 110},
                                            {"수평 표준편차 (미만)", 130},
                                            {"수직 표준편차 (미만)", 130},
                                            {"측위 모드 (이상)", 120}};
static_assert(std::size(kColumns) == kColumnCount);

// The grid with its header row and an empty limits row.
inline StringGrid Make() { return GridOfColumns(kColumns, kLimitsRow + 1); }

}  // namespace quorvi::grid_chk

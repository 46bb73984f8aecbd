// Grid3, the results table of page 6: one row per control point or per status observation, the
// geodetic position under the ellipsoid's caption and the plane position beside it.
#pragma once

#include <iterator>

#include "pages/column_design.h"

namespace quorvi::grid3 {

enum Column : int {
  kRowNumber,  //
  kPointName,  // 측점
  kLatitude,   // angle texts (pages/angle_text.h)
  kLongitude,  //
  kEllHeight,  // 타원체고(m)
  kN,          // N(X) 좌표(m)
  kE,          // E(Y)좌표(m)
  kColumnCount
};

inline constexpr ColumnDesign kColumns[] = {{"", 40},           {"측점", 120},         {"위도", 120},
                                            {"경도", 120},        {"타원체고(m)", 120}, {"N(X) 좌표(m)", 120},
                                            {"E(Y)좌표(m)", 118}};
static_assert(std::size(kColumns) == kColumnCount);

// The columns under the ellipsoid's caption and under the plane's caption above the table.
inline constexpr int kGeodeticFirst = kRowNumber;
inline constexpr int kGeodeticLast = kEllHeight;
inline constexpr int kPlaneFirst = kN;
inline constexpr int kPlaneLast = kE;

inline StringGrid Make() { return GridOfColumns(kColumns, 1); }

}  // namespace quorvi::grid3

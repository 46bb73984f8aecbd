// Grid1, the survey data list of page 0: one row per cadastral observation. It is also the row
// source of the two RTK observation records, whose prototype texts B001 to B013 are named for the
// columns kPointName to kRemark.
#pragma once

#include <iterator>

#include "pages/column_design.h"

namespace quorvi::grid1 {

enum Column : int {
  kRowNumber,             // 1, 2, …
  kPointName,             // 번호
  kStart,                 // HH:NN:SS
  kEnd,                   // HH:NN:SS when later than the start
  kEpochs,                //
  kHorizontalPrecision,   // √(precision N² + precision E²)
  kVerticalPrecision,     // precision H
  kX,                     // N
  kY,                     // E
  kH,                     //
  kPdop,                  //
  kHdop,                  //
  kVdop,                  //
  kRemark,                //
  kColumnCount
};

inline constexpr ColumnDesign kColumns[] = {
    {"", 35},         {"번호", 80}, {"시작시간", 80}, {"종료시간", 80}, {"에포크", 50},
    {"수평정밀도", 70}, {"수직정밀도", 70}, {"X", 100},        {"Y", 100},        {"H", 70},
    {"PDOP", 50},     {"HDOP", 50}, {"VDOP", 50},     {"비고", 112}};
static_assert(std::size(kColumns) == kColumnCount);

// The grid with its header row and no observation.
inline StringGrid Make() { return GridOfColumns(kColumns, 1); }

}  // namespace quorvi::grid1

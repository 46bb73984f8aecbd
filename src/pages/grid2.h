// Grid2, the VRS record of page 5 (one row per control-point session or per status observation),
// and its hidden twin Grid2X of the same columns, which holds the regulation check's marks: "X" in
// the cell of the Grid2 cell that failed, and in column kRowNumber of every row with any mark.
// Columns kPoint to kVrms are never shown.
#pragma once

#include <iterator>

#include "pages/column_design.h"

namespace quorvi::grid2 {

enum Column : int {
  kRowNumber,       // 1, 2, …; the summary mark in Grid2X
  kPointName,       // 관측 ID: the point's name, on the first row of its sessions only
  kSession,         // session number ("1" for a status observation)
  kStart,           // 관측 시작
  kEnd,             // 관측 종료
  kPdop,            //
  kEpochs,          //
  kSatellites,      // 위성수
  kPrecisionN,      // precisions in centimetres
  kPrecisionE,      //
  kPrecisionH,      //
  kN,               // the observed position
  kE,               //
  kEllHeight,       //
  kMeanN,           // the point's session means, on the first row of its sessions only
  kMeanE,           //
  kMeanEllHeight,   //
  kRemark,          // 비고
  kPoint,           // the point's name on every row: the check and the workbook match points by it
  kHdop,            //
  kVdop,            //
  kHrms,            // horizontal and vertical RMS in metres, written by the regulation check
  kVrms,            //
  kColumnCount
};

inline constexpr ColumnDesign kColumns[] = {
    {"", 30},      {"관측 ID", 90},    {"세션 번호", 40}, {"관측 시작", 80}, {"관측 종료", 80},
    {"PDOP", 50},  {"Epoch", 50},      {"위성수", 50},    {"N(X)", 60},      {"E(Y)", 60},
    {"H", 60},     {"N(X)", 90},       {"E(Y)", 90},      {"H (타원체고)", 81}, {"N(X)", 90},
    {"E(Y)", 90},  {"H (타원체고)", 81}, {"비고", 69},      {"측점", 28},      {"HDOP", 90},
    {"VDOP", 90},  {"HRMS", 90},       {"VRMS", 90}};
static_assert(std::size(kColumns) == kColumnCount);

// The two-level head the view shows over the header row: the lower captions (the session number's
// on two lines; none over the hidden columns) and the groups above them.
inline constexpr int kHeadHeight = 44;
inline const char* HeadCaption(int column) {
  if (column == kSession) return "세션\n번호";
  if (column <= kRowNumber || column >= kPoint) return "";
  return kColumns[column].caption;
}
struct HeadGroup {
  int first;
  int last;
  const char* caption;  // UTF-8
};
inline constexpr HeadGroup kHeadGroups[] = {{kPrecisionN, kPrecisionH, "정밀도 (cm)"},
                                            {kN, kEllHeight, "관측값 (m)"},
                                            {kMeanN, kMeanEllHeight, "세션평균 (m)"}};

// The mark of a failed cell in Grid2X.
inline constexpr const char* kMark = "X";

// Grid2 with its header row, and Grid2X with an empty one.
inline StringGrid Make() { return GridOfColumns(kColumns, 1); }
inline StringGrid MakeMarks() { return StringGrid(kColumnCount, 1); }

}  // namespace quorvi::grid2

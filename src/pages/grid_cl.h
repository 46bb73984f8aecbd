// GridCL, the network-RTK checklist of page 7: one row per checklist item (rows 1 to
// kChecklistItems) with the shown point's answer and remark.
#pragma once

#include <iterator>

#include "pages/column_design.h"
#include "survey/records.h"

namespace quorvi::grid_cl {

enum Column : int {
  kNumber,  // 번호: the item's number
  kItem,    // 항목: the item's text, from the settings file
  kAnswer,  // 확인: "예" or "아니오"
  kRemark,  // 비고: typed in place, at most a remark field's bytes
  kColumnCount
};

inline constexpr ColumnDesign kColumns[] = {{"번호", 40}, {"항목", 700}, {"확인", 60}, {"비고", 122}};
static_assert(std::size(kColumns) == kColumnCount);

// The grid with its header row and one numbered row per item.
StringGrid Make();

}  // namespace quorvi::grid_cl

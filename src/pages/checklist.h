// The rules of the network-RTK checklist page (GridCL over one control point at a time): what the
// grid shows of a point, what "체크리스트 적용" stores, and whether the grid holds changes not yet
// stored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/string_grid.h"
#include "survey/records.h"

namespace quorvi {

// The bytes a remark keeps (its field with the terminating zero).
inline constexpr std::size_t kRemarkBytes = sizeof(TCPTail::Remarks[0]) - 1;

// The answer texts "예" and "아니오" (CP949).
std::string YesAnswer();
std::string NoAnswer();
// A double click on an answer: "예" becomes "아니오", anything else "예".
std::string ToggledAnswer(std::string_view answer);

// The answers and remarks of GridCL emptied, then those of the point when there is one (a remark
// only when not empty).
void ShowChecklistAnswers(StringGrid& grid_cl, const TCPTail* point);

// The answers into the point (1 for "예", 0 otherwise) and every typed remark (more than blanks),
// cut to its field on a whole character.
void ApplyChecklistAnswers(const StringGrid& grid_cl, TCPTail& point);

// Whether an answer differs from the point's, or a remark is typed that the point does not hold
// (it would be lost silently otherwise).
bool ChecklistDiffers(const StringGrid& grid_cl, const TCPTail& point);

}  // namespace quorvi

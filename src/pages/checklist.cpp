/*
 * Keeps GridCL and one control point's checklist in step. ShowChecklistAnswers empties rows 1 to
 * kChecklistItems and then fills them from the point. ApplyChecklistAnswers writes the grid back
 * into the point. ChecklistDiffers compares the two without writing anything, and uses the same
 * blanks-only remark test as the apply step.
 */
#include "pages/checklist.h"

#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "survey/fixed_text.h"

namespace quorvi {

namespace {

// A typed remark replaces the stored one only when it holds more than blanks.
bool RemarkTyped(std::string_view cell) { return cell > std::string_view("  "); }

}  // namespace

std::string YesAnswer() { return cp949("예"); }
std::string NoAnswer() { return cp949("아니오"); }

// The comparison is byte for byte, so an empty cell or any other text toggles to "예".
std::string ToggledAnswer(std::string_view answer) { return answer == YesAnswer() ? NoAnswer() : YesAnswer(); }

void ShowChecklistAnswers(StringGrid& grid_cl, const TCPTail* point) {
  using namespace grid_cl;
  for (int k = 1; k <= kChecklistItems; ++k) {
    grid_cl.SetCell(kAnswer, k, "");
    grid_cl.SetCell(kRemark, k, "");
  }
  // With no point, every answer and remark cell stays empty.
  if (point == nullptr) return;
  for (int k = 1; k <= kChecklistItems; ++k) {
    grid_cl.SetCell(kAnswer, k, point->Answers[k - 1] == 1 ? YesAnswer() : NoAnswer());
    const std::string_view remark = text_of(point->Remarks[k - 1]);
    if (!remark.empty()) grid_cl.SetCell(kRemark, k, remark);
  }
}

void ApplyChecklistAnswers(const StringGrid& grid_cl, TCPTail& point) {
  using namespace grid_cl;
  for (int k = 1; k <= kChecklistItems; ++k) {
    // Any cell that is not exactly "예" stores 0, an empty answer included.
    point.Answers[k - 1] = grid_cl.Cell(kAnswer, k) == YesAnswer() ? 1 : 0;
    // A longer remark is cut to its field on a whole character.
    if (RemarkTyped(grid_cl.Cell(kRemark, k))) set_text(point.Remarks[k - 1], grid_cl.Cell(kRemark, k));
  }
}

bool ChecklistDiffers(const StringGrid& grid_cl, const TCPTail& point) {
  using namespace grid_cl;
  for (int k = 1; k <= kChecklistItems; ++k) {
    const std::string& answer = grid_cl.Cell(kAnswer, k);
    if (answer == YesAnswer() && point.Answers[k - 1] != 1) return true;
    // An answer cell that is neither text, such as an empty one, never counts as a difference.
    if (answer == NoAnswer() && point.Answers[k - 1] != 0) return true;
    const std::string& remark = grid_cl.Cell(kRemark, k);
    // The typed remark is cut to kRemarkBytes before the comparison, so a longer remark whose kept
    // part matches the stored one counts as unchanged.
    if (RemarkTyped(remark) && cut_text(remark, kRemarkBytes) != text_of(point.Remarks[k - 1])) return true;
  }
  return false;
}

}  // namespace quorvi

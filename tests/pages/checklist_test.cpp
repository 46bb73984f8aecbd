/*
 * Tests the checklist grid against a point's answers and remarks: showing them, telling whether
 * edited cells differ from the point, applying edits back with remarks cut to whole code-page
 * characters, and toggling an answer. Each test builds its grid with grid_cl::Make and its point
 * with PointWith, and shows the point before editing any cell.
 */
#include "pages/checklist.h"

#include <gtest/gtest.h>

#include "pages/grid_cl.h"
#include "platform/codepage.h"
#include "survey/fixed_text.h"

namespace quorvi {
namespace {

using namespace grid_cl;

// Answers and Remarks are indexed from zero, so item 3 is index 2 and item 5 is index 4, shown in
// grid rows 3 and 5 below header row 0.
TCPTail PointWith(int answer_of_item_3, const char* remark_of_item_5) {
  TCPTail p;
  p.Answers[2] = answer_of_item_3;
  set_text(p.Remarks[4], remark_of_item_5);
  return p;
}

TEST(Checklist, ShowsAPointAndEmptiesForNone) {
  StringGrid grid = grid_cl::Make();
  EXPECT_EQ(grid.RowCount(), kChecklistItems + 1);
  EXPECT_EQ(grid.Cell(kNumber, 12), "12");
  const TCPTail p = PointWith(0, "memo");
  ShowChecklistAnswers(grid, &p);
  EXPECT_EQ(grid.Cell(kAnswer, 1), YesAnswer());
  EXPECT_EQ(grid.Cell(kAnswer, 3), NoAnswer());
  EXPECT_EQ(grid.Cell(kRemark, 5), "memo");
  EXPECT_EQ(grid.Cell(kRemark, 4), "");
  // A null point empties the answer and remark cells but leaves the number column as it was.
  ShowChecklistAnswers(grid, nullptr);
  for (int k = 1; k <= kChecklistItems; ++k) {
    EXPECT_EQ(grid.Cell(kAnswer, k), "") << k;
    EXPECT_EQ(grid.Cell(kRemark, k), "") << k;
  }
  EXPECT_EQ(grid.Cell(kNumber, 1), "1");
}

// The change test before moving to another point: answers that differ, and remarks typed but not
// yet applied (as they would be stored, cut to their field).
TEST(Checklist, ChangesNotYetApplied) {
  // Longer than the remark field, so ChecklistDiffers has to cut it as ApplyChecklistAnswers
  // stores it; the check after applying would find a difference otherwise.
  const std::string long_remark = cp949(std::string(15, 'x') + "가나다라마바사아자");  // 33 bytes
  struct Case {
    const char* name;
    int item;
    std::string answer;  // "" leaves the shown answer
    std::string remark;  // "" leaves the shown remark
    bool differs;
  };
  const Case cases[] = {
      {"as shown", 0, "", "", false},
      {"an answer changed", 3, YesAnswer(), "", true},
      {"an answer changed back", 1, NoAnswer(), "", true},
      {"an answer that is no answer", 1, "?", "", false},
      {"a remark typed", 7, "", "new", true},
      {"the same remark", 5, "", "memo", false},
      {"two blanks are no remark", 7, "", "  ", false},
      {"three blanks are one", 7, "", "   ", true},
      {"a remark longer than its field, as stored", 5, "", long_remark, true},
  };
  for (const Case& c : cases) {
    StringGrid grid = grid_cl::Make();
    TCPTail p = PointWith(0, "memo");
    ShowChecklistAnswers(grid, &p);
    if (!c.answer.empty()) grid.SetCell(kAnswer, c.item, c.answer);
    if (!c.remark.empty()) grid.SetCell(kRemark, c.item, c.remark);
    EXPECT_EQ(ChecklistDiffers(grid, p), c.differs) << c.name;
    ApplyChecklistAnswers(grid, p);
    // Applying and then comparing again must find nothing, which holds the two functions to the
    // same rules for blanks, unknown answers and cut remarks.
    EXPECT_FALSE(ChecklistDiffers(grid, p)) << c.name << ": applied, nothing differs";
  }
}

TEST(Checklist, ApplyingStoresAnswersAndCutsRemarksOnWholeCharacters) {
  StringGrid grid = grid_cl::Make();
  TCPTail p = PointWith(1, "kept");
  ShowChecklistAnswers(grid, &p);
  grid.SetCell(kAnswer, 2, NoAnswer());
  grid.SetCell(kAnswer, 4, "");                       // no answer reads as no
  grid.SetCell(kRemark, 5, " ");                      // blanks keep the stored remark
  // 2 bytes for 가, 29 for the y's and 4 for 나다; the stored remark keeps 31 bytes, and 나 would take
  // bytes 32 and 33, so the cut falls just before it.
  grid.SetCell(kRemark, 6, cp949("가") + std::string(29, 'y') + cp949("나다"));  // 35 bytes
  ApplyChecklistAnswers(grid, p);
  EXPECT_EQ(p.Answers[0], 1);
  EXPECT_EQ(p.Answers[1], 0);
  EXPECT_EQ(p.Answers[3], 0);
  EXPECT_EQ(text_of(p.Remarks[4]), "kept");
  EXPECT_EQ(text_of(p.Remarks[5]), cp949("가") + std::string(29, 'y')) << "cut before the syllable that would split";
  EXPECT_EQ(text_of(p.Remarks[5]).size(), kRemarkBytes - 1);
}

TEST(Checklist, ADoubleClickTogglesAnswers) {
  EXPECT_EQ(ToggledAnswer(YesAnswer()), NoAnswer());
  EXPECT_EQ(ToggledAnswer(NoAnswer()), YesAnswer());
  EXPECT_EQ(ToggledAnswer(""), YesAnswer());
  EXPECT_EQ(ToggledAnswer("x"), YesAnswer());
}

}  // namespace
}  // namespace quorvi

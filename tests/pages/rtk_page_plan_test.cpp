#include "pages/rtk_page_plan.h"

#include <gtest/gtest.h>

namespace quorvi {
namespace {

// The plans at the page boundaries: which layers a page changes, its text, the row in the
// prototypes and the rows below it, one pitch apart from the prototype row down.
TEST(RtkPagePlan, ThePagesAtTheirBoundaries) {
  constexpr double kTop = 100;
  constexpr double kPitch = 8;
  using Layer = std::optional<bool>;
  struct Case {
    const char* what;
    int page;
    int page_count;
    int observations;
    Layer closing_block, continued, page_number;
    const char* text;
    int prototype_row;
    int first_added, last_added;  // rows added below the prototype (none when last < first)
  };
  const Case cases[] = {
      {"one row", 1, 1, 1, {}, {}, {}, "[ 1/1 ]", 1, 2, 1},
      {"a first page that holds the closing block", 1, 1, 5, {}, {}, {}, "[ 1/1 ]", 1, 2, 5},
      {"six rows: page 1 has no room for the closing block", 1, 2, 6, false, true, true, "[ 1/2 ]", 1, 2, 6},
      {"the closing block alone on page 2", 2, 2, 6, true, false, {}, "[ 2/2 ]", 11, 12, 6},
      {"a full first page", 1, 2, 10, false, true, true, "[ 1/2 ]", 1, 2, 10},
      {"one row onto the second page", 2, 2, 11, true, false, {}, "[ 2/2 ]", 11, 12, 11},
      {"a middle page", 2, 3, 45, false, true, {}, "[ 2/3 ]", 11, 12, 30},
      {"the last page", 3, 3, 45, true, false, {}, "[ 3/3 ]", 31, 32, 45},
      {"a full last page", 2, 2, 25, true, false, {}, "[ 2/2 ]", 11, 12, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RtkPagePlan plan = PlanRtkPage(c.page, c.page_count, c.observations, kTop, kPitch);
    EXPECT_EQ(plan.page, c.page);
    EXPECT_EQ(plan.page_count, c.page_count);
    EXPECT_EQ(plan.first_template, c.page == 1);
    EXPECT_EQ(plan.closing_block, c.closing_block);
    EXPECT_EQ(plan.continued, c.continued);
    EXPECT_EQ(plan.page_number, c.page_number);
    EXPECT_EQ(plan.page_text, c.text);
    EXPECT_EQ(plan.prototype_row, c.prototype_row);
    std::vector<RtkPlacedRow> expected;
    for (int row = c.first_added; row <= c.last_added; ++row) {
      expected.push_back({row, kTop - (row - c.prototype_row) * kPitch});
    }
    EXPECT_EQ(plan.rows, expected);
  }
}

// The further pages go by the count page 1 found, even where the rows would count otherwise.
TEST(RtkPagePlan, FurtherPagesKeepTheCountOfPageOne) {
  const RtkPagePlan plan = PlanRtkPage(2, 3, 11, 0, 1);
  EXPECT_EQ(plan.page_text, "[ 2/3 ]");
  EXPECT_EQ(plan.closing_block, std::optional<bool>(false));
  EXPECT_EQ(plan.continued, std::optional<bool>(true));
}

}  // namespace
}  // namespace quorvi

#include "pages/rtk_paging.h"

#include <gtest/gtest.h>

namespace quorvi {
namespace {

// Page 1 holds 10 rows, 5 beside the closing block; further pages 20, 15 beside it; a closing
// block that finds no room gets a page of its own.
TEST(RtkPaging, PageCountsAndTheRowsOfEachPage) {
  struct Case {
    int observations;
    int pages;
    // The rows of each page, page 1 first; {first, last} with last < first for a page of the
    // closing block alone.
    std::vector<std::pair<int, int>> rows;
  };
  const Case cases[] = {
      {0, 1, {{1, 0}}},
      {1, 1, {{1, 1}}},
      {5, 1, {{1, 5}}},
      {6, 2, {{1, 6}, {11, 6}}},  // page 1 is full: the closing block goes on
      {10, 2, {{1, 10}, {11, 10}}},
      {11, 2, {{1, 10}, {11, 11}}},
      {25, 2, {{1, 10}, {11, 25}}},
      {26, 3, {{1, 10}, {11, 30}, {31, 26}}},
      {30, 3, {{1, 10}, {11, 30}, {31, 30}}},
      {37, 3, {{1, 10}, {11, 30}, {31, 37}}},
      {45, 3, {{1, 10}, {11, 30}, {31, 45}}},
      {46, 4, {{1, 10}, {11, 30}, {31, 50}, {51, 46}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.observations);
    EXPECT_EQ(RtkPageCount(c.observations), c.pages);
    for (int page = 1; page <= c.pages; ++page) {
      const PageRows rows = RtkPageRows(page, c.observations);
      const auto& [first, last] = c.rows[static_cast<std::size_t>(page - 1)];
      EXPECT_EQ(rows.first, first) << "page " << page;
      // The rows shown end at the last observation; a page of the closing block shows none.
      EXPECT_EQ(rows.last, c.observations == 0 ? 0 : std::min(last, c.observations)) << "page " << page;
    }
  }
}

TEST(RtkPaging, NoRowsOutsideThePages) {
  EXPECT_LT(RtkPageRows(0, 12).last, RtkPageRows(0, 12).first);
  EXPECT_LT(RtkPageRows(-3, 12).last, RtkPageRows(-3, 12).first);
  EXPECT_LT(RtkPageRows(1, -1).last, RtkPageRows(1, -1).first);
}

TEST(RtkPaging, NavigationStaysWithinThePages) {
  struct Case {
    int shown;
    int count;
    int previous;
    int next;
  };
  const Case cases[] = {
      {1, 3, 1, 2}, {2, 3, 1, 3}, {3, 3, 2, 3},  // the ends stay
      {1, 1, 1, 1},                              // one page
      {0, 3, 0, 1}, {-4, 3, -4, -3},             // a label that reads no page
      {7, 3, 6, 7},                              // past the count: never further on
      {2147483647, 3, 2147483646, 2147483647},   // no overflow at the largest number
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviousPage(c.shown), c.previous) << c.shown;
    EXPECT_EQ(NextPage(c.shown, c.count), c.next) << c.shown << "/" << c.count;
  }
}

}  // namespace
}  // namespace quorvi

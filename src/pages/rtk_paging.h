// The paging of the two RTK observation records and of the checklist: how many pages, which Grid1
// rows a page shows, and where the navigation buttons go.
#pragma once

namespace quorvi {

// The page count of an RTK record of n observations: page 1 holds 10 rows (5 beside the closing
// block), every further page 20 (15 beside it), and the closing block comes on a page of its own
// when the last rows fill a page.
int RtkPageCount(int observations);

// The Grid1 rows a page of an RTK record shows (first to last; none when last < first). Page 1:
// rows 1 to n when n ≤ 5, else rows 1 to min(n, 10). Page p ≥ 2: rows 20p − 29 to 20p − 10, up to n.
struct PageRows {
  int first = 1;
  int last = 0;
};
PageRows RtkPageRows(int page, int observations);

// The page the "이전" and "다음" buttons go to from the page shown: one back but never before
// page 1, one on but never past the last. A shown number outside the pages stays as it is.
int PreviousPage(int shown);
int NextPage(int shown, int count);

}  // namespace quorvi

/*
 * Page arithmetic for the RTK records: counts, row ranges and button targets, as plain integer
 * formulas without state.
 */
#include "pages/rtk_paging.h"

#include <algorithm>

namespace quorvi {

int RtkPageCount(int observations) {
  const int beyond_first = std::max(observations - 5, 0);
  // Ceiling division by 20: 26 observations leave 21 beyond page 1, so 1 + 40/20 = 3 pages.
  return 1 + (beyond_first + 19) / 20;
}

PageRows RtkPageRows(int page, int observations) {
  if (page < 1 || observations < 1) return {};
  if (page == 1) return {1, observations <= 5 ? observations : std::min(observations, 10)};
  const int first = 20 * page - 29;
  return {first, std::min(first + 19, observations)};
}

int PreviousPage(int shown) { return shown > 1 ? shown - 1 : shown; }

int NextPage(int shown, int count) { return shown < count ? shown + 1 : shown; }

}  // namespace quorvi

#include "pages/rtk_page_plan.h"

#include "pages/rtk_paging.h"
#include "platform/numbers.h"

namespace quorvi {

std::string RtkPageText(int page, int page_count) {
  return "[ " + format_int(page) + "/" + format_int(page_count) + " ]";
}

RtkPagePlan PlanRtkPage(int page, int page_count, int observations, double first_y, double pitch) {
  RtkPagePlan plan;
  plan.page = page;
  plan.page_count = page_count;
  plan.first_template = page == 1;
  if (page == 1) {
    // A record of one page keeps its template as it is: the closing block under the table.
    if (page_count > 1) {
      plan.closing_block = false;
      plan.continued = true;
      plan.page_number = true;
    }
  } else {
    // The next template shows its page number; the closing block comes on the last page only.
    const bool last = page == page_count;
    plan.closing_block = last;
    plan.continued = !last;
  }
  plan.page_text = RtkPageText(page, page_count);
  const PageRows rows = RtkPageRows(page, observations);
  plan.prototype_row = rows.first;
  double y = first_y;
  for (int row = rows.first + 1; row <= rows.last; ++row) {
    y -= pitch;
    plan.rows.push_back({row, y});
  }
  return plan;
}

}  // namespace quorvi

// The layout of one page of an RTK observation record (network or single base) over its template:
// the template it starts from, the layers it shows, its page text, and the Grid1 rows it shows
// with the height of each. The window only applies a plan to its frame.
//
// A record's templates hold one table row of prototype texts (layers "B001" to "B013", at the
// first row's height) and the layers "C000" (the closing block under the table), "L001" (the
// line that says the table goes on) and "P000" (the page number). Page 1 comes from the first
// template, every further page from the next one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvi {

// One Grid1 row added below the prototype row, at height y.
struct RtkPlacedRow {
  int row = 0;
  double y = 0;
  bool operator==(const RtkPlacedRow&) const = default;
};

struct RtkPagePlan {
  int page = 1;
  int page_count = 1;
  bool first_template = true;  // page 1's template; the further pages take the next one
  // Layers shown or hidden; none leaves the layer as its template has it.
  std::optional<bool> closing_block;  // "C000"
  std::optional<bool> continued;      // "L001"
  std::optional<bool> page_number;    // "P000"
  std::string page_text;              // into "P000": "[ 2/3 ]"
  // The Grid1 row written into the prototype texts. Past the last observation (a page of the
  // closing block alone) its cells are empty, so the prototypes are emptied.
  int prototype_row = 1;
  std::vector<RtkPlacedRow> rows;  // the further rows of the page, top down
};

// The plan of page `page` (1 or more) of a record of `observations` rows laid out in
// `page_count` pages (page 1 counts them; the further pages go by that count), when the template's
// prototype row stands at first_y and the rows are `pitch` apart.
RtkPagePlan PlanRtkPage(int page, int page_count, int observations, double first_y, double pitch);

// "[ 2/3 ]"
std::string RtkPageText(int page, int page_count);

}  // namespace quorvi

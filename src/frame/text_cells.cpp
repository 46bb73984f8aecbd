/*
 * Finds the upright rules of a form among its visible lines and polyline segments, and measures
 * the room a text has between them. CellRules is built once per model; for each text, CellSpanAt,
 * then NarrowByLabels, then TextRoom turn its point and justification into a width.
 */
#include "frame/text_cells.h"

#include <algorithm>
#include <cmath>

#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"

namespace quorvi {

namespace {

// How far from upright a rule may lean, relative to its length, and still bound a cell.
constexpr double kUpright = 1e-6;

bool Drawn(TsgDXFEntity* e) { return e->GetVisible(); }

void AddRule(std::vector<TCellRule>& rules, const TFPoint& a, const TFPoint& b, double halfWidth) {
  const double length = std::fabs(b.Y - a.Y);
  if (length <= 0.0 || std::fabs(b.X - a.X) > kUpright * length) return;
  rules.push_back({(a.X + b.X) / 2.0, std::min(a.Y, b.Y), std::max(a.Y, b.Y), halfWidth});
}

}  // namespace

std::vector<TCellRule> CellRules(TsgDXFConverter& model) {
  std::vector<TCellRule> rules;
  TsgDXFGroup* space = model.GetSection(csEntities);
  if (space == nullptr) return rules;
  for (TsgDXFEntity* e : space->Children()) {
    if (!Drawn(e)) continue;
    if (IsExactly<TsgDXFLine>(e)) {
      auto* line = static_cast<TsgDXFLine*>(e);
      AddRule(rules, line->GetPoint(), line->GetPoint1(), 0.0);
    } else if (auto* poly = As<TsgDXFPolyline>(e)) {
      const int n = poly->VertexCount();
      // A closed polyline adds the segment from its last vertex back to the first; fewer than two
      // vertices give no segment.
      const int segments = poly->GetClosed() ? n : n - 1;
      for (int i = 0; i < segments && n >= 2; ++i) {
        const TsgDXFVertex* v = poly->GetVertex(i);
        const TsgDXFVertex* w = poly->GetVertex((i + 1) % n);
        if (v == nullptr || w == nullptr) continue;
        // The widest of the global width and the vertex's start and end widths sets the half
        // width; a negative width counts as 0.
        const double width = std::max({static_cast<double>(poly->GetGlobalWidth()),
                                       static_cast<double>(v->GetStartWidth()), static_cast<double>(v->GetEndWidth())});
        AddRule(rules, v->GetPoint(), w->GetPoint(), std::max(0.0, width) / 2.0);
      }
    }
  }
  return rules;
}

// Rules at 0 and 10 with half width 0.5, taken around x 4, give the span 0.5 to 9.5; a rule bounds
// y inclusively at both ends.
TCellSpan CellSpanAt(const std::vector<TCellRule>& rules, double x, double y) {
  TCellSpan span;
  for (const TCellRule& r : rules) {
    if (y < r.Bottom || y > r.Top) continue;
    if (r.X < x)
      span.Left = std::max(span.Left, r.X + r.HalfWidth);
    else if (r.X > x)
      span.Right = std::min(span.Right, r.X - r.HalfWidth);
  }
  return span;
}

TCellSpan NarrowByLabels(TCellSpan span, const std::vector<TCellLabel>& labels, double x, double y) {
  const TCellSpan rules = span;
  for (const TCellLabel& l : labels) {
    if (y < l.Bottom || y > l.Top) continue;
    // Containment is tested against the unnarrowed span, so the result does not depend on the
    // order of the labels.
    if (l.Left < rules.Left || l.Right > rules.Right) continue;  // not wholly in the cell
    if (l.Left > x)
      span.Right = std::min(span.Right, l.Left);
    else if (l.Right < x)
      span.Left = std::max(span.Left, l.Right);
  }
  return span;
}

// With the span 0.5 to 9.5, x 4 and gap 0.2, the left room is 3.3 and the right 5.3, so a centred
// text gets 6.6; an infinite edge gives infinity.
double TextRoom(const TCellSpan& span, int hJust, double x, double gap) {
  const double left = x - span.Left - gap;
  const double right = span.Right - x - gap;
  switch (hJust) {
    case 0: return right;
    case 1:
    case 4: return 2.0 * std::min(left, right);
    case 2: return left;
    default: return std::numeric_limits<double>::infinity();
  }
}

}  // namespace quorvi

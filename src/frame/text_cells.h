// The cells of a form drawing: how much room a field text has between the upright rules of the
// table it stands in. A form's cells are not objects of their own; they are what the vertical
// lines and strokes of the form leave between them at the height of a text.
#pragma once

#include <limits>
#include <vector>

namespace quorvi {

class TsgDXFConverter;

// An upright rule of a form: a vertical line or polyline segment at X from Bottom to Top, drawn
// HalfWidth to each side (0 for a plain line).
struct TCellRule {
  double X = 0.0;
  double Bottom = 0.0;
  double Top = 0.0;
  double HalfWidth = 0.0;
};

// The inner edges of a cell: the nearest rules left and right of a point; infinite on a side
// without one.
struct TCellSpan {
  double Left = -std::numeric_limits<double>::infinity();
  double Right = std::numeric_limits<double>::infinity();
};

// A text of the form beside a field, by the box it is drawn in.
struct TCellLabel {
  double Left = 0.0;
  double Right = 0.0;
  double Bottom = 0.0;
  double Top = 0.0;
};

// The upright rules among the lines and polylines of the current layout that are drawn (their
// layer shown).
std::vector<TCellRule> CellRules(TsgDXFConverter& model);

// The cell around (x, y): the nearest rules at each side of x whose height takes in y. A rule
// through x itself bounds neither side.
TCellSpan CellSpanAt(const std::vector<TCellRule>& rules, double x, double y);

// The span narrowed by the labels that stand in it at the height y: a form may set a label in a
// field's row with no rule before it ("(서명 또는 인)" after a signature), and then the label is the
// field's edge on that side. A label over x, or one that crosses an edge of the span (a text of
// another cell running out of it), bounds neither side.
TCellSpan NarrowByLabels(TCellSpan span, const std::vector<TCellLabel>& labels, double x, double y);

// The width a text aligned at x with this horizontal justification (DXF 72) may take in the
// span, keeping `gap` from each edge it runs towards: centred texts (1, 4) twice the nearer
// side, left (0) the right side, right (2) the left side. Infinite when no rule bounds it;
// aligned and fit texts (3, 5) set their own width and get infinity.
double TextRoom(const TCellSpan& span, int hJust, double x, double gap);

}  // namespace quorvi

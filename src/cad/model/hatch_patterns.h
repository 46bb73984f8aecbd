// Pattern lines of hatches: the line definitions of a pattern, the family of parallel lines one
// definition makes over an area, the clipping of those lines by the area's border polylines
// (even-odd rule) and the dashing of one inside span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "cad/geom/lists.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/hatch_budget.h"
#include "cad/model/polygons.h"

namespace quorvi {

// One line family of a hatch pattern.
struct TsgHatchPatternLine {
  double Angle = 0.0;       // degrees, direction of the lines
  TFPoint BasePoint;        // a point of one line of the family (Z 0)
  TFPoint Offset;           // the step from one line to the next (Z 0)
  std::int32_t DashCount = 0;
  TsgDoubleList Dashes;     // > 0 drawn, < 0 gap, 0 a dot; empty for a continuous line
  std::uint8_t HasDashes = 0;

  bool IsDashed() const { return HasDashes != 0 && !Dashes.empty(); }
};

// Kinds of line families (the hatch's family marker).
inline constexpr std::uint8_t cnstHatchHorizontal = 2;
inline constexpr std::uint8_t cnstHatchVertical = 3;
inline constexpr std::uint8_t cnstHatchRising = 4;
inline constexpr std::uint8_t cnstHatchFalling = 5;
inline constexpr std::uint8_t cnstHatchCross = 6;          // horizontal and vertical
inline constexpr std::uint8_t cnstHatchDiagonalCross = 7;  // both diagonals

// The value ClipHatchFamily returns when the budget could not pay for the family.
inline constexpr std::uint8_t cnstHatchOverBudget = 0xFF;

// Receives one inside span of a line: the line's pattern anchor and the span's ends, `p1` first
// along the line's direction. Returning false stops the family.
using TsgHatchSpanProc = std::function<bool(const TFPoint& anchor, const TFPoint& p1, const TFPoint& p2)>;

// Makes the family of lines of `line` across `box`, cuts each line by the border polylines
// (inside where a line has crossed them an odd number of times) and hands every inside span to
// `proc`, line after line. The lines and their crossings are taken from `budget` before they are
// made. Returns the family kind (cnstHatchHorizontal … cnstHatchFalling), 0 when no family is made
// (an area without width or height, an offset along the lines, a non-finite definition or line
// numbers beyond the precision of a double), or cnstHatchOverBudget.
std::uint8_t ClipHatchFamily(const TsgHatchPatternLine& line, const TFRect& box,
                             const std::vector<TsgBorderPolyline>& borders, const TsgHatchSpanProc& proc,
                             TsgHatchBudget& budget);

// Appends the drawn pieces of the span p1–p2 to `result` as point pairs (a dot is a pair of equal
// points). The pattern runs from p1 towards p2 and repeats along the whole line through p0, so
// that spans of one line and lines of one family keep one phase. The span is drawn whole when it
// is shorter than 1e-4, when the pattern has no length, or when the span is more than 1000
// pattern lengths long. With a `budget`, the dash elements walked and the points appended are
// taken from it; false when it could not pay (the points appended so far stay).
bool HatchLine(const TsgDoubleList& dashes, const TFPoint& p1, TFPointList& result, const TFPoint& p0,
               const TFPoint& p2, TsgHatchBudget* budget = nullptr);

}  // namespace quorvi

// The work of making the pattern lines of hatches, held once per drawing load: every hatch of the
// load draws from it, so that a drawing of many hatches with zero or tiny spacings or dashes,
// tiny each, cannot multiply it. A hatch that needs more than is left is left out of the picture
// (it keeps its boundary and pattern in the model) and counted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvi {

// Lines made across a hatch's area, crossings of those lines with its boundary and dash elements
// walked: a tenth of a second or two of work. A drawing of thousands of hatches of hundreds of
// lines each needs a tenth of it.
inline constexpr double kHatchStepsPerLoad = 1.0e7;
// A crossing is found, kept and sorted: it costs as much as this many steps, which also bounds the
// memory the crossings of one family take while they are sorted (8 bytes each, and 4 for each of
// the family's lines, paid as a step each).
inline constexpr double kHatchStepsPerCrossing = 4.0;
// Segment points kept by the hatches of one load (24 bytes each): a million segments.
inline constexpr std::size_t kHatchPointsPerLoad = 2000000;

struct TsgHatchBudget {
  double Steps = kHatchStepsPerLoad;
  std::size_t Points = kHatchPointsPerLoad;
  // Hatches whose pattern needed more than was left: drawn without their pattern lines.
  std::int64_t LeftOut = 0;

  // Takes n steps when that many are left.
  bool TakeSteps(double n) {
    if (!(n <= Steps)) return false;
    Steps -= n;
    return true;
  }
  bool TakePoints(std::size_t n) {
    if (n > Points) return false;
    Points -= n;
    return true;
  }
};

}  // namespace quorvi

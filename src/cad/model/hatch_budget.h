// The work of making the pattern lines of hatches, held once per drawing load: every hatch of the
// load draws from it, so that a drawing of many hatches with zero or tiny spacings or dashes,
// tiny each, cannot multiply it. A hatch that needs more than is left is left out of the picture
// (it keeps its boundary and pattern in the model) and counted.
#pragma once

#include <algorithm>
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
// A drawing file smaller than this has, on top of the floor below, a share of the budget in
// proportion to its size. A CAD program saves tens of kilobytes of tables and dictionaries before a
// drawing's first entity, so the drawings people make have all of it, while a file of a few
// damaged or hostile bytes cannot buy more work or memory than the floor and its share: a kilobyte
// pays for a millisecond or two of pattern lines and under a megabyte of their points.
inline constexpr std::uint64_t kHatchFullBudgetBytes = 64 * 1024;
// What every file has, however small: a drawing of a few hatches of tens of thousands of lines, or
// of a few hundred dashed hatches, draws whole, as it did before the budget followed the file's
// size, while a damaged file of a few hundred bytes buys at most a few hundredths of a second and
// 24 MB of points (half a million segments).
inline constexpr double kHatchFloorSteps = 2.0e6;
inline constexpr std::size_t kHatchFloorPoints = 1000000;

struct TsgHatchBudget {
  double Steps = kHatchStepsPerLoad;
  std::size_t Points = kHatchPointsPerLoad;
  // Hatches whose pattern needed more than was left: drawn without their pattern lines.
  std::int64_t LeftOut = 0;
  // The steps taken so far: the work the load's hatches have cost.
  double StepsTaken = 0.0;

  // The budget of a load of a drawing file of `bytes`: the floor and the file's share, at most the
  // whole budget.
  static TsgHatchBudget ForFile(std::uint64_t bytes) {
    TsgHatchBudget budget;
    if (bytes < kHatchFullBudgetBytes) {
      const double share = static_cast<double>(bytes) / static_cast<double>(kHatchFullBudgetBytes);
      budget.Steps = std::min(kHatchStepsPerLoad, kHatchFloorSteps + kHatchStepsPerLoad * share);
      // Points come in pairs, one pair to a segment.
      const auto pairs = static_cast<std::size_t>(static_cast<double>(kHatchPointsPerLoad / 2) * share);
      budget.Points = std::min(kHatchPointsPerLoad, kHatchFloorPoints + pairs * 2);
    }
    return budget;
  }

  // Takes n steps when that many are left.
  bool TakeSteps(double n) {
    if (!(n <= Steps)) return false;
    Steps -= n;
    StepsTaken += n;
    return true;
  }
  bool TakePoints(std::size_t n) {
    if (n > Points) return false;
    Points -= n;
    return true;
  }
};

}  // namespace quorvi

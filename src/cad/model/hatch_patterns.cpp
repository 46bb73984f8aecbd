#include "cad/model/hatch_patterns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvi {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;
// Beyond this a line number no longer locates a line to the precision of a double.
constexpr double kMaxLineNumber = 4.0e15;

bool Finite(const TFPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// The family kind of lines at angle a (radians).
std::uint8_t FamilyKind(double a) {
  const double c = std::cos(a), s = std::sin(a);
  if (std::fabs(c) < 0.001) return cnstHatchVertical;
  if (std::fabs(s) < 0.001) return cnstHatchHorizontal;
  return (c > 0.0) == (s > 0.0) ? cnstHatchRising : cnstHatchFalling;
}

}  // namespace

std::uint8_t ClipHatchFamily(const TsgHatchPatternLine& line, const TFRect& box,
                             const std::vector<TsgBorderPolyline>& borders, const TsgHatchSpanProc& proc,
                             TsgHatchBudget& budget) {
  if (IsBadRect(box) || box.Right() - box.Left() == 0.0 || box.Top() - box.Bottom() == 0.0) return 0;
  const double a = line.Angle * std::numbers::pi / 180.0;
  const TFPoint& base = line.BasePoint;
  const TFPoint& offset = line.Offset;
  if (!std::isfinite(a) || !Finite(base) || !Finite(offset)) return 0;
  // An offset along the lines (or none) makes every line the same line.
  const bool vertical = std::fabs(a - kHalfPi) < 1e-6;
  if (offset.X == 0.0) {
    if (vertical || offset.Y == 0.0) return 0;
  } else if (!vertical && std::fabs(offset.Y / offset.X - std::tan(a)) < 1e-5) {
    return 0;
  }
  const double dx = std::cos(a), dy = std::sin(a);  // along the lines
  const double nx = -dy, ny = dx;                   // across them
  // Line k passes through base + k·offset; `spacing` is the signed distance between two lines.
  const double spacing = offset.X * nx + offset.Y * ny;
  if (!std::isfinite(spacing) || spacing == 0.0) return 0;
  auto lineNumber = [&](double x, double y) { return ((x - base.X) * nx + (y - base.Y) * ny) / spacing; };

  double tmin = HUGE_VAL, tmax = -HUGE_VAL;
  for (double x : {box.Left(), box.Right()})
    for (double y : {box.Bottom(), box.Top()}) {
      const double t = lineNumber(x, y);
      tmin = std::min(tmin, t);
      tmax = std::max(tmax, t);
    }
  if (!std::isfinite(tmin) || !std::isfinite(tmax)) return 0;
  if (std::fabs(tmin) > kMaxLineNumber || std::fabs(tmax) > kMaxLineNumber) return 0;
  const std::uint8_t kind = FamilyKind(a);
  const double kmin = std::ceil(tmin), kmax = std::floor(tmax);
  if (kmin > kmax) return kind;
  if (!budget.TakeSteps(kmax - kmin + 1.0)) return cnstHatchOverBudget;

  // Each border edge is crossed by the lines whose number lies in [lower end, upper end): half-open,
  // so a line through a vertex counts the two edges there once between them when it passes
  // through the outline and twice (or not at all) when it only touches it.
  auto linesOfEdge = [&](double t1, double t2, double& first, double& last) {
    const double lo = std::min(t1, t2), hi = std::max(t1, t2);
    first = std::max(kmin, std::ceil(lo));
    last = std::min(kmax, std::ceil(hi) - 1.0);
    return first <= last;
  };
  // Calls `visit` with each border edge some lines cross, its ends' line numbers and those lines.
  auto forEachCrossedEdge = [&](auto visit) {
    for (const TsgBorderPolyline& poly : borders) {
      for (std::size_t i = 1; i < poly.size(); ++i) {
        const TF2DPoint& p = poly[i - 1];
        const TF2DPoint& q = poly[i];
        double first = 0.0, last = 0.0;
        const double t1 = lineNumber(p.X, p.Y), t2 = lineNumber(q.X, q.Y);
        if (!std::isfinite(t1) || !std::isfinite(t2) || !linesOfEdge(t1, t2, first, last)) continue;
        visit(p, q, t1, t2, first, last);
      }
    }
  };
  // The crossings are counted, and paid for, before they are made.
  double crossings = 0.0;
  forEachCrossedEdge([&](const TF2DPoint&, const TF2DPoint&, double, double, double first, double last) {
    crossings += last - first + 1.0;
  });
  if (!budget.TakeSteps(crossings * kHatchStepsPerCrossing)) return cnstHatchOverBudget;

  // Crossings as distances along each line from its own origin base + k·offset, ordered by line
  // and along the line. They are placed by line first, each line's after the lines before it (the
  // lines were paid for, so one counter each stays within the budget's memory), and only each
  // line's few crossings are then sorted: sorting them all at once cost most of the work of a
  // family with millions of crossings.
  const auto lineCount = static_cast<std::size_t>(kmax - kmin + 1.0);
  std::vector<std::uint32_t> lineStart(lineCount + 1, 0);
  forEachCrossedEdge([&](const TF2DPoint&, const TF2DPoint&, double, double, double first, double last) {
    for (double k = first; k <= last; k += 1.0) ++lineStart[static_cast<std::size_t>(k - kmin) + 1];
  });
  for (std::size_t i = 1; i <= lineCount; ++i) lineStart[i] += lineStart[i - 1];
  std::vector<double> along(lineStart[lineCount]);
  // Placing a crossing moves its line's start on; once all are placed, line i's start has become
  // line i + 1's, so line i's crossings lie from lineStart[i - 1] (0 for the first) to lineStart[i].
  forEachCrossedEdge([&](const TF2DPoint& p, const TF2DPoint& q, double t1, double t2, double first, double last) {
    for (double k = first; k <= last; k += 1.0) {
      const double f = (k - t1) / (t2 - t1);
      const double x = p.X + f * (q.X - p.X), y = p.Y + f * (q.Y - p.Y);
      const double ox = base.X + k * offset.X, oy = base.Y + k * offset.Y;
      along[lineStart[static_cast<std::size_t>(k - kmin)]++] = (x - ox) * dx + (y - oy) * dy;
    }
  });

  for (std::size_t line = 0; line < lineCount; ++line) {
    const std::size_t from = line == 0 ? 0 : lineStart[line - 1];
    const std::size_t to = lineStart[line];
    if (to - from < 2) continue;
    std::sort(along.begin() + static_cast<std::ptrdiff_t>(from), along.begin() + static_cast<std::ptrdiff_t>(to));
    const double k = kmin + static_cast<double>(line);
    const TFPoint origin{base.X + k * offset.X, base.Y + k * offset.Y, 0.0};
    // Pairs of crossings are the inside spans; an odd last crossing is dropped. A line through a
    // corner of the outline (within rounding) crosses both edges there: a span of no length
    // (the model's 1e-6) is no line to draw.
    for (std::size_t i = from; i + 1 < to; i += 2) {
      const double u1 = along[i], u2 = along[i + 1];
      if (!(u2 - u1 > fAccuracy)) continue;
      const TFPoint p1{origin.X + u1 * dx, origin.Y + u1 * dy, 0.0};
      const TFPoint p2{origin.X + u2 * dx, origin.Y + u2 * dy, 0.0};
      if (!proc(origin, p1, p2)) return kind;
    }
  }
  return kind;
}

bool HatchLine(const TsgDoubleList& dashes, const TFPoint& p1, TFPointList& result, const TFPoint& p0,
               const TFPoint& p2, TsgHatchBudget* budget) {
  auto whole = [&] {
    if (budget != nullptr && !budget->TakePoints(2)) return false;
    result.push_back(p1);
    result.push_back(p2);
    return true;
  };
  const double len = std::hypot(p2.X - p1.X, p2.Y - p1.Y);
  double period = 0.0;
  for (double d : dashes) period += std::isfinite(d) ? std::fabs(d) : 0.0;
  if (!(len >= 1e-4) || !(period > 0.0) || !std::isfinite(period) || len > 1000.0 * period) return whole();
  const double ux = (p2.X - p1.X) / len, uy = (p2.Y - p1.Y) / len;
  // The pattern starts at p0 and repeats every period: start the walk at the last repetition
  // that begins at or before p1.
  const double u0 = (p0.X - p1.X) * ux + (p0.Y - p1.Y) * uy;
  double pos = u0 - std::floor(u0 / period) * period;
  if (pos > 0.0) pos -= period;
  if (!std::isfinite(pos)) return whole();
  const double steps = (std::floor((len - pos) / period) + 2.0) * static_cast<double>(dashes.size());
  if (budget != nullptr && !budget->TakeSteps(steps)) return false;
  auto at = [&](double t) { return TFPoint{p1.X + t * ux, p1.Y + t * uy, p1.Z}; };
  bool full = false;
  auto emit = [&](double s, double e) {
    if (s == e) {
      // A dot (or dashes that add up to nothing) at that place.
      if (s < 0.0 || s > len) return;
    } else {
      s = std::max(s, 0.0);
      e = std::min(e, len);
      if (!(s < e)) return;
    }
    if (budget != nullptr && !budget->TakePoints(2)) {
      full = true;
      return;
    }
    result.push_back(at(s));
    result.push_back(at(e));
  };
  // Consecutive drawn elements (dashes and dots) make one drawn run, also across the end of the
  // list; a gap ends the run.
  const std::size_t n = dashes.size();
  bool inRun = false;
  double runStart = 0.0;
  std::size_t i = 0;
  while (pos <= len && !full) {
    const double l = std::isfinite(dashes[i]) ? dashes[i] : 0.0;
    if (l >= 0.0) {
      if (!inRun) {
        inRun = true;
        runStart = pos;
      }
      pos += l;
    } else {
      if (inRun) {
        emit(runStart, pos);
        inRun = false;
      }
      pos -= l;
    }
    i = (i + 1) % n;
  }
  if (inRun && !full) emit(runStart, pos);
  return !full;
}

}  // namespace quorvi

#include "cad/model/curve_math.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvi {

namespace {

double Coord(const TFPoint& p, int axis) { return axis == 0 ? p.X : axis == 1 ? p.Y : p.Z; }
double& Coord(TFPoint& p, int axis) { return axis == 0 ? p.X : axis == 1 ? p.Y : p.Z; }

// A knot of the list; a knot past either end counts as 0, as a short knot list in a file must not
// send the evaluation outside the list.
double KnotAt(const std::vector<float>& knots, long i) {
  if (i < 0 || static_cast<std::size_t>(i) >= knots.size()) return 0.0;
  return static_cast<double>(knots[static_cast<std::size_t>(i)]);
}

// Cox–de Boor basis N(j, k, t); a fraction whose knot difference is 0 counts as 0.
double CoxDeBoor(const std::vector<float>& knots, long j, int k, double t) {
  if (k == 0) return (KnotAt(knots, j) <= t && t < KnotAt(knots, j + 1)) ? 1.0 : 0.0;
  double result = 0.0;
  const double d1 = KnotAt(knots, j + k) - KnotAt(knots, j);
  if (d1 != 0.0) result += (t - KnotAt(knots, j)) / d1 * CoxDeBoor(knots, j, k - 1, t);
  const double d2 = KnotAt(knots, j + k + 1) - KnotAt(knots, j + 1);
  if (d2 != 0.0) result += (KnotAt(knots, j + k + 1) - t) / d2 * CoxDeBoor(knots, j + 1, k - 1, t);
  return result;
}

// Σ basis·(weight·)P over the given control indexes, divided by Σ basis·weight for a rational
// spline when that sum is not vanishingly small.
struct WeightedSum {
  TFPoint sum;
  double weightSum = 0.0;

  void Add(const TFPoint& p, double basis, double weight) {
    const double f = basis * weight;
    sum.X += f * p.X;
    sum.Y += f * p.Y;
    sum.Z += f * p.Z;
    weightSum += f;
  }
  TFPoint Result(bool rational) const {
    if (rational && std::fabs(weightSum) >= 1e-9) return PtXScalar(sum, 1.0 / weightSum);
    return sum;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Fit-point interpolation

double RemoveRepeatedFitPoints(std::vector<TFPoint>& fit) {
  double length = 0.0;
  if (fit.empty()) return length;
  std::size_t kept = 1;
  for (std::size_t i = 1; i < fit.size(); ++i) {
    const double d = DistanceFPoint(fit[kept - 1], fit[i]);
    if (!(d > 0.0)) continue;  // also drops a point that is not a number
    length += d;
    fit[kept++] = fit[i];
  }
  fit.resize(kept);
  return length;
}

void InterpolateFitPoints(const std::vector<TFPoint>& fit, double fitLength, const TFPoint& beginTangent,
                          const TFPoint& endTangent, int parts, std::vector<TFPoint>& out) {
  const std::size_t n = fit.size();
  if (n < 2 || !(fitLength > 0.0) || parts < 1) return;

  // Chord-length parameters 0 … 1 and interval lengths.
  std::vector<double> t(n, 0.0);
  for (std::size_t i = 1; i < n; ++i) t[i] = t[i - 1] + DistanceFPoint(fit[i - 1], fit[i]) / fitLength;
  t[n - 1] = 1.0;
  std::vector<double> h(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) h[i] = t[i + 1] - t[i];
  // Repeated points were removed, but rounding can still leave an interval of length 0; such an
  // interval would divide by zero below, so it borrows the smallest positive length.
  for (double& hi : h)
    if (!(hi > 0.0)) hi = 1e-12;

  const bool hasBegin = IsNotZeroFPoint(beginTangent);
  const bool hasEnd = IsNotZeroFPoint(endTangent);
  const std::size_t first = out.size();
  out.resize(first + (n - 1) * static_cast<std::size_t>(parts), TFPoint{});

  std::vector<double> a(n), b(n), c(n), d(n), m(n);
  for (int axis = 0; axis < 3; ++axis) {
    auto y = [&](std::size_t i) { return Coord(fit[i], axis); };
    // Tridiagonal system a[i]·m[i−1] + b[i]·m[i] + c[i]·m[i+1] = d[i].
    if (hasBegin) {
      a[0] = 0.0, b[0] = 1.0, c[0] = 0.0, d[0] = Coord(beginTangent, axis) * fitLength;
    } else {
      a[0] = 0.0, b[0] = 2.0, c[0] = 1.0, d[0] = 3.0 * (y(1) - y(0)) / h[0];
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double lambda = h[i] / (h[i - 1] + h[i]);
      const double mu = h[i - 1] / (h[i - 1] + h[i]);
      a[i] = lambda, b[i] = 2.0, c[i] = mu;
      d[i] = 3.0 * (mu * (y(i + 1) - y(i)) / h[i] + lambda * (y(i) - y(i - 1)) / h[i - 1]);
    }
    if (hasEnd) {
      a[n - 1] = 0.0, b[n - 1] = 1.0, c[n - 1] = 0.0, d[n - 1] = Coord(endTangent, axis) * fitLength;
    } else {
      a[n - 1] = 1.0, b[n - 1] = 2.0, c[n - 1] = 0.0, d[n - 1] = 3.0 * (y(n - 1) - y(n - 2)) / h[n - 2];
    }
    // Thomas algorithm: forward elimination, back substitution. The system is diagonally dominant
    // (2 against at most 1), so no pivot vanishes.
    for (std::size_t i = 1; i < n; ++i) {
      const double w = a[i] / b[i - 1];
      b[i] -= w * c[i - 1];
      d[i] -= w * d[i - 1];
    }
    m[n - 1] = d[n - 1] / b[n - 1];
    for (std::size_t i = n - 1; i-- > 0;) m[i] = (d[i] - c[i] * m[i + 1]) / b[i];

    // Cubic Hermite pieces.
    for (std::size_t i = 0; i + 1 < n; ++i) {
      for (int k = 0; k < parts; ++k) {
        const double u = static_cast<double>(k) / parts;
        const double v = 1.0 - u;
        const double value = v * v * (1.0 + 2.0 * u) * y(i) + u * u * (3.0 - 2.0 * u) * y(i + 1) +
                             u * v * v * h[i] * m[i] - u * u * v * h[i] * m[i + 1];
        Coord(out[first + i * static_cast<std::size_t>(parts) + static_cast<std::size_t>(k)], axis) = value;
      }
    }
  }
  out.back() = fit[n - 1];
}

// ---------------------------------------------------------------------------------------------
// B-splines

std::vector<double> EffectiveWeights(bool rational, const std::vector<float>& weights, std::size_t controlCount) {
  if (!rational) return {};
  const bool allOne = std::all_of(weights.begin(), weights.end(), [](float w) { return w == 1.0f; });
  if (allOne) return {};
  std::vector<double> result(controlCount, 1.0);
  for (std::size_t i = 0; i < controlCount && i < weights.size(); ++i) result[i] = weights[i];
  return result;
}

void StepCubicBSpline(const std::vector<TFPoint>& controls, std::vector<float>& knots,
                      const std::vector<double>& weights, double step, std::vector<TFPoint>& out) {
  if (controls.empty()) return;
  if (!(step > 0.0)) step = 1.0 / cnstDefaultSplineParts;
  const bool rational = !weights.empty();
  if (!knots.empty())
    while (knots.size() < controls.size() + 4) knots.push_back(knots.back());
  // Safety bound: every span takes about 1/step steps; rounding can add one more.
  const long maxSteps = static_cast<long>(std::ceil(1.0 / step)) + 2;

  out.push_back(controls.front());
  const long count = static_cast<long>(controls.size());
  for (long r = 3; r < count; ++r) {
    const double k0 = KnotAt(knots, r);
    const double k1 = KnotAt(knots, r + 1);
    const double delta = std::fabs(k1 - k0) * step;
    // t = k0 + s·delta rather than a running sum, so that rounding cannot add a point a hair
    // before the span's end.
    double t = k0;
    for (long s = 0; k1 > t && s < maxSteps; t = k0 + static_cast<double>(++s) * delta) {
      WeightedSum sum;
      for (long j = r - 3; j <= r; ++j)
        sum.Add(controls[static_cast<std::size_t>(j)], CoxDeBoor(knots, j, 3, t),
                rational ? weights[static_cast<std::size_t>(j)] : 1.0);
      out.push_back(sum.Result(rational));
    }
  }
  out.push_back(controls.back());
}

namespace {

// The span of t: the largest n ≥ 1 with k(n) < k(n+1) and k(n) ≤ t ≤ k(n+1) (the knot past the end
// counting as 0), 0 when there is none.
long FindSpanLinear(const std::vector<float>& knots, double t) {
  for (long n = static_cast<long>(knots.size()) - 1; n >= 1; --n) {
    const double kn = KnotAt(knots, n), kn1 = KnotAt(knots, n + 1);
    if (kn1 > kn && kn <= t && t <= kn1) return n;
  }
  return 0;
}

// The same span for knots in non-decreasing order (no NaN), found by bisection: a spline with many
// knots would otherwise walk its whole knot list for every point it makes.
long FindSpanSorted(const std::vector<float>& knots, double t) {
  const long count = static_cast<long>(knots.size());
  if (count < 2) return 0;
  const double last = knots.back();
  // The last knot against the 0 past the end.
  if (0.0 > last && last <= t && t <= 0.0) return count - 1;
  const auto above = std::upper_bound(knots.begin(), knots.end(), t,
                                      [](double v, float k) { return v < static_cast<double>(k); });
  const long m = static_cast<long>(above - knots.begin()) - 1;  // the last knot ≤ t, −1 for none
  if (m <= count - 2) return m >= 1 ? m : 0;
  // t at or beyond the last knot: only a span ending exactly at the last knot holds it.
  if (!(t == last)) return 0;
  const auto first = std::lower_bound(knots.begin(), knots.end(), t,
                                      [](float k, double v) { return static_cast<double>(k) < v; });
  const long n = static_cast<long>(first - knots.begin()) - 1;
  return n >= 1 ? n : 0;
}

TFPoint EvaluateBSpline(int degree, const std::vector<TFPoint>& controls, const std::vector<float>& knots,
                        const std::vector<double>& weights, double t, bool sortedKnots) {
  constexpr int kMaxDegree = 9;
  const int d = std::clamp(degree, 1, kMaxDegree);
  const long span = std::max<long>(sortedKnots ? FindSpanSorted(knots, t) : FindSpanLinear(knots, t), d);

  // Triangular Cox–de Boor evaluation of the d + 1 non-zero basis functions at t.
  std::array<double, kMaxDegree + 1> basis{};
  std::array<double, kMaxDegree + 1> left{};
  std::array<double, kMaxDegree + 1> right{};
  basis[0] = 1.0;
  for (int j = 1; j <= d; ++j) {
    left[static_cast<std::size_t>(j)] = t - KnotAt(knots, span + 1 - j);
    right[static_cast<std::size_t>(j)] = KnotAt(knots, span + j) - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double den = right[static_cast<std::size_t>(r + 1)] + left[static_cast<std::size_t>(j - r)];
      double temp = 0.0;
      if (den != 0.0) temp = basis[static_cast<std::size_t>(r)] / den;
      basis[static_cast<std::size_t>(r)] = saved + right[static_cast<std::size_t>(r + 1)] * temp;
      saved = left[static_cast<std::size_t>(j - r)] * temp;
    }
    basis[static_cast<std::size_t>(j)] = saved;
  }

  const bool rational = !weights.empty();
  WeightedSum sum;
  for (int i = 0; i <= d; ++i) {
    const long index = span - d + i;
    if (index < 0 || static_cast<std::size_t>(index) >= controls.size()) continue;
    const auto u = static_cast<std::size_t>(index);
    sum.Add(controls[u], basis[static_cast<std::size_t>(i)], rational && u < weights.size() ? weights[u] : 1.0);
  }
  return sum.Result(rational);
}

}  // namespace

TFPoint CalculateBSplinePoint(int degree, const std::vector<TFPoint>& controls, const std::vector<float>& knots,
                              const std::vector<double>& weights, double t) {
  return EvaluateBSpline(degree, controls, knots, weights, t, false);
}

void BuildBSpline(int degree, const std::vector<TFPoint>& controls, const std::vector<float>& knots,
                  const std::vector<double>& weights, int parts, std::vector<TFPoint>& out) {
  // Without control points every point would be the origin: a curve that is not in the drawing.
  if (controls.empty()) return;
  parts = SafeParts(parts, cnstDefaultSplineParts);
  const bool sorted = std::none_of(knots.begin(), knots.end(), [](float k) { return std::isnan(k); }) &&
                      std::is_sorted(knots.begin(), knots.end());
  for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
    const double k0 = knots[i], k1 = knots[i + 1];
    if (k1 - k0 == 0.0 || !std::isfinite(k1 - k0)) continue;
    const double e = (k1 - k0) / parts;
    for (int f = 0; f <= parts; ++f)
      out.push_back(EvaluateBSpline(degree, controls, knots, weights, k0 + f * e, sorted));
  }
}

// ---------------------------------------------------------------------------------------------
// Circles, arcs and ellipses

void NormalizeArcAngles(double& start, double& end) {
  if (end < start) {
    start -= 360.0 * std::nearbyint(start / 360.0);  // the default rounding mode: halves to even
    if (end < start) end += 360.0;
    // An end more than a turn below the start would otherwise draw the arc backwards.
    if (end < start) end += 360.0 * std::ceil((start - end) / 360.0);
  }
}

void NormalizeEllipseAngles(double& start, double& end) {
  const double start0 = start, end0 = end;
  NormalizeArcAngles(start, end);
  if (start0 < end0 && end0 >= 360.0) {
    start = start0;
    end = end0 - start0 > 360.0 ? start0 + 360.0 : end0;
  }
}

void SampleConic(const TFPoint& centre, double rx, double ry, double cosR, double sinR, double startRad,
                 double endRad, int n, std::vector<TFPoint>& out) {
  n = SafeParts(n, cnstDefaultCircleParts);
  const double step = (endRad - startRad) / n;
  for (int i = 0; i <= n; ++i) {
    const double a = startRad + i * step;
    const double ca = std::cos(a), sa = std::sin(a);
    out.push_back({rx * ca * cosR - ry * sa * sinR + centre.X, rx * ca * sinR + ry * sa * cosR + centre.Y, centre.Z});
  }
}

}  // namespace quorvi

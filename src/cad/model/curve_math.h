// The arithmetic of the model's curves, kept free of the entity classes so that it can be checked on
// its own: cubic interpolation through fit points, B-spline and NURBS evaluation, the stepping of
// cubic B-splines, and the sampling of circles, arcs and ellipses with their angle rules.
#pragma once

#include <cstddef>
#include <vector>

#include "cad/geom/point.h"

namespace quorvi {

// Default resolutions of the drawing: parts of a full circle and parts of one spline span.
inline constexpr int cnstDefaultCircleParts = 47;
inline constexpr int cnstDefaultSplineParts = 24;

// A usable part count: a count below 1 (no converter, a bad setting) falls back to the default, so
// that no step is ever divided by zero.
constexpr int SafeParts(int parts, int fallback) { return parts >= 1 ? parts : fallback; }

// ---------------------------------------------------------------------------------------------
// Splines

// Removes every fit point whose distance from the point before it is not above 0 and returns the
// sum of the distances between the remaining consecutive points.
double RemoveRepeatedFitPoints(std::vector<TFPoint>& fit);

// The interpolating cubic through distinct fit points: (n − 1) × parts points, the first at fit[0],
// the last exactly fit[n − 1]. Chord-length parameters over fitLength; a zero tangent gives the
// natural end condition, otherwise the slope there is tangent × fitLength. Fewer than two fit
// points, a fitLength that is not above 0 or parts < 1 give no points.
void InterpolateFitPoints(const std::vector<TFPoint>& fit, double fitLength, const TFPoint& beginTangent,
                          const TFPoint& endTangent, int parts, std::vector<TFPoint>& out);

// The weights a rational evaluation uses: none for a spline that is not rational or whose weights
// are all 1 (the plain sum gives the same points), otherwise one weight per control point, a
// missing weight counting as 1.
std::vector<double> EffectiveWeights(bool rational, const std::vector<float>& weights, std::size_t controlCount);

// Cubic B-spline by stepping through each knot span: the knot list is first extended by repeating
// its last knot until it has at least controls + 4 entries; the output starts with the first control
// point, then Σ N(j,3,t)·Pj for t stepping by |k(r+1) − k(r)| × step through every span r = 3 …
// controls − 1, and ends with the last control point. With weights (see EffectiveWeights) the sum is
// the rational one. Nothing is appended without control points; a step that is not above 0 counts
// as 1/24.
void StepCubicBSpline(const std::vector<TFPoint>& controls, std::vector<float>& knots,
                      const std::vector<double>& weights, double step, std::vector<TFPoint>& out);

// One point of a B-spline (rational when weights are given) of degree 1..9 at parameter t.
TFPoint CalculateBSplinePoint(int degree, const std::vector<TFPoint>& controls, const std::vector<float>& knots,
                              const std::vector<double>& weights, double t);

// parts + 1 points of CalculateBSplinePoint per non-empty knot span.
void BuildBSpline(int degree, const std::vector<TFPoint>& controls, const std::vector<float>& knots,
                  const std::vector<double>& weights, int parts, std::vector<TFPoint>& out);

// ---------------------------------------------------------------------------------------------
// Circles, arcs and ellipses

// The angles an arc is drawn between (degrees): when the end is below the start, the start is
// moved by whole turns next to 0 (start/360 rounded half to even) and the end then raised by a turn
// while it is still below, so the arc always runs counter-clockwise from start to end.
void NormalizeArcAngles(double& start, double& end);

// The parameters an ellipse is drawn between (degrees): the arc's rule, and an end more than a turn
// above a start below it is cut back to start + 360.
void NormalizeEllipseAngles(double& start, double& end);

// n + 1 points of the conic centre + (Rx·cos a, Ry·sin a) turned by (cosR, sinR), a stepping from
// start to end (radians) in n equal steps; Z is the centre's.
void SampleConic(const TFPoint& centre, double rx, double ry, double cosR, double sinR, double startRad,
                 double endRad, int n, std::vector<TFPoint>& out);

}  // namespace quorvi

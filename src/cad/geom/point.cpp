/*
 * Implements the point helpers: lengths, distances and normalising in 3D, plus several XY-only
 * helpers. Those are rotation about Z, direction angles, line intersection and the side test of a
 * point against a directed segment.
 */
#include "cad/geom/point.h"

#include <cmath>
#include <numbers>

namespace quorvi {

double VectorLength(const TFPoint& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

double DistanceFPoint(const TFPoint& a, const TFPoint& b) { return VectorLength(SubFPoint(b, a)); }

double DistanceFPoint2D(const TFPoint& a, const TFPoint& b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

TFPoint Normalize(const TFPoint& v) {
  // Scaled by the largest component first: squaring a huge or tiny component would overflow to
  // infinity or vanish, and the vector would come back unchanged instead of unit length.
  const double m = std::fmax(std::fabs(v.X), std::fmax(std::fabs(v.Y), std::fabs(v.Z)));
  // A zero or non-finite vector is handed back as it is.
  if (m == 0.0 || !std::isfinite(m)) return v;
  const TFPoint s{v.X / m, v.Y / m, v.Z / m};
  const double len = VectorLength(s);
  const TFPoint r{s.X / len, s.Y / len, s.Z / len};
  if (!std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.Z)) return v;
  return r;
}

bool IsEqualFPoints(const TFPoint& a, const TFPoint& b, double eps) {
  return std::fabs(a.X - b.X) <= eps && std::fabs(a.Y - b.Y) <= eps && std::fabs(a.Z - b.Z) <= eps;
}

TFPoint RotateFPoint(const TFPoint& p, double angle_degrees) {
  const double a = angle_degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  return {p.X * c - p.Y * s, p.X * s + p.Y * c, p.Z};
}

double GetAngleByPoints(const TFPoint& p1, const TFPoint& p2) {
  const double dx = p2.X - p1.X;
  const double dy = p2.Y - p1.Y;
  if (dx == 0.0 && dy == 0.0) return 0.0;
  // atan2 gives (-180, 180]; negatives are lifted by 360, and a tiny negative angle that rounds to
  // exactly 360 after the addition is folded back to 0.
  double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
  if (a < 0.0) a += 360.0;
  if (a >= 360.0) a -= 360.0;
  return a;
}

bool GetIntersectingPoint(const TFPoint& a1, const TFPoint& a2, const TFPoint& b1, const TFPoint& b2,
                          TFPoint& result) {
  const double dax = a2.X - a1.X, day = a2.Y - a1.Y;
  const double dbx = b2.X - b1.X, dby = b2.Y - b1.Y;
  const double den = dax * dby - day * dbx;
  const double la = std::hypot(dax, day), lb = std::hypot(dbx, dby);
  if (la == 0.0 || lb == 0.0) return false;
  // Parallel when the sine of the angle between the lines vanishes.
  if (std::fabs(den) <= 1e-12 * la * lb) return false;
  // t measures the intersection along a1→a2 in units of its length: 0 at a1, 1 at a2; values
  // outside that range are still returned.
  const double t = ((b1.X - a1.X) * dby - (b1.Y - a1.Y) * dbx) / den;
  const TFPoint p{a1.X + t * dax, a1.Y + t * day, 0.0};
  if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
  result = p;
  return true;
}

TPointClassify PointClassify(const TFPoint& p, const TFPoint& p0, const TFPoint& p1) {
  const double ax = p1.X - p0.X, ay = p1.Y - p0.Y;
  const double bx = p.X - p0.X, by = p.Y - p0.Y;
  const double s = ax * by - bx * ay;
  if (s > 0.0) return pcLEFT;
  if (s < 0.0) return pcRIGHT;
  // From here the points are collinear. A point against the segment direction lies behind p0, and
  // one farther than p1 lies beyond: p0 (0,0), p1 (2,0), p (3,0) gives 4 < 9 and pcBEYOND.
  if (ax * bx < 0.0 || ay * by < 0.0) return pcBEHIND;
  if (ax * ax + ay * ay < bx * bx + by * by) return pcBEYOND;
  if (p.X == p0.X && p.Y == p0.Y) return pcORIGIN;
  if (p.X == p1.X && p.Y == p1.Y) return pcDESTINATION;
  return pcBETWEEN;
}

}  // namespace quorvi

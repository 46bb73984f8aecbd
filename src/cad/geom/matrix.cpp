/*
 * Affine transforms for row vectors on matrices whose row 3 holds the translation: points take it,
 * direction vectors do not, and a product applies its left factor first. The arbitrary-axis frame
 * built from an extrusion direction moves coordinates between an entity's own plane and the world.
 * FMatExtractParams2D reads a plane offset, scale and angle back out of a matrix.
 */
#include "cad/geom/matrix.h"

#include <cmath>
#include <numbers>

namespace quorvi {

TFPoint PtXMat(const TFPoint& p, const TFMatrix& m) {
  return {p.X * m.M[0][0] + p.Y * m.M[1][0] + p.Z * m.M[2][0] + m.M[3][0],
          p.X * m.M[0][1] + p.Y * m.M[1][1] + p.Z * m.M[2][1] + m.M[3][1],
          p.X * m.M[0][2] + p.Y * m.M[1][2] + p.Z * m.M[2][2] + m.M[3][2]};
}

TFPoint VectorXMat(const TFPoint& v, const TFMatrix& m) {
  return {v.X * m.M[0][0] + v.Y * m.M[1][0] + v.Z * m.M[2][0],
          v.X * m.M[0][1] + v.Y * m.M[1][1] + v.Z * m.M[2][1],
          v.X * m.M[0][2] + v.Y * m.M[1][2] + v.Z * m.M[2][2]};
}

TFMatrix MatXMat(const TFMatrix& a, const TFMatrix& b) {
  TFMatrix r;
  // Rows 0..2 are axes, so they are transformed without translation; row 3 is the origin and takes
  // b's translation.
  for (int i = 0; i < 3; ++i) r.SetRow(i, VectorXMat(a.Row(i), b));
  r.SetRow(3, PtXMat(a.Row(3), b));
  return r;
}

TFMatrix StdMat(const TFPoint& scale, const TFPoint& offset) {
  TFMatrix r;
  r.M[0][0] = scale.X;
  r.M[1][1] = scale.Y;
  r.M[2][2] = scale.Z;
  r.SetRow(3, offset);
  return r;
}

TFMatrix TranslateMat(const TFPoint& offset) { return StdMat({1.0, 1.0, 1.0}, offset); }

TFMatrix RotateZMat(double angle_degrees) {
  const double a = angle_degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  TFMatrix r;
  r.SetRow(0, {c, s, 0.0});
  r.SetRow(1, {-s, c, 0.0});
  return r;
}

bool InvertMat(const TFMatrix& m, TFMatrix& result) {
  const TFPoint a = m.Row(0), b = m.Row(1), c = m.Row(2);
  const TFPoint bc = Vector(b, c);
  // The scalar triple product of the three axis rows; a singular or non-finite matrix returns
  // false and leaves result untouched.
  const double det = DotProduct(a, bc);
  if (det == 0.0 || !std::isfinite(det)) return false;
  // Rows of the inverse 3x3 for row vectors: columns of the adjugate over det.
  const TFPoint ca = Vector(c, a);
  const TFPoint ab = Vector(a, b);
  TFMatrix r;
  r.SetRow(0, {bc.X / det, ca.X / det, ab.X / det});
  r.SetRow(1, {bc.Y / det, ca.Y / det, ab.Y / det});
  r.SetRow(2, {bc.Z / det, ca.Z / det, ab.Z / det});
  // The inverse translation is minus the old one taken through the inverse axes, so the old origin
  // maps back to zero.
  r.SetRow(3, PtXScalar(VectorXMat(m.Row(3), r), -1.0));
  result = r;
  return true;
}

TFRect TransRectCorners(const TFRect& r, const TFMatrix& m) {
  if (IsBadRect(r)) return r;
  TFRect out = BadRect;
  const double xs[2] = {r.TopLeft.X, r.BottomRight.X};
  const double ys[2] = {r.TopLeft.Y, r.BottomRight.Y};
  const double zs[2] = {r.TopLeft.Z, r.BottomRight.Z};
  for (double x : xs)
    for (double y : ys)
      for (double z : zs) ExpandFRect(out, PtXMat({x, y, z}, m));
  return out;
}

void ExtrusionAxes(const TFPoint& extrusion, TFPoint& ax, TFPoint& ay, TFPoint& az) {
  TFPoint n = Normalize(extrusion);
  // A zero or non-finite direction falls back to the default extrusion rather than producing NaN
  // axes.
  if (!IsNotZeroFPoint(n) || !std::isfinite(n.X) || !std::isfinite(n.Y) || !std::isfinite(n.Z))
    n = cnstExtrusion;
  constexpr double kLimit = 1.0 / 64.0;
  // When the normal lies within 1/64 of the Z axis, crossing with world Z would be nearly zero, so
  // world Y is used instead.
  if (std::fabs(n.X) < kLimit && std::fabs(n.Y) < kLimit)
    ax = Normalize(Vector({0.0, 1.0, 0.0}, n));
  else
    ax = Normalize(Vector({0.0, 0.0, 1.0}, n));
  ay = Normalize(Vector(n, ax));
  az = n;
}

TFPoint DoExtrusion(const TFPoint& p, const TFPoint& extrusion) {
  TFPoint ax, ay, az;
  ExtrusionAxes(extrusion, ax, ay, az);
  return AddFPoint(AddFPoint(PtXScalar(ax, p.X), PtXScalar(ay, p.Y)), PtXScalar(az, p.Z));
}

TFPoint DoPreExtrusion(const TFPoint& p, const TFPoint& extrusion) {
  TFPoint ax, ay, az;
  ExtrusionAxes(extrusion, ax, ay, az);
  // Inverse of DoExtrusion: the axes are orthonormal, so projecting onto each one undoes the
  // combination.
  return {DotProduct(p, ax), DotProduct(p, ay), DotProduct(p, az)};
}

TFMatrix MatFromExtr(const TFPoint& extrusion, double angle_degrees) {
  TFPoint ax, ay, az;
  ExtrusionAxes(extrusion, ax, ay, az);
  TFMatrix orient;
  orient.SetRow(0, ax);
  orient.SetRow(1, ay);
  orient.SetRow(2, az);
  // Rotation in the entity's plane first, then orientation into the world.
  return MatXMat(RotateZMat(angle_degrees), orient);
}

bool FMatExtractParams2D(const TFMatrix& m, TFPoint& offset, TFPoint& scale, double& angle_degrees) {
  const double r0x = m.M[0][0], r0y = m.M[0][1];
  const double r1x = m.M[1][0], r1y = m.M[1][1];
  const double sy = std::hypot(r1x, r1y);
  if (!(sy > 1e-10)) return false;
  // Row 1 is sy·(−sin a, cos a); for example, 90° at scale 2 gives row 1 (−2, 0), so sy = 2 and a
  // = atan2(2, 0) = 90°.
  const double a = std::atan2(-r1x, r1y);
  // Projecting row 0 onto (cos a, sin a) gives sx, which is negative for a mirrored matrix.
  const double sx = r0x * std::cos(a) + r0y * std::sin(a);
  if (!(std::fabs(sx) > 1e-10)) return false;
  offset = m.Row(3);
  scale = {sx, sy, m.M[2][2] != 0.0 ? m.M[2][2] : 1.0};
  double deg = a * 180.0 / std::numbers::pi;
  if (deg < 0.0) deg += 360.0;
  if (deg >= 360.0) deg -= 360.0;
  angle_degrees = deg;
  return true;
}

}  // namespace quorvi

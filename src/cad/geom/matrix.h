// 4 × 3 affine matrices with row vectors: a point p maps to x·row0 + y·row1 + z·row2 + row3, so
// rows 0..2 are the images of the X, Y and Z axes and row 3 is the offset. MatXMat(a, b) applies a
// first, then b ("a × b").
#pragma once

#include "cad/geom/point.h"
#include "cad/geom/rect.h"

namespace quorvi {

struct TFMatrix {
  double M[4][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}, {0.0, 0.0, 0.0}};

  constexpr TFPoint Row(int i) const { return {M[i][0], M[i][1], M[i][2]}; }
  constexpr void SetRow(int i, const TFPoint& p) {
    M[i][0] = p.X;
    M[i][1] = p.Y;
    M[i][2] = p.Z;
  }
};

constexpr bool operator==(const TFMatrix& a, const TFMatrix& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (a.M[r][c] != b.M[r][c]) return false;
  return true;
}

inline constexpr TFMatrix cnstIdentityMat{};

constexpr TFMatrix IdentityMat() { return TFMatrix{}; }

// The point mapped by the matrix.
TFPoint PtXMat(const TFPoint& p, const TFMatrix& m);
// The vector mapped by the matrix without its offset.
TFPoint VectorXMat(const TFPoint& v, const TFMatrix& m);
// a then b.
TFMatrix MatXMat(const TFMatrix& a, const TFMatrix& b);
// Scaling by (scale.X, scale.Y, scale.Z) followed by a translation by `offset`.
TFMatrix StdMat(const TFPoint& scale, const TFPoint& offset);
TFMatrix TranslateMat(const TFPoint& offset);
// Rotation about the Z axis by angle degrees (counter-clockwise).
TFMatrix RotateZMat(double angle_degrees);
// The inverse of an affine matrix; false (and `result` unchanged) when it is singular.
bool InvertMat(const TFMatrix& m, TFMatrix& result);

// The box holding all eight corners of `r` mapped by the matrix. The empty box stays empty.
TFRect TransRectCorners(const TFRect& r, const TFMatrix& m);

// The arbitrary-axis rule of the drawing format: the object coordinate system of an extrusion
// direction N has Z = N, X = (0,1,0) × N when |Nx| and |Ny| are both below 1/64, else
// (0,0,1) × N, and Y = N × X (all unit vectors). A zero extrusion counts as (0, 0, 1).
void ExtrusionAxes(const TFPoint& extrusion, TFPoint& ax, TFPoint& ay, TFPoint& az);
// Object coordinates → world coordinates.
TFPoint DoExtrusion(const TFPoint& p, const TFPoint& extrusion);
// World coordinates → object coordinates (the inverse of DoExtrusion).
TFPoint DoPreExtrusion(const TFPoint& p, const TFPoint& extrusion);
// Rotation by angle degrees about the object Z axis, then the object→world orientation.
TFMatrix MatFromExtr(const TFPoint& extrusion, double angle_degrees);

// Decomposition of a 2D transform: offset, scale (X may be negative for a mirror) and rotation in
// degrees, such that StdMat(scale) × RotateZMat(angle) × TranslateMat(offset) reproduces the XY
// part. False for a degenerate (zero-scale) matrix.
bool FMatExtractParams2D(const TFMatrix& m, TFPoint& offset, TFPoint& scale, double& angle_degrees);

}  // namespace quorvi

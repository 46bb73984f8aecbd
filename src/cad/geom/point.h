// Points and vectors of the drawing model: plain records and the small helpers that work on them.
#pragma once

namespace quorvi {

struct TFPoint {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

struct TF2DPoint {
  double X = 0.0;
  double Y = 0.0;
};

constexpr TFPoint MakeFPoint(double x, double y, double z = 0.0) { return TFPoint{x, y, z}; }
constexpr TF2DPoint MakeF2DPoint(double x, double y) { return TF2DPoint{x, y}; }

// The "not set" point: a point whose X or Y equals this value counts as unset.
inline constexpr double cnstIllegalCoord = -93823560581120.0;
inline constexpr TFPoint cnstFPointIllegal{cnstIllegalCoord, cnstIllegalCoord, cnstIllegalCoord};
constexpr bool IsFPointIllegal(const TFPoint& p) {
  return p.X == cnstIllegalCoord || p.Y == cnstIllegalCoord;
}

inline constexpr TFPoint cnstFPointZero{0.0, 0.0, 0.0};
inline constexpr TFPoint cnstExtrusion{0.0, 0.0, 1.0};  // the default extrusion (world Z)

// Tolerances of the model.
inline constexpr double fAccuracy = 1e-6;       // same-point and zero-length tests
inline constexpr double fPointEquality = 1e-9;  // point equality
inline constexpr double fRadiusAccuracy = 1e-10;  // degenerate radii

constexpr TFPoint AddFPoint(const TFPoint& a, const TFPoint& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
constexpr TFPoint SubFPoint(const TFPoint& a, const TFPoint& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
constexpr TFPoint PtXScalar(const TFPoint& a, double k) { return {a.X * k, a.Y * k, a.Z * k}; }
constexpr bool operator==(const TFPoint& a, const TFPoint& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }
constexpr bool operator==(const TF2DPoint& a, const TF2DPoint& b) { return a.X == b.X && a.Y == b.Y; }

// Vector (cross) product a × b and scalar (dot) product.
constexpr TFPoint Vector(const TFPoint& a, const TFPoint& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
constexpr double DotProduct(const TFPoint& a, const TFPoint& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

double VectorLength(const TFPoint& v);
double DistanceFPoint(const TFPoint& a, const TFPoint& b);
double DistanceFPoint2D(const TFPoint& a, const TFPoint& b);  // XY only
// The unit vector of v; the zero vector stays zero.
TFPoint Normalize(const TFPoint& v);

// True when no coordinate differs by more than eps.
bool IsEqualFPoints(const TFPoint& a, const TFPoint& b, double eps = fPointEquality);
// True when the point differs from (0, 0, 0).
constexpr bool IsNotZeroFPoint(const TFPoint& p) { return p.X != 0.0 || p.Y != 0.0 || p.Z != 0.0; }

// The point turned about the origin by angle degrees (counter-clockwise in XY; Z kept).
TFPoint RotateFPoint(const TFPoint& p, double angle_degrees);

// The direction from p1 to p2 in degrees, in [0, 360); 0 when the points coincide in XY.
double GetAngleByPoints(const TFPoint& p1, const TFPoint& p2);

// Intersection of the lines through (a1, a2) and (b1, b2) in XY (Z of the result is 0).
// Returns false, leaving `result` unchanged, when the lines are parallel, coincide or either is
// degenerate (no single point).
bool GetIntersectingPoint(const TFPoint& a1, const TFPoint& a2, const TFPoint& b1, const TFPoint& b2,
                          TFPoint& result);

// Where a point lies relative to the directed segment from p0 to p1 (XY).
enum TPointClassify { pcLEFT, pcRIGHT, pcBEYOND, pcBEHIND, pcBETWEEN, pcORIGIN, pcDESTINATION };
TPointClassify PointClassify(const TFPoint& p, const TFPoint& p0, const TFPoint& p1);

}  // namespace quorvi

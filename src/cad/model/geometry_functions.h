// Geometry shared by the entity classes, the readers and the renderer: bulges to arcs, arcs
// through three points or from two vectors, the canvas description of a circular arc, the 2D
// scale and rotation of an iteration matrix, and the standard dimension arrow blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/class_tree.h"
#include "cad/model/entity.h"

namespace quorvi {

// What the converter's Iterate and the renderer pass down while they walk a drawing.
struct TsgCADIterate {
  TFMatrix Matrix;                  // current block → drawing
  TsgDXFInsert* Insert = nullptr;   // the insert whose block is being walked; none at the start
  TColor Color = clByLayer;         // colour context, by layer at the start
  float XScale = 0.0f;              // 0 and 0: not computed yet (DoScale2D)
  float YScale = 0.0f;
  float Angle = 0.0f;               // degrees
  bool Rotated = false;             // the matrix turns or skews (set by the insert traversal)
};

// One circular arc: centre, radius, angles in degrees.
struct TsgArcR {
  TFPoint Center;
  double Radius = 0.0;
  double Angle1 = 0.0;
  double Angle2 = 0.0;
};

// An arc described for the canvas's arc primitive.
struct TsgArcDraw {
  TFRect Box = BadRect;
  TFPoint Center;
  TFPoint Point1;
  TFPoint Point2;
  double Angle1 = 0.0;  // radians
  double Angle2 = 0.0;  // radians
  double HalfWidth = 0.0;
  double HalfHeight = 0.0;
  std::uint8_t Valid = 0;
};

// Makes the point that a list receives from X, Y and Z (e.g. already transformed).
using TsgPointMaker = std::function<TFPoint(double x, double y, double z)>;

// Arc cosine in radians (0..π), tolerant of values slightly outside −1..1.
double SGArcCos(double x);

// Turns the bulge b (≠ 0) of the segment P1→P2 into an arc. With a list, appends P1, `count` arc
// points (the last at P2's angle) and P2, each made by `maker` (plain points when it is empty);
// Z runs linearly from P1.Z to P2.Z over the arc points. `arc` (optional) receives the centre,
// the radius and the two angles in degrees, smaller first. Positive bulges run counter-clockwise.
void ApplyBulge(const TFPoint& p1, const TFPoint& p2, double bulge, std::vector<TFPoint>* list, int count,
                const TsgPointMaker& maker, TsgArcR* arc);

// The points of the circle through P1, P2 and P3, or of its arc from P1 through P2 to P3 when
// `full` is false: count + 1 points, the first P1, the last P3 (or P1 again for the full circle).
// False (and nothing appended) for collinear or coincident points or count < 1.
bool CircleFromThreePointsPts(const TFPoint& p1, const TFPoint& p2, const TFPoint& p3, int count, bool full,
                              std::vector<TFPoint>& out);
// count + 1 points centre + R·(cos t·s + sin t·(normal × s)) for t = 0 … sweep. `start_dir` must be
// a unit vector. False for count < 1, a zero normal or a non-finite result.
bool ArcFromTwoVectorsPts(double sweep, double radius, const TFPoint& center, const TFPoint& normal,
                          const TFPoint& start_dir, int count, std::vector<TFPoint>& out);

// The same arcs added to a polyline (AddEntity) as new, unannounced TsgDXFVertex objects. False,
// with nothing added, when the points cannot be made.
bool CircleFromThreePoints(TsgDXFEntity& polyline, const TFPoint& p1, const TFPoint& p2, const TFPoint& p3,
                           int count, bool full);
bool ArcFromTwoVectors(TsgDXFEntity& polyline, double sweep, double radius, const TFPoint& center,
                       const TFPoint& normal, const TFPoint& start_dir, int count);

// A circular arc for the canvas's arc primitive under the record's matrix. Valid only for an arc
// with the default extrusion, a matrix that does not collapse X, and a point list; ellipses are
// never described this way (they are drawn from their points).
TsgArcDraw EntArc(TsgDXFArc* arc, const TsgCADIterate& record);

// Fills a new block with the unit geometry of a standard dimension arrow (kind 0..20, pointing at
// the origin from the left); every entity is by block in colour and line weight and announced.
// An unknown kind leaves the block empty.
void FillArrowBlock(TsgDXFConverter* converter, TsgDXFBlock* block, int arrowKind);

// Computes the record's X and Y scale and rotation from its matrix, once (both scales 0 before).
void DoScale2D(TsgCADIterate& record);

// The point at `index` with its X and Y multiplied in place by `factor`; none outside the list.
TFPoint* GetVertex(std::vector<TFPoint>& list, int index, double factor);
// Empties the list and appends copies of points 0..high (as far as `points` reaches).
void GetSinglePts(std::span<const TFPoint> points, int high, std::vector<TFPoint>& list);
// a + b, or a − b when `subtract` is set.
constexpr TFPoint AddOrSubFPoint(const TFPoint& a, const TFPoint& b, bool subtract = false) {
  return subtract ? SubFPoint(a, b) : AddFPoint(a, b);
}
// True when two points differ by more than 1e-6 in X, Y or Z.
bool IsDistinctFPoints(const TFPoint& a, const TFPoint& b);

}  // namespace quorvi

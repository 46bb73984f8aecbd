/*
 * Geometry helpers that turn curve descriptions into point lists and build small entities.
 * ApplyBulge turns a polyline bulge into arc points and an arc record. CircleFromThreePointsPts
 * and ArcFromTwoVectorsPts sample arcs in 3-D and append their points only when every point is
 * finite; their polyline forms hand the same points over as vertices. DoScale2D and EntArc read
 * scale, rotation and mapped arc data from an iteration matrix. FillArrowBlock fills a block with
 * the unit-size entities of one arrowhead kind, and the rest are small point-list helpers.
 */
#include "cad/model/geometry_functions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "cad/model/blocks.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/converter.h"
#include "cad/model/ellipses.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// fmod keeps the sign of a, so a negative remainder is moved up by one turn: −π/2 becomes 3π/2.
double NormalizeAngle(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return a;
}

// The point at angle t on the circle of radius r about c, where e1 gives t = 0 and e2 gives t =
// π/2.
TFPoint Combine(const TFPoint& c, double r, double t, const TFPoint& e1, const TFPoint& e2) {
  const double cs = std::cos(t) * r;
  const double sn = std::sin(t) * r;
  return {c.X + cs * e1.X + sn * e2.X, c.Y + cs * e1.Y + sn * e2.Y, c.Z + cs * e1.Z + sn * e2.Z};
}

bool IsFinite(const TFPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

}  // namespace

// Arc cosine through atan2: the fabs keeps the square root defined when rounding pushes x just
// past ±1, giving a result near 0 or π instead of NaN.
double SGArcCos(double x) { return std::atan2(std::sqrt(std::fabs(1.0 - x * x)), x); }

void ApplyBulge(const TFPoint& p1, const TFPoint& p2, double bulge, std::vector<TFPoint>* list, int count,
                const TsgPointMaker& maker, TsgArcR* arc) {
  if (bulge == 0.0) return;
  const double mx = (p1.X + p2.X) / 2.0;
  const double my = (p1.Y + p2.Y) / 2.0;
  const double dx = p1.X - mx;
  const double dy = p1.Y - my;
  // The arc midpoint lies bulge half-chords off the chord's midpoint, perpendicular to the chord,
  // and the centre lies o half-chords the other way. Example: P1 (0,0), P2 (2,0) and bulge 1 give
  // midpoint (1,−1), o = 0, centre (1,0) and radius 1, a counter-clockwise half circle.
  const double midx = mx - bulge * dy;
  const double midy = my + bulge * dx;
  const double o = (1.0 - bulge * bulge) / (2.0 * bulge);
  const double cx = mx + o * dy;
  const double cy = my - o * dx;
  const double r = std::hypot(midx - cx, midy - cy);

  double z = p1.Z;
  if (list != nullptr && count > 0) {
    // The arc turns by 4·atan(bulge) from P1 to P2 (counter-clockwise for a positive bulge), one
    // step per point. Instead of a cosine and a sine per point, the first three points turn the
    // radius vector by a step, and every later one follows c(k) = 2·cos(2·step)·c(k−2) − c(k−4)
    // (the same for sines): two interleaved recurrences that do not wait for each other.
    const double step = 4.0 * std::atan(bulge) / count;
    const double cs = std::cos(step);
    const double sn = std::sin(step);
    const double twice = 2.0 * std::cos(2.0 * step);
    double c[4], sv[4];
    // With a zero radius the start direction becomes (1, 0), so the rotation still has a unit
    // vector to turn.
    c[0] = r > 0.0 ? (p1.X - cx) / r : 1.0;
    sv[0] = r > 0.0 ? (p1.Y - cy) / r : 0.0;
    for (int i = 1; i < 4; ++i) {
      c[i] = c[i - 1] * cs - sv[i - 1] * sn;
      sv[i] = sv[i - 1] * cs + c[i - 1] * sn;
    }
    const std::size_t first = list->size();  // callers size the list for all their arcs at once
    list->push_back(p1);
    const bool flat = p1.Z == p2.Z;
    auto height = [&](int k) {
      // Z is interpolated by the arc point's index so that the last arc point has P2's height.
      return flat ? p1.Z : p1.Z + (p2.Z - p1.Z) * static_cast<double>(k) / static_cast<double>(count);
    };
    // Indices 1 to 3 come straight from the rotation above, or fewer when count is smaller; the
    // recurrence takes over from k = 4.
    for (int k = 1; k <= count && k < 4; ++k) list->push_back(TFPoint{cx + r * c[k], cy + r * sv[k], height(k)});
    // c4 holds c(k−4) and c1 holds c(k−1); each step shifts them down by one, and likewise for the
    // sines.
    double c4 = c[0], c3 = c[1], c2 = c[2], c1 = c[3];
    double s4 = sv[0], s3 = sv[1], s2 = sv[2], s1 = sv[3];
    for (int k = 4; k <= count; ++k) {
      const double ck = twice * c2 - c4;
      const double sk = twice * s2 - s4;
      list->push_back(TFPoint{cx + r * ck, cy + r * sk, height(k)});
      c4 = c3;
      c3 = c2;
      c2 = c1;
      c1 = ck;
      s4 = s3;
      s3 = s2;
      s2 = s1;
      s1 = sk;
    }
    // The arc record's centre takes this height: P2's Z when points were made, and P1's Z
    // otherwise or when both Z are equal.
    z = height(count);
    // P2 is appended exactly after the computed points, so the list gains count + 2 entries.
    list->push_back(p2);
    if (maker) {
      for (std::size_t i = first; i < list->size(); ++i) {
        TFPoint& q = (*list)[i];
        // maker replaces only the points this call appended, P1 and P2 included.
        q = maker(q.X, q.Y, q.Z);
      }
    }
  }
  if (arc != nullptr) {
    double a1 = NormalizeAngle(std::atan2(p1.Y - cy, p1.X - cx));
    double a2 = NormalizeAngle(std::atan2(p2.Y - cy, p2.X - cx));
    // A positive bulge runs counter-clockwise from a1 to a2, so a1 is moved below a2; a negative
    // bulge does the reverse. Example: the half circle above has a1 = π and a2 = 0, becomes a1 =
    // −π, and ends as Angle1 −180 and Angle2 0.
    if (bulge > 0.0 && a1 > a2) a1 -= kTwoPi;
    if (bulge < 0.0 && a1 < a2) a2 -= kTwoPi;
    arc->Center = {cx, cy, z};
    arc->Radius = r;
    double first = a2 * 180.0 / std::numbers::pi;
    double second = a1 * 180.0 / std::numbers::pi;
    if (first > second) std::swap(first, second);
    arc->Angle1 = first;
    arc->Angle2 = second;
  }
}

bool CircleFromThreePointsPts(const TFPoint& p1, const TFPoint& p2, const TFPoint& p3, int count, bool full,
                              std::vector<TFPoint>& out) {
  if (count < 1) return false;
  // u runs along P1→P2 and n is the plane's normal; q and w lie in the plane, perpendicular to the
  // chords P1P2 and P1P3. The centre is therefore on both m12 + s·q and m13 + t·w.
  const TFPoint u = Normalize(SubFPoint(p2, p1));
  const TFPoint v13 = SubFPoint(p3, p1);
  const TFPoint n = Normalize(Vector(u, v13));
  const TFPoint q = Normalize(Vector(u, n));
  const TFPoint w = Normalize(Vector(v13, n));
  const TFPoint m12 = PtXScalar(AddFPoint(p1, p2), 0.5);
  const TFPoint m13 = PtXScalar(AddFPoint(p1, p3), 0.5);
  const TFPoint d = SubFPoint(m13, m12);

  // m12 + s·q = m13 + t·w, solved in the coordinate plane of XY, XZ, YZ where the projection is
  // largest. The first plane that is merely above the collinearity limit would do for most arcs,
  // but an arc in a nearly vertical plane projects onto XY as a sliver, and solving there puts the
  // centre visibly off (a hundredth of the radius for a tilt of 1e-14).
  const double qa[3][2] = {{q.X, q.Y}, {q.X, q.Z}, {q.Y, q.Z}};
  const double wa[3][2] = {{w.X, w.Y}, {w.X, w.Z}, {w.Y, w.Z}};
  const double da[3][2] = {{d.X, d.Y}, {d.X, d.Z}, {d.Y, d.Z}};
  int plane = -1;
  double det = 0.0;
  for (int i = 0; i < 3; ++i) {
    // The determinant of s·q − t·w = d in this plane; the plane with the largest one loses the
    // least to rounding.
    const double di = -qa[i][0] * wa[i][1] + wa[i][0] * qa[i][1];
    if (std::fabs(di) > 1e-15 && (plane < 0 || std::fabs(di) > std::fabs(det))) {
      plane = i;
      det = di;
    }
  }
  if (plane < 0) return false;  // collinear or coincident points
  // Cramer's rule for s alone; the centre follows from m12 without t.
  const double s = (-da[plane][0] * wa[plane][1] + wa[plane][0] * da[plane][1]) / det;
  const TFPoint center = AddFPoint(m12, PtXScalar(q, s));
  const double r = DistanceFPoint(p1, center);
  const TFPoint e1 = Normalize(SubFPoint(p1, center));
  const TFPoint e2 = Normalize(Vector(n, e1));

  // The sweep is signed, P1 to P3 in the direction of travel through P2 (the normal is taken from
  // P1→P2 × P1→P3, so that direction is counter-clockwise about it); an arc over 180° thus ends at
  // P3 and not at its mirror image.
  double sweep = kTwoPi;
  if (!full) {
    const TFPoint r3 = SubFPoint(p3, center);
    sweep = NormalizeAngle(std::atan2(DotProduct(r3, e2), DotProduct(r3, e1)));
  }
  std::vector<TFPoint> pts;
  pts.reserve(static_cast<std::size_t>(count) + 1);
  for (int k = 0; k <= count; ++k) {
    pts.push_back(Combine(center, r, sweep * k / count, e1, e2));
    // A non-finite point fails the call before out is touched, so out gains all count + 1 points
    // or none.
    if (!IsFinite(pts.back())) return false;
  }
  // The ends are set to the given points exactly, removing rounding from the centre solve.
  pts.front() = p1;
  pts.back() = full ? p1 : p3;
  out.insert(out.end(), pts.begin(), pts.end());
  return true;
}

bool ArcFromTwoVectorsPts(double sweep, double radius, const TFPoint& center, const TFPoint& normal,
                          const TFPoint& start_dir, int count, std::vector<TFPoint>& out) {
  if (count < 1) return false;
  // start_dir serves as the cosine axis as given, and only e2 is normalised; the call fails when
  // that cross product comes out zero.
  const TFPoint e2 = Normalize(Vector(normal, start_dir));
  if (!IsNotZeroFPoint(e2)) return false;
  std::vector<TFPoint> pts;
  pts.reserve(static_cast<std::size_t>(count) + 1);
  for (int k = 0; k <= count; ++k) {
    pts.push_back(Combine(center, radius, sweep * k / count, start_dir, e2));
    if (!IsFinite(pts.back())) return false;
  }
  out.insert(out.end(), pts.begin(), pts.end());
  return true;
}

namespace {

// Hands the points to the polyline as vertices; false (the vertex freed) when it refuses one.
bool AddVertices(TsgDXFEntity& polyline, const std::vector<TFPoint>& pts) {
  for (const TFPoint& p : pts) {
    auto v = std::make_unique<TsgDXFVertex>();
    v->SetPoint(p);
    // A refused vertex is freed by the unique_ptr; vertices added before it stay in the polyline.
    if (!polyline.AddEntity(v.get())) return false;
    v.release();
  }
  return true;
}

}  // namespace

bool CircleFromThreePoints(TsgDXFEntity& polyline, const TFPoint& p1, const TFPoint& p2, const TFPoint& p3,
                           int count, bool full) {
  std::vector<TFPoint> pts;
  if (!CircleFromThreePointsPts(p1, p2, p3, count, full, pts)) return false;
  return AddVertices(polyline, pts);
}

bool ArcFromTwoVectors(TsgDXFEntity& polyline, double sweep, double radius, const TFPoint& center,
                       const TFPoint& normal, const TFPoint& start_dir, int count) {
  std::vector<TFPoint> pts;
  if (!ArcFromTwoVectorsPts(sweep, radius, center, normal, start_dir, count, pts)) return false;
  return AddVertices(polyline, pts);
}

void DoScale2D(TsgCADIterate& record) {
  // Only a record whose two scales are both zero is filled in; scales already set are left as they
  // are.
  if (record.XScale != 0.0f || record.YScale != 0.0f) return;
  const TFMatrix& m = record.Matrix;
  // The scales are the lengths of the matrix's first two rows, and a negative 2-D determinant
  // flips the X scale's sign. Example: rows (0, 2, 0) and (−3, 0, 0) give XScale 2 and YScale 3,
  // with no flip since 0 is not below −6, and Angle atan2(2, 0) = 90°.
  double sx = std::sqrt(m.M[0][0] * m.M[0][0] + m.M[0][1] * m.M[0][1] + m.M[0][2] * m.M[0][2]);
  const double sy = std::sqrt(m.M[1][0] * m.M[1][0] + m.M[1][1] * m.M[1][1] + m.M[1][2] * m.M[1][2]);
  if (std::fabs(sx) < 1e-10) sx = 0.0;
  if (m.M[0][0] * m.M[1][1] < m.M[0][1] * m.M[1][0]) sx = -sx;
  // A scale beyond the single range (a damaged insert) is clamped rather than converted blindly.
  record.XScale = ConvertDoubleToSingle(sx);
  record.YScale = ConvertDoubleToSingle(sy);
  record.Angle = static_cast<float>(std::atan2(m.M[0][1], m.M[0][0]) * 180.0 / std::numbers::pi);
}

TsgArcDraw EntArc(TsgDXFArc* arc, const TsgCADIterate& record) {
  TsgArcDraw d;
  // Null input, ellipses, a non-default extrusion and an arc without points return the default
  // record.
  if (arc == nullptr || IsA<TsgDXFEllipse>(arc)) return d;
  if (!(arc->GetExtrusion() == cnstExtrusion)) return d;
  const std::vector<TFPoint>& pts = arc->Points();
  if (pts.empty()) return d;
  const TFMatrix& m = record.Matrix;
  const TFPoint c = arc->GetPoint();
  const double r = arc->GetRadius();
  d.Box = BadRect;
  // The box holds the full circle's four axis points after mapping, so HalfWidth and HalfHeight
  // describe the mapped circle, not the arc.
  ExpandFRect(d.Box, PtXMat({c.X, c.Y + r, c.Z}, m));
  ExpandFRect(d.Box, PtXMat({c.X, c.Y - r, c.Z}, m));
  ExpandFRect(d.Box, PtXMat({c.X + r, c.Y, c.Z}, m));
  ExpandFRect(d.Box, PtXMat({c.X - r, c.Y, c.Z}, m));
  d.Point2 = PtXMat(pts.back(), m);
  d.Point1 = PtXMat(pts.front(), m);
  TsgCADIterate copy = record;
  DoScale2D(copy);
  // A zero X scale returns with the box and ends filled but before Valid is set to 1.
  if (copy.XScale == 0.0f) return d;
  // When exactly one of the X scale and the extrusion's Z is negative, the start and end swap
  // roles.
  if ((copy.XScale < 0.0f) != (arc->GetExtrusion().Z < 0.0)) std::swap(d.Point1, d.Point2);
  d.Center = PtXMat(c, m);
  d.HalfWidth = std::fabs(d.Box.Right() - d.Box.Left()) / 2.0;
  d.HalfHeight = std::fabs(d.Box.Top() - d.Box.Bottom()) / 2.0;
  d.Angle1 = NormalizeAngle(std::atan2(d.Point1.Y - d.Center.Y, d.Point1.X - d.Center.X));
  d.Angle2 = NormalizeAngle(std::atan2(d.Point2.Y - d.Center.Y, d.Point2.X - d.Center.X));
  d.Valid = 1;
  return d;
}

namespace {

// Makes one entity of an arrow block: announced to the drawing's creation hook, added, by block.
template <class T>
T* ArrowEntity(TsgDXFConverter* converter, TsgDXFBlock* block) {
  auto e = std::make_unique<T>();
  // The creation hook sees the entity before the block takes it. If the block refuses, the entity
  // is freed and nullptr is returned, so the callers set nothing on it.
  if (converter != nullptr && converter->OnCreate) converter->OnCreate(e.get());
  if (!block->AddEntity(e.get())) return nullptr;
  T* raw = e.release();
  raw->SetColor(clByBlock);
  raw->SetLineWeight(fLineWeightByBlock);
  return raw;
}

void ArrowLine(TsgDXFConverter* c, TsgDXFBlock* b, double x1, double y1, double x2, double y2) {
  if (auto* l = ArrowEntity<TsgDXFLine>(c, b)) {
    l->SetPoint({x1, y1, 0});
    l->SetPoint1({x2, y2, 0});
    // In each of these helpers Loaded runs last, after all geometry is set.
    l->Loaded(c);
  }
}

void ArrowSolid(TsgDXFConverter* c, TsgDXFBlock* b, const TFPoint& p0, const TFPoint& p1, const TFPoint& p2,
                const TFPoint& p3) {
  if (auto* s = ArrowEntity<TsgDXFSolid>(c, b)) {
    s->SetPoint(p0);
    s->SetPoint1(p1);
    s->SetPoint2(p2);
    s->SetPoint3(p3);
    s->Loaded(c);
  }
}

void ArrowPolyline(TsgDXFConverter* c, TsgDXFBlock* b, const TFPoint& p0, const TFPoint& p1, double bulge,
                   double width) {
  if (auto* pl = ArrowEntity<TsgDXFLWPolyline>(c, b)) {
    for (const TFPoint& p : {p0, p1}) {
      auto v = std::make_unique<TsgDXFVertex>();
      v->SetPoint(p);
      v->SetBulge(bulge);
      // Two vertices share one bulge on a closed polyline. With bulge 1 that is two half circles
      // of radius equal to half their distance, drawn at the given width (the dots); with bulge 0
      // it is a doubled straight segment (the tick). A refused vertex is freed and skipped.
      if (pl->AddEntity(v.get())) v.release();
    }
    pl->SetClosed(true);
    pl->SetGlobalWidth(width);
    pl->Loaded(c);
  }
}

void ArrowCircle(TsgDXFConverter* c, TsgDXFBlock* b, double radius) {
  if (auto* circle = ArrowEntity<TsgDXFCircle>(c, b)) {
    circle->SetPoint({0, 0, 0});
    circle->SetRadius(radius);
    circle->Loaded(c);
  }
}

void ArrowArc(TsgDXFConverter* c, TsgDXFBlock* b, double cx, double cy, double radius, double a1, double a2) {
  if (auto* arc = ArrowEntity<TsgDXFArc>(c, b)) {
    arc->SetPoint({cx, cy, 0});
    arc->SetRadius(radius);
    arc->SetStartAngle(a1);
    arc->SetEndAngle(a2);
    arc->Loaded(c);
  }
}

}  // namespace

void FillArrowBlock(TsgDXFConverter* converter, TsgDXFBlock* block, int arrowKind) {
  if (block == nullptr) return;
  TsgDXFConverter* c = converter;
  TsgDXFBlock* b = block;
  // Each shape is built at unit size with its tip or centre at the origin and any tail along −X;
  // the closed heads are 1 long and 2·k6 = 1/3 wide.
  constexpr double k6 = 1.0 / 6.0;
  constexpr double k30 = 0.26794919;
  constexpr double k60 = 0.57735027;
  const auto closedBlank = [&] {
    ArrowLine(c, b, -1, k6, 0, 0);
    ArrowLine(c, b, 0, 0, -1, -k6);
    ArrowLine(c, b, -1, k6, -1, -k6);
  };
  switch (arrowKind) {
    case 0:   // _CLOSEDFILLED
    case 19:  // _USERARROW
      // The third point repeats the first, so the solid has three distinct corners.
      ArrowSolid(c, b, {-1, k6, 0}, {0, 0, 0}, {-1, k6, 0}, {-1, -k6, 0});
      ArrowLine(c, b, -1, 0, -2, 0);
      break;
    case 1:  // _CLOSEDBLANK
      closedBlank();
      break;
    case 2:  // _CLOSED
      closedBlank();
      ArrowLine(c, b, 0, 0, -1, 0);
      break;
    case 3:  // _DOT
      ArrowPolyline(c, b, {-0.25, 0, 0}, {0.25, 0, 0}, 1.0, 0.5);
      ArrowLine(c, b, -0.5, 0, -1, 0);
      break;
    case 4:  // _ARCHTICK
      ArrowPolyline(c, b, {-0.5, -0.5, 0}, {0.5, 0.5, 0}, 0.0, 0.15);
      break;
    case 5:  // _OBLIQUE
      ArrowLine(c, b, -0.5, -0.5, 0.5, 0.5);
      break;
    case 6:  // _OPEN
      ArrowLine(c, b, -1, k6, 0, 0);
      ArrowLine(c, b, 0, 0, -1, -k6);
      ArrowLine(c, b, 0, 0, -1, 0);
      break;
    case 7:  // _ORIGIN
      ArrowCircle(c, b, 0.5);
      ArrowLine(c, b, 0, 0, -1, 0);
      break;
    case 8:  // _ORIGIN2
      ArrowCircle(c, b, 0.5);
      ArrowCircle(c, b, 0.25);
      ArrowLine(c, b, -0.5, 0, -1, 0);
      break;
    case 9:  // _OPEN90
      ArrowLine(c, b, -0.5, 0.5, 0, 0);
      ArrowLine(c, b, 0, 0, -0.5, -0.5);
      ArrowLine(c, b, 0, 0, -1, 0);
      break;
    case 10:  // _OPEN30
      ArrowLine(c, b, -1, k30, 0, 0);
      ArrowLine(c, b, 0, 0, -1, -k30);
      ArrowLine(c, b, 0, 0, -1, 0);
      break;
    case 11:  // _DOTSMALL
      ArrowPolyline(c, b, {-0.0625, 0, 0}, {0.0625, 0, 0}, 1.0, 0.5);
      break;
    case 12:  // _DOTBLANK
      ArrowCircle(c, b, 0.5);
      ArrowLine(c, b, -0.5, 0, -1, 0);
      break;
    case 13:  // _SMALL
      ArrowCircle(c, b, 0.25);
      break;
    case 14:  // _BOXBLANK
      ArrowLine(c, b, -0.5, -0.5, 0.5, -0.5);
      ArrowLine(c, b, 0.5, -0.5, 0.5, 0.5);
      ArrowLine(c, b, 0.5, 0.5, -0.5, 0.5);
      ArrowLine(c, b, -0.5, 0.5, -0.5, -0.5);
      ArrowLine(c, b, -0.5, 0, -1, 0);
      break;
    case 15:  // _BOXFILLED
      ArrowSolid(c, b, {-0.5, 0.5, 0}, {0.5, 0.5, 0}, {-0.5, -0.5, 0}, {0.5, -0.5, 0});
      ArrowLine(c, b, -0.5, 0, -1, 0);
      break;
    case 16:  // _DATUMBLANK
      ArrowLine(c, b, 0, k60, -1, 0);
      ArrowLine(c, b, -1, 0, 0, -k60);
      ArrowLine(c, b, 0, -k60, 0, k60);
      break;
    case 17:  // _DATUMFILLED
      ArrowSolid(c, b, {0, k60, 0}, {-1, 0, 0}, {0, -k60, 0}, {0, -k60, 0});
      break;
    case 18:  // _INTEGRAL
      ArrowArc(c, b, 0.44488802, -0.09133463, 0.45416667, 102, 168);
      ArrowArc(c, b, -0.44488802, 0.09133463, 0.45416667, 282, 348);
      break;
    default:  // 20 _NONE and anything unknown: nothing
      break;
  }
}

TFPoint* GetVertex(std::vector<TFPoint>& list, int index, double factor) {
  // Out of range gives nullptr; otherwise the stored point itself is scaled in X and Y, so
  // repeated calls on one index compound the factor.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  TFPoint& p = list[static_cast<std::size_t>(index)];
  p.X *= factor;
  p.Y *= factor;
  return &p;
}

void GetSinglePts(std::span<const TFPoint> points, int high, std::vector<TFPoint>& list) {
  list.clear();
  if (high < 0) return;
  // Copies points 0..high, capped at the input's size; a negative high leaves the list empty.
  // Example: five points and high 2 copy three.
  const std::size_t n = std::min(points.size(), static_cast<std::size_t>(high) + 1);
  list.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
}

bool IsDistinctFPoints(const TFPoint& a, const TFPoint& b) { return !IsEqualFPoints(a, b, fAccuracy); }

}  // namespace quorvi

#include "cad/model/geometry_functions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "cad/model/lines_points.h"

namespace quorvi {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double NormalizeAngle(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return a;
}

TFPoint Combine(const TFPoint& c, double r, double t, const TFPoint& e1, const TFPoint& e2) {
  const double cs = std::cos(t) * r;
  const double sn = std::sin(t) * r;
  return {c.X + cs * e1.X + sn * e2.X, c.Y + cs * e1.Y + sn * e2.Y, c.Z + cs * e1.Z + sn * e2.Z};
}

bool IsFinite(const TFPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z); }

}  // namespace

double SGArcCos(double x) { return std::atan2(std::sqrt(std::fabs(1.0 - x * x)), x); }

void ApplyBulge(const TFPoint& p1, const TFPoint& p2, double bulge, std::vector<TFPoint>* list, int count,
                const TsgPointMaker& maker, TsgArcR* arc) {
  if (bulge == 0.0) return;
  const double mx = (p1.X + p2.X) / 2.0;
  const double my = (p1.Y + p2.Y) / 2.0;
  const double dx = p1.X - mx;
  const double dy = p1.Y - my;
  const double midx = mx - bulge * dy;
  const double midy = my + bulge * dx;
  const double o = (1.0 - bulge * bulge) / (2.0 * bulge);
  const double cx = mx + o * dy;
  const double cy = my - o * dx;
  const double r = std::hypot(midx - cx, midy - cy);

  double a1 = NormalizeAngle(std::atan2(p1.Y - cy, p1.X - cx));
  double a2 = NormalizeAngle(std::atan2(p2.Y - cy, p2.X - cx));
  if (bulge > 0.0 && a1 > a2) a1 -= kTwoPi;
  if (bulge < 0.0 && a1 < a2) a2 -= kTwoPi;

  const auto make = [&maker](double x, double y, double z) { return maker ? maker(x, y, z) : TFPoint{x, y, z}; };
  double z = p1.Z;
  if (list != nullptr && count > 0) {
    list->push_back(make(p1.X, p1.Y, p1.Z));
    const double step = (a1 - a2) / count;
    double a = a1;
    for (int k = 1; k <= count; ++k) {
      a -= step;
      // Z is interpolated by the arc point's index so that the last arc point has P2's height.
      z = p1.Z + (p2.Z - p1.Z) * static_cast<double>(k) / static_cast<double>(count);
      list->push_back(make(cx + r * std::cos(a), cy + r * std::sin(a), z));
    }
    list->push_back(make(p2.X, p2.Y, p2.Z));
    a1 = a;
  }
  if (arc != nullptr) {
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
  const TFPoint u = Normalize(SubFPoint(p2, p1));
  const TFPoint v13 = SubFPoint(p3, p1);
  const TFPoint n = Normalize(Vector(u, v13));
  const TFPoint q = Normalize(Vector(u, n));
  const TFPoint w = Normalize(Vector(v13, n));
  const TFPoint m12 = PtXScalar(AddFPoint(p1, p2), 0.5);
  const TFPoint m13 = PtXScalar(AddFPoint(p1, p3), 0.5);
  const TFPoint d = SubFPoint(m13, m12);

  // m12 + s·q = m13 + t·w, solved in the best-conditioned coordinate plane of XY, XZ, YZ.
  const double qa[3][2] = {{q.X, q.Y}, {q.X, q.Z}, {q.Y, q.Z}};
  const double wa[3][2] = {{w.X, w.Y}, {w.X, w.Z}, {w.Y, w.Z}};
  const double da[3][2] = {{d.X, d.Y}, {d.X, d.Z}, {d.Y, d.Z}};
  int plane = -1;
  double det = 0.0;
  for (int i = 0; i < 3; ++i) {
    det = -qa[i][0] * wa[i][1] + wa[i][0] * qa[i][1];
    if (std::fabs(det) > 1e-15) {
      plane = i;
      break;
    }
  }
  if (plane < 0) return false;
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
    if (!IsFinite(pts.back())) return false;
  }
  pts.front() = p1;
  pts.back() = full ? p1 : p3;
  out.insert(out.end(), pts.begin(), pts.end());
  return true;
}

bool ArcFromTwoVectorsPts(double sweep, double radius, const TFPoint& center, const TFPoint& normal,
                          const TFPoint& start_dir, int count, std::vector<TFPoint>& out) {
  if (count < 1) return false;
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
  if (record.XScale != 0.0f || record.YScale != 0.0f) return;
  const TFMatrix& m = record.Matrix;
  double sx = std::sqrt(m.M[0][0] * m.M[0][0] + m.M[0][1] * m.M[0][1] + m.M[0][2] * m.M[0][2]);
  const double sy = std::sqrt(m.M[1][0] * m.M[1][0] + m.M[1][1] * m.M[1][1] + m.M[1][2] * m.M[1][2]);
  if (std::fabs(sx) < 1e-10) sx = 0.0;
  if (m.M[0][0] * m.M[1][1] < m.M[0][1] * m.M[1][0]) sx = -sx;
  record.XScale = static_cast<float>(sx);
  record.YScale = static_cast<float>(sy);
  record.Angle = static_cast<float>(std::atan2(m.M[0][1], m.M[0][0]) * 180.0 / std::numbers::pi);
}

TFPoint* GetVertex(std::vector<TFPoint>& list, int index, double factor) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  TFPoint& p = list[static_cast<std::size_t>(index)];
  p.X *= factor;
  p.Y *= factor;
  return &p;
}

void GetSinglePts(std::span<const TFPoint> points, int high, std::vector<TFPoint>& list) {
  list.clear();
  if (high < 0) return;
  const std::size_t n = std::min(points.size(), static_cast<std::size_t>(high) + 1);
  list.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
}

bool IsDistinctFPoints(const TFPoint& a, const TFPoint& b) { return !IsEqualFPoints(a, b, fAccuracy); }

}  // namespace quorvi

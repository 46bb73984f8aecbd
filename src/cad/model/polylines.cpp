#include "cad/model/polylines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/geom/lines.h"
#include "cad/geom/matrix.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFPolyline);
SG_REGISTER_CLASS(TsgDXFLWPolyline);
SG_REGISTER_CLASS(TsgDWGPolyline);

namespace {

float ToSingle(double v) {
  if (v >= 3.4e38) return 3.4e38f;
  if (v <= -3.4e38) return -3.4e38f;
  return static_cast<float>(v);
}

// The two widths a segment is drawn with, from the global width or its start vertex.
struct SegmentWidths {
  double start = 0.0;
  double end = 0.0;
  bool wide = false;
};

SegmentWidths WidthsOf(const TsgDXFVertex& s, float global) {
  SegmentWidths w;
  w.wide = global != 0.0f || s.GetStartWidth() != 0.0f || s.GetEndWidth() != 0.0f;
  if (global != 0.0f) {
    w.start = w.end = global;
  } else {
    w.start = s.GetStartWidth();
    w.end = s.GetEndWidth();
  }
  return w;
}

// Unit direction from a to b in XY, (0, 0) for coincident points.
TFPoint DirectionXY(const TFPoint& a, const TFPoint& b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double len = std::hypot(dx, dy);
  if (!(len > 0.0)) return {};
  return {dx / len, dy / len, 0.0};
}

// The angle in degrees at `at` between the directions to p and to q (law of cosines in XY).
double CornerAngle(const TFPoint& at, const TFPoint& p, const TFPoint& q) {
  const double a = DistanceFPoint2D(at, p);
  const double b = DistanceFPoint2D(at, q);
  const double c = DistanceFPoint2D(p, q);
  if (a == 0.0 || b == 0.0) return 90.0;
  const double cosine = (a * a + b * b - c * c) / (2.0 * a * b);
  if (!(cosine > -1.0 && cosine < 1.0)) return 0.0;
  double angle = std::acos(cosine) * 180.0 / std::numbers::pi;
  if (angle > 270.0) angle = 360.0 - angle;
  return angle;
}

// Joints between wide straight segments are mitred only within this range of corner angles; a
// sharper or a nearly straight corner would give a far-reaching or unstable mitre point.
constexpr double kMinMitreAngle = 29.0;
constexpr double kMaxMitreAngle = 170.0;

// One wide straight segment as its two offset lines.
struct OffsetLines {
  TFPoint leftS, leftE, rightS, rightE;
};

OffsetLines OffsetsOf(const TFPoint& s, const TFPoint& e, const SegmentWidths& w) {
  const TFPoint d = DirectionXY(s, e);
  const TFPoint n{-d.Y, d.X, 0.0};
  const double hs = w.start / 2.0, he = w.end / 2.0;
  return {AddFPoint(s, PtXScalar(n, hs)), AddFPoint(e, PtXScalar(n, he)), SubFPoint(s, PtXScalar(n, hs)),
          SubFPoint(e, PtXScalar(n, he))};
}

// The intersection of two offset lines, at the height of `z`; the plain offset point when the
// lines do not meet in a single point.
TFPoint Mitre(const TFPoint& a1, const TFPoint& a2, const TFPoint& b1, const TFPoint& b2, const TFPoint& plain) {
  TFPoint p;
  if (!GetIntersectingPoint(a1, a2, b1, b2, p)) return plain;
  p.Z = plain.Z;
  return p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Accessors

void TsgDXFPolyline::SetStartWidth(double value) { startWidth_ = ToSingle(value); }
void TsgDXFPolyline::SetEndWidth(double value) { endWidth_ = ToSingle(value); }
void TsgDXFPolyline::SetGlobalWidth(double value) { globalWidth_ = ToSingle(value); }

TsgDXFVertex* TsgDXFPolyline::GetVertex(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= vertices_.size()) return nullptr;
  return vertices_[static_cast<std::size_t>(index)].get();
}

std::int32_t TsgDXFPolyline::GetCount() {
  if (converter_ == nullptr || converter_->GetVertexChildren() != 0) return VertexCount();
  return static_cast<std::int32_t>(subEntities_.size());
}

TsgDXFEntity* TsgDXFPolyline::GetEntity(std::int32_t index) {
  if (converter_ == nullptr || converter_->GetVertexChildren() != 0) return GetVertex(index);
  if (index < 0 || static_cast<std::size_t>(index) >= subEntities_.size()) return nullptr;
  return subEntities_[static_cast<std::size_t>(index)].get();
}

bool TsgDXFPolyline::AddEntity(TsgDXFEntity* entity) {
  if (!IsExactly<TsgDXFVertex>(entity)) return false;
  vertices_.emplace_back(static_cast<TsgDXFVertex*>(entity));
  return true;
}

bool TsgDWGPolyline::AddEntity(TsgDXFEntity* entity) {
  if (!TsgDXFPolyline::AddEntity(entity)) return false;
  auto* v = static_cast<TsgDXFVertex*>(entity);
  if (v->GetPoint().Z == 0.0) {
    TFPoint p = v->GetPoint();
    p.Z = point_.Z;
    v->SetPoint(p);
  }
  return true;
}

bool TsgDXFPolyline::GetIsPolygonMesh() {
  if (meshM_ <= 1 || meshN_ <= 1) return false;
  const std::int64_t cells = static_cast<std::int64_t>(meshM_) * meshN_;
  // The points list exists from construction on; before the first announcement it is empty.
  return cells == static_cast<std::int64_t>(points_.size());
}

bool TsgDXFPolyline::GetIsPolyFaceMesh() const {
  if (!faceIndexes_ || flags_ != kPolyfaceMesh) return false;
  return (meshM_ > 1 && meshN_ > 0) || faceIndexes_->size() > 1;
}

void TsgDXFPolyline::AssignEntity(TsgDXFEntity* source) {
  TsgCADBasePolyline::AssignEntity(source);
  auto* src = As<TsgDXFPolyline>(source);
  if (src == nullptr || src == this) return;
  vertices_.clear();
  vertices_.reserve(src->vertices_.size());
  for (const auto& v : src->vertices_) {
    auto copy = std::make_unique<TsgDXFVertex>();
    copy->AssignEntity(v.get());
    vertices_.push_back(std::move(copy));
  }
  meshM_ = src->meshM_;
  meshN_ = src->meshN_;
  startWidth_ = src->startWidth_;
  endWidth_ = src->endWidth_;
  globalWidth_ = src->globalWidth_;
}

void TsgDXFPolyline::ApplyBox() {
  TsgCADBasePolyline::ApplyBox();
  for (const TFPoint& p : outline_) ExpandFRect(box_, p);
}

void TsgDXFPolyline::Iterate(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  if (converter_ == nullptr || converter_->GetVertexChildren() != 0) return;
  for (const auto& e : subEntities_) e->Invoke(converter, procs);
}

void TsgDXFPolyline::ReloadPolyPoints() {
  TsgCADBasePolyline::ReloadPolyPoints();
  faceIndexes_.reset();
  subEntities_.clear();
  outline_.clear();
  if (!vertices_.empty()) {
    DoVertexes();
    DoArrows();
  }
}

// ---------------------------------------------------------------------------------------------
// Vertex flattening

std::vector<const TsgDXFVertex*> TsgDXFPolyline::DrawnVertices() const {
  std::vector<const TsgDXFVertex*> drawn;
  drawn.reserve(vertices_.size());
  for (const auto& v : vertices_)
    if (!v->IsSplineFrameControlPoint() && !v->IsPolyfaceMeshVertex()) drawn.push_back(v.get());
  return drawn;
}

void TsgDXFPolyline::AddFaceIndexes(const TsgDXFVertex& v) {
  if (!faceIndexes_) faceIndexes_.emplace();
  faceIndexes_->push_back(v.GetPolyFaceIndex1());
  faceIndexes_->push_back(v.GetPolyFaceIndex2());
  faceIndexes_->push_back(v.GetPolyFaceIndex3());
  faceIndexes_->push_back(v.GetPolyFaceIndex4());
}

void TsgDXFPolyline::Loaded(TsgDXFConverter* converter) {
  TsgCADBasePolyline::Loaded(converter);
  // The segments share the polyline's line type: announced while the polyline's announcement has
  // its pattern scaled, their dashes would be scaled twice.
  for (const auto& segment : subEntities_) {
    if (converter != nullptr && converter->OnCreate) converter->OnCreate(segment.get());
    segment->Loaded(converter);
  }
}

void TsgDXFPolyline::AddSegmentLine(const TFPoint& worldP, const TFPoint& worldQ) {
  auto line = std::make_unique<TsgDXFLine>();
  line->AssignEntity(this);  // pen, layer, visibility, thickness and its direction
  line->SetPoint(worldP);
  line->SetPoint1(worldQ);
  subEntities_.push_back(std::move(line));
}

void TsgDXFPolyline::AddSegmentArc(const TFPoint& p, const TFPoint& q, double bulge) {
  TsgArcR rec;
  ApplyBulge(p, q, bulge, nullptr, 1, {}, &rec);
  auto arc = std::make_unique<TsgDXFArc>();
  arc->AssignEntity(this);
  arc->SetFlags(0);  // the polyline's own flags mean nothing to an arc
  arc->SetPoint(rec.Center);
  arc->SetRadius(rec.Radius);
  // The record's angles run counter-clockwise from the first to the second, whatever the sign of
  // the bulge.
  arc->SetStartAngle(rec.Angle1);
  arc->SetEndAngle(rec.Angle2);
  subEntities_.push_back(std::move(arc));
}

void TsgDXFPolyline::DoVertexes() {
  const std::int64_t cells = static_cast<std::int64_t>(meshM_) * meshN_;
  if (cells == static_cast<std::int64_t>(vertices_.size())) {
    // A polygon mesh: its vertices as they are, in object coordinates.
    for (const auto& v : vertices_) {
      if (v->IsSplineFrameControlPoint()) continue;
      if (v->IsPolyfaceMeshVertex())
        AddFaceIndexes(*v);
      else
        points_.push_back(v->GetPoint());
    }
    return;
  }

  const int parts = CircleParts();
  std::vector<TFPoint>& dashes = SeparateDotted();
  TsgLines* pattern = GetLines();
  const bool dashed = pattern != nullptr && !pattern->IsSolid();
  const bool wraps = GetClosed() || GetIsMeshNClosed();
  // The drawing's segment mode (its mode flag at 1): segments also become lines and arcs.
  const bool segmentMode = converter_ != nullptr && converter_->GetClipTestMode() == 1;

  for (const auto& v : vertices_)
    if (v->IsPolyfaceMeshVertex()) AddFaceIndexes(*v);

  // Segments run between drawn vertices only: a segment into a control point or a face record
  // would be a stray line to a point that is not on the polyline.
  const std::vector<const TsgDXFVertex*> drawn = DrawnVertices();
  const std::size_t count = drawn.size();
  // One vertex gives one point, a bulged one its arc: the list is sized once.
  std::size_t bulged = 0;
  for (const TsgDXFVertex* v : drawn) bulged += v->GetBulge() != 0.0 ? 1 : 0;
  points_.reserve(points_.size() + count + bulged * (static_cast<std::size_t>(parts) + 1));
  // Points go to world coordinates only with an extrusion of the polyline's own.
  TsgPointMaker toWorld;
  if (HasOwnExtrusion()) toWorld = [this](double x, double y, double z) { return ToWorld({x, y, z}); };
  std::vector<TFPoint> arc;
  for (std::size_t i = 0; i < count; ++i) {
    const TFPoint p = drawn[i]->GetPoint();
    const double bulge = drawn[i]->GetBulge();
    if (i + 1 == count && !wraps) {
      points_.push_back(ToWorld(p));
      break;
    }
    const TFPoint q = drawn[(i + 1) % count]->GetPoint();
    if (!IsDistinctFPoints(p, q)) {
      points_.push_back(ToWorld(p));
    } else if (bulge != 0.0) {
      if (dashed) {
        arc.clear();
        ApplyBulge(p, q, bulge, &arc, parts, toWorld, nullptr);
        pattern->Curve(arc, dashes, false);
        points_.insert(points_.end(), arc.begin(), arc.end());
      } else {
        ApplyBulge(p, q, bulge, &points_, parts, toWorld, nullptr);
      }
      if (segmentMode) AddSegmentArc(p, q, bulge);
    } else {
      const TFPoint tp = ToWorld(p);
      const TFPoint tq = ToWorld(q);
      points_.push_back(tp);
      if (dashed) pattern->Line(tp, tq, dashes);
      if (segmentMode) AddSegmentLine(tp, tq);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Widths

void TsgDXFPolyline::DoArrows() {
  outline_.clear();
  const std::vector<const TsgDXFVertex*> vs = DrawnVertices();
  const std::size_t count = vs.size();
  const bool closed = GetClosed();

  // A width shared by every segment becomes the global width.
  if (count > 0 && vs[0]->GetStartWidth() > 0.0f) {
    // The closing segment of a closed polyline has a width of its own too.
    const std::size_t last = closed ? count : count - 1;
    bool uniform = last > 0;
    const float w = vs[0]->GetStartWidth();
    for (std::size_t i = 0; i < last && uniform; ++i)
      uniform = vs[i]->GetStartWidth() == vs[i]->GetEndWidth() && vs[i]->GetStartWidth() == w;
    if (uniform && count > 1) globalWidth_ = w;
  } else if (globalWidth_ == 0.0f) {
    globalWidth_ = startWidth_;
  }

  if (count < 2) return;
  // The source points: dash pairs when the dotted list is a list of its own with dashes in it,
  // otherwise the points list. A dotted list that was never made is not read.
  const bool fromDashes = dotted_ == Dotted::Separate && !dottedPoints_.empty();
  const std::vector<TFPoint>& src = fromDashes ? dottedPoints_ : points_;
  const std::size_t stride = fromDashes ? 2 : 1;
  std::size_t pos = 0;

  const std::size_t segments = closed ? count : count - 1;
  auto segmentHasWidth = [&](std::size_t i) { return WidthsOf(*vs[i], globalWidth_).wide; };

  for (std::size_t i = 0; i < segments; ++i) {
    const TsgDXFVertex& sv = *vs[i];
    const TsgDXFVertex& ev = *vs[(i + 1) % count];
    const SegmentWidths w = WidthsOf(sv, globalWidth_);
    if (!w.wide) continue;
    const TFPoint s = sv.GetPoint();
    const TFPoint e = ev.GetPoint();

    // A bulge between coincident vertices was flattened to a single point with no arc: its point
    // may be met again further on, and searching for the arc there would band the wrong stretch.
    if (sv.GetBulge() != 0.0 && !IsDistinctFPoints(s, e)) continue;
    if (sv.GetBulge() != 0.0) {
      // The arc's points are found again in the source; the points there are world coordinates.
      const TFPoint ws = ToWorld(s), we = ToWorld(e);
      auto find = [&](const TFPoint& p, std::size_t from) {
        for (std::size_t j = from; j < src.size(); j += stride)
          if (!IsDistinctFPoints(src[j], p)) return j;
        return src.size();
      };
      std::size_t js = find(ws, pos);
      if (js >= src.size()) continue;  // not in the source (a dash gap): no outline for this arc
      while (js + stride < src.size() && !IsDistinctFPoints(src[js + stride], src[js])) js += stride;
      // The end, found after the start; the quadrilaterals run up to the point before it (whose
      // successor is the end). An end only found back at the first point leaves none.
      const std::size_t je = find(we, js + stride);
      if (je >= src.size()) continue;
      const std::size_t end = je - 1;

      TsgArcR arcRec;
      ApplyBulge(s, e, sv.GetBulge(), nullptr, 1, {}, &arcRec);
      const TFPoint centre = ToWorld(arcRec.Center);
      const double limit = DistanceFPoint(src[js], src[end]) / 2.0;
      const double hs = std::min(w.start / 2.0, limit);
      const double he = std::min(w.end / 2.0, limit);
      // The half width runs from hs to he over the quadrilaterals of the arc.
      const double step = (he - hs) / static_cast<double>(end - js + 1);
      for (std::size_t j = js; j <= end; j += stride) {
        const double t = static_cast<double>(j - js);
        const double w1 = hs + t * step;
        const double w2 = hs + (t + 1.0) * step;
        const TFPoint& p1 = src[j];
        const TFPoint& p2 = j + 1 < src.size() ? src[j + 1] : src[0];
        const TFPoint u1 = Normalize(SubFPoint(p1, centre));
        const TFPoint u2 = Normalize(SubFPoint(p2, centre));
        outline_.push_back(AddFPoint(p1, PtXScalar(u1, w1)));
        outline_.push_back(SubFPoint(p1, PtXScalar(u1, w1)));
        outline_.push_back(SubFPoint(p2, PtXScalar(u2, w2)));
        outline_.push_back(AddFPoint(p2, PtXScalar(u2, w2)));
      }
      pos = end;
      continue;
    }

    if (IsEqualFPoints(s, e, fPointEquality)) continue;
    const OffsetLines cur = OffsetsOf(s, e, w);
    TFPoint rightS = cur.rightS, leftS = cur.leftS, leftE = cur.leftE, rightE = cur.rightE;

    if (extrusion_) {
      outline_.push_back(ToWorld(rightS));
      outline_.push_back(ToWorld(leftS));
      outline_.push_back(ToWorld(leftE));
      outline_.push_back(ToWorld(rightE));
      continue;
    }

    // A neighbouring segment takes part in a mitre when it is straight, wide and not of zero length.
    auto joinable = [&](std::size_t k) {
      const TsgDXFVertex& a = *vs[k];
      const TsgDXFVertex& b = *vs[(k + 1) % count];
      return a.GetBulge() == 0.0 && segmentHasWidth(k) && !IsEqualFPoints(a.GetPoint(), b.GetPoint(), fPointEquality);
    };
    std::optional<std::size_t> prev, next;
    if (i > 0)
      prev = i - 1;
    else if (closed)
      prev = count - 1;
    if (prev && !joinable(*prev)) prev.reset();
    if (closed)
      next = (i + 1) % count;
    else if (i + 2 < count)
      next = i + 1;
    if (next && !joinable(*next)) next.reset();

    if (prev) {
      const TFPoint ps = vs[*prev]->GetPoint();
      const double angle = CornerAngle(s, e, ps);
      if (angle >= kMinMitreAngle && angle <= kMaxMitreAngle) {
        const OffsetLines p = OffsetsOf(ps, s, WidthsOf(*vs[*prev], globalWidth_));
        rightS = Mitre(cur.rightS, cur.rightE, p.rightS, p.rightE, cur.rightS);
        leftS = Mitre(cur.leftS, cur.leftE, p.leftS, p.leftE, cur.leftS);
      }
    }
    if (next) {
      const TFPoint ne = vs[(*next + 1) % count]->GetPoint();
      const double angle = CornerAngle(e, s, ne);
      if (angle >= kMinMitreAngle && angle <= kMaxMitreAngle) {
        const OffsetLines n = OffsetsOf(e, ne, WidthsOf(*vs[*next], globalWidth_));
        rightE = Mitre(cur.rightS, cur.rightE, n.rightS, n.rightE, cur.rightE);
        leftE = Mitre(cur.leftS, cur.leftE, n.leftS, n.leftE, cur.leftE);
      }
    }
    outline_.push_back(rightS);
    outline_.push_back(leftS);
    outline_.push_back(leftE);
    outline_.push_back(rightE);
  }
}

}  // namespace quorvi

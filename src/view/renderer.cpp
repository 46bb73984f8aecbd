#include "view/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <QBrush>
#include <QLineF>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include "cad/model/base_polyline.h"
#include "cad/model/construction_lines.h"
#include "cad/model/converter.h"
#include "cad/model/flat.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/gradients.h"
#include "cad/model/hatches.h"
#include "cad/model/images.h"
#include "cad/model/inserts.h"
#include "cad/model/lines_points.h"
#include "cad/model/ole.h"
#include "cad/model/polygons.h"
#include "cad/model/polylines.h"
#include "cad/model/property_resolution.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"
#include "cad/model/text_measuring.h"
#include "platform/codepage.h"
#include "view/glyph_raster.h"

namespace quorvi {

QRgb SheetColor(int color) {
  if (color < 0 || color > 0xFFFFFF || color == 0xFFFFFF) return qRgb(0, 0, 0);
  return qRgb(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

double PenWidthPixels(double weightMm, const TsgPaintSettings& settings) {
  if (!std::isfinite(weightMm) || weightMm < 0.0) weightMm = 0.0;
  if (settings.Printer) return std::max(weightMm, 0.1) * settings.DevicePxPerMm;
  if (weightMm <= 0.25) return 1.0;
  return weightMm * 96.0 / 25.4;
}

// =============================================================================================
// Building

namespace {

bool Finite(const TFPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

class Builder {
 public:
  Builder(TsgDXFConverter& conv, TsgDisplayList& out) : conv_(conv), out_(out) {}

  void Run() {
    TsgInvokeProcs procs;
    procs.entity = [this](TsgDXFEntity* e) { return Entity(e); };
    conv_.Iterate(&record_, procs);
    for (const TsgDrawItem& item : out_.Items) UnionFRect(out_.Box, item.Box);
  }

 private:
  // --- item assembly

  void Begin(TsgDrawKind kind, QRgb color, double weight) {
    current_ = TsgDrawItem{};
    current_.Kind = kind;
    current_.Color = color;
    current_.WeightMm = weight;
    current_.RunFirst = static_cast<std::uint32_t>(out_.Runs.size());
  }

  // The point in drawing coordinates (the record's matrix applied).
  TFPoint Map(const TFPoint& p) const { return identity_ ? p : PtXMat(p, record_.Matrix); }

  void StartRun() { runStart_ = out_.Points.size(); }
  void Point(const TFPoint& p) {
    const TFPoint q = Map(p);
    out_.Points.push_back(TF2DPoint{q.X, q.Y});
    ExpandFRect(current_.Box, TFPoint{q.X, q.Y, 0.0});
  }
  // Ends the run; runs of fewer than `minimum` points are dropped.
  void EndRun(std::size_t minimum = 1) {
    const std::size_t n = out_.Points.size() - runStart_;
    if (n < minimum) {
      out_.Points.resize(runStart_);
      return;
    }
    out_.Runs.push_back(TsgDrawRun{static_cast<std::uint32_t>(runStart_), static_cast<std::uint32_t>(n)});
    ++current_.RunCount;
  }

  // A run from a point list: finite points only; a non-finite one splits the run (polylines) or
  // drops its pair (segments).
  void PolylineRuns(const std::vector<TFPoint>& pts, std::size_t from, std::size_t count, bool closed) {
    StartRun();
    bool whole = true;
    for (std::size_t i = from; i < from + count; ++i) {
      const TFPoint q = Map(pts[i]);
      if (!Finite(q)) {
        EndRun(1);
        StartRun();
        whole = false;
        continue;
      }
      out_.Points.push_back(TF2DPoint{q.X, q.Y});
      ExpandFRect(current_.Box, TFPoint{q.X, q.Y, 0.0});
    }
    if (closed && whole && count > 1) Point(pts[from]);
    EndRun(1);
  }

  void SegmentRun(const std::vector<TFPoint>& pts, std::size_t from, std::size_t count) {
    StartRun();
    for (std::size_t i = from; i + 1 < from + count; i += 2) {
      const TFPoint a = Map(pts[i]), b = Map(pts[i + 1]);
      if (!Finite(a) || !Finite(b)) continue;
      out_.Points.push_back(TF2DPoint{a.X, a.Y});
      out_.Points.push_back(TF2DPoint{b.X, b.Y});
      ExpandFRect(current_.Box, TFPoint{a.X, a.Y, 0.0});
      ExpandFRect(current_.Box, TFPoint{b.X, b.Y, 0.0});
    }
    EndRun(2);
  }

  void End() {
    if (current_.RunCount == 0 && current_.Kind != TsgDrawKind::Text && current_.Kind != TsgDrawKind::Image) return;
    if (IsBadRect(current_.Box)) return;
    out_.Items.push_back(current_);
  }

  // --- entities

  int Entity(TsgDXFEntity* e) {
    if (e == nullptr || !e->GetVisibility()) return 0;
    TsgDXFInsert* insert = record_.Insert;
    const bool insertLike = IsA<TsgDXFInsert>(e);
    if (TsgDXFLayer* layer = EntLayer(e, insert)) {
      if (layer->GetFrozen() || layer->GetState1() != 0) return 0;
      // An insert on a layer that is only switched off still shows what its block holds on
      // layers that are on.
      if (!layer->GetVisible()) return insertLike ? 1 : 0;
    }
    if (insertLike) return 1;
    identity_ = record_.Matrix == cnstIdentityMat;
    const QRgb color = SheetColor(EntColor(e, insert));
    const double weight = EntLineWeight(e, insert);

    if (auto* text = As<TsgDXFText>(e)) {
      Text(*text, color);
    } else if (auto* image = As<TsgDXFImageEnt>(e)) {
      Image(*image, color, weight);
    } else if (auto* wipeout = As<TsgCADWipeout>(e)) {
      Wipeout(*wipeout, color, weight);
    } else if (auto* poly = As<TsgDXFPolyline>(e)) {
      Polyline(*poly, color, weight);
    } else if (auto* curve = As<TsgCADBasePolyline>(e)) {
      Curve(*curve, color, weight);
    } else if (auto* face = As<TsgDXF3dFace>(e)) {
      Face(*face, color, weight);
    } else if (auto* solid = As<TsgDXFSolid>(e)) {
      Solid(*solid, color);
    } else if (auto* ray = As<TsgDXFRay>(e)) {
      Construction(*ray, color, weight);
    } else if (auto* line = As<TsgDXFLine>(e)) {
      Begin(TsgDrawKind::Segments, color, weight);
      SegmentRun(line->DisplayList(), 0, line->DisplayList().size());
      End();
    } else if (auto* point = As<TsgDXFPoint>(e)) {
      Point(*point, color, weight);
    } else if (auto* polygons = As<TsgCADPolyPolygon>(e)) {
      Polygons(*polygons, color, weight);
    } else if (auto* flatPoly = As<TsgFlatPoly>(e)) {
      FlatPoly(*flatPoly, color, weight);
    } else if (auto* flatHatch = As<TsgFlatHatch>(e)) {
      FlatHatch(*flatHatch, color);
    } else if (IsA<TsgDXFOle2Frame>(e)) {
      BoxFrame(e->GetBox(), color, weight);
    }
    return 0;
  }

  // A ray or infinite line: its base point and the point one unit along it, both under the
  // block transforms; the painter extends it to the edges of what it paints.
  void Construction(TsgDXFRay& ray, QRgb color, double weight) {
    const TFPoint base = ray.GetPoint();
    const TFPoint d = ray.GetDirection();
    const TFPoint a = Map(base);
    const TFPoint b = Map(TFPoint{base.X + d.X, base.Y + d.Y, base.Z + d.Z});
    if (!Finite(a) || !Finite(b)) return;
    Begin(TsgDrawKind::Construction, color, weight);
    current_.BothWays = IsA<TsgDXFXline>(&ray);
    StartRun();
    out_.Points.push_back(TF2DPoint{a.X, a.Y});
    out_.Points.push_back(TF2DPoint{b.X, b.Y});
    EndRun(2);
    current_.Box = TFRect{{a.X, a.Y, 0.0}, {a.X, a.Y, 0.0}};
    out_.Items.push_back(current_);
  }

  void Text(TsgDXFText& text, QRgb color) {
    if (!text.GetIsSHXBox() || IsBadRect(text.GetBox())) return;
    TsgTextGlyphRun run = TextGlyphRun(text);
    if (run.Glyphs == nullptr || run.Chars.empty()) return;
    const TFRect box = identity_ ? text.GetBox() : TransRectCorners(text.GetBox(), record_.Matrix);
    if (!Finite(box.TopLeft) || !Finite(box.BottomRight)) return;
    TsgTextItem item;
    item.Glyphs = run.Glyphs;
    item.Chars = std::move(run.Chars);
    item.Matrix = identity_ ? text.GetMatrix() : MatXMat(text.GetMatrix(), record_.Matrix);
    item.PlacedFirst = static_cast<std::uint32_t>(out_.Placed.size());
    item.Glyphs->PlaceGlyphs(item.Chars, out_.Placed);
    item.PlacedCount = static_cast<std::uint32_t>(out_.Placed.size() - item.PlacedFirst);
    Begin(TsgDrawKind::Text, color, 0.0);
    current_.Box = TFRect{{box.Left(), box.Top(), 0.0}, {box.Right(), box.Bottom(), 0.0}};
    current_.Index = static_cast<std::int32_t>(out_.Texts.size());
    out_.Texts.push_back(std::move(item));
    out_.Items.push_back(current_);
  }

  void Wipeout(TsgCADWipeout& w, QRgb color, double weight) {
    const std::vector<TFPoint>& pts = w.Points();
    if (pts.size() >= 3) {
      Begin(TsgDrawKind::Fill, qRgb(255, 255, 255), 0.0);
      current_.OddEven = true;
      PolylineRuns(pts, 0, pts.size(), false);
      End();
    }
    if (conv_.GetWipeoutFrameHidden() == 0) Curve(w, color, weight);  // its frame
  }

  void Image(TsgDXFImageEnt& image, QRgb color, double weight) {
    const TsgPicture* picture = image.GetPicture();
    const TsgBitmap* bitmap = picture != nullptr ? picture->Graphic() : nullptr;
    const TFPoint size = image.GetSize();
    if (bitmap == nullptr || bitmap->Empty() || !(size.X > 0.0) || !(size.Y > 0.0) ||
        bitmap->Pixels.size() < static_cast<std::size_t>(bitmap->Width) * static_cast<std::size_t>(bitmap->Height)) {
      Curve(image, color, weight);  // the frame alone
      return;
    }
    TsgImageItem item;
    item.Picture = QImage(reinterpret_cast<const uchar*>(bitmap->Pixels.data()), bitmap->Width, bitmap->Height,
                          bitmap->Width * 4, QImage::Format_ARGB32)
                       .copy();
    // One picture pixel in drawing vectors: the entity's size may be given in other pixels.
    const TFPoint u = PtXScalar(image.GetUVector(), size.X / bitmap->Width);
    const TFPoint v = PtXScalar(image.GetVVector(), size.Y / bitmap->Height);
    item.Origin = Map(image.GetPoint());
    item.U = identity_ ? u : VectorXMat(u, record_.Matrix);
    item.V = identity_ ? v : VectorXMat(v, record_.Matrix);
    if (!Finite(item.Origin) || !Finite(item.U) || !Finite(item.V)) return;
    Begin(TsgDrawKind::Image, color, weight);
    current_.OddEven = true;
    const std::vector<TFPoint>& clip = image.Points();
    if (clip.size() >= 3) PolylineRuns(clip, 0, clip.size(), false);
    const double w = bitmap->Width, h = bitmap->Height;
    for (const TFPoint& c : {TFPoint{0, 0, 0}, TFPoint{w, 0, 0}, TFPoint{0, h, 0}, TFPoint{w, h, 0}}) {
      const TFPoint d = AddFPoint(item.Origin, AddFPoint(PtXScalar(item.U, c.X), PtXScalar(item.V, c.Y)));
      ExpandFRect(current_.Box, TFPoint{d.X, d.Y, 0.0});
    }
    current_.Index = static_cast<std::int32_t>(out_.Images.size());
    out_.Images.push_back(std::move(item));
    End();
  }

  void Curve(TsgCADBasePolyline& e, QRgb color, double weight) {
    const std::vector<TFPoint>* dotted = e.DottedList();
    if (dotted == nullptr || dotted->empty()) return;
    if (!e.IsDottedShared()) {
      Begin(TsgDrawKind::Segments, color, weight);
      SegmentRun(*dotted, 0, dotted->size());
      End();
      return;
    }
    const std::vector<TFPoint>& pts = *dotted;
    const std::uint32_t flags = e.GetDrawFlags();
    Begin(TsgDrawKind::Polyline, color, weight);
    if (e.GetZThick() != 0.0f && pts.size() >= 2 && pts.size() % 2 == 0) {
      // The base run and its raised copy, joined at every vertex.
      const std::size_t n = pts.size() / 2;
      const bool closed = (flags & (TsgCADBasePolyline::kClosed | TsgCADBasePolyline::kMeshNClosed)) != 0;
      PolylineRuns(pts, 0, n, closed);
      PolylineRuns(pts, n, n, closed);
      End();
      Begin(TsgDrawKind::Segments, color, weight);
      std::vector<TFPoint> joins;
      joins.reserve(2 * n);
      for (std::size_t i = 0; i < n; ++i) {
        joins.push_back(pts[i]);
        joins.push_back(pts[i + n]);
      }
      SegmentRun(joins, 0, joins.size());
      End();
      return;
    }
    PolylineRuns(pts, 0, pts.size(), (flags & TsgCADBasePolyline::kClosed) != 0);
    End();
  }

  void Polyline(TsgDXFPolyline& p, QRgb color, double weight) {
    const std::vector<TFPoint>& pts = p.Points();
    if (p.GetIsPolyFaceMesh()) {
      PolyfaceEdges(p, color, weight);
      return;
    }
    if (p.GetIsPolygonMesh()) {
      const std::int64_t m = p.GetMeshM(), n = p.GetMeshN();
      if (m <= 0 || n <= 0 || static_cast<std::uint64_t>(m) * static_cast<std::uint64_t>(n) > pts.size()) {
        Curve(p, color, weight);
        return;
      }
      const std::uint32_t flags = p.GetFlags();
      const bool mClosed = (flags & TsgCADBasePolyline::kClosed) != 0;
      const bool nClosed = (flags & TsgCADBasePolyline::kMeshNClosed) != 0;
      Begin(TsgDrawKind::Polyline, color, weight);
      for (std::int64_t i = 0; i < m; ++i) PolylineRuns(pts, static_cast<std::size_t>(i * n), static_cast<std::size_t>(n), nClosed);
      std::vector<TFPoint> column(static_cast<std::size_t>(m));
      for (std::int64_t j = 0; j < n; ++j) {
        for (std::int64_t i = 0; i < m; ++i) column[static_cast<std::size_t>(i)] = pts[static_cast<std::size_t>(i * n + j)];
        PolylineRuns(column, 0, column.size(), mClosed);
      }
      End();
      return;
    }
    const std::vector<TFPoint>& outline = p.Outline();
    if (!outline.empty()) {
      Begin(TsgDrawKind::Fill, color, 0.0);
      for (std::size_t i = 0; i + 3 < outline.size(); i += 4) PolylineRuns(outline, i, 4, false);
      End();
      // A polyline wide all along is its outline; narrow segments still need their centre line.
      if (p.GetGlobalWidth() > 0.0f) return;
    }
    Curve(p, color, weight);
  }

  void PolyfaceEdges(TsgDXFPolyline& p, QRgb color, double weight) {
    const std::vector<std::int32_t>* faces = p.FaceIndexes();
    const std::vector<TFPoint>& pts = p.Points();
    if (faces == nullptr) return;
    Begin(TsgDrawKind::Segments, color, weight);
    std::vector<TFPoint> pairs;
    for (std::size_t f = 0; f + 3 < faces->size(); f += 4) {
      std::int32_t idx[4];
      int count = 0;
      for (int k = 0; k < 4; ++k)
        if ((*faces)[f + static_cast<std::size_t>(k)] != 0) idx[count++] = (*faces)[f + static_cast<std::size_t>(k)];
      for (int k = 0; k < count && count >= 2; ++k) {
        const std::int32_t a = idx[k], b = idx[(k + 1) % count];
        if (a < 0) continue;  // the edge from a vertex given negative is invisible
        const std::int64_t ia = static_cast<std::int64_t>(a) - 1, ib = std::abs(static_cast<std::int64_t>(b)) - 1;
        if (ia < 0 || ib < 0 || static_cast<std::size_t>(ia) >= pts.size() || static_cast<std::size_t>(ib) >= pts.size())
          continue;
        pairs.push_back(pts[static_cast<std::size_t>(ia)]);
        pairs.push_back(pts[static_cast<std::size_t>(ib)]);
      }
    }
    SegmentRun(pairs, 0, pairs.size());
    End();
  }

  void Face(TsgDXF3dFace& f, QRgb color, double weight) {
    const TFPoint c[4] = {f.GetPoint(), f.GetPoint1(), f.GetPoint2(), f.GetPoint3()};
    std::vector<TFPoint> pairs;
    for (int k = 0; k < 4; ++k) {
      if (f.GetFlags() & (1 << k)) continue;  // invisible edge
      pairs.push_back(c[k]);
      pairs.push_back(c[(k + 1) % 4]);
    }
    Begin(TsgDrawKind::Segments, color, weight);
    SegmentRun(pairs, 0, pairs.size());
    End();
  }

  void Solid(TsgDXFSolid& s, QRgb color) {
    const std::vector<TFPoint> quad = {s.GetPoint(), s.GetPoint1(), s.GetPoint3(), s.GetPoint2()};
    Begin(TsgDrawKind::Fill, color, 0.0);
    PolylineRuns(quad, 0, quad.size(), false);
    End();
  }

  void Point(TsgDXFPoint& p, QRgb color, double weight) {
    const TsgPointFigure* figure = p.GetFigure();
    if (figure == nullptr) {
      const std::vector<TFPoint> dot = {p.GetPoint(), p.GetPoint()};
      Begin(TsgDrawKind::Segments, color, weight);
      SegmentRun(dot, 0, 2);
      End();
      return;
    }
    Begin(TsgDrawKind::Polyline, color, weight);
    for (const std::vector<TFPoint>& group : figure->Groups)
      if (!group.empty()) PolylineRuns(group, 0, group.size(), false);
    End();
  }

  void Polygons(TsgCADPolyPolygon& polygons, QRgb color, double weight) {
    auto* hatch = As<TsgCADHatch>(&polygons);
    auto* gradient = As<TsgCADGradientPolygon>(&polygons);
    const bool isGradient = gradient != nullptr && gradient->GetGradientKind() != gkNone &&
                            !IsA<TsgDXFGradient>(&polygons);
    if (hatch != nullptr && !isGradient && !ascii_iequal(hatch->GetHatchName(), "SOLID")) {
      const TFPointList& segments = hatch->Segments();
      Begin(TsgDrawKind::Segments, color, weight);
      SegmentRun(segments, 0, segments.size());
      End();
      return;
    }
    Begin(isGradient ? TsgDrawKind::Gradient : TsgDrawKind::Fill, color, 0.0);
    current_.OddEven = true;
    std::vector<TFPoint> ring;
    for (const TsgBorderPolyline& border : polygons.Boundaries()) {
      ring.clear();
      for (const TF2DPoint& q : border) ring.push_back(TFPoint{q.X, q.Y, 0.0});
      if (ring.size() >= 3) PolylineRuns(ring, 0, ring.size(), false);
    }
    if (isGradient && current_.RunCount > 0 && !IsBadRect(current_.Box)) {
      // A linear gradient across the area along the gradient angle.
      const TColor second = gradient->GetSecondColor();
      current_.Color2 = (second == clByLayer || second == clByBlock) ? color : SheetColor(second);
      const double a = gradient->GetGradientAngle() * 3.14159265358979323846 / 180.0;
      const TFRect& b = current_.Box;
      const TFPoint c = RectCenter(b);
      const double half = (std::fabs(std::cos(a)) * (b.Right() - b.Left()) + std::fabs(std::sin(a)) * (b.Top() - b.Bottom())) / 2.0;
      TsgImageItem axis;
      axis.Origin = TFPoint{c.X - std::cos(a) * half, c.Y - std::sin(a) * half, 0.0};
      axis.U = TFPoint{c.X + std::cos(a) * half, c.Y + std::sin(a) * half, 0.0};
      current_.Index = static_cast<std::int32_t>(out_.Images.size());
      out_.Images.push_back(std::move(axis));
    } else if (isGradient) {
      current_.Kind = TsgDrawKind::Fill;
    }
    End();
  }

  void FlatPoly(TsgFlatPoly& f, QRgb color, double weight) {
    const std::vector<float>& xy = f.Points();
    Begin(TsgDrawKind::Polyline, color, weight);
    std::size_t at = 0;
    std::vector<TFPoint> run;
    for (const std::int32_t part : f.Parts()) {
      if (part <= 0 || at + static_cast<std::size_t>(part) > xy.size() / 2) break;
      run.clear();
      for (std::int32_t k = 0; k < part; ++k, ++at) run.push_back(TFPoint{xy[2 * at], xy[2 * at + 1], 0.0});
      PolylineRuns(run, 0, run.size(), false);
    }
    End();
  }

  void FlatHatch(TsgFlatHatch& f, QRgb color) {
    const std::vector<float>& xy = f.Points();
    const std::vector<std::int32_t>& parts = f.Parts();
    const std::size_t pointCount = xy.size() / 2;
    std::size_t at = 0;
    std::vector<TFPoint> ring;
    // Per area: the number of boundaries, each boundary's point count, then the area's total.
    for (std::size_t i = 0; i < parts.size();) {
      const std::int32_t boundaries = parts[i++];
      if (boundaries < 0 || i + static_cast<std::size_t>(boundaries) >= parts.size()) break;
      Begin(TsgDrawKind::Fill, color, 0.0);
      current_.OddEven = true;
      bool ok = true;
      for (std::int32_t b = 0; b < boundaries; ++b) {
        const std::int32_t n = parts[i++];
        if (n < 0 || at + static_cast<std::size_t>(n) > pointCount) {
          ok = false;
          break;
        }
        ring.clear();
        for (std::int32_t k = 0; k < n; ++k, ++at) ring.push_back(TFPoint{xy[2 * at], xy[2 * at + 1], 0.0});
        if (ring.size() >= 3) PolylineRuns(ring, 0, ring.size(), false);
      }
      if (!ok) break;
      ++i;  // the area's total
      End();
    }
  }

  void BoxFrame(const TFRect& box, QRgb color, double weight) {
    if (IsBadRect(box)) return;
    const std::vector<TFPoint> r = {{box.Left(), box.Top(), 0.0},
                                    {box.Right(), box.Top(), 0.0},
                                    {box.Right(), box.Bottom(), 0.0},
                                    {box.Left(), box.Bottom(), 0.0}};
    Begin(TsgDrawKind::Polyline, color, weight);
    PolylineRuns(r, 0, r.size(), true);
    End();
  }

  TsgDXFConverter& conv_;
  TsgDisplayList& out_;
  TsgCADIterate record_;
  TsgDrawItem current_;
  std::size_t runStart_ = 0;
  bool identity_ = true;
};

}  // namespace

void BuildDisplayList(TsgDXFConverter& converter, TsgDisplayList& out) {
  out.Clear();
  Builder(converter, out).Run();
}

// =============================================================================================
// Painting

namespace {

// Cohen-Sutherland: clips the segment to the rectangle; false when nothing of it is inside. Each
// crossing is computed on the edge it crosses (x or y exactly on it), so a segment from very far
// away keeps its precision where it enters the rectangle.
int OutCode(double x, double y, const QRectF& r) {
  int code = 0;
  if (x < r.left()) code |= 1;
  else if (x > r.right()) code |= 2;
  if (y < r.top()) code |= 4;
  else if (y > r.bottom()) code |= 8;
  return code;
}

bool ClipSegment(double& x1, double& y1, double& x2, double& y2, const QRectF& r) {
  int c1 = OutCode(x1, y1, r), c2 = OutCode(x2, y2, r);
  for (int round = 0; round < 8; ++round) {
    if ((c1 | c2) == 0) return true;
    if ((c1 & c2) != 0) return false;
    const int c = c1 != 0 ? c1 : c2;
    double x = 0.0, y = 0.0;
    if (c & 1) {
      x = r.left();
      y = y1 + (y2 - y1) * ((x - x1) / (x2 - x1));
    } else if (c & 2) {
      x = r.right();
      y = y1 + (y2 - y1) * ((x - x1) / (x2 - x1));
    } else if (c & 4) {
      y = r.top();
      x = x1 + (x2 - x1) * ((y - y1) / (y2 - y1));
    } else {
      y = r.bottom();
      x = x1 + (x2 - x1) * ((y - y1) / (y2 - y1));
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    if (c == c1) {
      x1 = x;
      y1 = y;
      c1 = OutCode(x1, y1, r);
    } else {
      x2 = x;
      y2 = y;
      c2 = OutCode(x2, y2, r);
    }
  }
  return (c1 | c2) == 0;
}

// Sutherland-Hodgman: the polygon clipped to the rectangle (convex), one edge at a time.
QPolygonF ClipPolygon(const QPolygonF& poly, const QRectF& r) {
  QPolygonF in = poly, out;
  for (int edge = 0; edge < 4 && !in.isEmpty(); ++edge) {
    out.clear();
    auto inside = [&](const QPointF& p) {
      switch (edge) {
        case 0: return p.x() >= r.left();
        case 1: return p.x() <= r.right();
        case 2: return p.y() >= r.top();
        default: return p.y() <= r.bottom();
      }
    };
    auto cross = [&](const QPointF& a, const QPointF& b) {
      double t;
      switch (edge) {
        case 0: t = (r.left() - a.x()) / (b.x() - a.x()); break;
        case 1: t = (r.right() - a.x()) / (b.x() - a.x()); break;
        case 2: t = (r.top() - a.y()) / (b.y() - a.y()); break;
        default: t = (r.bottom() - a.y()) / (b.y() - a.y()); break;
      }
      return QPointF(a.x() + t * (b.x() - a.x()), a.y() + t * (b.y() - a.y()));
    };
    QPointF prev = in.last();
    bool prevIn = inside(prev);
    for (const QPointF& cur : in) {
      const bool curIn = inside(cur);
      if (curIn != prevIn) out << cross(prev, cur);
      if (curIn) out << cur;
      prev = cur;
      prevIn = curIn;
    }
    in = out;
  }
  return in;
}

QRectF DeviceBox(const TsgViewTransform& t, const TFRect& b) {
  const double x1 = t.ToDeviceX(b.Left()), x2 = t.ToDeviceX(b.Right());
  const double y1 = t.ToDeviceY(b.Top()), y2 = t.ToDeviceY(b.Bottom());
  return QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
}

bool FiniteBox(const QRectF& box) {
  return std::isfinite(box.left()) && std::isfinite(box.top()) && std::isfinite(box.right()) &&
         std::isfinite(box.bottom());
}

// Whether the boxes meet, edges included.
bool Touches(const QRectF& box, const QRectF& r) {
  return !(box.right() < r.left() || box.left() > r.right() || box.bottom() < r.top() || box.top() > r.bottom());
}

// The width of an item's pen in device pixels: lines have their weight's, everything else one pixel.
double ItemPen(const TsgDrawItem& item, const TsgPaintSettings& s) {
  const bool line = item.Kind == TsgDrawKind::Polyline || item.Kind == TsgDrawKind::Segments ||
                    item.Kind == TsgDrawKind::Construction;
  return line ? PenWidthPixels(item.WeightMm, s) : 1.0;
}

// Where an item may paint: its device box grown by its pen and the two pixels the cull allows, and
// a text's by its smaller side too, for glyphs that stand out of the text's box.
QRectF Reach(const TsgDrawItem& item, double pen, const QRectF& box) {
  double m = pen + 2.0;
  if (item.Kind == TsgDrawKind::Text) m += std::min(box.width(), box.height());
  return box.adjusted(-m, -m, m, m);
}

// A text's glyph units to device pixels: its own matrix, then the device's.
TFMatrix TextDeviceMatrix(const TsgTextItem& text, const TsgViewTransform& t) {
  TFMatrix device;
  device.SetRow(0, {t.ScaleX, 0, 0});
  device.SetRow(1, {0, -t.ScaleY, 0});
  device.SetRow(2, {0, 0, 1});
  device.SetRow(3, {t.OriginX, t.OriginY, 0});
  return MatXMat(text.Matrix, device);
}

// The device box of a text's glyph outlines joined to its box; the box alone where the text's
// glyphs are not in the list.
QRectF TextInkBox(const TsgDisplayList& list, const TsgDrawItem& item, const TsgViewTransform& t, const QRectF& box) {
  if (item.Index < 0 || static_cast<std::size_t>(item.Index) >= list.Texts.size()) return box;
  const TsgTextItem& text = list.Texts[static_cast<std::size_t>(item.Index)];
  if (static_cast<std::size_t>(text.PlacedFirst) + text.PlacedCount > list.Placed.size()) return box;
  const TFMatrix m = TextDeviceMatrix(text, t);
  double left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
  for (std::uint32_t k = 0; k < text.PlacedCount; ++k) {
    const TPlacedGlyph& g = list.Placed[text.PlacedFirst + k];
    if (g.Outline == nullptr || g.Outline->Contours.empty()) continue;
    for (const double x : {g.Pen + g.Outline->MinX, g.Pen + g.Outline->MaxX})
      for (const double y : {g.Outline->MinY, g.Outline->MaxY}) {
        const double dx = x * m.M[0][0] + y * m.M[1][0] + m.M[3][0];
        const double dy = x * m.M[0][1] + y * m.M[1][1] + m.M[3][1];
        left = std::min(left, dx);
        right = std::max(right, dx);
        top = std::min(top, dy);
        bottom = std::max(bottom, dy);
      }
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

enum class ConstructionPart { None, Dot, Segment };

// The part of a ray or infinite line inside the rectangle, found on the device line through its
// two points (one slab per axis); seen end on, the line along the view direction is its base point
// (a dot at `part`'s first point).
ConstructionPart ConstructionInside(const TsgDisplayList& list, const TsgDrawItem& item, const TsgViewTransform& t,
                                    const QRectF& r, QLineF& part) {
  if (item.RunCount != 1 || item.RunFirst >= list.Runs.size()) return ConstructionPart::None;
  const TsgDrawRun& run = list.Runs[item.RunFirst];
  if (run.Count != 2 || static_cast<std::size_t>(run.First) + 2 > list.Points.size()) return ConstructionPart::None;
  const TF2DPoint& p = list.Points[run.First];
  const TF2DPoint& q = list.Points[run.First + 1];
  const QPointF a(t.ToDeviceX(p.X), t.ToDeviceY(p.Y));
  const QPointF b(t.ToDeviceX(q.X), t.ToDeviceY(q.Y));
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(dx) && std::isfinite(dy)))
    return ConstructionPart::None;
  if (std::fabs(dx) < 1e-12 && std::fabs(dy) < 1e-12) {
    part = QLineF(a, a);
    return ConstructionPart::Dot;
  }
  double low = item.BothWays ? -std::numeric_limits<double>::infinity() : 0.0;
  double high = std::numeric_limits<double>::infinity();
  const auto slab = [&](double at, double d, double lo, double hi) {
    if (std::fabs(d) < 1e-12) return at >= lo && at <= hi;
    double t1 = (lo - at) / d, t2 = (hi - at) / d;
    if (t1 > t2) std::swap(t1, t2);
    low = std::max(low, t1);
    high = std::min(high, t2);
    return low <= high;
  };
  if (!slab(a.x(), dx, r.left(), r.right())) return ConstructionPart::None;
  if (!slab(a.y(), dy, r.top(), r.bottom())) return ConstructionPart::None;
  if (!std::isfinite(low) || !std::isfinite(high)) return ConstructionPart::None;
  part = QLineF(a.x() + dx * low, a.y() + dy * low, a.x() + dx * high, a.y() + dy * high);
  return ConstructionPart::Segment;
}

// On screen, texts whose capitals stand lower than this many device pixels are drawn as a mark
// (Painter::TextMark): below it neither digits nor Hangul can be told apart, while from about
// three and a half pixels up a point name can still just be read.
constexpr double kSmallestReadableText = 3.0;

class Painter {
 public:
  Painter(const TsgDisplayList& list, QPainter& p, const TsgViewTransform& t, const QRectF& clip,
          const TsgPaintSettings& s)
      : list_(list), p_(p), t_(t), clip_(clip), s_(s) {
    // Painter units to device pixels (a high-density screen has two or more to the unit).
    const double scale = std::sqrt(std::fabs(p.deviceTransform().determinant()));
    if (std::isfinite(scale) && scale > 0.0) pixelScale_ = scale;
  }

  // Texts are blended straight into the painter's image when it is one the blending can write
  // and the painter does nothing the blending would not: it only scales evenly and moves, clips
  // to one rectangle at most and paints plain source-over.
  void BlendTextsInto(TsgGlyphMaskCache& cache) {
    QPaintEngine* engine = p_.paintEngine();
    QPaintDevice* device = p_.device();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || device == nullptr ||
        device->devType() != QInternal::Image)
      return;
    auto* image = static_cast<QImage*>(device);
    // Pixels shared with a copy would part from the painter's when written.
    if (!CanBlendTexts(*image) || !image->isDetached()) return;
    if (p_.compositionMode() != QPainter::CompositionMode_SourceOver || p_.opacity() != 1.0) return;
    const QTransform d = p_.deviceTransform();
    if (d.type() > QTransform::TxScale || d.m11() != d.m22() || !(d.m11() > 0.0)) return;
    QRect area = image->rect();
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
      if (system.rectCount() != 1) return;
      area &= system.boundingRect();
    }
    if (p_.hasClipping()) {
      const QRegion own = d.map(p_.clipRegion());
      if (own.rectCount() > 1) return;
      area &= own.boundingRect();
    }
    image_ = image;
    glyphCache_ = &cache;
    // A printed page is painted once: nothing of it is kept, and its large glyphs stand at their
    // exact place.
    cache.BeginPaint(t_.ScaleX * d.m11(), !s_.Printer);
    imageScale_ = d.m11();
    imageDx_ = d.dx();
    imageDy_ = d.dy();
    imageClip_ = area;
  }

  void Run() {
    const bool within = !s_.Within.isEmpty();
    for (const TsgDrawItem& item : list_.Items) {
      const double pen = ItemPen(item, s_);
      grown_ = clip_.adjusted(-pen - 2.0, -pen - 2.0, pen + 2.0, pen + 2.0);
      if (item.Kind == TsgDrawKind::Construction) {
        // No box to cull by: the line may cross the painted part from a base point far away.
        Construction(item, pen);
        continue;
      }
      const QRectF box = DeviceBox(t_, item.Box);
      if (!FiniteBox(box) || !Touches(box, grown_)) continue;
      // Cut by the whole clip as the whole paint cuts it; left out only where it cannot reach.
      if (within && !Touches(Reach(item, pen, box), s_.Within)) continue;
      inside_ = grown_.contains(box);
      switch (item.Kind) {
        case TsgDrawKind::Polyline: Polyline(item, pen); break;
        case TsgDrawKind::Segments: Segments(item, pen); break;
        case TsgDrawKind::Fill: Fill(item, QBrush(QColor::fromRgba(item.Color))); break;
        case TsgDrawKind::Text: Text(item); break;
        case TsgDrawKind::Image: Image(item); break;
        case TsgDrawKind::Gradient: Gradient(item); break;
        case TsgDrawKind::Construction: break;  // painted above
      }
    }
  }

 private:
  QPointF Map(const TF2DPoint& q) const { return QPointF(t_.ToDeviceX(q.X), t_.ToDeviceY(q.Y)); }

  void SetAntialiasing(bool on) {
    if (antialiasing_ == static_cast<int>(on)) return;
    p_.setRenderHint(QPainter::Antialiasing, on);
    antialiasing_ = static_cast<int>(on);
  }

  void SetPen(QRgb color, double width) {
    width = std::max(1.0, width);
    if (!penSet_ || penColor_ != color || penWidth_ != width) {
      QPen pen{QColor::fromRgba(color)};
      pen.setWidthF(width);
      pen.setCapStyle(Qt::FlatCap);
      pen.setJoinStyle(Qt::MiterJoin);
      p_.setPen(pen);
      p_.setBrush(Qt::NoBrush);
      penSet_ = true;
      penColor_ = color;
      penWidth_ = width;
    }
    // On paper a line on the sheet's edge is half on the sheet: it covers the edge pixels in part.
    // On screen lines stay crisp, one pixel on the pixel grid.
    SetAntialiasing(s_.Printer);
  }

  // A run drawn as connected segments, clipped piece by piece when it crosses the rectangle.
  void Polyline(const TsgDrawItem& item, double pen) {
    SetPen(item.Color, pen);
    for (std::uint32_t r = item.RunFirst; r < item.RunFirst + item.RunCount; ++r) {
      const TsgDrawRun& run = list_.Runs[r];
      if (run.Count == 1) {
        Dot(Map(list_.Points[run.First]));
        continue;
      }
      poly_.clear();
      bool allIn = true;
      for (std::uint32_t k = run.First; k < run.First + run.Count; ++k) {
        const QPointF q = Map(list_.Points[k]);
        allIn = allIn && grown_.contains(q);
        poly_ << q;
      }
      if (allIn) {
        p_.drawPolyline(poly_);
        continue;
      }
      lines_.clear();
      for (qsizetype k = 0; k + 1 < poly_.size(); ++k) AddClipped(poly_[k], poly_[k + 1]);
      if (!lines_.isEmpty()) p_.drawLines(lines_);
    }
  }

  void Segments(const TsgDrawItem& item, double pen) {
    SetPen(item.Color, pen);
    lines_.clear();
    for (std::uint32_t r = item.RunFirst; r < item.RunFirst + item.RunCount; ++r) {
      const TsgDrawRun& run = list_.Runs[r];
      for (std::uint32_t k = run.First; k + 1 < run.First + run.Count; k += 2) {
        const TF2DPoint& a = list_.Points[k];
        const TF2DPoint& b = list_.Points[k + 1];
        if (a == b) {
          Dot(Map(a));
          continue;
        }
        AddClipped(Map(a), Map(b));
      }
    }
    if (!lines_.isEmpty()) p_.drawLines(lines_);
  }

  void Construction(const TsgDrawItem& item, double pen) {
    QLineF part;
    const ConstructionPart seen = ConstructionInside(list_, item, t_, grown_, part);
    if (seen == ConstructionPart::None) return;
    SetPen(item.Color, pen);
    if (seen == ConstructionPart::Dot) {
      Dot(part.p1());
      return;
    }
    lines_.clear();
    lines_.append(part);
    p_.drawLines(lines_);
  }

  void Dot(const QPointF& q) {
    if (grown_.contains(q)) p_.drawPoint(q);
  }

  void AddClipped(QPointF a, QPointF b) {
    double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
    if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))) return;
    if (inside_ || ClipSegment(x1, y1, x2, y2, grown_)) lines_.append(QLineF(x1, y1, x2, y2));
  }

  // The item's runs as one path of device contours, each clipped to the grown rectangle.
  QPainterPath Path(const TsgDrawItem& item, bool oddEven) {
    QPainterPath path;
    path.setFillRule(oddEven ? Qt::OddEvenFill : Qt::WindingFill);
    for (std::uint32_t r = item.RunFirst; r < item.RunFirst + item.RunCount; ++r) {
      const TsgDrawRun& run = list_.Runs[r];
      poly_.clear();
      for (std::uint32_t k = run.First; k < run.First + run.Count; ++k) poly_ << Map(list_.Points[k]);
      AddContour(path, poly_);
    }
    return path;
  }

  void AddContour(QPainterPath& path, const QPolygonF& contour) {
    if (contour.size() < 3) return;
    if (inside_) {
      path.addPolygon(contour);
      path.closeSubpath();
      return;
    }
    const QPolygonF clipped = ClipPolygon(contour, grown_);
    if (clipped.size() >= 3) {
      path.addPolygon(clipped);
      path.closeSubpath();
    }
  }

  void Fill(const TsgDrawItem& item, const QBrush& brush) {
    const QPainterPath path = Path(item, item.OddEven);
    if (path.isEmpty()) return;
    SetAntialiasing(false);
    p_.fillPath(path, brush);
  }

  void Gradient(const TsgDrawItem& item) {
    if (item.Index < 0 || static_cast<std::size_t>(item.Index) >= list_.Images.size()) {
      Fill(item, QBrush(QColor::fromRgba(item.Color)));
      return;
    }
    const TsgImageItem& axis = list_.Images[static_cast<std::size_t>(item.Index)];
    const QPointF a(t_.ToDeviceX(axis.Origin.X), t_.ToDeviceY(axis.Origin.Y));
    const QPointF b(t_.ToDeviceX(axis.U.X), t_.ToDeviceY(axis.U.Y));
    if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y())) || a == b) {
      Fill(item, QBrush(QColor::fromRgba(item.Color)));
      return;
    }
    QLinearGradient g(a, b);
    g.setColorAt(0.0, QColor::fromRgba(item.Color));
    g.setColorAt(1.0, QColor::fromRgba(item.Color2));
    Fill(item, QBrush(g));
  }

  // A text: its placed glyphs' outlines under the text's matrix and then the device's.
  void Text(const TsgDrawItem& item) {
    if (item.Index < 0 || static_cast<std::size_t>(item.Index) >= list_.Texts.size()) return;
    const TsgTextItem& text = list_.Texts[static_cast<std::size_t>(item.Index)];
    if (static_cast<std::size_t>(text.PlacedFirst) + text.PlacedCount > list_.Placed.size()) return;
    const QRectF box = DeviceBox(t_, item.Box);
    // A text less than a pixel high (or wide) shows nothing readable.
    if (box.width() < 1.0 || box.height() < 1.0) return;
    const TFMatrix m = TextDeviceMatrix(text, t_);
    const TPlacedGlyph* glyphs = list_.Placed.data() + text.PlacedFirst;
    if (!s_.Printer && CapHeightPixels(m) < kSmallestReadableText) {
      TextMark(glyphs, text.PlacedCount, m, item.Color);
      return;
    }
    if (image_ != nullptr) {
      const double s = imageScale_;
      const TsgGlyphAffine a{m.M[0][0] * s, m.M[0][1] * s, m.M[1][0] * s, m.M[1][1] * s,
                             m.M[3][0] * s + imageDx_, m.M[3][1] * s + imageDy_};
      const QRectF grown(grown_.left() * s + imageDx_, grown_.top() * s + imageDy_, grown_.width() * s,
                         grown_.height() * s);
      const QRect clip = (grown & QRectF(imageClip_)).toAlignedRect() & imageClip_;
      BlendText(*image_, glyphs, text.PlacedCount, a, item.Color, clip, *glyphCache_);
      return;
    }
    // Each text is filled on its own: the fill's cost follows the path's box, so gathering far
    // apart texts into one path costs more than it saves.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (std::uint32_t k = 0; k < text.PlacedCount; ++k) {
      const TPlacedGlyph& g = glyphs[k];
      for (const std::vector<TF2DPoint>& contour : g.Outline->Contours) {
        poly_.clear();
        for (const TF2DPoint& q : contour) {
          const double x = g.Pen + q.X;
          poly_ << QPointF(x * m.M[0][0] + q.Y * m.M[1][0] + m.M[3][0], x * m.M[0][1] + q.Y * m.M[1][1] + m.M[3][1]);
        }
        AddContour(path, poly_);
      }
    }
    if (path.isEmpty()) return;
    SetAntialiasing(true);
    p_.fillPath(path, QBrush(QColor::fromRgba(item.Color)));
  }

  // How tall the text's capitals stand on the device's pixels: the glyph units' upright vector
  // measured across the baseline, so that turned, slanted and narrowed texts measure as they
  // read.
  double CapHeightPixels(const TFMatrix& m) const {
    const double ax = m.M[0][0], ay = m.M[0][1];
    const double along = std::hypot(ax, ay);
    if (!(along > 0.0)) return 0.0;
    const double across = std::fabs(ax * m.M[1][1] - ay * m.M[1][0]) / along;
    return across * kCapHeightUnits * pixelScale_;
  }

  // A text too small to read on screen is drawn as the line its letters would make from afar:
  // one pixel in its colour through the middle of its letters, from the first letter's left edge
  // to the last one's right edge, along its baseline. It costs one line where its glyphs would
  // cost a blend each, and the drawing still shows where its texts are and how long they run.
  void TextMark(const TPlacedGlyph* glyphs, std::uint32_t count, const TFMatrix& m, QRgb color) {
    double left = std::numeric_limits<double>::infinity(), right = -left;
    double bottom = left, top = -left;
    for (std::uint32_t k = 0; k < count; ++k) {
      const TGlyphOutline* outline = glyphs[k].Outline;
      if (outline == nullptr || outline->Contours.empty()) continue;  // a blank
      left = std::min(left, glyphs[k].Pen + outline->MinX);
      right = std::max(right, glyphs[k].Pen + outline->MaxX);
      bottom = std::min(bottom, outline->MinY);
      top = std::max(top, outline->MaxY);
    }
    if (!(left <= right) || !(bottom <= top)) return;  // blanks only: nothing shows
    const double y = (bottom + top) / 2.0;
    const auto map = [&](double x) {
      return QPointF(x * m.M[0][0] + y * m.M[1][0] + m.M[3][0], x * m.M[0][1] + y * m.M[1][1] + m.M[3][1]);
    };
    const QPointF a = map(left), b = map(right);
    SetPen(color, 1.0);
    lines_.clear();
    AddClipped(a, b);
    if (lines_.isEmpty()) return;
    if (lines_.front().p1().toPoint() == lines_.front().p2().toPoint()) {
      Dot(lines_.front().p1());
      return;
    }
    p_.drawLines(lines_);
  }

  void Image(const TsgDrawItem& item) {
    if (item.Index < 0 || static_cast<std::size_t>(item.Index) >= list_.Images.size()) return;
    const TsgImageItem& image = list_.Images[static_cast<std::size_t>(item.Index)];
    if (image.Picture.isNull()) return;
    const double h = image.Picture.height();
    const TFPoint top = AddFPoint(image.Origin, PtXScalar(image.V, h));
    const QTransform m(t_.ScaleX * image.U.X, -t_.ScaleY * image.U.Y, -t_.ScaleX * image.V.X, t_.ScaleY * image.V.Y,
                       t_.ToDeviceX(top.X), t_.ToDeviceY(top.Y));
    if (!m.isInvertible()) return;
    QPainterPath clip = Path(item, true);
    QPainterPath frame;
    frame.addRect(grown_);
    clip = item.RunCount > 0 ? clip.intersected(frame) : frame;
    p_.save();
    p_.setClipPath(clip, Qt::IntersectClip);
    p_.setTransform(m, true);
    p_.drawImage(QPointF(0, 0), image.Picture);
    p_.restore();
    penSet_ = false;
    antialiasing_ = -1;
  }

  const TsgDisplayList& list_;
  QPainter& p_;
  const TsgViewTransform& t_;
  QRectF clip_;
  const TsgPaintSettings& s_;
  QRectF grown_;
  // Texts blended straight into this image (BlendTextsInto), else filled as paths.
  QImage* image_ = nullptr;
  TsgGlyphMaskCache* glyphCache_ = nullptr;
  double pixelScale_ = 1.0;  // painter units to device pixels, on average over both axes
  double imageScale_ = 1.0;  // painter coordinates to image pixels: scaled evenly, then moved
  double imageDx_ = 0.0;
  double imageDy_ = 0.0;
  QRect imageClip_;  // the image pixels the painter may paint
  // The painter's state as last set, so that runs of like items set nothing again.
  bool penSet_ = false;
  QRgb penColor_ = 0;
  double penWidth_ = 0.0;
  int antialiasing_ = -1;
  bool inside_ = false;
  QPolygonF poly_;
  QVector<QLineF> lines_;
};

}  // namespace

void PaintDisplayList(const TsgDisplayList& list, QPainter& painter, const TsgViewTransform& transform,
                      const QRectF& clip, const TsgPaintSettings& settings) {
  if (list.Items.empty() || clip.isEmpty()) return;
  if (!settings.Within.isEmpty() && !settings.Within.intersects(clip)) return;
  painter.save();
  Painter paint(list, painter, transform, clip, settings);
  TsgGlyphMaskCache ownCache;
  if (settings.CachedGlyphs) paint.BlendTextsInto(settings.GlyphCache != nullptr ? *settings.GlyphCache : ownCache);
  paint.Run();
  painter.restore();
}

}  // namespace quorvi

namespace quorvi {

QRegion ItemsReachingOut(const TsgDisplayList& list, const TsgViewTransform& transform, const QRectF& clip,
                         const QRectF& kept, const TsgPaintSettings& settings) {
  // Beyond this many places their box stands for them: a region of many rectangles costs more to
  // build and to paint piece by piece than the pixels it spares.
  constexpr std::size_t kMostRects = 32;
  const QRect whole = clip.toAlignedRect();
  // An edge that stays where it was cuts an item the same in both paints: along an axis on which
  // `kept` spans the clip, an item may reach past it.
  const bool acrossX = kept.left() != clip.left() || kept.right() != clip.right();
  const bool acrossY = kept.top() != clip.top() || kept.bottom() != clip.bottom();
  std::vector<QRect> rects;
  QRect bounds;
  for (const TsgDrawItem& item : list.Items) {
    const double pen = ItemPen(item, settings);
    QRectF box;
    if (item.Kind == TsgDrawKind::Construction) {
      // A ray or an infinite line: the part it paints, which the clip's edges cut.
      const QRectF grown = clip.adjusted(-pen - 2.0, -pen - 2.0, pen + 2.0, pen + 2.0);
      QLineF part;
      if (ConstructionInside(list, item, transform, grown, part) == ConstructionPart::None) continue;
      box = QRectF(part.p1(), part.p2()).normalized();
    } else {
      box = DeviceBox(transform, item.Box);
    }
    if (!FiniteBox(box)) continue;
    QRectF reach = Reach(item, pen, box);
    if (!Touches(reach, clip)) continue;
    const auto inKept = [&] {
      const bool keptX = !acrossX || (reach.left() >= kept.left() && reach.right() <= kept.right());
      const bool keptY = !acrossY || (reach.top() >= kept.top() && reach.bottom() <= kept.bottom());
      return keptX && keptY;
    };
    if (inKept()) continue;
    if (item.Kind == TsgDrawKind::Text) {
      // Near an edge a text's glyphs are measured: its reach is where they stand.
      const QRectF ink = TextInkBox(list, item, transform, box);
      if (FiniteBox(ink)) {
        reach = ink.adjusted(-pen - 2.0, -pen - 2.0, pen + 2.0, pen + 2.0);
        if (!Touches(reach, clip) || inKept()) continue;
      }
    }
    const QRect r = (reach & clip).toAlignedRect() & whole;
    if (r.isEmpty()) continue;
    bounds |= r;
    if (rects.size() <= kMostRects) rects.push_back(r);
  }
  if (rects.size() > kMostRects) return QRegion(bounds);
  QRegion region;
  for (const QRect& r : rects) region |= r;
  return region;
}

}  // namespace quorvi

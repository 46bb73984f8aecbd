#include "cad/model/polygons.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "platform/codepage.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgCADPolyPolygon);
SG_REGISTER_CLASS(TsgCADGradientPolygon);
SG_REGISTER_CLASS(TsgCADCurvePolygon);

namespace {

// Ends of boundary edges closer than this are one vertex of the outline.
constexpr double kEdgeJoinDistance = 0.0005;
// Edge ends compared while the paths of one polygon are chained. Paths whose edges come in order
// need about one comparison an edge; a hostile file with very many scattered edges would need
// their square, so beyond this the remaining paths are taken in the order they are given.
constexpr double kMaxEdgeJoinChecks = 3.0e7;

const char* const kGradientNames[] = {"CURVED",          "CYLINDER",         "HEMISPHERICAL",
                                      "LINEAR",          "SPHERICAL",        "INVCURVED",
                                      "INVCYLINDER",     "INVHEMISPHERICAL", "INVSPHERICAL"};

double Distance2D(const TF2DPoint& a, const TF2DPoint& b) { return std::hypot(a.X - b.X, a.Y - b.Y); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TsgCADPolyPolygon

TFRect TsgCADPolyPolygon::GetBox() { return BoxTransformation(converter_, box_); }

TFRect TsgCADPolyPolygon::BoxTransformation(TsgDXFConverter*, const TFRect& box) { return box; }

// The stored box, before the polygon's own transformation: the box that GetBox maps.
void TsgCADPolyPolygon::GetBoxPoints(const TsgPointProc& proc, bool allCorners) {
  EmitBoxCorners(box_, proc, allCorners);
}

std::string TsgCADPolyPolygon::GetHatchName() { return "SOLID"; }

TsgBorderPolyline& TsgCADPolyPolygon::AddBoundary() {
  borders_.emplace_back();
  return borders_.back();
}

void TsgCADPolyPolygon::CloseBoundary() {
  for (TsgBorderPolyline& poly : borders_) {
    if (poly.empty()) continue;
    const TF2DPoint first = poly.front();
    const TF2DPoint& last = poly.back();
    if (std::fabs(first.X - last.X) >= fPointEquality || std::fabs(first.Y - last.Y) >= fPointEquality)
      poly.push_back(first);
  }
}

void TsgCADPolyPolygon::Loaded(TsgDXFConverter* converter) {
  converter_ = converter;
  CalcFMatrix();
  if (layer_ == nullptr && converter != nullptr) layer_ = converter->LayerByName("0");
  TsgDXFObjectEntity::Loaded(converter);
  MakeBorderPolylines(converter);
  CloseBoundary();
  box_ = BadRect;
  for (const TsgBorderPolyline& poly : borders_)
    for (const TF2DPoint& p : poly) ExpandFRect(box_, TFPoint{p.X, p.Y, 0.0});
  if (!IsBadRect(box_)) ParseLines();
}

void TsgCADPolyPolygon::AssignEntity(TsgDXFEntity* source) {
  TsgDXFObjectEntity::AssignEntity(source);
  if (source == this) return;
  if (auto* src = As<TsgCADPolyPolygon>(source)) {
    color_ = src->color_;
    borders_ = src->borders_;
  }
}

// ---------------------------------------------------------------------------------------------
// TsgCADGradientPolygon

std::string TsgCADGradientPolygon::GetHatchName() { return kind_ != gkNone ? "GRADIENT" : "SOLID"; }

void TsgCADGradientPolygon::SetGradintName(const std::string& name) {
  std::string s = name;
  while (!s.empty() && s.back() == '\0') s.pop_back();
  if (s.empty()) {
    kind_ = gkNone;
    return;
  }
  const std::string upper = ascii_upper(s);
  for (std::uint8_t i = 0; i < 9; ++i) {
    if (upper == kGradientNames[i]) {
      kind_ = static_cast<std::uint8_t>(i + 1);
      return;
    }
  }
  kind_ = gkUnknown;
}

std::string TsgCADGradientPolygon::GetGradintName() const {
  if (kind_ >= gkCurved && kind_ <= gkInvSpherical) return kGradientNames[kind_ - 1];
  if (kind_ == gkNone) return std::string();
  return "UNKNOWN";
}

void TsgCADGradientPolygon::AssignEntity(TsgDXFEntity* source) {
  TsgCADPolyPolygon::AssignEntity(source);
  if (auto* src = As<TsgCADGradientPolygon>(source)) {
    secondColor_ = src->secondColor_;
    kind_ = src->kind_;
    gradientAngle_ = src->gradientAngle_;
    centred_ = src->centred_;
  }
}

// ---------------------------------------------------------------------------------------------
// Edges

std::unique_ptr<Tsg2DCurve> CloneEdge(const Tsg2DCurve* edge) {
  if (edge == nullptr) return nullptr;
  std::unique_ptr<Tsg2DCurve> copy;
  if (dynamic_cast<const Tsg2DEllipse*>(edge) != nullptr)
    copy = std::make_unique<Tsg2DEllipse>();
  else if (dynamic_cast<const Tsg2DArc*>(edge) != nullptr)
    copy = std::make_unique<Tsg2DArc>();
  else if (dynamic_cast<const Tsg2DLine*>(edge) != nullptr)
    copy = std::make_unique<Tsg2DLine>();
  else if (dynamic_cast<const Tsg2DPolyline*>(edge) != nullptr)
    copy = std::make_unique<Tsg2DPolyline>();
  else if (dynamic_cast<const Tsg2DSpline*>(edge) != nullptr)
    copy = std::make_unique<Tsg2DSpline>();
  else
    copy = std::make_unique<Tsg2DCurve>();
  copy->Assign(edge);
  return copy;
}

// ---------------------------------------------------------------------------------------------
// TsgCADCurvePolygon

TsgCADCurvePolygon::TsgCADCurvePolygon() : paths_(std::make_unique<std::vector<Path>>()) { secondColor_ = -1; }

TsgCADCurvePolygon::~TsgCADCurvePolygon() { TsgCADCurvePolygon::ClearBoundaryData(); }

void TsgCADCurvePolygon::FreeEdges(Tsg2DBoundaryList& list) {
  for (Tsg2DCurve* edge : list.Edges()) delete edge;
  list.Clear();
}

void TsgCADCurvePolygon::ClearBoundaryData() {
  if (!paths_) return;
  for (Path& p : *paths_)
    if (p.list) FreeEdges(*p.list);
  paths_.reset();
}

int TsgCADCurvePolygon::GetBoundaryPathsCount() const {
  return paths_ ? static_cast<int>(paths_->size()) : 0;
}

Tsg2DBoundaryList* TsgCADCurvePolygon::GetBoundaryPath(int index) const {
  if (!paths_ || index < 0 || static_cast<std::size_t>(index) >= paths_->size()) return nullptr;
  return (*paths_)[static_cast<std::size_t>(index)].list.get();
}

bool TsgCADCurvePolygon::IsPlainPath(int index) const {
  if (!paths_ || index < 0 || static_cast<std::size_t>(index) >= paths_->size()) return false;
  return (*paths_)[static_cast<std::size_t>(index)].plain;
}

Tsg2DBoundaryList* TsgCADCurvePolygon::AddBoundaryList(std::uint32_t flags) {
  auto list = std::make_unique<Tsg2DBoundaryList>();
  list->SetFlags(flags);
  Tsg2DBoundaryList* result = list.get();
  AddBoundaryPath(std::move(list), false);
  return result;
}

Tsg2DBoundaryList* TsgCADCurvePolygon::AddPlainPath() {
  auto list = std::make_unique<Tsg2DBoundaryList>();
  Tsg2DBoundaryList* result = list.get();
  AddBoundaryPath(std::move(list), true);
  return result;
}

void TsgCADCurvePolygon::AddBoundaryPath(std::unique_ptr<Tsg2DBoundaryList> path, bool plain) {
  if (!path) return;
  if (!paths_) paths_ = std::make_unique<std::vector<Path>>();
  paths_->push_back(Path{std::move(path), plain});
}

void TsgCADCurvePolygon::AddEdge(Tsg2DBoundaryList* path, std::unique_ptr<Tsg2DCurve> edge) {
  if (path == nullptr || !edge) return;
  path->Add(edge.release());
}

bool TsgCADCurvePolygon::IsTransformed() const {
  return elevation_.Z != 0.0 || extrusion_.X != 0.0 || extrusion_.Y != 0.0 || extrusion_.Z != 1.0;
}

void TsgCADCurvePolygon::CalcFMatrix() {
  if (!IsTransformed()) return;
  matrix_ = MatXMat(TranslateMat(TFPoint{0.0, 0.0, elevation_.Z}), MatFromExtr(extrusion_, 0.0));
}

TFRect TsgCADCurvePolygon::BoxTransformation(TsgDXFConverter*, const TFRect& box) {
  if (IsTransformed() && !IsBadRect(box)) return TransRectCorners(box, matrix_);
  return box;
}

int TsgCADCurvePolygon::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  TsgCADIterate* record = converter != nullptr ? converter->GetIterateRecord() : nullptr;
  if (record == nullptr || !IsTransformed()) return TsgCADGradientPolygon::Invoke(converter, procs);
  struct Restore {
    TsgCADIterate* r;
    TFMatrix saved;
    ~Restore() { r->Matrix = saved; }
  } restore{record, record->Matrix};
  record->Matrix = MatXMat(matrix_, restore.saved);
  return TsgCADGradientPolygon::Invoke(converter, procs);
}

void TsgCADCurvePolygon::AssignEntity(TsgDXFEntity* source) {
  TsgCADGradientPolygon::AssignEntity(source);
  auto* src = As<TsgCADCurvePolygon>(source);
  if (src == nullptr || src == this) return;
  ClearBoundaryData();
  if (src->paths_) {
    paths_ = std::make_unique<std::vector<Path>>();
    paths_->reserve(src->paths_->size());
    for (const Path& p : *src->paths_) {
      auto list = std::make_unique<Tsg2DBoundaryList>();
      if (p.list) {
        list->SetFlags(p.list->GetFlags());
        for (const Tsg2DCurve* edge : p.list->Edges())
          if (edge != nullptr) list->Add(CloneEdge(edge).release());
      }
      paths_->push_back(Path{std::move(list), p.plain});
    }
  }
  elevation_ = src->elevation_;
  extrusion_ = src->extrusion_;
  matrix_ = src->matrix_;
}

void TsgCADCurvePolygon::MakeBorderPolylines(TsgDXFConverter*) {
  if (!paths_) return;
  borders_.clear();
  for (Path& p : *paths_) {
    if (!p.list) continue;
    std::vector<Tsg2DCurve*>& edges = p.list->Edges();
    // A path may hold a null entry only when filled through Edges() directly; it is dropped.
    edges.erase(std::remove(edges.begin(), edges.end(), nullptr), edges.end());
    for (auto it = edges.rbegin(); it != edges.rend(); ++it) (*it)->Loaded();
  }
  // The list may grow while it is visited: unjoined edges become a path of their own after it.
  double budget = kMaxEdgeJoinChecks;
  for (std::size_t i = 0; i < paths_->size(); ++i) {
    const Path& p = (*paths_)[i];
    if (!p.list) break;
    if (p.list->Count() == 0 || (!p.plain && p.list->IsNotUse())) continue;
    ChainPath(i, budget);
  }
}

namespace {

double SquaredDistance(const TF2DPoint& a, const TF2DPoint& b) {
  const double dx = a.X - b.X, dy = a.Y - b.Y;
  return dx * dx + dy * dy;
}

// Among edges[from, end) the one with an end nearest to `to`, closer than the join distance
// (for each edge the nearer of its ends counts); `end` when there is none, or when the budget
// does not allow the search.
std::size_t FindNearest(const std::vector<Tsg2DCurve*>& edges, std::size_t from, std::size_t end,
                        const TF2DPoint& to, bool& atStart, double& budget) {
  std::size_t best = end;
  const double checks = static_cast<double>(end - from);
  if (checks > budget) {
    budget = 0.0;
    return end;
  }
  budget -= checks;
  double bestDistance = kEdgeJoinDistance * kEdgeJoinDistance;
  for (std::size_t k = from; k < end; ++k) {
    const double ds = SquaredDistance(edges[k]->GetStartPoint(), to);
    const double de = SquaredDistance(edges[k]->GetEndPoint(), to);
    const double d = std::min(ds, de);
    if (d < bestDistance) {
      best = k;
      bestDistance = d;
      atStart = ds <= de;
      // Nothing is nearer than an exact join: stop early, so that well-ordered paths of many
      // edges are chained in linear time.
      if (d == 0.0) break;
    }
  }
  return best;
}

}  // namespace

void TsgCADCurvePolygon::ChainPath(std::size_t index, double& budget) {
  Tsg2DBoundaryList* list = (*paths_)[index].list.get();
  std::vector<Tsg2DCurve*>& edges = list->Edges();
  const std::size_t n = edges.size();

  // Forward: from the first edge's end point.
  std::size_t chained = budget > 0.0 ? 1 : n;
  TF2DPoint freeEnd = edges[0]->GetEndPoint();
  while (chained < n) {
    bool atStart = true;
    const std::size_t k = FindNearest(edges, chained, n, freeEnd, atStart, budget);
    if (k == n) break;
    std::swap(edges[chained], edges[k]);
    freeEnd = atStart ? edges[chained]->GetEndPoint() : edges[chained]->GetStartPoint();
    ++chained;
  }
  // Backward: from the other end of the first edge, putting edges in front.
  TF2DPoint frontEnd = edges[0]->GetStartPoint();
  // Whether the first edge is joined to the second by its start point (it then runs backwards).
  bool frontBackwards = false;
  while (chained < n) {
    bool atStart = true;
    const std::size_t k = FindNearest(edges, chained, n, frontEnd, atStart, budget);
    if (k == n) break;
    Tsg2DCurve* edge = edges[k];
    edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(k));
    edges.insert(edges.begin(), edge);
    frontEnd = atStart ? edge->GetEndPoint() : edge->GetStartPoint();
    frontBackwards = atStart;
    ++chained;
  }
  // Edges left over form a path of their own, visited next.
  if (chained < n) {
    auto rest = std::make_unique<Tsg2DBoundaryList>();
    rest->SetFlags(list->GetFlags());
    for (std::size_t k = chained; k < n; ++k) rest->Add(edges[k]);
    edges.resize(chained);
    const bool plain = (*paths_)[index].plain;
    paths_->insert(paths_->begin() + static_cast<std::ptrdiff_t>(index + 1), Path{std::move(rest), plain});
    list = (*paths_)[index].list.get();
  }

  TsgBorderPolyline& poly = AddBoundary();
  std::vector<Tsg2DCurve*>& chain = list->Edges();
  for (std::size_t j = 0; j < chain.size(); ++j) {
    Tsg2DCurve* edge = chain[j];
    const int count = std::max(0, edge->GetCount());
    bool forward = true;
    if (j == 0) {
      // An edge put in front by its start point must run towards that start point.
      forward = !frontBackwards;
    } else if (!poly.empty()) {
      const TF2DPoint last = poly.back();
      forward = Distance2D(edge->GetStartPoint(), last) < Distance2D(edge->GetEndPoint(), last);
    }
    if (forward) {
      for (int i = 0; i < count; ++i) poly.push_back(edge->GetPoints(i));
    } else {
      for (int i = count - 1; i >= 0; --i) poly.push_back(edge->GetPoints(i));
      edge->Reverse(false);
    }
    edge->ClearPoints();
  }
  if (poly.empty()) borders_.pop_back();
}

}  // namespace quorvi

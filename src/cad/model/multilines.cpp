/*
 * Turns multiline data into drawable geometry. A style holds an ordered list of elements, each
 * vertex holds one parameter list per element, and the multiline pairs element i with list i of
 * every vertex to build polylines and an optional fill. These are drawn into a block the multiline
 * owns, which it then places as an insert. Styles own their elements and multilines own their
 * vertices, and AssignEntity deep-copies both. Loaded rebuilds the block from scratch, so it must
 * run after the style and vertices are complete.
 */
#include "cad/model/multilines.h"

#include <algorithm>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/polygons.h"
#include "cad/model/polylines.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgMLineEntry);
SG_REGISTER_CLASS(TsgMLineStyle);
SG_REGISTER_CLASS(TsgMVertex);
SG_REGISTER_CLASS(TsgCADMLine);

// ---------------------------------------------------------------------------------------------
// TsgMLineEntry and TsgMLineStyle

void TsgMLineEntry::AssignEntity(TsgDXFEntity* source) {
  TsgDXFEntity::AssignEntity(source);
  auto* o = As<TsgMLineEntry>(source);
  // A source of another class gives only its base entity part; assigning from itself stops after
  // the base copy.
  if (o == nullptr || o == this) return;
  offset_ = o->offset_;
  color_ = o->color_;
  lineType_ = o->lineType_;
}

bool TsgMLineStyle::AddEntity(TsgDXFEntity* entity) {
  auto* e = As<TsgMLineEntry>(entity);
  if (e == nullptr) return false;
  // The style takes ownership of the passed element, so the caller must not delete it afterwards.
  entries_.emplace_back(e);
  return true;
}

TsgMLineEntry* TsgMLineStyle::GetEntry(std::int32_t index) const {
  // The negative check comes before the cast, so -1 cannot wrap into a huge valid-looking index.
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
  return entries_[static_cast<std::size_t>(index)].get();
}

TsgMLineEntry* TsgMLineStyle::NewEntry(double offset, TColor color, TsgDXFLineType* lineType) {
  auto e = std::make_unique<TsgMLineEntry>();
  e->SetOffset(offset);
  e->SetColor(color);
  e->SetLineType(lineType);
  entries_.push_back(std::move(e));
  // The element is owned by the style; the pointer stays valid until the entries are cleared by
  // AssignEntity.
  return entries_.back().get();
}

// Loaded pairs element i with parameter list i of each vertex, so reversing the elements also
// changes which list each element uses.
void TsgMLineStyle::Invert() { std::reverse(entries_.begin(), entries_.end()); }

void TsgMLineStyle::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenTableItem::AssignEntity(source);
  auto* o = As<TsgMLineStyle>(source);
  if (o == nullptr || o == this) return;
  styleFlags_ = o->styleFlags_;
  // Each element is copied into a fresh entry so the two styles share no elements; line types stay
  // shared pointers.
  entries_.clear();
  for (const auto& e : o->entries_) {
    auto copy = std::make_unique<TsgMLineEntry>();
    copy->AssignEntity(e.get());
    entries_.push_back(std::move(copy));
  }
}

// ---------------------------------------------------------------------------------------------
// TsgMVertex

void TsgMVertex::AssignEntity(TsgDXFEntity* source) {
  TsgDXFEntity::AssignEntity(source);
  auto* o = As<TsgMVertex>(source);
  if (o == nullptr || o == this) return;
  point_ = o->point_;
  miter_ = o->miter_;
  direction_ = o->direction_;
  params_ = o->params_;
}

std::int32_t TsgMVertex::GetPCount(std::int32_t i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= params_.size()) return 0;
  return static_cast<std::int32_t>(params_[static_cast<std::size_t>(i)].size());
}

float TsgMVertex::GetParam(std::int32_t i, std::int32_t j) const {
  // GetPCount is 0 for a bad i, so this one check bounds both indices.
  if (j < 0 || j >= GetPCount(i)) return 0.0f;
  return params_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

void TsgMVertex::SetParam(std::int32_t i, std::int32_t j, double value) {
  if (j < 0 || j >= GetPCount(i)) return;
  // Parameters are kept as float, so precision beyond single is lost.
  params_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = ConvertDoubleToSingle(value);
}

void TsgMVertex::Complete() {
  // Example: a last list {1.5} becomes {1.5, 0}; with no lists nothing happens.
  if (params_.empty()) return;
  auto& last = params_.back();
  while (last.size() < 2) last.push_back(0.0f);
}

void TsgMVertex::NewList() {
  // Padding the list being finished gives every earlier list at least two values; the new one may
  // stay shorter until Complete.
  Complete();
  params_.emplace_back();
}

void TsgMVertex::Add(double value) {
  if (params_.empty()) params_.emplace_back();
  params_.back().push_back(ConvertDoubleToSingle(value));
}

// ---------------------------------------------------------------------------------------------
// TsgCADMLine

TsgCADMLine::TsgCADMLine() : ownBlock_(std::make_unique<TsgDXFBlock>()) { block_ = ownBlock_.get(); }

TsgCADMLine::~TsgCADMLine() {
  // Members are destroyed before the base part, so block_ must not still point at the block
  // ownBlock_ frees.
  if (block_ == ownBlock_.get()) block_ = nullptr;
}

TsgMVertex* TsgCADMLine::GetItem(std::int32_t i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size()) return nullptr;
  return vertices_[static_cast<std::size_t>(i)].get();
}

bool TsgCADMLine::AddEntity(TsgDXFEntity* entity) {
  auto* v = As<TsgMVertex>(entity);
  if (v == nullptr) return false;
  // Takes ownership of the vertex.
  vertices_.emplace_back(v);
  return true;
}

void TsgCADMLine::AssignEntity(TsgDXFEntity* source) {
  TsgDXFInsert::AssignEntity(source);
  // The copy draws into its own block; its polylines are made again when it is announced.
  block_ = ownBlock_.get();
  // Emptied even for a non-multiline source, so polylines of earlier Loaded calls never carry
  // over.
  ownBlock_->Clear();
  auto* o = As<TsgCADMLine>(source);
  if (o == nullptr || o == this) return;
  lineTypeScale_ = o->lineTypeScale_;
  scaleFactor_ = o->scaleFactor_;
  // The style is shared with the source, not copied.
  style_ = o->style_;
  mlineFlags_ = o->mlineFlags_;
  justify_ = o->justify_;
  startPoint_ = o->startPoint_;
  vertices_.clear();
  for (const auto& v : o->vertices_) {
    auto copy = std::make_unique<TsgMVertex>();
    copy->AssignEntity(v.get());
    vertices_.push_back(std::move(copy));
  }
}

void TsgCADMLine::Loaded(TsgDXFConverter* converter) {
  // Without a style the block is left exactly as it was, not even cleared.
  if (style_ == nullptr) return;
  // A null converter keeps the one remembered earlier.
  if (converter != nullptr) converter_ = converter;
  block_ = ownBlock_.get();
  TsgDXFBlock* block = ownBlock_.get();
  // Cleared so repeated calls do not pile up polylines.
  block->Clear();
  auto& children = block->Children();

  // The vertices are drawing coordinates already: the polylines keep the default extrusion.
  auto newPolyline = [&](TsgMLineEntry* e) {
    auto* p = new TsgDXFPolyline();
    p->SetColor(e->GetColor());
    p->SetLineType(e->GetLineType());
    p->SetLayer(layer_);
    p->SetLineTypeScale(lineTypeScale_);
    p->SetLineWeight(lineWeight_);
    p->SetClosed(GetClosed());
    // Each new polyline goes in front, so the children end up in reverse order of creation.
    children.insert(children.begin(), p);
    return p;
  };
  auto addVertex = [](TsgDXFPolyline* p, const TFPoint& at) {
    auto* v = new TsgDXFVertex();
    v->SetPoint(at);
    // A refused vertex is deleted here, since nothing else holds it.
    if (!p->AddEntity(v)) delete v;
  };

  for (std::int32_t ei = 0; ei < style_->GetCount(); ++ei) {
    TsgMLineEntry* e = style_->GetEntry(ei);
    TsgDXFPolyline* current = newPolyline(e);
    for (const auto& v : vertices_) {
      const std::int32_t count = v->GetPCount(ei);
      // A vertex with no list for this element adds no point; the element's polyline runs on to
      // the next vertex.
      if (count < 1) continue;
      // Parameter 0 moves the element off the vertex along the miter; the others are distances
      // along the segment direction from that base.
      const TFPoint base = AddFPoint(v->GetPoint(), PtXScalar(v->GetMiter(), v->GetParam(ei, 0)));
      const std::int32_t k = count - 1;
      for (std::int32_t i = 1; i <= k; ++i) {
        addVertex(current, AddFPoint(base, PtXScalar(v->GetDirection(), v->GetParam(ei, i))));
        // Example: list {0.5, 0, 2, 3, 4} adds base+0·dir and base+2·dir; at i=2 (even, below 4) a
        // new piece starts with base+3·dir and base+4·dir, leaving a gap between 2 and 3.
        if (i % 2 == 0 && i < k) {
          current->Loaded(converter);
          current = newPolyline(e);
        }
      }
    }
    // Runs once per element after all vertices, so each element yields at least one polyline, even
    // an empty one.
    current->Loaded(converter);
  }

  if (style_->GetFill() && !vertices_.empty()) {
    auto* fill = new TsgCADPolyPolygon();
    fill->SetColor(style_->GetColor());
    fill->SetLayer(layer_);
    TsgBorderPolyline& border = fill->AddBoundary();
    std::vector<TF2DPoint> lower;
    for (const auto& v : vertices_) {
      // hi and lo are the largest and smallest miter offsets among this vertex's lists; with none,
      // both stay 0 and the edge passes through the vertex point.
      float hi = 0.0f, lo = 0.0f;
      bool any = false;
      for (std::int32_t i = 0; i < v->GetCount(); ++i) {
        if (v->GetPCount(i) < 1) continue;
        const float p = v->GetParam(i, 0);
        hi = any ? std::max(hi, p) : p;
        lo = any ? std::min(lo, p) : p;
        any = true;
      }
      const TFPoint top = AddFPoint(v->GetPoint(), PtXScalar(v->GetMiter(), hi));
      const TFPoint bottom = AddFPoint(v->GetPoint(), PtXScalar(v->GetMiter(), lo));
      border.push_back({top.X, top.Y});
      lower.push_back({bottom.X, bottom.Y});
    }
    // The ring runs along the top edge forwards and back along the bottom, e.g. T0 T1 T2 B2 B1 B0;
    // the fill's Loaded closes it.
    border.insert(border.end(), lower.rbegin(), lower.rend());
    // Inserted last at the front, so the fill comes before every polyline among the children.
    children.insert(children.begin(), fill);
    fill->Loaded(converter);
  }

  block->SetLoadedFlag(false);
  block->Loaded(converter);
  // The insert part is loaded only after the block it places has all its children.
  TsgDXFInsert::Loaded(converter);
}

}  // namespace quorvi

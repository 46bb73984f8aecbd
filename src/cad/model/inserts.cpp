/*
 * Block references: an insert places a block through a matrix built from its point, scale,
 * extrusion and angle, owns its attributes and walks the block's entities for display. A block
 * named before it exists is kept as a pending name and looked up again in Resolve, which GetBox
 * calls while a converter is recorded in resolving_. Invoke fills the iteration record with the
 * combined matrix, marks the block busy to stop endless nesting, shows the attributes in place of
 * definitions with the same tag, and puts every shared value back even when a callback throws. A
 * multiple insert repeats Invoke over a grid of cells, moving the point and rebuilding the matrix
 * for each.
 */
#include "cad/model/inserts.h"

#include <algorithm>
#include <cmath>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/mtext.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"
#include "cad/model/text_conversions.h"
#include "cad/model/xrefs.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFInsert);
SG_REGISTER_CLASS(TsgCADMInsert);
SG_REGISTER_CLASS(TsgCADClipInsert);

namespace {

// True when the matrix turns or skews (its axes are not along X and Y).
bool IsRotatedMatrix(const TFMatrix& m) {
  // The 1e-9 tolerance keeps rounding noise in an unturned matrix from counting as a turn.
  return std::fabs(m.M[0][1]) > 1e-9 || std::fabs(m.M[1][0]) > 1e-9;
}

// Applies `fn` to an attribute's insertion point and, when it has one, its second point.
template <class Fn>
void MoveAttribPoints(TsgDXFAttrib* a, Fn fn) {
  a->SetPoint(fn(a->GetPoint()));
  if (a->HasSecond()) a->SetPoint1(fn(a->GetPoint1()));
}

}  // namespace

// --- TsgDXFInsert

TsgDXFInsert::TsgDXFInsert() { lineWeight_ = fLineWeightByLayer; }

TsgDXFInsert::~TsgDXFInsert() { FreeAttribs(); }

void TsgDXFInsert::FreeAttribs() {
  // The list is emptied before any delete, so attribs_ never holds a freed attribute.
  std::vector<TsgDXFAttrib*> list;
  list.swap(attribs_);
  for (TsgDXFAttrib* a : list) delete a;
}

TFRect TsgDXFInsert::GetBox() {
  // A pending insert is resolved when its box is first asked for.
  if (resolving_ != nullptr) Resolve(resolving_);
  return box_;
}

TsgDXFEntity* TsgDXFInsert::GetEntity(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= attribs_.size()) return nullptr;
  return attribs_[static_cast<std::size_t>(index)];
}

void TsgDXFInsert::SetExtrusion(const TFPoint& value) {
  // A zero extrusion gives no plane, so the default normal takes its place.
  extrusion_ = (value.X == 0.0 && value.Y == 0.0 && value.Z == 0.0) ? cnstExtrusion : value;
}

bool TsgDXFInsert::AddEntity(TsgDXFEntity* entity) {
  // Only attributes are taken; they become the insert's and are deleted in FreeAttribs.
  if (entity == nullptr || entity->GetEntType() != ceAttrib) return false;
  auto* attrib = As<TsgDXFAttrib>(entity);
  if (attrib == nullptr) return false;
  attribs_.push_back(attrib);
  return true;
}

std::string TsgDXFInsert::EntName() {
  std::string name = TsgDXFEntity::EntName();
  if (block_ != nullptr) name += " " + block_->GetName();
  return name;
}

void TsgDXFInsert::SetPoint(const TFPoint& p) {
  // The offset is taken from the old point before it is replaced, and attributes move by it.
  OffsetAttribs(SubFPoint(p, point_));
  point_ = p;
}

void TsgDXFInsert::OffsetAttribs(const TFPoint& d) {
  for (TsgDXFAttrib* a : attribs_) MoveAttribPoints(a, [&](const TFPoint& q) { return AddFPoint(q, d); });
}

void TsgDXFInsert::AssignAttrib(TsgDXFEntity* target, TsgDXFEntity* source) {
  if (target != nullptr) target->AssignEntity(source);
}

// Stores the angle only, without turning the attributes as SetAngle does.
void TsgDXFInsert::SetAngleField(double degrees) { angle_ = ConvertDoubleToSingle(degrees); }

TFPoint TsgDXFInsert::GetBlockOffset() { return block_ != nullptr ? block_->GetOffset() : TFPoint{0.0, 0.0, 0.0}; }

void TsgDXFInsert::SetAngle(float degrees) {
  // The attributes turn by the change about the insertion point: 30 set to 45 turns each point by
  // 15° and adds 15 to each rotation.
  const float delta = degrees - angle_;
  angle_ = degrees;
  if (delta == 0.0f) return;
  const TFPoint origin = point_;
  for (TsgDXFAttrib* a : attribs_) {
    MoveAttribPoints(a, [&](const TFPoint& q) { return AddFPoint(RotateFPoint(SubFPoint(q, origin), delta), origin); });
    a->SetRotation(static_cast<double>(a->GetRotation()) + delta);
  }
}

void TsgDXFInsert::SetScale(const TFPoint& s) {
  // An old factor of 0 gives no ratio to scale by: the attributes are left as they are.
  if (!attribs_.empty() && scale_.X != 0.0 && scale_.Y != 0.0 && scale_.Z != 0.0) {
    const double fx = s.X / scale_.X, fy = s.Y / scale_.Y, fz = s.Z / scale_.Z;
    const TFPoint origin = point_;
    for (auto it = attribs_.rbegin(); it != attribs_.rend(); ++it) {
      TsgDXFAttrib* a = *it;
      const double oldHeight = a->GetHeight();
      const double newHeight = oldHeight * fy;
      a->SetHeight(newHeight);
      if (newHeight != 0.0)
        a->SetXScale(a->GetXScale() * fx * oldHeight / newHeight);
      else if (fy != 0.0)
        a->SetXScale(a->GetXScale() * fx / fy);
      MoveAttribPoints(a, [&](const TFPoint& q) {
        const TFPoint r = SubFPoint(q, origin);
        return AddFPoint(TFPoint{r.X * fx, r.Y * fy, r.Z * fz}, origin);
      });
    }
  }
  scale_ = s;
}

void TsgDXFInsert::CalculateMatrix() {
  TFPoint p = point_;
  // Only a non-default normal moves the point into the extrusion's plane.
  if (!(extrusion_.X == 0.0 && extrusion_.Y == 0.0 && extrusion_.Z == 1.0)) p = DoExtrusion(p, extrusion_);
  InitializeMatrix();
  const TFPoint base = GetBlockOffset();
  // The steps are multiplied in this order: shift the block's base point to the origin, scale,
  // turn in the extrusion plane, move to the insertion point; scaling after a move would scale the
  // offset too.
  matrix_ = MatXMat(matrix_, TranslateMat(TFPoint{-base.X, -base.Y, -base.Z}));
  matrix_ = MatXMat(matrix_, StdMat(scale_, TFPoint{0.0, 0.0, 0.0}));
  matrix_ = MatXMat(matrix_, MatFromExtr(extrusion_, angle_));
  matrix_ = MatXMat(matrix_, TranslateMat(p));
}

bool TsgDXFInsert::CheckBlock(TsgDXFConverter* converter) {
  if (block_ == nullptr) return false;
  // The block is loaded on demand.
  if (!block_->GetLoadedFlag()) block_->Loaded(converter);
  if (block_->GetUnresolvedIndex() < 0) resolving_ = nullptr;
  // True only with something to show in a fully resolved block; an unresolved block leaves
  // resolving_ set so GetBox tries again.
  return (block_->GetCount() > 0 || !attribs_.empty()) && block_->GetUnresolvedIndex() < 0;
}

TsgDXFBlock* TsgDXFInsert::FindBlock(TsgDXFConverter* converter, const std::string& name) {
  // A hit clears the pending name; a miss stores the name only when none is pending, keeping the
  // first.
  TsgDXFBlock* b = converter != nullptr ? converter->BlockByName(name) : nullptr;
  if (b != nullptr)
    pendingName_.clear();
  else if (pendingName_.empty())
    pendingName_ = name;
  return b;
}

void TsgDXFInsert::Resolve(TsgDXFConverter* converter) {
  if (!pendingName_.empty()) block_ = FindBlock(converter, pendingName_);
  if (block_ != nullptr) block_->ChkBox(converter);
  Loaded(converter);
}

TsgDXFLayer* TsgDXFInsert::RealLayer() {
  TsgDXFLayer* layer = layer_;
  // Entities on layer "0" take the enclosing insert's layer, up the chain of inserts; ownerInsert_
  // is set only while Invoke runs.
  if (layer != nullptr)
    if (TsgDXFLayer* c = layer->GetContainerLayer()) layer = c;
  if (layer != nullptr && layer->GetName() != "0") return layer;
  if (ownerInsert_ != nullptr && ownerInsert_ != this) return ownerInsert_->RealLayer();
  return layer;
}

bool TsgDXFInsert::ExtractParamsFromMatrix2D(TFPoint& point, TFPoint& scale, double& angle) {
  return FMatExtractParams2D(matrix_, point, scale, angle);
}

void TsgDXFInsert::Loaded(TsgDXFConverter* converter) {
  TsgDXFCustomVertex::Loaded(converter);
  // The converter is kept for loading copied attributes in AssignEntity and for finding the main
  // drawing in Invoke.
  if (converter != nullptr) converter_ = converter;
  // The box stays bad when the block cannot be shown.
  box_ = BadRect;
  if (!CheckBlock(converter)) return;
  if (converter != nullptr)
    if (TsgDXFXref* x = block_->GetXref()) {
      auto& list = converter->XRefs();
      if (std::find(list.begin(), list.end(), x) == list.end()) list.push_back(x);
    }
  box_ = block_->GetBox();
  CalculateMatrix();
  // An empty block keeps its box untransformed.
  if (block_->GetCount() > 0 && !IsBadRect(box_)) box_ = TransRectCorners(box_, matrix_);
  for (TsgDXFAttrib* a : attribs_)
    if (!a->GetNotAppear()) UnionFRect(box_, a->GetBox());
  if (layer_ == nullptr && converter != nullptr) layer_ = converter->LayerByName("0");
}

void TsgDXFInsert::AssignEntity(TsgDXFEntity* source) {
  TsgDXFCustomVertex::AssignEntity(source);
  auto* src = As<TsgDXFInsert>(source);
  // Without this guard FreeAttribs would delete the source's attributes before they are copied.
  if (src == nullptr || src == this) return;
  angle_ = src->angle_;
  FreeAttribs();
  for (TsgDXFAttrib* a : src->attribs_) {
    // Each attribute is copied deeply; a copy that is not an attribute is deleted.
    TsgDXFEntity* copy = a->NewInstance();
    AssignAttrib(copy, a);
    auto* attrib = As<TsgDXFAttrib>(copy);
    if (attrib == nullptr) {
      delete copy;
      continue;
    }
    attribs_.push_back(attrib);
    if (converter_ != nullptr) attrib->Loaded(converter_);
  }
  block_ = src->block_;
  color_ = src->color_;
  extrusion_ = src->extrusion_;
  lineType_ = src->GetLineType();
  matrix_ = src->matrix_;
  pendingName_ = src->pendingName_;
  ownerInsert_ = src->ownerInsert_;
  resolving_ = src->resolving_;
  scale_ = src->scale_;
}

int TsgDXFInsert::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  if (converter == nullptr) return 0;
  int enter;
  // Entering inserts is forced by the converter, otherwise the callback decides; 0 skips
  // everything, the finish callback too.
  if (converter->GetEnterInserts() != 0 && block_ != nullptr)
    enter = 1;
  else
    enter = procs.entity ? procs.entity(this) : 0;
  if (enter == 0) return 0;

  // An insert of an external reference's drawing is shown through the outermost drawing.
  TsgDXFConverter* main = nullptr;
  TFMatrix savedTransform{};
  // An insert from another drawing is shown through the main drawing: its transform becomes this
  // matrix times the product to it, restored at the end.
  if (converter_ != nullptr && converter_ != converter) {
    TFMatrix product;
    main = converter_->GetMainConverter(product);
    savedTransform = main->GetTransform3d();
    main->SetTransform3d(MatXMat(matrix_, product));
  }

  // Without an iteration record (an Invoke outside Iterate) a local one serves.
  TsgCADIterate local;
  TsgCADIterate* r = converter->GetIterateRecord();
  const bool ownRecord = r == nullptr;
  if (ownRecord) {
    r = &local;
    converter->SetIterateRecord(r);
  }
  // s is the caller's record; the record is set back to it before returning.
  TsgCADIterate s = *r;
  TsgCADIterate* savedRef = iterMatrix_;
  // The enclosing insert is known only while this insert is shown: afterwards it goes back to
  // what it was (none outside an iteration), so that no chain outlives the inserts it names.
  TsgDXFInsert* savedOwner = ownerInsert_;
  iterMatrix_ = &s;
  ownerInsert_ = s.Insert;

  std::vector<TsgDXFEntity*> kept;
  TsgCADIterate blockRecord = s;
  auto restore = [&] {
    iterMatrix_ = savedRef;
    *r = s;
    ownerInsert_ = savedOwner;
    if (main != nullptr) main->SetTransform3d(savedTransform);
    if (ownRecord) converter->SetIterateRecord(nullptr);
  };

  try {
    // A block that is being shown already (its own insert, directly or through others) is not
    // entered again: the walk would never end.
    if (enter == 1 && block_ != nullptr && !block_->IsBusy()) {
      // The block's matrix is this insert's combined with the enclosing one; scales are reset to
      // 0.
      r->Matrix = MatXMat(matrix_, s.Matrix);
      r->Rotated = IsRotatedMatrix(s.Matrix);
      r->Insert = this;
      r->Color = GetColor();
      r->XScale = 0.0f;
      r->YScale = 0.0f;
      // Kept for showing kept-back entities after the attributes.
      blockRecord = *r;
      // Marks the block busy for the walk, so a nested insert of it fails the IsBusy test above.
      TsgBlockBusyScope busy(block_);
      // Returns the entities held back, searched below for attribute definitions.
      kept = block_->IterateEx(converter, procs);
    }
    if (!attribs_.empty()) {
      *r = s;
      r->Insert = this;
      r->Color = color_;
      r->XScale = 0.0f;
      r->YScale = 0.0f;
      for (TsgDXFAttrib* a : attribs_) {
        TsgDXFAttdef* def = nullptr;
        // The first kept definition with the same tag is matched.
        for (TsgDXFEntity* k : kept) {
          auto* d = As<TsgDXFAttdef>(k);
          if (d != nullptr && d->GetTag() == a->GetTag()) {
            def = d;
            break;
          }
        }
        if (def != nullptr) {
          // A non-constant definition is skipped once so it is not drawn beside the attribute's
          // value.
          if (!def->GetConstant()) def->SetSkipOnce(true);
          // The attribute stands in for its definition: it is shown even when marked invisible.
          if (a->GetNotAppear()) {
            if (procs.entity) procs.entity(a);
          } else {
            a->Invoke(converter, procs);
          }
        } else if (!a->GetNotAppear()) {
          a->Invoke(converter, procs);
        }
      }
      // The kept entities are shown with the block's record.
      if (!kept.empty()) {
        *r = blockRecord;
        for (TsgDXFEntity* k : kept) k->Invoke(converter, procs);
      }
    }
  } catch (...) {
    // Shared state is put back before the exception goes on.
    restore();
    throw;
  }
  restore();
  // Called only after a walk that did not throw.
  if (procs.finish) procs.finish(this);
  return enter;
}

// --- TsgCADMInsert

void TsgCADMInsert::SetNumCols(std::int32_t n) {
  // Counts outside 1..65535 are ignored, so the field never wraps.
  if (n >= 1 && n <= 65535) cols_ = static_cast<std::uint16_t>(n);
}

void TsgCADMInsert::SetNumRows(std::int32_t n) {
  if (n >= 1 && n <= 65535) rows_ = static_cast<std::uint16_t>(n);
}

TFPoint TsgCADMInsert::CellOffset(int c, int r) const {
  // Offsets turn with the insert: column 2, spacing 10, angle 90 gives (0, 20).
  return RotateFPoint(TFPoint{c * colSpacing_, r * rowSpacing_, 0.0}, angle_);
}

TFRect TsgCADMInsert::GetBox() {
  TFRect box = TsgDXFInsert::GetBox();
  if (IsBadRect(box)) return box;
  const TFRect base = box;
  const int lastC = cols_ - 1, lastR = rows_ - 1;
  // The one-cell box is shifted to the three other corner cells, covering the whole grid.
  for (const TFPoint& d : {CellOffset(lastC, 0), CellOffset(0, lastR), CellOffset(lastC, lastR)}) {
    ExpandFRect(box, AddFPoint(base.TopLeft, d));
    ExpandFRect(box, AddFPoint(base.BottomRight, d));
  }
  return box;
}

int TsgCADMInsert::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  const TFPoint saved = point_;
  int result = 0;
  auto restore = [&] {
    // SetPoint also moves the attributes, so restoring the point puts them back.
    SetPoint(saved);
    CalculateMatrix();
  };
  try {
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < cols_; ++c) {
        SetPoint(AddFPoint(saved, CellOffset(c, r)));
        CalculateMatrix();
        // The result reported is the last cell's.
        result = TsgDXFInsert::Invoke(converter, procs);
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result;
}

void TsgCADMInsert::AssignEntity(TsgDXFEntity* source) {
  TsgDXFInsert::AssignEntity(source);
  if (auto* src = As<TsgCADMInsert>(source)) {
    cols_ = src->cols_;
    rows_ = src->rows_;
    colSpacing_ = src->colSpacing_;
    rowSpacing_ = src->rowSpacing_;
  }
}

}  // namespace quorvi

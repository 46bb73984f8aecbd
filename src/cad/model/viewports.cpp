/*
 * Implements paper-space viewports and VPORT view records. Loaded turns the paper centre and size
 * into the paper box and builds the view matrix from model to paper: the view-direction rotation
 * with twist, then a uniform scale of paper height over view height and an offset that puts the
 * model-space centre at the paper centre. Invoke draws the model layout through that matrix: it
 * prefixes it to the outer converter's transform and the iteration record, clips to the paper box,
 * marks the frozen layers, iterates the model layout, and undoes all of it through scope guards.
 * Loaded must run before Invoke, which relies on the paper box and matrix.
 */
#include "cad/model/viewports.h"

#include <algorithm>
#include <cmath>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/layouts.h"
#include "cad/model/tables.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFViewport);
SG_REGISTER_CLASS(TsgDXFVport);

TFMatrix GetViewTwistMatrix(const TFPoint& direction, double twist_degrees) {
  TFPoint ax, ay, az;
  ExtrusionAxes(IsNotZeroFPoint(direction) ? direction : cnstExtrusion, ax, ay, az);
  // World -> view: a point's view coordinates are its projections on the view axes.
  TFMatrix m;
  // Each column holds one view axis, so multiplying a point as a row by this matrix gives its
  // components along ax, ay and az.
  m.SetRow(0, {ax.X, ay.X, az.X});
  m.SetRow(1, {ax.Y, ay.Y, az.Y});
  m.SetRow(2, {ax.Z, ay.Z, az.Z});
  // No translation: the target and centres are applied by the caller.
  m.SetRow(3, {0.0, 0.0, 0.0});
  // The twist is applied after projection, turning the view about its own Z axis.
  if (twist_degrees != 0.0) m = MatXMat(m, RotateZMat(twist_degrees));
  return m;
}

namespace {

// The first child of a group with the handle, or none.
TsgDXFEntity* FindByHandle(TsgDXFGroup* group, std::uint64_t handle) {
  if (group == nullptr) return nullptr;
  // Linear scan; null children are skipped.
  for (TsgDXFEntity* e : group->Children()) {
    if (e != nullptr && e->GetHandle() == handle) return e;
  }
  return nullptr;
}

// The empty box is returned as it is. Example: corners (5, 1) and (2, 4) become top-left (2, 4)
// and bottom-right (5, 1).
TFRect NormalizedRect(const TFRect& r) {
  if (r == BadRect) return r;
  TFRect n = r;
  n.TopLeft.X = std::min(r.Left(), r.Right());
  n.BottomRight.X = std::max(r.Left(), r.Right());
  n.TopLeft.Y = std::max(r.Top(), r.Bottom());
  n.BottomRight.Y = std::min(r.Top(), r.Bottom());
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TsgDXFViewport

bool TsgDXFViewport::GetDrawModel() const {
  // The off flag always wins. Inside a block only a viewport number of at least 1 shows the model;
  // otherwise status must be at least 1, and kind 1 also needs a number of at least 1, so the
  // defaults (number -1, kind 1, status 1) do not show it.
  if ((statusFlags_ & kViewportOff) != 0) return false;
  if (ownerBlock_ != nullptr) return number_ >= 1;
  return status_ >= 1 && !(kindWord_ == 1 && number_ < 1);
}

TFRect TsgDXFViewport::GetBox() {
  // A status-0 viewport has a box even though it does not show the model.
  if (GetDrawModel() || status_ == 0) return paperBox_;
  return BadRect;
}

// Example: paper height 10 and view height 100 give 0.1.
double TsgDXFViewport::GetScale() const { return viewHeight_ == 0.0 ? 0.0 : pSpaceHeight_ / viewHeight_; }

void TsgDXFViewport::SetScale(double s) {
  // A zero or negative scale is ignored.
  if (s > 0.0) viewHeight_ = pSpaceHeight_ / s;
}

void TsgDXFViewport::Offset(const TFPoint& v) {
  mSpaceCenter_.X += v.X;
  mSpaceCenter_.Y += v.Y;
}

void TsgDXFViewport::SetBoundary(TsgDXFEntity* entity) {
  boundary_ = entity;
  // Readers hand over "none" for every viewport without a boundary: that must not claim
  // non-rectangular clipping, which would be written out for a viewport that has no boundary.
  if (entity != nullptr) statusFlags_ |= kNonRectClipping;
}

TsgDXFEntity* TsgDXFViewport::GetBoundary(TsgDXFConverter* converter) {
  if (boundary_ != nullptr) return boundary_;
  // Without a converter or a handle the result is still none.
  if (converter == nullptr || boundaryHandle_ == 0) return boundary_;
  // Inside a block a found boundary is kept and its handle cleared, so later calls skip the
  // search; when not found, the handle is kept for a later try.
  if (ownerBlock_ != nullptr) {
    TsgDXFEntity* found = FindByHandle(ownerBlock_, boundaryHandle_);
    if (found != nullptr) {
      boundary_ = found;
      boundaryHandle_ = 0;
    }
    return found;
  }
  // Without an owner block the current space is searched each time; what is found there may
  // move to another space later, so it is not kept.
  return FindByHandle(converter->FEntities(), boundaryHandle_);
}

void TsgDXFViewport::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenEntity::AssignEntity(source);
  auto* o = As<TsgDXFViewport>(source);
  if (o == nullptr || o == this) return;
  backClipPlane_ = o->backClipPlane_;
  // Boundary and owner block are shared pointers, not copies. Paper box, clip box and the drawing
  // mark are not copied; Loaded rebuilds the boxes.
  boundary_ = o->boundary_;
  boundaryHandle_ = o->boundaryHandle_;
  statusFlags_ = o->statusFlags_;
  frontClipPlane_ = o->frontClipPlane_;
  frozenLayers_ = o->frozenLayers_;
  viewMatrix_ = o->viewMatrix_;
  mSpaceCenter_ = o->mSpaceCenter_;
  viewHeight_ = o->viewHeight_;
  number_ = o->number_;
  ownerBlock_ = o->ownerBlock_;
  pSpaceCenter_ = o->pSpaceCenter_;
  pSpaceHeight_ = o->pSpaceHeight_;
  pSpaceWidth_ = o->pSpaceWidth_;
  status_ = o->status_;
  kindWord_ = o->kindWord_;
  viewDirection_ = o->viewDirection_;
  viewTarget_ = o->viewTarget_;
  viewTwist_ = o->viewTwist_;
  visibleOnScreen_ = o->visibleOnScreen_;
}

void TsgDXFViewport::Loaded(TsgDXFConverter* converter) {
  converter_ = converter;
  // The rectangle on paper; a negative width or height read from a file still gives a proper box.
  double hw = std::fabs(pSpaceWidth_) / 2.0;
  double hh = std::fabs(pSpaceHeight_) / 2.0;
  paperBox_.TopLeft = {pSpaceCenter_.X - hw, pSpaceCenter_.Y + hh, 0.0};
  paperBox_.BottomRight = {pSpaceCenter_.X + hw, pSpaceCenter_.Y - hh, 0.0};
  clipBox_ = paperBox_;

  // Zero heights fall back so that s = 1: paper height 0 counts as 1 and view height 0 as the
  // paper height. Example: paper 10 and view 100 give s = 0.1.
  double paper_h = pSpaceHeight_ == 0.0 ? 1.0 : pSpaceHeight_;
  double view_h = viewHeight_ == 0.0 ? paper_h : viewHeight_;
  double s = paper_h / view_h;
  // Infinite or NaN heights also give s = 1.
  if (!std::isfinite(s)) s = 1.0;

  // A zero direction is replaced in the stored field too.
  if (!IsNotZeroFPoint(viewDirection_)) viewDirection_ = cnstExtrusion;
  viewMatrix_ = GetViewTwistMatrix(viewDirection_, viewTwist_);
  TFPoint t = PtXMat(viewTarget_, viewMatrix_);
  // T places the point whose view coordinates are the target plus the model-space centre at the
  // paper centre. Example: s 0.1, paper centre (50, 40), target at the origin, centre (100, 200):
  // view X 100 maps to 100·0.1 + 50 - 10 = 50.
  TFPoint T{pSpaceCenter_.X - (t.X + mSpaceCenter_.X) * s, pSpaceCenter_.Y - (t.Y + mSpaceCenter_.Y) * s,
            pSpaceCenter_.Z - t.Z * s};
  viewMatrix_ = MatXMat(viewMatrix_, StdMat({s, s, s}, T));

  TsgDXFEntity::Loaded(converter);
}

int TsgDXFViewport::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  // drawing_ is set while the model is iterated, so a nested call for the same viewport returns 0.
  if (drawing_ != 0) return 0;
  // A viewport not showing the model is reported as a plain entity only when its status is 0.
  if (!GetDrawModel()) {
    if (status_ != 0) return 0;
    int r = procs.entity ? procs.entity(this) : 0;
    if (procs.finish) procs.finish(this);
    return r;
  }
  int result = procs.entity ? procs.entity(this) : 0;
  // Without a converter only the entity callback has run.
  if (converter == nullptr) return result;

  TFMatrix outer_saved{};
  TsgDXFConverter* outer = nullptr;
  // The outer converter's transform gets the view matrix in front for the time of the drawing;
  // Restore puts the saved transform back.
  if (converter_ != nullptr) {
    TFMatrix chain{};
    outer = converter_->GetMainConverter(chain);
    if (outer != nullptr) {
      outer_saved = outer->GetTransform3d();
      outer->SetTransform3d(MatXMat(viewMatrix_, outer_saved));
    }
  }

  TsgCADIterate* rec = converter->GetIterateRecord();
  TFMatrix iter_m = rec != nullptr ? rec->Matrix : TFMatrix{};
  converter->SetClipFlag(1);
  // Corners are reordered because the iteration matrix may flip them.
  converter->SetClipRect(NormalizedRect(TransRectCorners(paperBox_, iter_m)));

  // Layers frozen in this viewport are marked for the time the model is shown.
  std::vector<TsgDXFLayer*> marked;
  if (!frozenLayers_.empty()) {
    if (TsgDXFGroup* layers = converter->GetSection(csLayers)) {
      for (TsgDXFEntity* e : layers->Children()) {
        auto* layer = As<TsgDXFLayer>(e);
        if (layer == nullptr) continue;
        if (std::find(frozenLayers_.begin(), frozenLayers_.end(), layer->GetHandle()) != frozenLayers_.end()) {
          // The marks stay only while the model is shown; Restore clears each one.
          layer->SetState1(1);
          marked.push_back(layer);
        }
      }
    }
  }

  // Destructors run in reverse order, so the iteration record is restored when its block ends,
  // before procs.finish; the clip, layer marks and outer transform are undone only on return,
  // after finish, and also on early exit by exception.
  struct Restore {
    TsgDXFViewport* self;
    TsgDXFConverter* conv;
    TsgDXFConverter* outer;
    TFMatrix outer_saved;
    std::vector<TsgDXFLayer*>* marked;
    ~Restore() {
      self->drawing_ = 0;
      conv->SetClipRect(BadRect);
      conv->SetClipFlag(0);
      for (TsgDXFLayer* l : *marked) l->SetState1(0);
      if (outer != nullptr) outer->SetTransform3d(outer_saved);
    }
  } restore{this, converter, outer, outer_saved, &marked};

  TsgDXFLayout* model = converter->GetModelLayout();
  if (rec != nullptr) {
    TsgCADIterate saved = *rec;
    rec->Matrix = MatXMat(viewMatrix_, saved.Matrix);
    const TFMatrix& m = rec->Matrix;
    // The rotation flag is set when the upper 2×2 part has off-diagonal terms.
    rec->Rotated = m.M[0][1] != 0.0 || m.M[1][0] != 0.0;
    rec->Insert = nullptr;
    rec->XScale = 0.0f;
    rec->YScale = 0.0f;
    drawing_ = 1;
    struct RestoreRecord {
      TsgCADIterate* rec;
      TsgCADIterate saved;
      ~RestoreRecord() { *rec = saved; }
    } restore_record{rec, saved};
    if (model != nullptr) model->Iterate(converter, procs);
  } else {
    // Marked before iterating so that re-entry through the model is stopped.
    drawing_ = 1;
    if (model != nullptr) model->Iterate(converter, procs);
  }
  if (procs.finish) procs.finish(this);
  return result;
}

// ---------------------------------------------------------------------------------------------
// TsgDXFVport

void TsgDXFVport::Loaded(TsgDXFConverter* converter) { TsgDXFEntity::Loaded(converter); }

// A zero vector is stored as the default extrusion direction.
void TsgDXFVport::SetViewDirection(const TFPoint& p) { viewDirection_ = IsNotZeroFPoint(p) ? p : cnstExtrusion; }

}  // namespace quorvi

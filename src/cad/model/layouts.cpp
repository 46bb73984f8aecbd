/*
 * Layouts either show a foreign drawing, a converter owned through foreign_ whose current layout
 * supplies content and extents, or refer to a space block kept in the BLOCKS section, made on
 * demand by GetPaperSpaceBlock. Count, entity lookup, adding and clearing forward to whichever of
 * the two is present. Loaded stores the converter before DoExtents runs, and AddEntity depends on
 * that stored converter to make a missing space block. Iterate hands control to the space block,
 * or to the foreign drawing with the host converter's clip and insert settings lent to it for the
 * call.
 */
#include "cad/model/layouts.h"

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/inserts.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"
#include "cad/model/viewports.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFLayout);

TsgDXFLayout::TsgDXFLayout() = default;
TsgDXFLayout::~TsgDXFLayout() = default;

std::int32_t TsgDXFLayout::GetCount() { return spaceBlock_ != nullptr ? spaceBlock_->GetCount() : 0; }

TsgDXFEntity* TsgDXFLayout::GetEntity(std::int32_t index) {
  return spaceBlock_ != nullptr ? spaceBlock_->GetEntity(index) : nullptr;
}

void TsgDXFLayout::Loaded(TsgDXFConverter* converter) {
  converter_ = converter;
  DoExtents(converter);
  TsgDXFObjectEntity::Loaded(converter);
}

void TsgDXFLayout::AssignEntity(TsgDXFEntity* source) {
  TsgDXFObjectEntity::AssignEntity(source);
  // Besides what the base copies, only the name is taken: the source's space block, extents, kind
  // and foreign drawing are not.
  if (auto* src = As<TsgDXFLayout>(source)) name_ = src->name_;
}

bool TsgDXFLayout::AddEntity(TsgDXFEntity* entity) {
  // A foreign drawing takes the entity into its own FEntities block; the add fails when that block
  // is null.
  if (foreign_ != nullptr) {
    TsgDXFBlock* space = foreign_->FEntities();
    return space != nullptr && space->AddEntity(entity);
  }
  TsgDXFBlock* space = GetPaperSpaceBlock();
  return space != nullptr && space->AddEntity(entity);
}

TsgDXFBlock* TsgDXFLayout::GetPaperSpaceBlock() {
  // Without a converter no block can be made, so the result stays null and AddEntity returns
  // false.
  if (spaceBlock_ == nullptr && converter_ != nullptr) {
    TsgDXFGroup* blocks = converter_->GetSection(csBlocks);
    if (blocks == nullptr) return nullptr;
    auto* block = new TsgDXFBlock();
    block->SetConverter(converter_);
    block->SetIsLayout(true);
    // A layout named Layout1 gets the block name *[Layout1].
    block->SetName("*[" + name_ + "]");
    // A block the BLOCKS section refuses is deleted at once; spaceBlock_ stays null, so the next
    // call tries again.
    if (!blocks->AddEntity(block)) {
      delete block;
      return nullptr;
    }
    // The handle is taken only once the block is in BLOCKS.
    converter_->SetHandle(block);
    spaceBlock_ = block;
  }
  return spaceBlock_;
}

void TsgDXFLayout::SetPaperSpaceBlock(TsgDXFBlock* block) {
  // The old block loses its layout mark, so only the block now set carries it.
  if (spaceBlock_ != nullptr) spaceBlock_->SetIsLayout(false);
  spaceBlock_ = block;
  if (spaceBlock_ != nullptr) spaceBlock_->SetIsLayout(true);
}

void TsgDXFLayout::Clear() {
  if (spaceBlock_ != nullptr) spaceBlock_->Clear();
}

bool TsgDXFLayout::GetEmpty() {
  if (GetCount() > 0) return false;
  if (foreign_ != nullptr) {
    TsgDXFLayout* l = foreign_->GetCurrentLayout();
    // With a foreign drawing the layout is empty only when that drawing has no current layout or
    // its current layout is empty.
    return l == nullptr || l->GetEmpty();
  }
  return true;
}

bool TsgDXFLayout::GetIsModel() {
  // A layout with no converter counts as the model layout.
  return converter_ == nullptr || converter_->GetModelLayout() == this;
}

// Any drawing held before is destroyed by the move.
void TsgDXFLayout::SetForeignDrawing(std::unique_ptr<TsgDXFConverter> drawing) { foreign_ = std::move(drawing); }

namespace {
// True when the block holds an entity on a layer that is on, not frozen and not frozen in the
// viewport being drawn (its first state byte).
bool HasEntityOnShownLayer(TsgDXFBlock* block) {
  if (block == nullptr) return false;
  // Only the block's direct children are checked; inserts nested inside it are not followed.
  for (TsgDXFEntity* e : block->Children()) {
    TsgDXFLayer* l = e->GetLayer();
    if (l != nullptr && l->GetVisible() && !l->GetFrozen() && l->GetState1() == 0) return true;
  }
  return false;
}
}  // namespace

void TsgDXFLayout::DoExtents(TsgDXFConverter* converter) {
  if (foreign_ != nullptr) {
    kind_ = 0;
    TsgDXFLayout* l = foreign_->GetCurrentLayout();
    box_ = l != nullptr ? l->GetBox() : BadRect;
    return;
  }
  box_ = BadRect;
  // The box stays BadRect when there is no space block or nothing below is counted.
  TsgDXFBlock* space = spaceBlock_;
  if (space == nullptr) return;
  space->SetLoadedFlag(false);
  const std::int32_t pdmode = converter != nullptr ? converter->GetPointDisplayMode() : 0;
  for (TsgDXFEntity* e : space->Children()) {
    const TsgCADEnities kind = e->GetEntType();
    if (kind == ceEntity) continue;
    // With a non-zero point display mode, point entities are left out of the extents.
    if (kind == cePoint && pdmode != 0) continue;
    if (!e->GetVisibility()) continue;
    // Viewports count whatever the state of their layer.
    if (kind != ceViewport) {
      TsgDXFLayer* l = e->GetLayer();
      if (l != nullptr && (!l->GetVisible() || l->GetFrozen())) {
        // An insert on a layer that is only switched off still shows what its block holds on
        // layers that are on.
        const bool offOnly = !l->GetVisible() && !l->GetFrozen();
        auto* ins = As<TsgDXFInsert>(e);
        if (!(ins != nullptr && offOnly && HasEntityOnShownLayer(ins->GetBlock()))) continue;
      }
    }
    UnionFRect(box_, e->GetBox());
  }
}

void TsgDXFLayout::Iterate(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  // The record's insert, color and scales are cleared so the layout's content is not drawn as if
  // inside an insert.
  TsgCADIterate* it = converter != nullptr ? converter->GetIterateRecord() : nullptr;
  if (it != nullptr) {
    it->Insert = nullptr;
    it->Color = clByLayer;
    it->XScale = 0.0f;
    it->YScale = 0.0f;
  }
  if (foreign_ == nullptr) {
    if (spaceBlock_ != nullptr) spaceBlock_->Iterate(converter, procs);
    return;
  }
  TsgDXFConverter* fc = foreign_.get();
  // The whole record is saved so nothing the foreign iteration changes in it outlasts this call.
  const TsgCADIterate saved = it != nullptr ? *it : TsgCADIterate{};
  const std::uint8_t layout = fc->GetCurrentLayoutIndex();
  const TFRect clip = fc->GetClipRect();
  const std::uint8_t clipFlag = fc->GetClipFlag();
  const std::uint8_t enter = fc->GetEnterInserts();
  if (converter != nullptr) {
    fc->SetClipRect(converter->GetClipRect());
    fc->SetClipFlag(converter->GetClipFlag());
    fc->SetEnterInserts(converter->GetEnterInserts());
  }
  // The foreign drawing is always iterated at its layout index 0; its own index is put back
  // afterwards.
  fc->SetCurrentLayoutIndex(0);
  try {
    fc->Iterate(it, procs);
  } catch (...) {
    fc->SetCurrentLayoutIndex(layout);
    fc->SetClipRect(clip);
    fc->SetClipFlag(clipFlag);
    fc->SetEnterInserts(enter);
    if (it != nullptr) *it = saved;
    throw;
  }
  fc->SetCurrentLayoutIndex(layout);
  fc->SetClipRect(clip);
  fc->SetClipFlag(clipFlag);
  fc->SetEnterInserts(enter);
  if (it != nullptr) *it = saved;
}

}  // namespace quorvi

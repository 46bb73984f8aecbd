/*
 * Gives table items and groups their behaviour: pens and names copied through chained AssignEntity
 * calls, line-type dash patterns, layer flags and visibility, renaming and external-reference
 * lookup. Groups own an ordered child list with its box, deletion, ordering and viewport
 * numbering. A layer keeps the converter from its announcement. Renaming and container lookup go
 * through that converter's LAYER table.
 */
#include "cad/model/table_items.h"

#include <algorithm>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/tables.h"
#include "cad/model/viewports.h"
#include "cad/model/xrefs.h"
#include "platform/codepage.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFPenEntity);
SG_REGISTER_CLASS(TsgDXFPenTableItem);
SG_REGISTER_CLASS(TsgDXFLineType);
SG_REGISTER_CLASS(TsgDXFLayer);
SG_REGISTER_CLASS(TsgDXFBlockRecord);
SG_REGISTER_CLASS(TsgDXFGroup);

// --- TsgDXFPenEntity

void TsgDXFPenEntity::AssignEntity(TsgDXFEntity* source) {
  TsgDXFObjectEntity::AssignEntity(source);
  if (auto* src = As<TsgDXFPenEntity>(source)) pen_ = src->pen_;
}

// --- TsgDXFPenTableItem

std::string TsgDXFPenTableItem::EntName() {
  return name_.empty() ? TsgDXFEntity::EntName() : name_;
}

void TsgDXFPenTableItem::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenEntity::AssignEntity(source);
  if (auto* src = As<TsgDXFPenTableItem>(source)) {
    name_ = src->name_;
    itemFlags_ = src->itemFlags_;
  }
}

// --- TsgDXFLineType

TsgDXFLineType::TsgDXFLineType() : lines_(std::make_unique<TsgLines>()) {}
TsgDXFLineType::~TsgDXFLineType() = default;

void TsgDXFLineType::SetLineTypeScale(double value) {
  lineTypeScale_ = value;
  // The dash pattern gets the same scale, so its dashes follow the new value at once.
  lines_->SetScale(value);
}

void TsgDXFLineType::Loaded(TsgDXFConverter* converter) {
  TsgDXFPenTableItem::Loaded(converter);
  lines_->Loaded();
  // Cleared after the pattern is prepared, so whatever dashes the file gave it, this line type
  // draws solid.
  if (ascii_iequal(name_, "CONTINUOUS")) lines_->Clear();
}

void TsgDXFLineType::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenTableItem::AssignEntity(source);
  if (auto* src = As<TsgDXFLineType>(source)) lines_->Assign(*src->lines_);
}

// --- TsgDXFLayer

TsgLines* TsgDXFLayer::GetLines() {
  return lineType_ != nullptr ? lineType_->GetLines() : sgSolidLines();
}

void TsgDXFLayer::SetFrozen(bool value) {
  // The bit operations promote to int and are narrowed back; clearing frozen on flags 0x05 leaves
  // 0x04.
  itemFlags_ = static_cast<std::uint8_t>(value ? (itemFlags_ | kFrozenBit) : (itemFlags_ & ~kFrozenBit));
}

void TsgDXFLayer::SetLocked(bool value) {
  itemFlags_ = static_cast<std::uint8_t>(value ? (itemFlags_ | kLockedBit) : (itemFlags_ & ~kLockedBit));
}

void TsgDXFLayer::SetXrefLink(bool value) {
  itemFlags_ = static_cast<std::uint8_t>(value ? (itemFlags_ | kXrefBits) : (itemFlags_ & ~kXrefBits));
}

bool TsgDXFLayer::GetIsPlotting() const {
  if (ascii_iequal(name_, "DEFPOINTS")) return false;
  return plotting_ != 0;
}

void TsgDXFLayer::SetName(const std::string& name) {
  if (converter_ != nullptr) {
    TsgDXFTable* table = As<TsgDXFTable>(converter_->GetSection(csLayers));
    // A layer that is not (or no longer) an item of its drawing's LAYER table has no index
    // entry to keep in step: it is renamed directly.
    if (table != nullptr && table->IndexOf(this) >= 0) {
      // The table checks the new name and updates its index; when it refuses, the name stays
      // unchanged and the direct rename below is skipped.
      table->RenameItem(this, name);
      return;
    }
  }
  name_ = name;
}

void TsgDXFLayer::Loaded(TsgDXFConverter* converter) {
  TsgDXFPenTableItem::Loaded(converter);
  converter_ = converter;
  if (pen_.Color < 0) {
    // A negative index marks a layer switched off in the file; it keeps its colour.
    const int index = pen_.Color == INT32_MIN ? INT32_MAX : -pen_.Color;
    pen_.Color = IntToColor(index);
    visible_ = 0;
  }
}

void TsgDXFLayer::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenTableItem::AssignEntity(source);
  if (auto* src = As<TsgDXFLayer>(source)) {
    visible_ = src->visible_;
    state1_ = src->state1_;
    state2_ = src->state2_;
    // Read through GetIsPlotting, so a source named DEFPOINTS copies as not plotting, whatever its
    // flag.
    plotting_ = src->GetIsPlotting() ? 1 : 0;
  }
}

TsgDXFLayer* TsgDXFLayer::GetContainerLayer() {
  // Only a drawing loaded as an external reference has a container layer.
  if (converter_ == nullptr || converter_->GetXRefFlag() == 0) return nullptr;
  TsgDXFConverter* outer = converter_;
  // Guard against a chain of parents that loops back on itself.
  for (int guard = 0; outer->GetParentConverter() != nullptr && guard < 1024; ++guard)
    outer = outer->GetParentConverter();
  std::string wanted = name_;
  // Layer 0 keeps its bare name; any other takes the xref block's name as a prefix, so WALLS under
  // block PLAN is looked up as PLAN|WALLS.
  if (name_ != "0") {
    TsgDXFXref* xref = converter_->GetOwnerXref();
    if (xref != nullptr && xref->GetBlock() != nullptr) wanted = xref->GetBlock()->GetName() + "|" + name_;
  }
  TsgDXFTable* table = As<TsgDXFTable>(outer->GetSection(csLayers));
  return table != nullptr ? As<TsgDXFLayer>(table->FindEntByName(wanted)) : nullptr;
}

// --- TsgDXFGroup

TsgDXFGroup::~TsgDXFGroup() { FreeChildren(); }

void TsgDXFGroup::FreeChildren() {
  std::vector<TsgDXFEntity*> children;
  // Swapped out first, so while the children are being deleted the group's list is already empty.
  children.swap(children_);
  for (TsgDXFEntity* e : children) delete e;
}

TsgDXFEntity* TsgDXFGroup::GetEntity(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

void TsgDXFGroup::Loaded(TsgDXFConverter* converter) {
  TsgDXFObjectEntity::Loaded(converter);
  ApplyBox();
}

void TsgDXFGroup::ApplyBox() {
  box_ = BadRect;
  for (TsgDXFEntity* e : children_)
    if (e->GetVisibility()) UnionFRect(box_, e->GetBox());
}

bool TsgDXFGroup::DeleteEntity(TsgDXFEntity* entity, bool free) {
  auto it = std::find(children_.begin(), children_.end(), entity);
  if (it == children_.end()) return false;
  children_.erase(it);
  // The first-viewport pointer is cleared along with its child so it never outlives it.
  if (entity == firstViewport_) firstViewport_ = nullptr;
  if (free) delete entity;
  return true;
}

void TsgDXFGroup::Iterate(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  // Index-based: a procedure may not add children, but the list must not be walked by iterators
  // that a reallocation would invalidate.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Invoke(converter, procs);
}

void TsgDXFGroup::SortEntByHandle() {
  // Stable, so children with equal handles keep their current order.
  std::stable_sort(children_.begin(), children_.end(),
                   [](TsgDXFEntity* a, TsgDXFEntity* b) { return a->GetHandle() < b->GetHandle(); });
}

std::int32_t TsgDXFGroup::IndexOf(const TsgDXFEntity* entity) const {
  auto it = std::find(children_.begin(), children_.end(), entity);
  return it == children_.end() ? -1 : static_cast<std::int32_t>(it - children_.begin());
}

void TsgDXFGroup::NumberViewport(TsgDXFViewport* viewport) {
  ++viewportCounter_;
  viewport->SetViewportNumber(viewportCounter_);
  // The counter starts at -1, so the first viewport numbered gets 0 and becomes the first
  // viewport.
  if (viewportCounter_ == 0) firstViewport_ = viewport;
  // A later viewport with a lower handle swaps numbers with it and takes number 0: handles 20 then
  // 10 end with 10 as number 0 and 20 as number 1.
  if (firstViewport_ != nullptr && firstViewport_ != viewport &&
      viewport->GetHandle() < firstViewport_->GetHandle()) {
    const std::int32_t n = firstViewport_->GetViewportNumber();
    firstViewport_->SetViewportNumber(viewport->GetViewportNumber());
    viewport->SetViewportNumber(n);
    firstViewport_ = viewport;
  }
}

}  // namespace quorvi

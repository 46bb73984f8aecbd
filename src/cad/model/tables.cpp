#include "cad/model/tables.h"

#include "cad/model/converter.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/viewports.h"
#include "platform/codepage.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFTable);
SG_REGISTER_CLASS(TsgDXFSection);

bool TsgNameLess::operator()(const std::string& a, const std::string& b) const {
  return ascii_icompare(a, b) < 0;
}

// --- TsgDXFTable

bool TsgDXFTable::AddEntity(TsgDXFEntity* entity) {
  if (entity == nullptr || IsA<TsgDXFSeqend>(entity)) return false;
  if (auto* vp = As<TsgDXFViewport>(entity)) NumberViewport(vp);
  if (index_) index_->emplace(entity->EntName(), entity);  // a name already indexed stays with its item
  children_.push_back(entity);
  return true;
}

std::string TsgDXFTable::EntName() { return name_.empty() ? TsgDXFEntity::EntName() : name_; }

bool TsgDXFTable::DeleteEntity(TsgDXFEntity* entity, bool free) {
  if (entity != nullptr && index_ && IndexOf(entity) >= 0) RemoveFromIndex(entity->EntName(), entity);
  return TsgDXFGroup::DeleteEntity(entity, free);
}

void TsgDXFTable::AssignEntity(TsgDXFEntity* source) {
  TsgDXFObjectEntity::AssignEntity(source);
  if (auto* src = As<TsgDXFTable>(source)) {
    name_ = src->name_;
    // The copy's index names the copy's own items: an index pointing at the source's items
    // would hand out objects this table does not own.
    if (src->index_)
      RebuildIndex();
    else
      index_.reset();
  }
}

void TsgDXFTable::SetName(const std::string& name) {
  name_ = name;
  if (!name.empty() && name != "ENTITIES" && name != "HEADER") {
    if (!index_) RebuildIndex();
  } else {
    index_.reset();
  }
}

void TsgDXFTable::RebuildIndex() {
  index_ = std::make_unique<TsgNameIndex>();
  for (TsgDXFEntity* e : children_) index_->emplace(e->EntName(), e);
}

TsgDXFEntity* TsgDXFTable::FindEntByName(const std::string& name) {
  if (index_) {
    auto it = index_->find(name);
    // An item renamed after it was indexed (readers name blocks late) is still found by its
    // current name; an entry whose item has changed its name does not answer for the old one.
    if (it != index_->end() && ascii_iequal(it->second->EntName(), name)) return it->second;
  }
  for (TsgDXFEntity* e : children_)
    if (ascii_iequal(e->EntName(), name)) return e;
  return nullptr;
}

void TsgDXFTable::RemoveFromIndex(const std::string& name, TsgDXFEntity* entity) {
  if (!index_) return;
  auto it = index_->find(name);
  // Only the item's own entry: another item of the same name keeps being found.
  if (it != index_->end() && it->second == entity) {
    index_->erase(it);
    return;
  }
  // An item renamed behind the table's back is indexed under its old name; that entry must not
  // outlive the item.
  for (auto i = index_->begin(); i != index_->end();) {
    if (i->second == entity)
      i = index_->erase(i);
    else
      ++i;
  }
}

bool TsgDXFTable::RenameItem(TsgDXFPenTableItem* item, const std::string& newName) {
  if (item == nullptr) return false;
  if (index_) {
    auto taken = index_->find(newName);
    if (taken != index_->end()) return false;
    auto own = index_->find(item->GetName());
    if (own == index_->end() || own->second != item) return false;
    index_->erase(own);
    index_->emplace(newName, item);
  }
  item->TsgDXFPenTableItem::SetName(newName);
  return true;
}

// --- TsgDXFSection

bool TsgDXFSection::AddEntity(TsgDXFEntity* entity) {
  if (IsA<TsgDXFLayout>(entity) || IsA<TsgDXFSortEntsTable>(entity)) return true;
  return TsgDXFTable::AddEntity(entity);
}

void TsgDXFSection::Loaded(TsgDXFConverter* converter) { TsgDXFGroup::Loaded(converter); }

}  // namespace quorvi

// Tables and sections: ordered lists of table items (layers, line types, styles, ...), optionally
// indexed by name. The name index folds ASCII letters only, so CP949 names never collide by case.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "cad/model/entity.h"
#include "cad/model/table_items.h"

namespace quorvi {

// Case-insensitive order of names (single-byte ASCII letters folded; other bytes compared as is).
struct TsgNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// The name index of a table: name -> item, one entry per name.
using TsgNameIndex = std::map<std::string, TsgDXFEntity*, TsgNameLess>;

class TsgDXFTable : public TsgDXFGroup {
  SG_CLASS(TsgDXFTable, TsgDXFGroup)
 public:
  bool GetComplex() override { return true; }
  // A sequence end is refused; viewports are numbered; a named table indexes the item's EntName.
  bool AddEntity(TsgDXFEntity* entity) override;
  // The table's name; the class's display name when the name is empty.
  std::string EntName() override;
  // Tables have no box.
  void ApplyBox() override {}
  // Removes the entity's own index entry first, then the group's delete.
  bool DeleteEntity(TsgDXFEntity* entity, bool free) override;
  // The object-entity copy and the name; the copy indexes its own children.
  void AssignEntity(TsgDXFEntity* source) override;

  const std::string& GetName() const { return name_; }
  // A name other than "", "ENTITIES" and "HEADER" gives the table a name index.
  void SetName(const std::string& name);
  // The item of that name (ASCII letters compared without case), or none.
  TsgDXFEntity* FindEntByName(const std::string& name);
  // Renames an item, keeping the index in step; false (nothing changed) when the new name is
  // taken by another item or the item is not indexed under its current name.
  bool RenameItem(TsgDXFPenTableItem* item, const std::string& newName);
  // Removes the index entry of `name` when it belongs to `entity`.
  void RemoveFromIndex(const std::string& name, TsgDXFEntity* entity);
  bool HasNameIndex() const { return index_ != nullptr; }
  // Builds the name index again from the children (when the table keeps one).
  void ReindexChildren() {
    if (index_) RebuildIndex();
  }
  const TsgNameIndex* NameIndex() const { return index_.get(); }

 protected:
  void RebuildIndex();

  std::string name_;
  std::unique_ptr<TsgNameIndex> index_;
};

class TsgDXFSection : public TsgDXFTable {
  SG_CLASS(TsgDXFSection, TsgDXFTable)
 public:
  // Layouts and sort-ents tables are answered true without being added.
  bool AddEntity(TsgDXFEntity* entity) override;
  // Sections keep no handle.
  void ChangeHandle(TsgDXFConverter*) override {}
  void Loaded(TsgDXFConverter* converter) override;
};

}  // namespace quorvi

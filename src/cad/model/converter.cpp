/*
 * Holds one drawing's whole model: the TABLES and BLOCKS sections with the named tables inside
 * them, a list of layouts whose space blocks hold the entities, sort tables, view state and the
 * raw source bytes a reader works through. Readers call SetLoading(true), fill the model through
 * the ByName lookups, SetHandle and Loads, then SetLoading(false), which runs FinalizeSections so
 * the standard line types, styles and every table exist. Layout 0 is the model layout and layout 1
 * the first paper layout; Clear and CleaningLayouts never remove those two. Section pointers such
 * as layers_ point at children of tables_, so Clear nulls them after freeing those children.
 * Release defers destruction while loading, and SetLoading(false) then frees the object.
 */
#include "cad/model/converter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <iterator>
#include <map>

#include "cad/model/blocks.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/base_polyline.h"
#include "cad/model/splines.h"
#include "cad/model/images.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"
#include "cad/model/text_style.h"
#include "cad/model/viewports.h"
#include "cad/model/xrefs.h"
#include "platform/codepage.h"

namespace quorvi {

// Indexed by TConvSection value, so the order must follow the enum: index 2 (ENTITIES) names the
// current space block, not a table.
const char* const cnstSectionNames[11] = {"TABLES", "BLOCKS",       "ENTITIES", "LTYPE",       "LAYERS",   "STYLE",
                                          "DIMSTYLE", "BLOCK_RECORD", "VPORTS", "MLINESTYLES", "IMAGEDEFS"};

// Value-initialised, so every field takes the default given in TsgHeadVarStruct; HeadVarStructInit
// copies it into each new converter.
const TsgHeadVarStruct cnstDefHeadVarStruct{};

// Process-wide settings copied by each converter's constructor; changing them later affects only
// converters built afterwards.
std::int32_t iCurrentNumberOfSplineParts = 24;
std::int32_t iCurrentNumberOfCircleParts = 47;
bool bUseSHXFonts = false;
bool bSearchSHXPaths = false;
std::string sSHXSearchPath;

namespace {

// Folders the platform's SHX search finds; this port keeps its SHX fonts in the configured path.
std::vector<std::string> PlatformSHXFolders() { return {}; }

// Joins the platform folders (when bSearchSHXPaths is set) and sSHXSearchPath into one list in
// which each entry ends with ';'. Example: with no platform folders and sSHXSearchPath ";a;;b",
// collapsing ";;" gives ";a;b", dropping the leading ';' gives "a;b", and the final step gives
// "a;b;". An empty result stays empty and gets no ';'.
std::string BuildSHXSearchPath() {
  std::string path;
  if (bSearchSHXPaths)
    for (const std::string& folder : PlatformSHXFolders()) path += folder + ";";
  path += sSHXSearchPath;
  // Each pass removes one ';' of the first doubled pair, so runs such as ";;;" shrink until no
  // empty entry is left.
  for (auto pos = path.find(";;"); pos != std::string::npos; pos = path.find(";;")) path.erase(pos, 1);
  if (!path.empty() && path.front() == ';') path.erase(0, 1);
  if (!path.empty() && path.back() != ';') path += ';';
  return path;
}

}  // namespace

// A function-local static, built on first call; shared by every converter in the process.
std::vector<TsgDXFConverter*>& TsgDXFConverter::LoadingXRefConverters() {
  static std::vector<TsgDXFConverter*> list;
  return list;
}

// --- construction and life

TsgDXFConverter::TsgDXFConverter(const std::string& name) {
  // Order matters below: the sections and tables exist before the layouts, and both layouts are
  // added before Initialize, so index 0 is the unnamed model layout and index 1 is "Layout1".
  vertexChildren_ = 1;
  clipTestMode_ = 0;
  refCount_ = 1;
  tables_ = new TsgDXFSection();
  blocks_ = new TsgDXFSection();
  mlineStyles_ = new TsgDXFTable();
  splineParts_ = iCurrentNumberOfSplineParts;
  circleParts_ = iCurrentNumberOfCircleParts;
  defaultLayoutIndex_ = -1;
  transform3d_ = IdentityMat();
  parent_ = nullptr;
  imageDefs_ = new TsgDXFTable();
  AddLayout(new TsgDXFLayout());
  auto* paper = new TsgDXFLayout();
  paper->SetName("Layout1");
  AddLayout(paper);
  Initialize(name);
  clipRect_ = BadRect;
  viewTwist_ = IdentityMat();
  shxSearchPath_ = BuildSHXSearchPath();
  // The font list is built from the search path computed just above, so shxSearchPath_ must be set
  // first.
  shxFonts_ = std::make_unique<TsgSHXFontList>(shxSearchPath_, cnstDefaultSHXFont);
  useSHXFonts_ = bUseSHXFonts;
  normalOrientation_ = 1;
  HeadVarStructInit();
}

TsgDXFConverter::~TsgDXFConverter() {
  // Clear runs first, while every section and layout still exists, because it empties them through
  // their own pointers; only then are the containers themselves freed.
  Clear();
  status_ = stDestroying;
  FreeSource();
  delete tables_;
  tables_ = nullptr;
  delete blocks_;
  blocks_ = nullptr;
  delete mlineStyles_;
  mlineStyles_ = nullptr;
  delete imageDefs_;
  imageDefs_ = nullptr;
  xrefs_.clear();
  // Deleting root_ after tables_ and blocks_ is possible because Clear has already taken those two
  // out of root_'s children.
  delete root_;
  root_ = nullptr;
  for (TsgDXFLayout* l : layouts_) delete l;
  layouts_.clear();
  for (TsgDXFSortEntsTable* t : sortEnts_) delete t;
  sortEnts_.clear();
}

// Makes the root section only once; the name is not used here.
void TsgDXFConverter::Initialize(const std::string&) {
  if (root_ == nullptr) root_ = new TsgDXFSection();
}

// LTYPE to VPORTS are indexes 3 to 8, so this loop makes exactly those six tables, each through
// NewTable and so inside TABLES.
void TsgDXFConverter::InitializeSections() {
  for (int s = csLTypes; s <= csVPorts; ++s)
    if (GetSection(s) == nullptr) SetSection(static_cast<TConvSection>(s), NewTable());
  if (root_ != nullptr) {
    // Both IndexOf checks keep a second call from adding TABLES or BLOCKS to the root twice.
    if (root_->IndexOf(tables_) < 0) root_->Children().push_back(tables_);
    if (root_->IndexOf(blocks_) < 0) root_->Children().push_back(blocks_);
  }
  for (int s = csTables; s <= csVPorts; ++s) {
    if (s == csEntities) continue;
    // Only groups that are tables get a name; index 2 is skipped because it is the current space
    // block.
    if (auto* t = As<TsgDXFTable>(GetSection(s))) t->SetName(cnstSectionNames[s]);
  }
}

void TsgDXFConverter::HeadVarStructInit() { headVar_ = cnstDefHeadVarStruct; }

// Keeps the first two layouts, emptied, and frees every later one; the loading state, if set,
// survives the clear so a reader can refill the model.
void TsgDXFConverter::Clear() {
  const TConvStatus previous = status_;
  status_ = stClearing;
  loadedCount_ = 0;
  if (!layouts_.empty()) layouts_[0]->Clear();
  if (layouts_.size() > 1) layouts_[1]->Clear();
  while (layouts_.size() > 2) {
    delete layouts_.back();
    layouts_.pop_back();
  }
  // The space blocks are children of BLOCKS and go with them; the layouts make new ones on next use.
  for (TsgDXFLayout* l : layouts_) l->SetPaperSpaceBlock(nullptr);
  xrefs_.clear();
  if (blocks_ != nullptr) {
    std::vector<TsgDXFEntity*> children;
    // The children are swapped out before being freed, so while each one is deleted its group is
    // already empty and reindexed and cannot hand out a freed child.
    children.swap(blocks_->Children());
    blocks_->ReindexChildren();
    for (TsgDXFEntity* e : children) delete e;
  }
  if (tables_ != nullptr) {
    std::vector<TsgDXFEntity*> children;
    children.swap(tables_->Children());
    tables_->ReindexChildren();
    for (TsgDXFEntity* e : children) delete e;
  }
  // Nothing may point into what was just freed.
  ltypes_ = layers_ = styles_ = dimStyles_ = blockRecords_ = vports_ = nullptr;
  activeVPort_ = nullptr;
  iterate_ = nullptr;
  for (TsgDXFSortEntsTable* t : sortEnts_) delete t;
  sortEnts_.clear();
  if (root_ != nullptr) {
    auto& rc = root_->Children();
    // TABLES and BLOCKS are kept; anything else under the root, such as a table EnsureTable put
    // there, is freed.
    rc.erase(std::remove_if(rc.begin(), rc.end(),
                            [this](TsgDXFEntity* e) { return e == tables_ || e == blocks_; }),
             rc.end());
    std::vector<TsgDXFEntity*> rest;
    rest.swap(rc);
    for (TsgDXFEntity* e : rest) delete e;
  }
  auto& loading = LoadingXRefConverters();
  // A cleared converter is no longer loading an external reference, so it leaves the shared list.
  loading.erase(std::remove(loading.begin(), loading.end(), this), loading.end());
  status_ = previous == stLoading ? stLoading : stDefault;
}

void TsgDXFConverter::Release() {
  // A count already at 0 stays at 0, so an extra Release still reaches the free below.
  if (refCount_ > 0) --refCount_;
  if (refCount_ > 0) return;
  if (status_ == stLoading) {
    // Freeing it now would pull the drawing from under the reader; it goes when loading ends.
    StopLoading();
    // SetLoading(false) checks this flag and deletes the converter at the end of the load.
    releasedWhileLoading_ = true;
    return;
  }
  delete this;
}

// --- sections and tables

TsgDXFGroup* TsgDXFConverter::GetSection(TConvSection section) {
  // csEntities is resolved each time through the current layout, so its result changes with
  // SetCurrentLayoutIndex.
  switch (section) {
    case csTables: return tables_;
    case csBlocks: return blocks_;
    case csEntities: return FEntities();
    case csLTypes: return ltypes_;
    case csLayers: return layers_;
    case csStyles: return styles_;
    case csDimStyles: return dimStyles_;
    case csBlockRecords: return blockRecords_;
    case csVPorts: return vports_;
    case csMLineStyles: return mlineStyles_;
    case csImageDefs: return imageDefs_;
  }
  return nullptr;
}

TsgDXFBlock* TsgDXFConverter::FEntities() {
  TsgDXFLayout* layout = GetCurrentLayout();
  return layout != nullptr ? layout->GetPaperSpaceBlock() : nullptr;
}

TsgDXFLayout* TsgDXFConverter::GetCurrentLayout() {
  // An out-of-range index falls back to the model layout instead of failing; none only when there
  // are no layouts.
  if (currentLayout_ < layouts_.size()) return layouts_[currentLayout_];
  return layouts_.empty() ? nullptr : layouts_[0];
}

std::int32_t TsgDXFConverter::GetCount(TConvSection section) {
  TsgDXFGroup* g = GetSection(section);
  return g != nullptr ? g->GetCount() : 0;
}

// A group of the wrong kind is ignored without any change, while nullptr clears the slot.
// csEntities, csMLineStyles and csImageDefs cannot be replaced here.
void TsgDXFConverter::SetSection(TConvSection section, TsgDXFGroup* group) {
  switch (section) {
    case csTables:
      if (group == nullptr || IsA<TsgDXFSection>(group)) tables_ = static_cast<TsgDXFSection*>(group);
      break;
    case csBlocks:
      if (group == nullptr || IsA<TsgDXFSection>(group)) blocks_ = static_cast<TsgDXFSection*>(group);
      break;
    case csLTypes:
    case csLayers:
    case csStyles:
    case csDimStyles:
    case csBlockRecords:
    case csVPorts: {
      if (group != nullptr && !IsA<TsgDXFTable>(group)) break;
      auto* t = static_cast<TsgDXFTable*>(group);
      if (section == csLTypes) ltypes_ = t;
      else if (section == csLayers) layers_ = t;
      else if (section == csStyles) styles_ = t;
      else if (section == csDimStyles) dimStyles_ = t;
      else if (section == csBlockRecords) blockRecords_ = t;
      else vports_ = t;
      break;
    }
    default:
      break;
  }
}

TsgDXFEntity* TsgDXFConverter::NewEntity(TsgDXFGroup* owner, const TsgClassInfo& cls) {
  // Without a factory nothing is made and nothing is added.
  if (cls.create == nullptr) return nullptr;
  TsgDXFEntity* e = cls.create();
  // With no owner the new object is returned unowned; the caller must then own it.
  if (owner != nullptr && !owner->AddEntity(e)) {
    delete e;
    return nullptr;
  }
  return e;
}

TsgDXFTable* TsgDXFConverter::NewTable() {
  return static_cast<TsgDXFTable*>(NewEntity(tables_, TsgDXFTable::StaticClass()));
}

// Returns the existing part when it is a table; otherwise makes one and stores it in that slot, so
// later GetSection calls find it.
TsgDXFTable* TsgDXFConverter::EnsureTable(TConvSection section) {
  if (auto* t = As<TsgDXFTable>(GetSection(section))) return t;
  TsgDXFTable* t = NewTable();
  // NewTable yields none when TABLES refuses the table; the root then owns it, and Clear frees it
  // with the root's other children.
  if (t == nullptr) {
    // TABLES was taken away; the table then belongs to the root section.
    t = new TsgDXFTable();
    if (root_ == nullptr) root_ = new TsgDXFSection();
    root_->Children().push_back(t);
  }
  SetSection(section, t);
  return t;
}

// blocks_ is used without a null check, so this needs the BLOCKS section to exist.
TsgDXFBlock* TsgDXFConverter::GetBlock(std::int32_t i) { return As<TsgDXFBlock>(blocks_->GetEntity(i)); }
TsgDXFEntity* TsgDXFConverter::GetEntity(std::int32_t i) {
  TsgDXFBlock* b = FEntities();
  return b != nullptr ? b->GetEntity(i) : nullptr;
}
TsgDXFLayer* TsgDXFConverter::GetLayer(std::int32_t i) {
  return layers_ != nullptr ? As<TsgDXFLayer>(layers_->GetEntity(i)) : nullptr;
}
TsgDXFLineType* TsgDXFConverter::GetLType(std::int32_t i) {
  return ltypes_ != nullptr ? As<TsgDXFLineType>(ltypes_->GetEntity(i)) : nullptr;
}
TsgDXFStyle* TsgDXFConverter::GetStyle(std::int32_t i) {
  return styles_ != nullptr ? As<TsgDXFStyle>(styles_->GetEntity(i)) : nullptr;
}
TsgDXFImageDef* TsgDXFConverter::GetImageDef(std::int32_t i) {
  return imageDefs_ != nullptr ? As<TsgDXFImageDef>(imageDefs_->GetEntity(i)) : nullptr;
}

// --- lookups by name

TsgDXFLayer* TsgDXFConverter::LayerByName(const std::string& name) {
  // Creates the LAYERS table if needed, then returns the layer of that exact name, making and
  // announcing a new one when it is missing; none only when the table refuses it.
  TsgDXFTable* table = EnsureTable(csLayers);
  if (auto* found = As<TsgDXFLayer>(table->FindEntByName(name))) return found;
  auto* layer = new TsgDXFLayer();
  layer->SetName(name);
  layer->Loaded(this);
  if (!table->AddEntity(layer)) {
    delete layer;
    return nullptr;
  }
  return layer;
}

TsgDXFStyle* TsgDXFConverter::StyleByName(const std::string& name) {
  // Style names are keyed in upper case, and an empty name means "STANDARD"; so "standard",
  // "Standard" and "" all reach one style.
  const std::string key = name.empty() ? std::string("STANDARD") : ascii_upper(name);
  TsgDXFTable* table = EnsureTable(csStyles);
  if (auto* found = As<TsgDXFStyle>(table->FindEntByName(key))) return found;
  auto* style = new TsgDXFStyle();
  style->SetName(key);
  style->Loaded(this);
  if (!table->AddEntity(style)) {
    delete style;
    return nullptr;
  }
  return style;
}

TsgDXFDimensionStyle* TsgDXFConverter::DimensionStyleByName(const std::string& name) {
  TsgDXFTable* table = EnsureTable(csDimStyles);
  if (auto* found = As<TsgDXFDimensionStyle>(table->FindEntByName(name))) return found;
  auto* style = new TsgDXFDimensionStyle();
  // The name is set through the pen table item base and matched as given, with no case change.
  style->TsgDXFPenTableItem::SetName(name);
  style->Loaded(this);
  if (!table->AddEntity(style)) {
    delete style;
    return nullptr;
  }
  return style;
}

// Unlike the other lookups, this one never creates a line type or a table.
TsgDXFLineType* TsgDXFConverter::LTypeByName(const std::string& name) {
  return ltypes_ != nullptr ? As<TsgDXFLineType>(ltypes_->FindEntByName(name)) : nullptr;
}

TsgDXFBlock* TsgDXFConverter::BlockByName(const std::string& name) {
  return blocks_ != nullptr ? As<TsgDXFBlock>(blocks_->FindEntByName(name)) : nullptr;
}

// A linear scan of BLOCK_RECORD; the first record with the handle wins and its name comes back in
// upper case. An empty string means no table or no match.
std::string TsgDXFConverter::BlockRecordNameByHandle(std::uint64_t handle) {
  if (blockRecords_ == nullptr) return {};
  for (TsgDXFEntity* e : blockRecords_->Children())
    if (e->GetHandle() == handle)
      if (auto* item = As<TsgDXFPenTableItem>(e)) return ascii_upper(item->GetName());
  return {};
}

// --- entities and handles

void TsgDXFConverter::Loads(TsgDXFEntity* entity) {
  if (entity == nullptr) return;
  entity->Loaded(this);
  ++loadedCount_;
}

// A handle of 0 means none yet: the entity gets the next handle after the highest seen, e.g.
// highest 0x20 gives 0x21. A handle read from a file only raises the highest, so later new handles
// never reuse it.
void TsgDXFConverter::SetHandle(TsgDXFEntity* entity) {
  if (entity == nullptr) return;
  const std::uint64_t h = entity->GetHandle();
  if (h == 0) {
    ++maxHandle_;
    entity->SetHandle(maxHandle_);
  } else if (h > maxHandle_) {
    maxHandle_ = h;
  }
}

// Only the current layout's space block is searched; an entity in another block is not found here.
bool TsgDXFConverter::DeleteEntity(TsgDXFEntity* entity, bool free) {
  TsgDXFBlock* space = FEntities();
  if (space == nullptr || space->GetCount() == 0) return false;
  return space->TsgDXFGroup::DeleteEntity(entity, free);
}

// Fails and frees nothing when the block is not in BLOCKS.
bool TsgDXFConverter::DeleteBlock(TsgDXFBlock* block, bool free) {
  if (ExtractFromTable(blocks_, block) == nullptr) return false;
  for (TsgDXFLayout* l : layouts_)
    if (l->SpaceBlockIfAny() == block) l->SetPaperSpaceBlock(nullptr);
  if (free) {
    // Inserts of the freed block keep its name, pending, instead of a reference to freed memory:
    // they show nothing until a block of that name comes back.
    for (TsgDXFEntity* b : blocks_->Children())
      if (auto* owner = As<TsgDXFBlock>(b))
        for (TsgDXFEntity* e : owner->Children())
          if (auto* ins = As<TsgDXFInsert>(e); ins != nullptr && ins->GetBlock() == block) {
            ins->SetBlock(nullptr);
            ins->SetPendingBlockName(block->GetName());
            ins->Loaded(this);  // its box goes with the block
          }
    delete block;
  }
  return true;
}

// Removes the entity from its group without freeing it and hands it back to the caller, who now
// owns it; none when the group is empty or does not hold it.
TsgDXFEntity* TsgDXFConverter::ExtractFromTable(TsgDXFGroup* group, TsgDXFEntity* entity) {
  if (group == nullptr || group->GetCount() == 0 || entity == nullptr) return nullptr;
  if (group->IndexOf(entity) < 0) return nullptr;
  // Every index entry of the entity goes, whatever its class: an entry left behind would hand
  // out the entity after its new owner has freed it.
  if (auto* table = As<TsgDXFTable>(group)) table->RemoveFromIndex(entity->EntName(), entity);
  group->TsgDXFGroup::DeleteEntity(entity, false);
  if (entity == activeVPort_) activeVPort_ = nullptr;  // the next use makes a new one
  return entity;
}

// Walks the current space block only, with the record reset to no insert, colour by layer and zero
// scales before the walk.
void TsgDXFConverter::Iterate(TsgCADIterate* record, const TsgInvokeProcs& procs) {
  // The record is the caller's: it is current for the walk only, so that no later Invoke finds
  // a record that has gone out of scope.
  struct RestoreRecord {
    TsgDXFConverter* self;
    TsgCADIterate* previous;
    // The destructor runs on every exit, exceptions included, so the previous record always
    // returns.
    ~RestoreRecord() { self->iterate_ = previous; }
  } restore{this, iterate_};
  iterate_ = record;
  if (record != nullptr) {
    record->Insert = nullptr;
    record->Color = clByLayer;
    record->XScale = 0.0f;
    record->YScale = 0.0f;
  }
  if (TsgDXFBlock* space = FEntities()) space->Iterate(this, procs);
}

// --- layouts

std::int32_t TsgDXFConverter::AddLayout(TsgDXFLayout* layout) {
  // Returns the new layout's index; the converter owns the layout from now on.
  layout->SetConverter(this);
  layouts_.push_back(layout);
  return static_cast<std::int32_t>(layouts_.size()) - 1;
}

// Sorts a layout read from a file by its space block's name: "*MODEL_SPACE" replaces layout 0,
// "*PAPER_SPACE" replaces layout 1, and any other layout is appended. All but the model layout are
// given kind 2.
void TsgDXFConverter::AddACADLayout(TsgDXFLayout* layout) {
  layout->SetConverter(this);
  TsgDXFBlock* space = layout->SpaceBlockIfAny();
  const std::string blockName = space != nullptr ? ascii_upper(space->GetName()) : std::string();
  if (blockName == "*MODEL_SPACE") {
    ReplaceLayout(0, layout);
  } else if (blockName == "*PAPER_SPACE") {
    layout->SetKind(2);
    ReplaceLayout(1, layout);
  } else {
    layout->SetKind(2);
    layouts_.push_back(layout);
  }
}

// An index outside the list appends the layout instead of replacing one.
void TsgDXFConverter::ReplaceLayout(std::int32_t index, TsgDXFLayout* layout) {
  if (index >= 0 && static_cast<std::size_t>(index) < layouts_.size()) {
    TsgDXFLayout* old = layouts_[static_cast<std::size_t>(index)];
    // Replacing a layout with itself would free it, so this returns first.
    if (old == layout) return;
    // The new layout takes over the old one's space block, with what was read into it so far;
    // a block of its own stays in BLOCKS and only names the layout.
    layout->TakeSpaceBlock(old->SpaceBlockIfAny());
    // The old layout lets go of the block before it is freed, so the block is not freed with it.
    old->TakeSpaceBlock(nullptr);
    delete old;
    layouts_[static_cast<std::size_t>(index)] = layout;
  } else {
    layouts_.push_back(layout);
  }
}

// Later layouts move down by one, so the first paper layout becomes index 0.
void TsgDXFConverter::DeleteModelLayout() {
  if (layouts_.empty()) return;
  delete layouts_[0];
  layouts_.erase(layouts_.begin());
}

void TsgDXFConverter::DeletePaperLayout() {
  if (layouts_.size() < 2) return;
  delete layouts_[1];
  layouts_.erase(layouts_.begin() + 1);
}

TsgDXFLayout* TsgDXFConverter::GetModelLayout() { return layouts_.empty() ? nullptr : layouts_[0]; }

TsgDXFLayout* TsgDXFConverter::GetLayout(std::int32_t i) {
  if (i < 0 || static_cast<std::size_t>(i) >= layouts_.size()) return nullptr;
  return layouts_[static_cast<std::size_t>(i)];
}

std::int32_t TsgDXFConverter::GetDefaultLayoutIndex() {
  // Computed once and cached: a nonzero TileMode, or fewer than two layouts, picks the model
  // layout (0); otherwise the first paper layout (1).
  if (defaultLayoutIndex_ < 0) defaultLayoutIndex_ = (headVar_.TileMode != 0 || layouts_.size() < 2) ? 0 : 1;
  return defaultLayoutIndex_;
}

void TsgDXFConverter::CleaningLayouts(bool deletePaper) {
  // Walks down from the last layout to index 2, so erasing one never shifts a layout that is still
  // to be checked; layouts 0 and 1 are never erased here.
  for (std::size_t i = layouts_.size(); i-- > 2;) {
    if (layouts_[i]->GetEmpty()) {
      delete layouts_[i];
      layouts_.erase(layouts_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (deletePaper) DeletePaperLayout();
  // The current index may point past the shortened list, so it falls back to the model layout.
  if (currentLayout_ >= layouts_.size()) currentLayout_ = 0;
}

// --- sorting

void TsgDXFConverter::AddSortEntsTable(TsgDXFSortEntsTable* table) {
  if (table == nullptr) return;
  // A table announced again stays one entry: it would otherwise be applied (and freed) twice.
  if (std::find(sortEnts_.begin(), sortEnts_.end(), table) == sortEnts_.end()) sortEnts_.push_back(table);
}

// Without sort tables the current space is ordered by depth; otherwise each table reorders the
// block its owner handle names, and tables whose owner record is not found are skipped.
void TsgDXFConverter::SortEntities() {
  if (sortEnts_.empty()) {
    SortEntitiesInZDepth();
    return;
  }
  for (TsgDXFSortEntsTable* table : sortEnts_) {
    const std::string owner = BlockRecordNameByHandle(table->GetOwnerHandle());
    if (owner.empty()) continue;
    TsgDXFBlock* block = nullptr;
    if (owner == "*MODEL_SPACE") {
      if (TsgDXFLayout* l = GetModelLayout()) block = l->GetPaperSpaceBlock();
    } else if (owner == "*PAPER_SPACE") {
      if (layouts_.size() >= 2) block = layouts_[1]->GetPaperSpaceBlock();
    } else {
      block = BlockByName(owner);
    }
    if (block != nullptr) SortEntitiesByHandle(table, block);
  }
}

// Entities are grouped by handle, each pair (entity handle, sort handle) moves the first entity
// with that handle into the sort handle's slot, and the block is rebuilt in ascending slot order.
// Example: handles 10, 20, 30 and the pair (10, 25) put entity 10 in slot 25, giving 20, 10, 30.
void TsgDXFConverter::SortEntitiesByHandle(TsgDXFSortEntsTable* table, TsgDXFBlock* block) {
  if (table == nullptr || block == nullptr || block->GetCount() < 2) return;
  // Slots by handle, each an ordered list; a map keeps them in ascending handle order whatever
  // the range of the handles.
  std::map<std::uint64_t, std::vector<TsgDXFEntity*>> slots;
  for (TsgDXFEntity* e : block->Children()) slots[e->GetHandle()].push_back(e);
  const auto& ents = table->EntityHandles();
  const auto& sorts = table->SortHandles();
  // Pairs beyond the shorter list have no partner and are ignored.
  const std::size_t n = std::min(ents.size(), sorts.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t eh = ents[i], sh = sorts[i];
    // Handle 0, or a pair that sorts an entity to its own handle, changes nothing.
    if (eh == 0 || eh == sh) continue;
    auto from = slots.find(eh);
    if (from == slots.end()) continue;
    auto& list = from->second;
    auto it = std::find_if(list.begin(), list.end(), [eh](TsgDXFEntity* e) { return e->GetHandle() == eh; });
    if (it == list.end()) continue;
    TsgDXFEntity* moved = *it;
    list.erase(it);
    // operator[] makes the slot when the sort handle belongs to no entity.
    slots[sh].push_back(moved);
  }
  auto& children = block->Children();
  children.clear();
  for (auto& [handle, list] : slots) children.insert(children.end(), list.begin(), list.end());
}

void TsgDXFConverter::SortEntitiesInZDepth() {
  TsgDXFBlock* space = FEntities();
  // Fewer than two entities cannot be reordered.
  if (space == nullptr || space->GetCount() < 2) return;
  auto& children = space->Children();
  auto meanZ = [](TsgDXFEntity* e) {
    const TFRect b = e->GetBox();
    return (b.TopLeft.Z + b.BottomRight.Z) / 2;
  };
  const double z0 = meanZ(children.front());
  bool differs = false;
  for (TsgDXFEntity* e : children)
    if (std::fabs(meanZ(e) - z0) > 1e-6) differs = true;
  // When every box centre lies within 1e-6 of the first one's depth, the order is left as drawn.
  if (!differs) return;
  std::vector<std::pair<double, TsgDXFEntity*>> keyed;
  keyed.reserve(children.size());
  for (TsgDXFEntity* e : children) {
    const TFRect b = e->GetBox();
    // The sum of the two depths keeps the order of their means without the division.
    keyed.emplace_back(b.TopLeft.Z + b.BottomRight.Z, e);
  }
  // Stable, on the exact sums: entities in one plane keep their drawing order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) children[i] = keyed[i].second;
}

// --- loading and source

void TsgDXFConverter::SetLoading(bool loading, const char* position) {
  // The budget is reset only on entering the loading state, not when loading is set again during a
  // load.
  if (loading && status_ != stLoading) hatchBudget_ = TsgHatchBudget{};
  status_ = loading ? stLoading : stDefault;
  // The read position becomes one byte past the given pointer; nullptr clears it.
  readPos_ = position != nullptr ? position + 1 : nullptr;
  if (status_ != stLoading) {
    FinalizeSections();
    if (releasedWhileLoading_) {
      releasedWhileLoading_ = false;
      // After this delete the object is gone: the return below must stay immediately after it, and
      // the caller must not touch the converter again.
      delete this;
      return;
    }
  }
}

// Brings a finished load to a usable state: the BYLAYER, BYBLOCK and CONTINUOUS line types, the
// STANDARD text and dimension styles, and every table from LTYPE to VPORTS exist, each section is
// announced, and extra empty layouts are dropped.
void TsgDXFConverter::FinalizeSections() {
  if (ltypes_ == nullptr) EnsureTable(csLTypes);
  for (const char* name : {"BYLAYER", "BYBLOCK", "CONTINUOUS"}) {
    if (LTypeByName(name) != nullptr) continue;
    auto* lt = new TsgDXFLineType();
    lt->SetName(name);
    lt->Loaded(this);
    if (!ltypes_->AddEntity(lt)) delete lt;
  }
  StyleByName("STANDARD");
  DimensionStyleByName("STANDARD");
  for (int s = csTables; s <= csVPorts; ++s) {
    if (s == csEntities) continue;
    TsgDXFGroup* part = GetSection(s);
    if (part == nullptr) {
      if (s == csTables || s == csBlocks) continue;  // always present
      part = EnsureTable(static_cast<TConvSection>(s));
    }
    part->Loaded(this);
  }
  // The first paper layout is deleted too when it is empty.
  if (layouts_.size() >= 2 && layouts_[1] != nullptr) CleaningLayouts(layouts_[1]->GetEmpty());
}

// Reads from the current position to the end.
TsgSourceBuffer ReadWholeStream(std::istream& stream) {
  TsgSourceBuffer bytes;
  stream.clear();
  const std::istream::pos_type here = stream.tellg();
  // A stream that can report its position and seek is read in one call; the buffer is then cut to
  // what gcount says was read.
  if (here >= 0 && stream.seekg(0, std::ios::end)) {
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(here);
    if (end > here) {
      bytes.resize(static_cast<std::size_t>(end - here));
      stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<std::size_t>(stream.gcount()));
    }
    return bytes;
  }
  // Otherwise the seek failure is cleared and the stream is read in 64 KiB pieces until a read
  // yields nothing.
  stream.clear();
  char piece[65536];
  while (stream.read(piece, sizeof piece) || stream.gcount() > 0) {
    bytes.insert(bytes.end(), piece, piece + stream.gcount());
  }
  return bytes;
}

void TsgDXFConverter::SetSourceStream(std::istream& stream) {
  // The new buffer is filled before the old source is freed.
  auto* buffer = new TsgSourceBuffer(ReadWholeStream(stream));
  FreeSource();
  source_ = buffer;
  // The new source is owned, so FreeSource and the destructor will free it.
  ownsSource_ = 1;
  readPos_ = source_->data();
  sourceEnd_ = source_->data() + source_->size();
}

// Takes the buffer without changing the ownership flag, so the old flag now applies to the new
// buffer; setting the same buffer again does nothing.
void TsgDXFConverter::SetSource(TsgSourceBuffer* source) {
  if (source == source_) return;
  FreeSource();
  source_ = source;
  readPos_ = source_ != nullptr ? source_->data() : nullptr;
  sourceEnd_ = source_ != nullptr ? source_->data() + source_->size() : nullptr;
}

void TsgDXFConverter::SetOwnSource(bool own) {
  if ((ownsSource_ != 0) == own) return;
  // Only a source the converter owned is freed; one it did not own stays, now owned.
  if (ownsSource_ != 0) FreeSource();
  ownsSource_ = own ? 1 : 0;
}

// ownsSource_ is left as it was; only the pointers are cleared.
void TsgDXFConverter::FreeSource() {
  if (ownsSource_ != 0) delete source_;
  source_ = nullptr;
  readPos_ = nullptr;
  sourceEnd_ = nullptr;
}

// The byte offset of the reader within the source, or 0 with no source or position.
std::int64_t TsgDXFConverter::Pos() const {
  if (source_ == nullptr || readPos_ == nullptr) return 0;
  return readPos_ - source_->data();
}

// The source size while loading, otherwise the number of entities announced through Loads; a
// result of 0 is reported as 1.
std::int64_t TsgDXFConverter::Count() const {
  std::int64_t n = status_ == stLoading ? (source_ != nullptr ? static_cast<std::int64_t>(source_->size()) : 0)
                                        : loadedCount_;
  return n == 0 ? 1 : n;
}

// Moves the read position back to the start of the source.
void TsgDXFConverter::StopLoading() { readPos_ = source_ != nullptr ? source_->data() : nullptr; }

// --- header variables and view

void TsgDXFConverter::GetHeadVarAsFPt(const std::string& name, TFPoint& out) const {
  if (name == "$UCSORG") out = headVar_.UCSOrigin;
  else if (name == "$UCSXDIR") out = headVar_.UCSXDir;
  else if (name == "$UCSYDIR") out = headVar_.UCSYDir;
}

// Builds the matrix that maps world points into the UCS. For the model layout (or no layout) the
// active view record's UCS is used when it has one, else the header's; a paper layout keeps the
// world axes, which gives the identity.
TFMatrix TsgDXFConverter::GetUCS(TsgDXFLayout* layout) {
  TFPoint origin{0, 0, 0}, xAxis{1, 0, 0}, yAxis{0, 1, 0};
  if (layout == nullptr || layout->GetIsModel()) {
    // The field is read directly, so asking for the UCS never creates a view record.
    TsgDXFVport* vp = activeVPort_;
    if (vp != nullptr && vp->GetUCSVP() != 0) {
      origin = vp->GetUCSOrigin();
      xAxis = vp->GetUCSXDir();
      yAxis = vp->GetUCSYDir();
    } else {
      origin = headVar_.UCSOrigin;
      xAxis = headVar_.UCSXDir;
      yAxis = headVar_.UCSYDir;
    }
  }
  // The Z axis is the cross product of X and Y, so the result is right-handed.
  const TFPoint zAxis = Vector(xAxis, yAxis);
  TFMatrix m;
  // Output coordinate k is the point's dot product with axis k minus the origin's.
  m.SetRow(0, TFPoint{xAxis.X, yAxis.X, zAxis.X});
  m.SetRow(1, TFPoint{xAxis.Y, yAxis.Y, zAxis.Y});
  m.SetRow(2, TFPoint{xAxis.Z, yAxis.Z, zAxis.Z});
  // Example: origin (5, 0, 0) with world axes gives the row (-5, 0, 0), so the point (5, 0, 0)
  // maps to (0, 0, 0).
  m.SetRow(3, TFPoint{-DotProduct(origin, xAxis), -DotProduct(origin, yAxis), -DotProduct(origin, zAxis)});
  return m;
}

// Makes a view record on first use and adds it to VPORTS; none only when that table refuses it.
TsgDXFVport* TsgDXFConverter::GetActiveVPort() {
  if (activeVPort_ == nullptr) {
    auto* vp = new TsgDXFVport();
    TsgDXFTable* table = EnsureTable(csVPorts);
    if (!table->AddEntity(vp)) {
      delete vp;
      return nullptr;
    }
    activeVPort_ = vp;
  }
  return activeVPort_;
}

float TsgDXFConverter::GetAngle() {
  TsgDXFVport* vp = GetActiveVPort();
  return vp != nullptr ? vp->GetViewTwistAngle() : 0.0f;
}

void TsgDXFConverter::SetAngle(float degrees) {
  if (TsgDXFVport* vp = GetActiveVPort()) vp->SetViewTwistAngle(degrees);
}

void TsgDXFConverter::SetCircleZoomPercent(std::int32_t percent) {
  if (TsgDXFVport* vp = GetActiveVPort()) vp->SetCircleZoomPercent(percent);
}

TFPoint TsgDXFConverter::GetVPort() {
  TsgDXFVport* vp = GetActiveVPort();
  return vp != nullptr ? vp->GetViewDirection() : cnstExtrusion;
}

void TsgDXFConverter::SetVPort(const TFPoint& direction) {
  if (TsgDXFVport* vp = GetActiveVPort()) vp->SetViewDirection(direction);
}

// A direction with X and Y both exactly zero looks straight along Z, the plan view; anything else
// counts as 3D.
bool TsgDXFConverter::GetIs3D() {
  const TFPoint d = GetVPort();
  return !(d.X == 0.0 && d.Y == 0.0);
}

void TsgDXFConverter::DoExtents() {
  viewTwist_ = GetViewTwistMatrix(GetVPort(), GetAngle());
  // With orientation 0 the Y axis is flipped after the twist.
  if (normalOrientation_ == 0) viewTwist_ = MatXMat(viewTwist_, StdMat(TFPoint{1, -1, 1}, TFPoint{0, 0, 0}));
  // Announcing each layout again lets it recompute from the new twist matrix.
  for (std::size_t i = 0; i < layouts_.size(); ++i) layouts_[i]->Loaded(this);
}

namespace {
// Announces again every curve of every block, so that point lists follow a new resolution.
void ReloadCurves(TsgDXFConverter* conv, bool splines) {
  // Only entities that are direct children of blocks are announced again.
  TsgDXFGroup* blocks = conv->GetSection(csBlocks);
  if (blocks == nullptr) return;
  for (TsgDXFEntity* b : blocks->Children()) {
    auto* block = As<TsgDXFBlock>(b);
    if (block == nullptr) continue;
    for (TsgDXFEntity* e : block->Children()) {
      if (splines ? IsA<TsgDXFSpline>(e) : IsA<TsgCADBasePolyline>(e)) e->Loaded(conv);
    }
  }
}
}  // namespace

void TsgDXFConverter::SetNumberOfPartsInCircle(std::int32_t n) {
  if (n == circleParts_) return;
  // A count of 1 or less falls back to the default of 47 parts.
  circleParts_ = n <= 1 ? 47 : n;
  ReloadCurves(this, false);
  for (TsgDXFXref* x : xrefs_)
    if (x->GetContent() != nullptr) x->GetContent()->SetNumberOfPartsInCircle(n);
}

void TsgDXFConverter::SetNumberOfPartsInSpline(std::int32_t n) {
  if (n == splineParts_) return;
  // A count of 1 or less falls back to the default of 24 parts.
  splineParts_ = n <= 1 ? 24 : n;
  ReloadCurves(this, true);
  for (TsgDXFXref* x : xrefs_)
    if (x->GetContent() != nullptr) x->GetContent()->SetNumberOfPartsInSpline(n);
}

bool TsgDXFConverter::CheckUnicode() const {
  // The system is always of the Unicode-capable kind here.
  return clipTestMode_ == 1;
}

// Returns 0 and stores the version for known codes: "AC1015" gives digits "1015" and acR2000. It
// returns 1 when the text does not start with "AC", 3 for an unknown code above 1002 (e.g.
// "AC1027"), 2 for any other unknown or unparsable code, and 255 when an exception is thrown.
int TsgDXFConverter::GetDWGVersion(const std::string& text, TsgDWGVersion& version) {
  try {
    if (text.size() < 2 || text[0] != 'A' || text[1] != 'C') return 1;
    const std::string digits = text.substr(2, 6);
    long number = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, number);
    // Anything but a full decimal number, such as "10x5", counts as 0 and ends with result 2.
    if (ec != std::errc() || ptr != last || digits.empty()) number = 0;
    TsgDWGVersion v;
    switch (number) {
      case 1002: case 1003: case 1004: v = acR09; break;
      case 1006: v = acR10; break;
      case 1009: v = acR12; break;
      case 1012: case 1013: v = acR13; break;
      case 1014: v = acR14; break;
      case 1015: v = acR2000; break;
      case 1018: v = acR2004; break;
      case 1021: v = acR2007; break;
      case 1024: v = acR2010; break;
      default: return number > 1002 ? 3 : 2;
    }
    version = v;
    headVar_.Version = v;
    return 0;
  } catch (...) {
    return 255;
  }
}

// Follows the parent chain to its end, multiplying each parent's transform onto the product so the
// outermost transform is applied last.
TsgDXFConverter* TsgDXFConverter::GetMainConverter(TFMatrix& matrix) {
  TsgDXFConverter* c = this;
  matrix = transform3d_;
  // A chain that loops back on itself ends where it started.
  for (int guard = 0; c->parent_ != nullptr && c->parent_ != this && guard < 1024; ++guard) {
    c = c->parent_;
    matrix = MatXMat(c->transform3d_, matrix);
  }
  return c;
}

}  // namespace quorvi

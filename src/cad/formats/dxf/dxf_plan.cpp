// What the file settles before its first group: the blocks it holds, in order, each with a name
// unique in the file and the handle of its BLOCK_RECORD; the handles of the tables, the layouts and
// the dictionaries. Records of every section refer to these (owners, layouts, styles), so they
// must be known before the section that defines them is written.
#include <cctype>
#include <unordered_set>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/layouts.h"
#include "cad/model/multilines.h"
#include "cad/model/tables.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// "*D", "*U", "*X" …: an anonymous block name still waiting for its number.
bool IsBareAnonymous(const std::string& name) {
  if (name.size() < 2 || name[0] != '*') return false;
  for (std::size_t i = 1; i < name.size(); ++i)
    if (!std::isalpha(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The name without its trailing number.
std::string Stem(const std::string& name) {
  std::size_t end = name.size();
  while (end > 0 && IsAsciiDigit(name[end - 1])) --end;
  return name.substr(0, end);
}

// Block names of a file are compared with ASCII letters folded (never the bytes of a Hangul
// syllable).
class NameSet {
 public:
  bool Taken(const std::string& name) const { return names_.count(ascii_upper(name)) != 0; }
  bool Take(const std::string& name) { return names_.insert(ascii_upper(name)).second; }

 private:
  std::unordered_set<std::string> names_;
};

}  // namespace

std::string TsgCADtoDXF::GetCorrectBlockName(const std::string& name) {
  const std::size_t at = name.find("sgDim");
  if (at == std::string::npos) return name;
  return "sgDim0" + name.substr(at + 5);
}

std::string TsgCADtoDXF::GetBlockExportName(TsgDXFBlock* block) {
  if (const auto it = blockIndex_.find(block); it != blockIndex_.end()) return blocks_[it->second].Name;
  std::string name = GetCorrectBlockName(block->GetName());
  if (name.empty()) {
    // A number of its own: the handle, or the position in BLOCKS for a block without one.
    std::uint64_t n = block->GetHandle();
    if (n == 0) {
      TsgDXFGroup* blocks = model_->GetSection(csBlocks);
      n = static_cast<std::uint64_t>(blocks != nullptr ? blocks->IndexOf(block) + 1 : 0);
    }
    name = format_int(static_cast<std::int64_t>(n));
  }
  return name;
}

TsgDXFLayout* TsgCADtoDXF::GetPaperLayout() {
  TsgDXFLayout* current = picture_->GetCurrentLayout();
  if (current != nullptr && !current->GetIsModel()) return current;
  if (model_->GetLayoutsCount() >= 2) return model_->GetLayout(1);
  return nullptr;
}

void TsgCADtoDXF::ApplyBlocksByProc(const std::function<void(const TsgDXFExportedBlock&)>& proc) {
  for (std::size_t i = 2; i < blocks_.size(); ++i) proc(blocks_[i]);
}

std::uint64_t TsgCADtoDXF::OwnOrNewHandle(TsgDXFEntity* entity) {
  const std::uint64_t own = entity != nullptr ? entity->GetHandle() : 0;
  return own != 0 ? own : nextHandle_++;
}

std::uint64_t TsgCADtoDXF::LayoutHandle(std::int32_t i) const {
  if (i >= 0 && static_cast<std::size_t>(i) < layoutHandles_.size()) return layoutHandles_[static_cast<std::size_t>(i)];
  return 0;
}

std::uint64_t TsgCADtoDXF::MLineStyleHandle(TsgMLineStyle* style) const {
  if (const auto it = mlineStyleHandles_.find(style); style != nullptr && it != mlineStyleHandles_.end())
    return it->second;
  // A multiline without a (known) style is drawn with STANDARD.
  for (const auto& [known, handle] : mlineStyleHandles_)
    if (ascii_iequal(known->GetName(), "STANDARD")) return handle;
  return objects_.DefaultMLineStyle;
}

void TsgCADtoDXF::PrepareExport() {
  encoder_ = TsgDXFTextEncoder(model_->GetCodePage());
  // Space blocks are made on first use and take the model's next handle: make them before the
  // writer invents handles of its own, so that no handle is given twice.
  for (std::int32_t i = 0; i < model_->GetLayoutsCount(); ++i)
    if (TsgDXFLayout* layout = model_->GetLayout(i)) layout->GetPaperSpaceBlock();
  if (nextHandle_ <= model_->GetMaxHandle()) nextHandle_ = model_->GetMaxHandle() + 1;

  // The tables the model holds keep their handles.
  const std::pair<TsgDXFTableId, int> own[] = {
      {tiSTYLE, csStyles}, {tiLTYPE, csLTypes}, {tiLAYER, csLayers}, {tiDIMSTYLE, csDimStyles}};
  tableHandles_.fill(0);
  for (auto [id, section] : own) tableHandles_[id] = OwnOrNewHandle(model_->GetSection(section));
  for (std::uint64_t& h : tableHandles_)
    if (h == 0) h = nextHandle_++;

  layoutHandles_.clear();
  for (std::int32_t i = 0; i < model_->GetLayoutsCount(); ++i) layoutHandles_.push_back(OwnOrNewHandle(model_->GetLayout(i)));
  PlanBlocks();
  PlanObjects();
}

void TsgCADtoDXF::PlanBlocks() {
  blocks_.clear();
  blockIndex_.clear();
  TsgDXFLayout* modelLayout = model_->GetLayout(0);
  TsgDXFLayout* paper = GetPaperLayout();
  std::int32_t paperIndex = -1;
  for (std::int32_t i = 0; i < model_->GetLayoutsCount(); ++i)
    if (model_->GetLayout(i) == paper) paperIndex = i;

  blocks_.push_back({modelLayout != nullptr ? modelLayout->GetPaperSpaceBlock() : nullptr, "*MODEL_SPACE", 0,
                     LayoutHandle(0), true, false});
  blocks_.push_back({paper != nullptr ? paper->GetPaperSpaceBlock() : nullptr, "*PAPER_SPACE", 0,
                     LayoutHandle(paperIndex), true, true});
  NameSet names;
  names.Take("*MODEL_SPACE");
  names.Take("*PAPER_SPACE");

  // The blocks of BLOCKS, then the spaces of the other paper layouts.
  std::vector<bool> named;
  if (TsgDXFGroup* section = model_->GetSection(csBlocks)) {
    // A copy: asking a layout for its space block may add to BLOCKS.
    const std::vector<TsgDXFEntity*> children = section->Children();
    for (TsgDXFEntity* e : children) {
      auto* block = As<TsgDXFBlock>(e);
      if (block == nullptr || block->GetIsLayout()) continue;
      const std::string name = GetBlockExportName(block);
      const std::string upper = ascii_upper(name);
      if (upper == "*MODEL_SPACE" || upper == "*PAPER_SPACE") continue;
      blocks_.push_back({block, name, 0, 0, false, false});
    }
  }
  const std::size_t ordinaryEnd = blocks_.size();
  for (std::int32_t i = 1; i < model_->GetLayoutsCount(); ++i) {
    TsgDXFLayout* layout = model_->GetLayout(i);
    if (layout == nullptr || layout == paper) continue;
    const std::string name = "*PAPER_SPACE" + format_int(i);
    names.Take(name);
    blocks_.push_back({layout->GetPaperSpaceBlock(), name, 0, LayoutHandle(i), true, true});
  }

  // Names that are free keep their form; anonymous names without a number, and names already
  // taken, get the next free number ("*D1", "*D2", "*U3" …, "Logo1").
  std::vector<std::size_t> pending;
  for (std::size_t i = 2; i < ordinaryEnd; ++i)
    if (IsBareAnonymous(blocks_[i].Name) || !names.Take(blocks_[i].Name)) pending.push_back(i);
  std::int64_t anonymous = 0;
  for (std::size_t i : pending) {
    std::string& name = blocks_[i].Name;
    const bool anon = name.size() > 1 && name[0] == '*';
    const std::string stem = Stem(name);
    std::string candidate;
    if (anon) {
      do candidate = stem + format_int(++anonymous);
      while (names.Taken(candidate));
    } else {
      // A trailing number counts on, keeping its width ("sgDim05" → "sgDim06").
      const std::string base = Stem(name);
      const std::size_t width = name.size() - base.size();
      std::int64_t n = width > 0 ? parse_int(name.substr(base.size())).value_or(0) : 0;
      do {
        std::string digits = format_int(++n);
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        candidate = base + digits;
      } while (names.Taken(candidate));
    }
    names.Take(candidate);
    name = candidate;
  }

  blockRecordBase_ = nextHandle_;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    blocks_[i].Record = nextHandle_++;
    if (blocks_[i].Block != nullptr) blockIndex_.emplace(blocks_[i].Block, i);
  }
}

void TsgCADtoDXF::PlanObjects() {
  objects_ = TsgDXFObjectHandles{};
  objects_.Root = nextHandle_++;
  objects_.Groups = nextHandle_++;
  objects_.Materials = nextHandle_++;
  objects_.WipeoutVariables = nextHandle_++;
  objects_.MLineStyles = nextHandle_++;
  mlineStyleHandles_.clear();
  bool standard = false;
  if (TsgDXFGroup* styles = model_->GetSection(csMLineStyles)) {
    for (TsgDXFEntity* e : styles->Children()) {
      auto* style = As<TsgMLineStyle>(e);
      if (style == nullptr || mlineStyleHandles_.count(style) != 0) continue;
      mlineStyleHandles_.emplace(style, OwnOrNewHandle(style));
      standard = standard || ascii_iequal(style->GetName(), "STANDARD");
    }
  }
  if (!standard) objects_.DefaultMLineStyle = nextHandle_++;
  objects_.Layouts = nextHandle_++;
  objects_.PlotStyles = nextHandle_++;
  objects_.PlotStyleNormal = nextHandle_++;
  if (model_->GetCount(csImageDefs) > 0) objects_.Images = nextHandle_++;
}

}  // namespace quorvi

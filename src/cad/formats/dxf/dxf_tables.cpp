// The TABLES section: APPID, BLOCK_RECORD, STYLE, LTYPE, LAYER, VPORT, VIEW, UCS and DIMSTYLE,
// and the order and names under which blocks are exported.
#include <cmath>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/geom/matrix.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"
#include "cad/model/layouts.h"
#include "cad/model/tables.h"
#include "cad/model/text_conversions.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {

namespace {

TsgDXFTable* TableOf(TsgDXFConverter* model, TConvSection section) {
  return As<TsgDXFTable>(model->GetSection(section));
}

template <class T>
std::vector<T*> ItemsOf(TsgDXFGroup* table) {
  std::vector<T*> items;
  if (table == nullptr) return items;
  for (TsgDXFEntity* e : table->Children())
    if (auto* item = As<T>(e)) items.push_back(item);
  return items;
}

bool HasItemNamed(TsgDXFTable* table, const std::string& name) {
  if (table == nullptr) return false;
  for (TsgDXFEntity* e : table->Children())
    if (auto* item = As<TsgDXFPenTableItem>(e); item != nullptr && ascii_iequal(item->GetName(), name)) return true;
  return false;
}

}  // namespace

// --- block order and names

std::string TsgCADtoDXF::GetCorrectBlockName(const std::string& name) {
  const std::size_t at = name.find("sgDim");
  if (at == std::string::npos) return name;
  return "sgDim0" + name.substr(at + 5);
}

std::string TsgCADtoDXF::GetBlockExportName(TsgDXFBlock* block) {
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

void TsgCADtoDXF::ApplyBlocksByProc(const std::function<void(TsgDXFBlock*, const std::string&)>& proc) {
  if (TsgDXFGroup* blocks = model_->GetSection(csBlocks)) {
    // A copy: asking a layout for its space block below may add to BLOCKS.
    const std::vector<TsgDXFEntity*> children = blocks->Children();
    for (TsgDXFEntity* e : children) {
      auto* block = As<TsgDXFBlock>(e);
      if (block == nullptr || block->GetIsLayout()) continue;
      const std::string name = GetBlockExportName(block);
      const std::string upper = ascii_upper(name);
      if (upper == "*MODEL_SPACE" || upper == "*PAPER_SPACE") continue;
      proc(block, name);
    }
  }
  TsgDXFLayout* paper = GetPaperLayout();
  for (std::int32_t i = 1; i < model_->GetLayoutsCount(); ++i) {
    TsgDXFLayout* layout = model_->GetLayout(i);
    if (layout == nullptr || layout == paper) continue;
    proc(layout->GetPaperSpaceBlock(), "*PAPER_SPACE" + format_int(i));
  }
}

// --- the section

void TsgCADtoDXF::ExportSectionTABLES() {
  BeginSection("TABLES");
  ExportTablesAPPID();
  ExportTablesBLOCK_RECORD();
  ExportTablesSTYLE();
  ExportTablesLTYPE();
  ExportTablesLAYER();
  ExportTablesVPORT();
  ExportTablesVIEW();
  ExportTablesUCS();
  ExportTablesDIMSTYLE();
  EndSection();
}

void TsgCADtoDXF::ExportTablesAPPID() {
  BeginTable(nullptr, "APPID");
  AddCommonTableGroup(nullptr, "APPID", 0, 5, "ACAD", "RegApp");
  EndTable();
}

void TsgCADtoDXF::ProcBlockRecord(TsgDXFBlock* block, const std::string& name) {
  AddString(0, "BLOCK_RECORD");
  AddHandle(nullptr, 5);
  AddString(100, "AcDbSymbolTableRecord");
  AddString(100, "AcDbBlockTableRecord");
  AddString(2, name);
  exportedBlocks_.push_back(block);
}

void TsgCADtoDXF::ExportTablesBLOCK_RECORD() {
  BeginTable(nullptr, "BLOCK_RECORD");
  blockRecordBase_ = nextHandle_;
  exportedBlocks_.clear();
  TsgDXFLayout* modelLayout = model_->GetLayout(0);
  ProcBlockRecord(modelLayout != nullptr ? modelLayout->GetPaperSpaceBlock() : nullptr, "*MODEL_SPACE");
  TsgDXFLayout* paper = GetPaperLayout();
  ProcBlockRecord(paper != nullptr ? paper->GetPaperSpaceBlock() : nullptr, "*PAPER_SPACE");
  ApplyBlocksByProc([this](TsgDXFBlock* block, const std::string& name) { ProcBlockRecord(block, name); });
  EndTable();
}

void TsgCADtoDXF::ExportTablesSTYLE() {
  TsgDXFTable* table = TableOf(model_, csStyles);
  BeginTable(table, "STYLE");
  if (table == nullptr || !HasItemNamed(table, "STANDARD")) {
    AddCommonTableGroup(nullptr, "STYLE", 0, 5, "STANDARD", "TextStyle");
    AddFloat(40, 0.0);
    AddFloat(41, 1.0);
    AddFloat(50, 0.0);
    AddInt(71, 0);
    AddFloat(42, 10.0);
    AddString(3, sDefaultSHXFont);
    AddString(4, "");
  }
  for (TsgDXFStyle* style : ItemsOf<TsgDXFStyle>(table)) {
    const int flags = style->GetFlags();
    AddCommonTableGroup(style, "STYLE", flags, 5, (flags & 1) != 0 ? std::string() : style->GetName(), "TextStyle");
    AddFloat(40, style->GetFixedHeight());
    AddFloat(41, style->GetWidthFactor());
    AddFloat(50, style->GetObliqueAngle());
    AddInt(71, style->GetTextGenFlags());
    AddFloat(42, style->GetLastHeightUsed());
    AddString(3, style->GetPrimaryFont());
    AddString(4, style->GetBigFont());
    if (!style->GetFontName().empty() && ascii_upper(style->GetPrimaryFont()).find(".TTF") != std::string::npos) {
      AddString(1001, "ACAD");
      AddString(1000, style->GetFontName());
      AddInt(1071, 0);
    }
  }
  EndTable();
}

void TsgCADtoDXF::ExportTablesLTYPE() {
  TsgDXFTable* table = TableOf(model_, csLTypes);
  BeginTable(table, "LTYPE");
  bool hasByBlock = false;
  bool hasByLayer = false;
  for (TsgDXFLineType* lt : ItemsOf<TsgDXFLineType>(table)) {
    hasByBlock = hasByBlock || ascii_iequal(lt->GetName(), "ByBlock");
    hasByLayer = hasByLayer || ascii_iequal(lt->GetName(), "ByLayer");
    AddCommonTableGroup(lt, "LTYPE", lt->GetFlags(), 5, lt->GetName(), "Linetype");
    const TsgLines* lines = lt->GetLines();
    std::string picture;
    double total = 0.0;
    const std::size_t count = lines != nullptr ? lines->Count() : 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double length = lines->Element(i).Length;
      picture += length > 0.0 ? '_' : (length < 0.0 ? ' ' : '.');
      total += std::fabs(length);
    }
    AddString(3, picture);
    AddInt(72, 65);
    AddInt(73, static_cast<std::int64_t>(count));
    AddFloat(40, total);
    for (std::size_t i = 0; i < count; ++i) {
      const TsgLineTypeElement& el = lines->Element(i);
      AddFloat(49, el.Length);
      AddInt(74, el.Flags);
      if (el.Flags == 0) continue;
      AddInt(75, el.ShapeNumber);
      AddHexInt(340, GetHandleByEntity(static_cast<TsgDXFEntity*>(el.Style)));
      AddFloat(46, el.Scale);
      AddFloat(50, el.Rotation);
      AddFloat(44, el.XOffset);
      AddFloat(45, el.YOffset);
      if ((el.Flags & 2) != 0) AddString(9, el.Text);
    }
  }
  for (auto [present, name] : {std::pair{hasByBlock, "ByBlock"}, std::pair{hasByLayer, "ByLayer"}}) {
    if (present) continue;
    AddCommonTableGroup(nullptr, "LTYPE", 0, 5, name, "Linetype");
    AddString(3, "");
    AddInt(72, 65);
    AddInt(73, 0);
    AddFloat(40, 0.0);
  }
  EndTable();
}

void TsgCADtoDXF::ExportTablesLAYER() {
  TsgDXFTable* table = TableOf(model_, csLayers);
  BeginTable(table, "LAYER");
  if (table == nullptr || !HasItemNamed(table, "0")) {
    AddCommonTableGroup(nullptr, "LAYER", 0, 5, "0", "Layer");
    AddInt(62, 7);
    AddString(6, "CONTINUOUS");
    AddInt(370, -3);
    AddString(390, "0");
  }
  for (TsgDXFLayer* layer : ItemsOf<TsgDXFLayer>(table)) {
    const std::string& name = layer->GetName();
    const int flags = name.find('|') != std::string::npos ? layer->GetFlags() : (layer->GetFlags() & 0x8F);
    AddCommonTableGroup(layer, "LAYER", flags, 5, name, "Layer");
    const bool hidden = !layer->GetVisible();
    const int color = layer->GetColor() == clByLayer ? 7 : ColorToDXF(layer->GetColor());
    AddInt(62, hidden ? -color : color);
    AddLineType(layer->GetLineType());
    AddInt(290, ascii_iequal(name, "DEFPOINTS") ? 0 : (layer->GetIsPlotting() ? 1 : 0));
    AddLineWeight(layer->GetLineWeight());
    AddString(390, "0");
  }
  EndTable();
}

void TsgCADtoDXF::ExportTablesVPORT() {
  BeginTable(nullptr, "VPORT");
  TsgDXFLayout* modelLayout = model_->GetLayout(0);
  TFRect box = modelLayout != nullptr ? modelLayout->GetBox() : BadRect;
  // An empty drawing has no box: its view is the unit square at the origin.
  if (IsBadRect(box)) box = TFRect{};
  const TFRect r = TransRectCorners(box, picture_->GetRealImageMatrix());
  const TFPoint centre{(r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2, 0.0};
  double w = r.Right() - r.Left();
  if (w == 0.0) w = 1.0;
  double h = r.Top() - r.Bottom();
  if (h == 0.0) h = 1.0;
  TFPoint direction{0.0, 0.0, -1.0};
  double twist = 180.0;
  if (model_->GetNormalOrientation() != 0) {
    direction = model_->GetVPort();
    twist = model_->GetAngle();
  }
  AddCommonTableGroup(nullptr, "VPORT", 0, 5, "*ACTIVE", "Viewport");
  Add2DPoint(10, {0.0, 0.0});
  Add2DPoint(11, {1.0, 1.0});
  Add3DPoint(12, centre);
  Add2DPoint(13, {0.0, 0.0});
  Add2DPoint(14, {1.0, 1.0});
  Add2DPoint(15, {1.0, 1.0});
  Add3DPoint(16, direction);
  Add3DPoint(17, {0.0, 0.0, 0.0});
  AddFloat(40, h);
  AddFloat(41, w / h);
  AddFloat(42, 50.0);
  AddFloat(43, 0.0);
  AddFloat(44, 0.0);
  AddFloat(50, 0.0);
  AddFloat(51, twist);
  for (auto [code, value] : {std::pair{71, 0}, {72, 100}, {73, 1}, {74, 1}, {75, 0}, {76, 0}, {77, 0}, {78, 0}})
    AddInt(code, value);
  EndTable();
}

void TsgCADtoDXF::ExportTablesVIEW() {
  BeginTable(nullptr, "VIEW");
  EndTable();
}

void TsgCADtoDXF::ExportTablesUCS() {
  BeginTable(nullptr, "UCS");
  EndTable();
}

void TsgCADtoDXF::ExportTablesDIMSTYLE() {
  TsgDXFTable* table = TableOf(model_, csDimStyles);
  BeginTable(table, "DIMSTYLE");
  AddInt(70, 1);
  AddString(100, "AcDbDimStyleTable");
  AddInt(71, 0);
  if (table == nullptr || !HasItemNamed(table, "STANDARD")) {
    AddCommonTableGroup(nullptr, "DIMSTYLE", 0, 105, "STANDARD", "DimStyle");
    AddString(340, "0");
  }
  auto arrowBlock = [this](int kind) -> std::uint64_t {
    const std::string name = GetNameByArrowType(kind, "");
    TsgDXFBlock* block = name.empty() ? nullptr : model_->BlockByName(name);
    return block != nullptr ? GetHandleByEntity(block) : 0;
  };
  for (TsgDXFDimensionStyle* ds : ItemsOf<TsgDXFDimensionStyle>(table)) {
    const TsgDimStyle& p = ds->GetDimProps();
    AddCommonTableGroup(ds, "DIMSTYLE", 0, 105, ds->GetName(), "DimStyle");
    AddFloat(41, p.Asz);
    AddFloat(42, p.Exo);
    AddFloat(44, p.Exe);
    AddInt(73, p.Tih ? 1 : 0);
    AddInt(74, p.Toh ? 1 : 0);
    AddInt(77, p.Tad);
    AddFloat(140, p.Txt);
    AddFloat(141, p.Cen);
    AddFloat(144, p.LFac);
    AddFloat(147, p.Gap);
    AddInt(174, p.Tix);
    AddInt(176, ColorToDXF(p.ClrD));
    AddInt(177, ColorToDXF(p.ClrE));
    AddInt(178, ColorToDXF(p.ClrT));
    AddInt(271, p.Dec);
    AddHexInt(340, GetHandleByEntity(static_cast<TsgDXFEntity*>(ds->GetTextStyle())));
    AddHexInt(343, arrowBlock(ds->GetArrowType1()));
    AddHexInt(344, arrowBlock(ds->GetArrowType2()));
    AddInt(371, CorrectLineWeight(p.LwD));
    AddInt(372, CorrectLineWeight(p.LwE));
  }
  EndTable();
}

}  // namespace quorvi

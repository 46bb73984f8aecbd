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

// Fetches a model section as a table. Callers treat a null result as a table with no items, as
// ItemsOf and HasItemNamed do.
TsgDXFTable* TableOf(TsgDXFConverter* model, TConvSection section) {
  return As<TsgDXFTable>(model->GetSection(section));
}

// Collects, in child order, the children of the table that are of type T and skips the rest; a
// null table gives an empty list. Each exporter takes both its record count and its records from
// this one vector, so the count in group 70 matches what is written.
template <class T>
std::vector<T*> ItemsOf(TsgDXFGroup* table) {
  std::vector<T*> items;
  if (table == nullptr) return items;
  for (TsgDXFEntity* e : table->Children())
    if (auto* item = As<T>(e)) items.push_back(item);
  return items;
}

// Matches names without regard to ASCII case, so "standard" also counts as STANDARD. The exporters
// use it to decide whether a default record has to be added.
bool HasItemNamed(TsgDXFTable* table, const std::string& name) {
  if (table == nullptr) return false;
  for (TsgDXFEntity* e : table->Children())
    if (auto* item = As<TsgDXFPenTableItem>(e); item != nullptr && ascii_iequal(item->GetName(), name)) return true;
  return false;
}

}  // namespace

// --- the section

void TsgCADtoDXF::ExportSectionTABLES() {
  // The calls below fix the order of the tables in the file. BLOCK_RECORD is written from blocks_,
  // so that list must already hold the exported blocks when this runs.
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
  // The count is 1 because only the ACAD record is written. With no model entry,
  // AddCommonTableGroup gives it a fresh handle.
  BeginTable(tableHandles_[tiAPPID], "APPID", 1);
  AddCommonTableGroup(nullptr, "APPID", 0, 5, "ACAD", "RegApp");
  EndTable();
}

// Writes one record per exported block. Group 5 is the block's record handle, 330 is the
// BLOCK_RECORD table that BeginTable stored in tableOwner_, and 340 is the block's layout handle.
void TsgCADtoDXF::ProcBlockRecord(const TsgDXFExportedBlock& entry) {
  AddString(0, "BLOCK_RECORD");
  AddHexInt(5, entry.Record);
  AddHexInt(330, tableOwner_);
  AddString(100, "AcDbSymbolTableRecord");
  AddString(100, "AcDbBlockTableRecord");
  AddString(2, entry.Name);
  AddHexInt(340, entry.Layout);
}

void TsgCADtoDXF::ExportTablesBLOCK_RECORD() {
  // The count is the size of blocks_, and the loop below writes exactly one record per entry.
  BeginTable(tableHandles_[tiBLOCK_RECORD], "BLOCK_RECORD", static_cast<int>(blocks_.size()));
  for (const TsgDXFExportedBlock& entry : blocks_) ProcBlockRecord(entry);
  EndTable();
}

void TsgCADtoDXF::ExportTablesSTYLE() {
  TsgDXFTable* table = TableOf(model_, csStyles);
  // Without a STANDARD style in the model, a default one is written first and counted: 3 model
  // styles and no STANDARD give 70 = 4.
  const bool standard = table != nullptr && HasItemNamed(table, "STANDARD");
  const std::vector<TsgDXFStyle*> styles = ItemsOf<TsgDXFStyle>(table);
  BeginTable(tableHandles_[tiSTYLE], "STYLE", static_cast<int>(styles.size()) + (standard ? 0 : 1));
  if (!standard) {
    AddCommonTableGroup(nullptr, "STYLE", 0, 5, "STANDARD", "TextStyle");
    AddFloat(40, 0.0);
    AddFloat(41, 1.0);
    AddFloat(50, 0.0);
    AddInt(71, 0);
    AddFloat(42, 10.0);
    AddString(3, sDefaultSHXFont);
    AddString(4, "");
  }
  for (TsgDXFStyle* style : styles) {
    const int flags = style->GetFlags();
    // A style with flag bit 1 set is written with an empty name in group 2.
    AddCommonTableGroup(style, "STYLE", flags, 5, (flags & 1) != 0 ? std::string() : style->GetName(), "TextStyle");
    AddFloat(40, style->GetFixedHeight());
    AddFloat(41, style->GetWidthFactor());
    AddFloat(50, style->GetObliqueAngle());
    AddInt(71, style->GetTextGenFlags());
    AddFloat(42, style->GetLastHeightUsed());
    AddString(3, style->GetPrimaryFont());
    AddString(4, style->GetBigFont());
    // Extended data under ACAD carries the font name only when there is a font name and the
    // primary font contains ".TTF" in any case, as in "arial.ttf".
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
  const std::vector<TsgDXFLineType*> types = ItemsOf<TsgDXFLineType>(table);
  bool hasByBlock = false;
  bool hasByLayer = false;
  // Finds ByBlock and ByLayer in any case. Each one missing is appended after the model's types
  // and counted: 2 types including ByLayer give 70 = 3.
  for (TsgDXFLineType* lt : types) {
    hasByBlock = hasByBlock || ascii_iequal(lt->GetName(), "ByBlock");
    hasByLayer = hasByLayer || ascii_iequal(lt->GetName(), "ByLayer");
  }
  BeginTable(tableHandles_[tiLTYPE], "LTYPE", static_cast<int>(types.size()) + (hasByBlock ? 0 : 1) + (hasByLayer ? 0 : 1));
  for (TsgDXFLineType* lt : types) {
    AddCommonTableGroup(lt, "LTYPE", lt->GetFlags(), 5, lt->GetName(), "Linetype");
    const TsgLines* lines = lt->GetLines();
    std::string picture;
    double total = 0.0;
    // A line type with no element list writes an empty picture, 73 = 0 and 40 = 0.
    const std::size_t count = lines != nullptr ? lines->Count() : 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double length = lines->Element(i).Length;
      // Each element adds one picture character: '_' for a dash (positive length), ' ' for a gap
      // (negative) and '.' for a dot (zero). Group 40 sums the absolute lengths, so lengths 0.5,
      // -0.25 and 0 give the picture "_ ." and a total of 0.75.
      picture += length > 0.0 ? '_' : (length < 0.0 ? ' ' : '.');
      total += std::fabs(length);
    }
    AddString(3, picture);
    // 65 is the character code of 'A'.
    AddInt(72, 65);
    AddInt(73, static_cast<std::int64_t>(count));
    AddFloat(40, total);
    for (std::size_t i = 0; i < count; ++i) {
      const TsgLineTypeElement& el = lines->Element(i);
      AddFloat(49, el.Length);
      AddInt(74, el.Flags);
      // An element with flags 0 is a plain dash or gap and gets only groups 49 and 74. Any other
      // element adds the shape and offset groups, and group 9 text only when flag bit 2 is set.
      if (el.Flags == 0) continue;
      AddInt(75, el.ShapeNumber);
      // A null style gives handle 0. A style without a handle makes GetHandleByEntity throw.
      AddHexInt(340, GetHandleByEntity(static_cast<TsgDXFEntity*>(el.Style)));
      AddFloat(46, el.Scale);
      AddFloat(50, el.Rotation);
      AddFloat(44, el.XOffset);
      AddFloat(45, el.YOffset);
      if ((el.Flags & 2) != 0) AddString(9, el.Text);
    }
  }
  // Appends the missing records, ByBlock before ByLayer, each with an empty pattern and length 0.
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
  // Layer "0" follows the same rule as STANDARD: when it is absent, a default record is written
  // first and counted.
  const bool zero = table != nullptr && HasItemNamed(table, "0");
  const std::vector<TsgDXFLayer*> layers = ItemsOf<TsgDXFLayer>(table);
  BeginTable(tableHandles_[tiLAYER], "LAYER", static_cast<int>(layers.size()) + (zero ? 0 : 1));
  // Every layer plots with the drawing's "Normal" plot style (the placeholder in OBJECTS).
  if (!zero) {
    // The default layer 0 has colour 7, line type CONTINUOUS and line weight -3.
    AddCommonTableGroup(nullptr, "LAYER", 0, 5, "0", "Layer");
    AddInt(62, 7);
    AddString(6, "CONTINUOUS");
    AddInt(370, -3);
    AddHexInt(390, objects_.PlotStyleNormal);
  }
  for (TsgDXFLayer* layer : layers) {
    const std::string& name = layer->GetName();
    // For a name without '|', the mask 0x8F keeps flag bits 0x01 to 0x08 and 0x80 and drops 0x10,
    // 0x20 and 0x40: 0x31 becomes 0x01. A name containing '|' keeps all its flags.
    const int flags = name.find('|') != std::string::npos ? layer->GetFlags() : (layer->GetFlags() & 0x8F);
    AddCommonTableGroup(layer, "LAYER", flags, 5, name, "Layer");
    // A hidden layer is written with its colour negated, so colour 3 becomes 62 = -3. A ByLayer
    // colour on a layer is written as 7.
    const bool hidden = !layer->GetVisible();
    const int color = layer->GetColor() == clByLayer ? 7 : ColorToDXF(layer->GetColor());
    AddInt(62, hidden ? -color : color);
    AddLineType(layer->GetLineType());
    // DEFPOINTS, in any case, is always written as not plotting (290 = 0), whatever the model's
    // flag says.
    AddInt(290, ascii_iequal(name, "DEFPOINTS") ? 0 : (layer->GetIsPlotting() ? 1 : 0));
    AddLineWeight(layer->GetLineWeight());
    AddHexInt(390, objects_.PlotStyleNormal);
  }
  EndTable();
}

void TsgCADtoDXF::ExportTablesVPORT() {
  BeginTable(tableHandles_[tiVPORT], "VPORT", 1);
  // The active viewport is framed on the box of layout 0.
  TsgDXFLayout* modelLayout = model_->GetLayout(0);
  TFRect box = modelLayout != nullptr ? modelLayout->GetBox() : BadRect;
  // An empty drawing has no box: its view is the unit square at the origin.
  if (IsBadRect(box)) box = TFRect{};
  // The box corners pass through the picture's real image matrix. The centre of the result gives
  // group 12, its height gives 40 and width over height gives 41.
  const TFRect r = TransRectCorners(box, picture_->GetRealImageMatrix());
  const TFPoint centre{(r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2, 0.0};
  double w = r.Right() - r.Left();
  // A zero width or height becomes 1, so 41 never divides by zero. A box 10 wide and 0 tall gives
  // 40 = 1 and 41 = 10.
  if (w == 0.0) w = 1.0;
  double h = r.Top() - r.Bottom();
  if (h == 0.0) h = 1.0;
  TFPoint direction{0.0, 0.0, -1.0};
  double twist = 180.0;
  // The direction (0,0,-1) with a twist of 180 is used unless the model's normal orientation is
  // non-zero. In that case the model's viewport vector and angle replace both.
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
  // The remaining integer groups take the fixed values listed, written in that order.
  for (auto [code, value] : {std::pair{71, 0}, {72, 100}, {73, 1}, {74, 1}, {75, 0}, {76, 0}, {77, 0}, {78, 0}})
    AddInt(code, value);
  EndTable();
}

void TsgCADtoDXF::ExportTablesVIEW() {
  // Written with a header, a handle and count 0, and no records.
  BeginTable(tableHandles_[tiVIEW], "VIEW", 0);
  EndTable();
}

void TsgCADtoDXF::ExportTablesUCS() {
  // Same as VIEW: a header with a handle and count 0, and no records.
  BeginTable(tableHandles_[tiUCS], "UCS", 0);
  EndTable();
}

void TsgCADtoDXF::ExportTablesDIMSTYLE() {
  TsgDXFTable* table = TableOf(model_, csDimStyles);
  const bool standard = table != nullptr && HasItemNamed(table, "STANDARD");
  const std::vector<TsgDXFDimensionStyle*> styles = ItemsOf<TsgDXFDimensionStyle>(table);
  // The count goes into both group 70 of the TABLE header and group 71 of the AcDbDimStyleTable
  // subclass. Both include the added STANDARD when there is one.
  const int count = static_cast<int>(styles.size()) + (standard ? 0 : 1);
  BeginTable(tableHandles_[tiDIMSTYLE], "DIMSTYLE", count);
  AddString(100, "AcDbDimStyleTable");
  AddInt(71, count);
  if (!standard) {
    // DIMSTYLE records carry their handle in group 105 instead of 5, and always flags 0.
    AddCommonTableGroup(nullptr, "DIMSTYLE", 0, 105, "STANDARD", "DimStyle");
    // The default style's text-style reference is the zero handle.
    AddString(340, "0");
  }
  // Maps an arrow type to the handle of its block. An empty arrow name, an unknown block name or a
  // block that is not exported all give 0.
  auto arrowBlock = [this](int kind) -> std::uint64_t {
    const std::string name = GetNameByArrowType(kind, "");
    TsgDXFBlock* block = name.empty() ? nullptr : model_->BlockByName(name);
    return block != nullptr ? GetHandleByEntity(block) : 0;
  };
  for (TsgDXFDimensionStyle* ds : styles) {
    const TsgDimStyle& p = ds->GetDimProps();
    AddCommonTableGroup(ds, "DIMSTYLE", 0, 105, ds->GetName(), "DimStyle");
    AddFloat(41, p.Asz);
    AddFloat(42, p.Exo);
    AddFloat(44, p.Exe);
    // Stored as booleans and written as 0 or 1.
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
    AddInt(278, static_cast<unsigned char>(p.DSep));  // the decimal separator, as its character code
    // A dimension style with no text style gives handle 0.
    AddHexInt(340, GetHandleByEntity(static_cast<TsgDXFEntity*>(ds->GetTextStyle())));
    AddHexInt(343, arrowBlock(ds->GetArrowType1()));
    AddHexInt(344, arrowBlock(ds->GetArrowType2()));
    // Both line weights are snapped by CorrectLineWeight, the same way as an entity's group 370.
    AddInt(371, CorrectLineWeight(p.LwD));
    AddInt(372, CorrectLineWeight(p.LwE));
  }
  EndTable();
}

}  // namespace quorvi

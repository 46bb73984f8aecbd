// The OBJECTS section: the root dictionary and the dictionaries and objects readers expect (groups,
// materials, wipeout variables, multiline styles, layouts, plot style names, images). Every
// object names its owner dictionary; the handles were settled before the file was begun
// (dxf_plan.cpp), so the root can list its members before they are written.
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/images.h"
#include "cad/model/layouts.h"
#include "cad/model/multilines.h"
#include "cad/model/table_items.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

// One dictionary member: written as its name in group 3 and its handle in group 350.
struct Entry {
  std::string Name;
  std::uint64_t Handle;
};

}  // namespace

// All handles come from objects_, which PlanObjects filled. That is why the root dictionary can
// list members written later. After the root come the empty group and material dictionaries, the
// wipeout variables, the multiline styles, the plot style dictionary with its placeholder, the
// layouts, and then the images if there are any.
void TsgCADtoDXF::ExportSectionOBJECTS() {
  BeginSection("OBJECTS");
  const TsgDXFObjectHandles& h = objects_;
  // An owner of 0 marks the root: it gets a bare 330 of 0 instead of an owner with a reactor.
  // Every dictionary is written with 281 set to 1.
  auto dictionary = [this](std::uint64_t handle, std::uint64_t owner, const std::vector<Entry>& entries) {
    AddString(0, "DICTIONARY");
    AddHexInt(5, handle);
    if (owner == 0) {
      AddHexInt(330, 0);
    } else {
      AddOwnerWithReactor(owner);
    }
    AddString(100, "AcDbDictionary");
    AddInt(281, 1);
    for (const Entry& e : entries) {
      AddString(3, e.Name);
      AddHexInt(350, e.Handle);
    }
  };

  std::vector<Entry> root = {{"ACAD_GROUP", h.Groups},
                             {"ACAD_MATERIAL", h.Materials},
                             {"ACAD_WIPEOUT_VARS", h.WipeoutVariables},
                             {"ACAD_MLINESTYLE", h.MLineStyles},
                             {"ACAD_LAYOUT", h.Layouts},
                             {"ACAD_PLOTSTYLENAME", h.PlotStyles}};
  // Images is nonzero only when PlanObjects found image definitions, so the root lists
  // ACAD_IMAGE_DICT only in that case.
  if (h.Images != 0) root.push_back({"ACAD_IMAGE_DICT", h.Images});
  dictionary(h.Root, 0, root);
  dictionary(h.Groups, h.Root, {});
  dictionary(h.Materials, h.Root, {});

  AddString(0, "WIPEOUTVARIABLES");
  AddHexInt(5, h.WipeoutVariables);
  AddOwnerWithReactor(h.Root);
  AddSubclassMarker("WipeoutVariables");
  // Keeps the low seven bits and flips bit 0. A hidden value of 1 writes 0, 0 writes 1, and 0x81
  // writes 0.
  AddInt(70, (model_->GetWipeoutFrameHidden() & 0x7F) ^ 1);

  // Writes the multiline style dictionary and its styles at this point, between the wipeout
  // variables and the plot styles.
  ExportMLineStyles();

  // The plot style every layer names: "Normal", the default of the dictionary.
  AddString(0, "ACDBDICTIONARYWDFLT");
  AddHexInt(5, h.PlotStyles);
  AddOwnerWithReactor(h.Root);
  AddString(100, "AcDbDictionary");
  AddInt(281, 1);
  AddString(3, "Normal");
  // The same handle is the "Normal" member, the dictionary's default (340), and the placeholder
  // record written next, which the plot style dictionary owns.
  AddHexInt(350, h.PlotStyleNormal);
  AddString(100, "AcDbDictionaryWithDefault");
  AddHexInt(340, h.PlotStyleNormal);
  AddString(0, "ACDBPLACEHOLDER");
  AddHexInt(5, h.PlotStyleNormal);
  AddOwnerWithReactor(h.PlotStyles);

  ExportLayouts();

  if (h.Images != 0) {
    std::vector<Entry> images;
    std::vector<std::pair<TsgDXFImageDef*, std::uint64_t>> defs;
    // Null definitions are skipped. A definition with no handle of its own takes the writer's next
    // handle here, at write time.
    for (std::int32_t i = 0; i < model_->GetCount(csImageDefs); ++i) {
      TsgDXFImageDef* def = model_->GetImageDef(i);
      if (def == nullptr) continue;
      const std::uint64_t handle = OwnOrNewHandle(def);
      defs.emplace_back(def, handle);
      // Names count only the definitions kept. With definitions A, null, B, the names are IMAGE1
      // for A and IMAGE2 for B.
      images.push_back({"IMAGE" + std::to_string(images.size() + 1), handle});
    }
    // The dictionary goes out before the definitions. The defs list keeps each handle, so every
    // IMAGEDEF repeats the handle its dictionary entry names.
    dictionary(h.Images, h.Root, images);
    for (const auto& [def, handle] : defs) {
      AddString(0, "IMAGEDEF");
      AddHexInt(5, handle);
      AddOwnerWithReactor(h.Images);
      AddSubclassMarker("RasterImageDef");
      AddInt(90, 0);
      AddString(1, def->GetFileName());
      Add2DPoint(10, {0.0, 0.0});
      Add2DPoint(11, {0.0, 0.0});
      AddInt(280, 1);
      AddInt(281, 2);
    }
  }
  EndSection();
}

// Lists only the styles of the MLineStyles section that PlanObjects gave a handle, so the at()
// lookups below find every one. The dictionary comes first, then the records.
void TsgCADtoDXF::ExportMLineStyles() {
  const TsgDXFObjectHandles& h = objects_;
  std::vector<TsgMLineStyle*> styles;
  if (TsgDXFGroup* table = model_->GetSection(csMLineStyles)) {
    for (TsgDXFEntity* e : table->Children())
      if (auto* style = As<TsgMLineStyle>(e); style != nullptr && mlineStyleHandles_.count(style) != 0)
        styles.push_back(style);
  }
  AddString(0, "DICTIONARY");
  AddHexInt(5, h.MLineStyles);
  AddOwnerWithReactor(h.Root);
  AddString(100, "AcDbDictionary");
  AddInt(281, 1);
  // DefaultMLineStyle is nonzero only when the model has no style named STANDARD. In that case a
  // STANDARD style is made up here and listed before the model's own styles.
  if (h.DefaultMLineStyle != 0) {
    AddString(3, "STANDARD");
    AddHexInt(350, h.DefaultMLineStyle);
  }
  for (TsgMLineStyle* style : styles) {
    AddString(3, style->GetName());
    AddHexInt(350, mlineStyleHandles_.at(style));
  }

  if (h.DefaultMLineStyle != 0) {
    AddString(0, "MLINESTYLE");
    AddHexInt(5, h.DefaultMLineStyle);
    AddOwnerWithReactor(h.MLineStyles);
    AddString(100, "AcDbMlineStyle");
    AddString(2, "STANDARD");
    AddInt(70, 0);
    AddString(3, "");
    // Color 256 is BYLAYER.
    AddInt(62, 256);
    AddFloat(51, 90.0);
    AddFloat(52, 90.0);
    AddInt(71, 2);
    // The made-up STANDARD style has two elements at offsets 0.5 and -0.5, both BYLAYER.
    for (double offset : {0.5, -0.5}) {
      AddFloat(49, offset);
      AddInt(62, 256);
      AddString(6, "BYLAYER");
    }
  }
  for (TsgMLineStyle* style : styles) {
    AddString(0, "MLINESTYLE");
    AddHexInt(5, mlineStyleHandles_.at(style));
    AddOwnerWithReactor(h.MLineStyles);
    AddString(100, "AcDbMlineStyle");
    AddString(2, style->GetName());
    AddInt(70, style->GetStyleFlags());
    AddString(3, "");
    AddInt(62, ColorToDXF(style->GetColor()));
    AddFloat(51, 90.0);
    AddFloat(52, 90.0);
    AddInt(71, style->GetCount());
    for (std::int32_t i = 0; i < style->GetCount(); ++i) {
      TsgMLineEntry* entry = style->GetEntry(i);
      AddFloat(49, entry->GetOffset());
      AddInt(62, ColorToDXF(entry->GetColor()));
      // An element without a line type is written as BYLAYER.
      AddString(6, entry->GetLineType() != nullptr ? entry->GetLineType()->GetName() : std::string("BYLAYER"));
    }
  }
}

// Dictionary entries and LAYOUT records both use LayoutHandle(i), so each entry points at its
// record. Null layouts are skipped in both loops.
void TsgCADtoDXF::ExportLayouts() {
  const TsgDXFObjectHandles& h = objects_;
  std::vector<Entry> entries;
  for (std::int32_t i = 0; i < model_->GetLayoutsCount(); ++i)
    if (TsgDXFLayout* layout = model_->GetLayout(i)) entries.push_back({layout->GetName(), LayoutHandle(i)});
  AddString(0, "DICTIONARY");
  AddHexInt(5, h.Layouts);
  AddOwnerWithReactor(h.Root);
  AddString(100, "AcDbDictionary");
  AddInt(281, 1);
  for (const Entry& e : entries) {
    AddString(3, e.Name);
    AddHexInt(350, e.Handle);
  }

  for (std::int32_t i = 0; i < model_->GetLayoutsCount(); ++i) {
    TsgDXFLayout* layout = model_->GetLayout(i);
    if (layout == nullptr) continue;
    TFRect box = layout->GetBox();
    // A bad box is replaced by a default-built TFRect before any corner is written.
    if (IsBadRect(box)) box = TFRect{};  // an empty layout has no extents
    const TsgPlotSettings& plot = layout->PlotSettings();
    AddString(0, "LAYOUT");
    AddHexInt(5, LayoutHandle(i));
    AddOwnerWithReactor(h.Layouts);
    AddString(100, "AcDbPlotSettings");
    AddFloat(142, plot.CustomScaleNumerator);
    AddFloat(143, plot.CustomScaleDenominator);
    AddInt(70, plot.PlotLayoutFlags);
    AddInt(72, plot.PaperUnits);
    AddInt(75, plot.StdScaleType);
    AddSubclassMarker("Layout");
    AddString(1, layout->GetName());
    // Group 70 is 1 for every layout.
    AddInt(70, 1);
    // The tab order: the model first, the sheets in the order the drawing holds them.
    AddInt(71, i);
    Add2DFlatPoint(10, {box.Left(), box.Bottom(), 0.0});
    Add2DFlatPoint(11, {box.Right(), box.Top(), 0.0});
    Add3DPoint(12, {0.0, 0.0, 0.0});
    Add3DPoint(14, {box.Left(), box.Bottom(), box.Z1()});
    Add3DPoint(15, {box.Right(), box.Top(), box.Z2()});
    AddFloat(146, 0.0);
    Add3DPoint(13, {0.0, 0.0, 0.0});
    Add3DPoint(16, {1.0, 0.0, 0.0});
    Add3DPoint(17, {0.0, 1.0, 0.0});
    AddInt(76, 0);
    // Ties the layout to its space block by that block's handle.
    AddHexInt(330, GetHandleByEntity(layout->GetPaperSpaceBlock()));
  }
}

}  // namespace quorvi

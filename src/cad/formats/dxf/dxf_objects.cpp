// The OBJECTS section: the root dictionary and the fixed dictionaries and objects readers
// expect, the layouts and the image definitions.
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/images.h"
#include "cad/model/layouts.h"

namespace quorvi {

void TsgCADtoDXF::ExportSectionOBJECTS() {
  BeginSection("OBJECTS");
  const std::uint64_t h = nextHandle_;
  const bool layouts = model_->GetLayoutsCount() > 1;

  auto dictionary = [this]() {
    AddString(0, "DICTIONARY");
    AddHandle(nullptr, 5);
    AddString(100, "AcDbDictionary");
  };
  dictionary();  // H: the root
  AddString(3, "ACAD_GROUP");
  AddHexInt(350, h + 1);
  AddString(3, "ACAD_MATERIAL");
  AddHexInt(350, h + 2);
  AddString(3, "ACAD_WIPEOUT_VARS");
  AddHexInt(350, h + 3);
  AddString(3, "ACAD_MLINESTYLE");
  AddHexInt(350, h + 4);
  if (layouts) {
    AddString(3, "ACAD_LAYOUT");
    AddHexInt(350, h + 6);
  }
  dictionary();  // H + 1: groups
  dictionary();  // H + 2: materials
  AddString(0, "WIPEOUTVARIABLES");  // H + 3
  AddHandle(nullptr, 5);
  AddSubclassMarker("WipeoutVariables");
  AddInt(70, (model_->GetWipeoutFrameHidden() & 0x7F) ^ 1);
  dictionary();  // H + 4: multiline styles
  AddString(3, "STANDARD");
  AddHexInt(350, h + 5);
  AddString(0, "MLINESTYLE");  // H + 5
  AddHandle(nullptr, 5);
  AddString(100, "AcDbMlineStyle");
  AddString(2, "STANDARD");
  AddInt(70, 0);
  AddString(3, "");
  AddInt(62, 256);
  AddFloat(51, 90.0);
  AddFloat(52, 90.0);
  AddInt(71, 2);
  for (double offset : {0.5, -0.5}) {
    AddFloat(49, offset);
    AddInt(62, 256);
    AddString(6, "ByLayer");
  }

  if (layouts) {
    dictionary();  // H + 6: layouts
    // A layout without a handle gets one now, so that its dictionary entry and its LAYOUT
    // object name the same handle.
    std::vector<std::uint64_t> handles;
    for (std::int32_t i = 0; i < model_->GetLayoutsCount(); ++i) {
      TsgDXFLayout* layout = model_->GetLayout(i);
      const std::uint64_t own = layout != nullptr ? layout->GetHandle() : 0;
      handles.push_back(own != 0 ? own : nextHandle_++);
    }
    for (std::int32_t i = 0; i < model_->GetLayoutsCount(); ++i) {
      TsgDXFLayout* layout = model_->GetLayout(i);
      AddString(3, layout != nullptr ? layout->GetName() : std::string());
      AddHexInt(350, handles[static_cast<std::size_t>(i)]);
    }
    for (std::int32_t i = 0; i < model_->GetLayoutsCount(); ++i) {
      TsgDXFLayout* layout = model_->GetLayout(i);
      if (layout == nullptr) continue;
      TFRect box = layout->GetBox();
      if (IsBadRect(box)) box = TFRect{};  // an empty layout has no extents
      AddString(0, "LAYOUT");
      AddHexInt(5, handles[static_cast<std::size_t>(i)]);
      AddString(100, "AcDbPlotSettings");
      AddSubclassMarker("Layout");
      AddString(1, layout->GetName());
      AddInt(70, 1);
      AddInt(71, i + 1);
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
      AddHexInt(330, GetHandleByEntity(layout->GetPaperSpaceBlock()));
    }
  }

  for (std::int32_t i = 0; i < model_->GetCount(csImageDefs); ++i) {
    TsgDXFImageDef* def = model_->GetImageDef(i);
    if (def == nullptr) continue;
    AddString(0, "IMAGEDEF");
    AddHandle(def, 5);
    AddSubclassMarker("RasterImageDef");
    AddInt(90, 0);
    AddString(1, def->GetFileName());
    Add2DPoint(10, {0.0, 0.0});
    Add2DPoint(11, {0.0, 0.0});
    AddInt(280, 1);
    AddInt(281, 2);
  }
  EndSection();
}

}  // namespace quorvi

// Shapes and the annotation entities that carry dimension-style overrides as extended data:
// leaders, dimensions and tolerances.
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/geom/matrix.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"
#include "cad/model/dimensions.h"
#include "cad/model/leaders.h"
#include "cad/model/shapes.h"
#include "cad/model/text_conversions.h"
#include "cad/model/text_style.h"
#include "cad/model/tolerances.h"

namespace quorvi {

void TsgCADtoDXF::ExportShape(TsgDXFEntity* entity) {
  auto* shape = As<TsgDXFShape>(entity);
  if (shape == nullptr) return;
  AddCommonEntityGroup(entity);
  Add3DPoint(10, shape->GetPoint());
  AddFloat(40, shape->GetHeight());
  AddString(2, shape->GetShapeName());
  AddFloat(50, shape->GetRotation());
  AddFloat(41, shape->GetXScale());
  AddFloat(51, shape->GetOblique());
}

void TsgCADtoDXF::ExportLeader(TsgDXFEntity* entity) {
  auto* leader = As<TsgDXFLeader>(entity);
  if (leader == nullptr) return;
  AddCommonEntityGroup(entity);
  AddString(3, leader->GetDimStyle() != nullptr ? leader->GetDimStyle()->GetName() : std::string());
  AddInt(71, leader->GetArrowFlag());
  AddInt(72, leader->GetPathType());
  AddInt(73, 3);
  AddInt(74, 0);
  AddFloat(40, 1.0);
  AddFloat(41, 1.0);
  AddInt(76, leader->ControlCount());
  for (int i = 0; i < leader->ControlCount(); ++i) Add3DPoint(10, leader->GetControlPoint(i));
  AddString(340, "0");
  AddString(1001, "ACAD");
  AddString(1000, "DSTYLE");
  AddString(1002, "{");
  AddInt(1070, 40);
  AddFloat(1040, leader->GetDimScaleOverall());
  AddInt(1070, 41);
  AddFloat(1040, leader->GetArrowSize());
  // A leader without an arrow insert has no arrow block to name.
  TsgDXFInsert* arrow = leader->GetArrowInsert();
  TsgDXFBlock* block = arrow != nullptr ? arrow->GetBlock() : nullptr;
  for (std::size_t i = 0; block != nullptr && i < exportedBlocks_.size(); ++i) {
    if (exportedBlocks_[i] != block) continue;
    AddInt(1070, 341);
    AddHexInt(1005, blockRecordBase_ + i);
    break;
  }
  AddString(1002, "}");
}

void TsgCADtoDXF::ExportDimension(TsgDXFEntity* entity) {
  auto* dim = As<TsgDXFDimension>(entity);
  if (dim == nullptr || dim->GetBlock() == nullptr) return;
  AddCommonEntityGroupEx(entity, "DIMENSION", "Dimension");
  if (!dim->GetTextOverride().empty()) AddString(1, dim->GetTextOverride());
  if (dim->GetStyle() != nullptr) AddString(3, dim->GetStyle()->GetName());
  AddString(2, GetBlockExportName(dim->GetBlock()));
  const TFPoint extrusion = dim->GetExtrusion();
  Add3DPoint(10, dim->GetDefPoint());
  Add3DPoint(11, dim->GetTextMidPoint());
  AddExtrusion(extrusion);
  AddInt(70, 32);
  if (dim->GetTextRotation() != 0.0) AddFloat(53, dim->GetTextRotation());
  Add3DPointExtruded(12, dim->GetPoint(), extrusion);
  AddString(100, "AcDbAlignedDimension");
  Add3DPoint(13, dim->GetLinDefPoint1());
  Add3DPoint(14, dim->GetLinDefPoint2());
  AddFloat(50, dim->GetAngle());
  AddSubclassMarker("RotatedDimension");
  if (!dim->GetPropertiesInit()) return;

  AddString(1001, "ACAD");
  AddString(1000, "DSTYLE");
  AddString(1002, "{");
  auto pairInt = [this](int variable, std::int64_t value) {
    AddInt(1070, variable);
    AddInt(1070, value);
  };
  auto pairFloat = [this](int variable, double value) {
    AddInt(1070, variable);
    AddFloat(1040, value);
  };
  const auto set = [dim](int property) { return dim->GetPropertyInit(property); };
  if (set(vnDIMTAD)) pairInt(77, dim->GetTextPosVert());
  if (set(vnDIMLFAC)) pairFloat(144, dim->GetMeasurementsScale());
  if (set(vnDIMTIH)) pairInt(73, dim->GetDIMTIH() ? 1 : 0);
  if (set(vnDIMTOH)) pairInt(74, dim->GetDIMTOH() ? 1 : 0);
  if (set(vnDIMTAD)) pairInt(77, dim->GetTextPosVert());
  if (set(vnDIMTIX)) pairInt(174, dim->GetForceText());
  if (set(vnDIMCLRD)) pairInt(176, ColorToDXF(dim->GetDIMCLRD()));
  if (set(vnDIMCLRE)) pairInt(177, ColorToDXF(dim->GetDIMCLRE()));
  if (set(vnDIMCLRT)) pairInt(178, ColorToDXF(dim->GetDIMCLRT()));
  if (set(vnDIMDEC)) pairInt(271, dim->GetPrecision());
  if (set(vnDIMASZ)) pairFloat(41, dim->GetArrowSize());
  if (set(vnDIMTXT)) pairFloat(140, dim->GetTextHeight());
  if (set(vnDIMGAP)) pairFloat(147, dim->GetTextOffset());
  pairInt(173, 1);
  if (set(vnDIMTXSTY) && dim->GetTextStyle() != nullptr) {
    AddInt(1070, 340);
    AddHexInt(1005, GetHandleByEntity(dim->GetTextStyle()));
  }
  const std::pair<int, int> arrows[] = {{vnDIMBLK1, 343}, {vnDIMBLK2, 344}};
  for (auto [property, variable] : arrows) {
    if (!set(property)) continue;
    const int kind = property == vnDIMBLK1 ? dim->GetArrowType1() : dim->GetArrowType2();
    const std::string name = GetNameByArrowType(kind, "");
    TsgDXFBlock* block = name.empty() ? nullptr : model_->BlockByName(name);
    if (block == nullptr) continue;
    AddInt(1070, variable);
    AddHexInt(1005, GetHandleByEntity(block));
  }
  if (set(vnDIMLWD)) pairInt(371, CorrectLineWeight(dim->GetDIMLWD()));
  if (set(vnDIMLWE)) pairInt(372, CorrectLineWeight(dim->GetDIMLWE()));
  AddString(1002, "}");
}

void TsgCADtoDXF::ExportTolerance(TsgDXFEntity* entity) {
  auto* tol = As<TsgDXFTolerance>(entity);
  if (tol == nullptr) return;
  AddCommonEntityGroup(entity);
  AddString(3, tol->GetDimStyle() != nullptr ? tol->GetDimStyle()->GetName() : std::string());
  Add3DPoint(10, tol->GetPoint());
  AddString(1, tol->GetText());
  if (tol->HasSecond()) Add3DPoint(11, tol->GetPoint1());
  AddExtrusion(tol->GetExtrusion());
  AddString(1001, "ACAD");
  AddString(1000, "DSTYLE");
  AddString(1002, "{");
  AddInt(1070, 176);
  AddInt(1070, ColorToDXF(tol->GetDimlineColor()));
  if (tol->GetStyle() != nullptr) {
    AddInt(1070, 340);
    AddHexInt(1005, GetHandleByEntity(tol->GetStyle()));
  }
  AddInt(1070, 40);
  AddFloat(1040, tol->GetDimScaleOverall());
  AddInt(1070, 140);
  AddFloat(1040, tol->GetHeight());
  AddString(1002, "}");
}

}  // namespace quorvi

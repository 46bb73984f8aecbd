// Shapes and the annotation entities that carry dimension-style overrides as extended data:
// leaders, dimensions and tolerances.
#include <cmath>
#include <numbers>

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

// Returns without writing anything when the entity is not a shape. Otherwise it writes the common
// entity groups first, then the shape's own values in a fixed order.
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

// Writes the leader's geometry first, then its dimension-style overrides as ACAD extended data.
// Variable 40 carries the overall scale, 41 the arrow size, and 341 the arrow block's handle when
// there is one.
void TsgCADtoDXF::ExportLeader(TsgDXFEntity* entity) {
  auto* leader = As<TsgDXFLeader>(entity);
  if (leader == nullptr) return;
  AddCommonEntityGroup(entity);
  // A leader without a dimension style gets an empty group 3 rather than none.
  AddString(3, leader->GetDimStyle() != nullptr ? leader->GetDimStyle()->GetName() : std::string());
  AddInt(71, leader->GetArrowFlag());
  AddInt(72, leader->GetPathType());
  AddInt(73, 3);
  AddInt(74, 0);
  AddFloat(40, 1.0);
  AddFloat(41, 1.0);
  // Both the count and the loop read ControlCount, so the number of 10 points written always
  // matches group 76.
  AddInt(76, leader->ControlCount());
  for (int i = 0; i < leader->ControlCount(); ++i) Add3DPoint(10, leader->GetControlPoint(i));
  // The 340 reference is written as the string "0", a zero handle.
  AddString(340, "0");
  // The extended data is a braced list of pairs: a 1070 variable number, then its value.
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
  // A zero handle, whether there is no block or no handle was found, leaves out the 341 pair
  // entirely.
  if (const std::uint64_t record = block != nullptr ? GetHandleByEntity(block) : 0; record != 0) {
    AddInt(1070, 341);
    AddHexInt(1005, record);
  }
  AddString(1002, "}");
}

namespace {

// The rotation of a rotated linear dimension: its dimension line passes through the definition
// point square to the second extension line, which runs from the second measured point to it.
// Angles are folded into 0..180 degrees: both senses measure along the same line.
double RotatedDimensionAngle(TsgDXFDimension* dim) {
  const TFPoint& d = dim->GetDefPoint();
  const TFPoint& p = dim->GetLinDefPoint2();
  const double dx = d.X - p.X, dy = d.Y - p.Y;
  // When the definition point lies on the second measured point, no direction can be taken, so the
  // stored angle is used.
  if (std::hypot(dx, dy) <= 1e-9) return dim->GetAngle();
  // The extension line's direction, turned back by 90 degrees, is the dimension line's. For
  // example, d = (5, 10) and p = (5, 0) give atan2 = 90, so the angle is 0 (horizontal).
  double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi - 90.0;
  angle = std::fmod(angle, 180.0);
  // For example, -135 stays -135 after fmod and becomes 45 here.
  if (angle < 0.0) angle += 180.0;
  // This clears a negative zero, as d = (5, 0) and p = (5, 10) give -180, fmod gives -0, and then
  // 0. It also clears values a rounding step short of 180.
  if (std::fabs(angle) < 1e-9 || std::fabs(angle - 180.0) < 1e-9) angle = 0.0;
  return angle;
}

}  // namespace

void TsgCADtoDXF::ExportDimension(TsgDXFEntity* entity) {
  auto* dim = As<TsgDXFDimension>(entity);
  // Without a block there is no name for group 2, so nothing is written.
  if (dim == nullptr || dim->GetBlock() == nullptr) return;
  AddCommonEntityGroupEx(entity, "DIMENSION", "Dimension");
  if (!dim->GetTextOverride().empty()) AddString(1, dim->GetTextOverride());
  if (dim->GetStyle() != nullptr) AddString(3, dim->GetStyle()->GetName());
  AddString(2, GetBlockExportName(dim->GetBlock()));
  // The extrusion is read once and serves both group 210 and the extruded group 12 point.
  const TFPoint extrusion = dim->GetExtrusion();
  Add3DPoint(10, dim->GetDefPoint());
  Add3DPoint(11, dim->GetTextMidPoint());
  AddExtrusion(extrusion);
  // The kind (0..6) with its flags: 32 the block is this dimension's own, 64 an ordinate
  // dimension along X, 128 the text has a position of its own.
  const std::uint8_t type = dim->GetDimType();
  // The low three bits give the kind; the unused value 7 is written as 0, a rotated dimension. For
  // example, type 0x47 gives kind 0 and group 70 = 0x40 | 0 | 32 = 0x60.
  const int kind = (type & 7) <= 6 ? (type & 7) : 0;
  AddInt(70, (type & 0xF8) | kind | 32);
  if (dim->GetTextRotation() != 0.0) AddFloat(53, dim->GetTextRotation());
  Add3DPointExtruded(12, dim->GetPoint(), extrusion);
  switch (kind) {
    case 1:
      AddString(100, "AcDbAlignedDimension");
      Add3DPoint(13, dim->GetLinDefPoint1());
      Add3DPoint(14, dim->GetLinDefPoint2());
      break;
    case 2:
      AddSubclassMarker("2LineAngularDimension");
      Add3DPoint(13, dim->GetLinDefPoint1());
      Add3DPoint(14, dim->GetLinDefPoint2());
      Add3DPoint(15, dim->GetRadDefPoint());
      Add3DPoint(16, dim->GetArcDefPoint());
      break;
    case 3:
    case 4:
      AddSubclassMarker(kind == 3 ? "DiametricDimension" : "RadialDimension");
      Add3DPoint(15, dim->GetRadDefPoint());
      AddFloat(40, 0.0);  // the leader length is not kept: the block shows the leader
      break;
    case 5:
      AddSubclassMarker("3PointAngularDimension");
      Add3DPoint(13, dim->GetLinDefPoint1());
      Add3DPoint(14, dim->GetLinDefPoint2());
      Add3DPoint(15, dim->GetRadDefPoint());
      break;
    case 6:
      AddSubclassMarker("OrdinateDimension");
      Add3DPoint(13, dim->GetLinDefPoint1());
      Add3DPoint(14, dim->GetLinDefPoint2());
      break;
    // Kind 0, including the folded 7, writes both the aligned and the rotated subclass, with the
    // angle derived from the points.
    default:
      AddString(100, "AcDbAlignedDimension");
      Add3DPoint(13, dim->GetLinDefPoint1());
      Add3DPoint(14, dim->GetLinDefPoint2());
      AddFloat(50, RotatedDimensionAngle(dim));
      AddSubclassMarker("RotatedDimension");
      break;
  }
  // A dimension without overrides ends here, with no extended data.
  if (!dim->GetPropertiesInit()) return;

  AddString(1001, "ACAD");
  AddString(1000, "DSTYLE");
  AddString(1002, "{");
  // Integer values use a second 1070 group and real values use 1040, each after the 1070 variable
  // number.
  auto pairInt = [this](int variable, std::int64_t value) {
    AddInt(1070, variable);
    AddInt(1070, value);
  };
  auto pairFloat = [this](int variable, double value) {
    AddInt(1070, variable);
    AddFloat(1040, value);
  };
  // Each override is written only when it was set on this dimension.
  const auto set = [dim](int property) { return dim->GetPropertyInit(property); };
  if (set(vnDIMTAD)) pairInt(77, dim->GetTextPosVert());
  if (set(vnDIMLFAC)) pairFloat(144, dim->GetMeasurementsScale());
  if (set(vnDIMTIH)) pairInt(73, dim->GetDIMTIH() ? 1 : 0);
  if (set(vnDIMTOH)) pairInt(74, dim->GetDIMTOH() ? 1 : 0);
  if (set(vnDIMTIX)) pairInt(174, dim->GetForceText());
  if (set(vnDIMCLRD)) pairInt(176, ColorToDXF(dim->GetDIMCLRD()));
  if (set(vnDIMCLRE)) pairInt(177, ColorToDXF(dim->GetDIMCLRE()));
  if (set(vnDIMCLRT)) pairInt(178, ColorToDXF(dim->GetDIMCLRT()));
  if (set(vnDIMDEC)) pairInt(271, dim->GetPrecision());
  if (set(vnDIMASZ)) pairFloat(41, dim->GetArrowSize());
  if (set(vnDIMTXT)) pairFloat(140, dim->GetTextHeight());
  if (set(vnDIMGAP)) pairFloat(147, dim->GetTextOffset());
  // Variable 173 is written as 1 on every dimension that has overrides, whether or not it was set.
  pairInt(173, 1);
  // The text style is given by handle, so it needs both the override flag and a style.
  if (set(vnDIMTXSTY) && dim->GetTextStyle() != nullptr) {
    AddInt(1070, 340);
    AddHexInt(1005, GetHandleByEntity(dim->GetTextStyle()));
  }
  // The first and second arrows map to variables 343 and 344 and go out as block handles.
  const std::pair<int, int> arrows[] = {{vnDIMBLK1, 343}, {vnDIMBLK2, 344}};
  for (auto [property, variable] : arrows) {
    if (!set(property)) continue;
    const int kind = property == vnDIMBLK1 ? dim->GetArrowType1() : dim->GetArrowType2();
    // An arrow type with no name, or a name with no block in the model, writes no pair.
    const std::string name = GetNameByArrowType(kind, "");
    TsgDXFBlock* block = name.empty() ? nullptr : model_->BlockByName(name);
    if (block == nullptr) continue;
    AddInt(1070, variable);
    AddHexInt(1005, GetHandleByEntity(block));
  }
  // Line weights pass through CorrectLineWeight before they are written.
  if (set(vnDIMLWD)) pairInt(371, CorrectLineWeight(dim->GetDIMLWD()));
  if (set(vnDIMLWE)) pairInt(372, CorrectLineWeight(dim->GetDIMLWE()));
  AddString(1002, "}");
}

// Writes the tolerance's geometry, then an ACAD DSTYLE list. That list always holds the colour
// (176), scale (40) and height (140), and the text style (340) only when one is set.
void TsgCADtoDXF::ExportTolerance(TsgDXFEntity* entity) {
  auto* tol = As<TsgDXFTolerance>(entity);
  if (tol == nullptr) return;
  AddCommonEntityGroup(entity);
  AddString(3, tol->GetDimStyle() != nullptr ? tol->GetDimStyle()->GetName() : std::string());
  Add3DPoint(10, tol->GetPoint());
  AddString(1, tol->GetText());
  // The second point (group 11) is written only when the tolerance has one.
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

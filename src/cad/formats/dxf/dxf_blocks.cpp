// The BLOCKS and ENTITIES sections and the entities whose record is a flat list of groups.
#include <cmath>
#include <numbers>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/blocks.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/construction_lines.h"
#include "cad/model/converter.h"
#include "cad/model/ellipses.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/text.h"
#include "cad/model/text_style.h"
#include "cad/model/viewports.h"
#include "platform/codepage.h"

namespace quorvi {

// --- sections

void TsgCADtoDXF::WriteBlockContent(TsgDXFBlock* block) {
  // A copy: exporting never changes the block, but the list must not move under the loop.
  const std::vector<TsgDXFEntity*> children = block->Children();
  for (TsgDXFEntity* e : children) DoExport(e);
}

void TsgCADtoDXF::ProcBlock(const TsgDXFExportedBlock& entry) {
  // The space of the model and of the current paper layout are written empty: their entities go
  // to the ENTITIES section.
  const bool current = !blocks_.empty() && (&entry == &blocks_[0] || (blocks_.size() > 1 && &entry == &blocks_[1]));
  TsgDXFBlock* block = current ? nullptr : entry.Block;
  owner_ = entry.Record;
  paperSpace_ = entry.Paper;
  if (block != nullptr) {
    AddEntName(block, "BLOCK");
    AddString(100, "AcDbBlockBegin");
    AddString(2, entry.Name);
    AddInt(70, block->GetFlags());
    Add3DPoint(10, block->GetOffset());
    AddString(3, entry.Name);
    AddString(1, block->GetXrefPath());
    // An external reference shows the other file: the block holds nothing of its own.
    if (!block->IsBlockByXRef()) WriteBlockContent(block);
  } else {
    AddString(0, "BLOCK");
    AddHandle(nullptr, 5);
    AddHexInt(330, entry.Record);
    AddString(100, "AcDbEntity");
    if (entry.Paper) AddInt(67, 1);
    AddString(8, "0");
    AddString(100, "AcDbBlockBegin");
    AddString(2, entry.Name);
    AddInt(70, 0);
    AddFloat(10, 0.0);
    AddFloat(20, 0.0);
  }
  owner_ = entry.Record;
  paperSpace_ = entry.Paper;
  AddEntName(nullptr, "ENDBLK");
  AddString(100, "AcDbBlockEnd");
  paperSpace_ = false;
}

void TsgCADtoDXF::ExportSectionBLOCKS() {
  BeginSection("BLOCKS");
  for (const TsgDXFExportedBlock& entry : blocks_) ProcBlock(entry);
  EndSection();
}

void TsgCADtoDXF::WriteLayoutEntities(TsgDXFLayout* layout, const TsgDXFExportedBlock& space) {
  const bool paper = !layout->GetIsModel();
  paperSpace_ = paper;
  owner_ = space.Record;
  viewportWritten_ = false;
  TsgDXFBlock* block = layout->GetPaperSpaceBlock();
  // The sheet's first viewport is the sheet itself (identifier 1) when none carries that number:
  // identifiers are given when a sheet is shown, and a sheet read from a file may have none.
  overallViewport_ = nullptr;
  bool hasViewport = false;
  bool numbered = false;
  if (block != nullptr) {
    for (TsgDXFEntity* e : block->Children()) {
      auto* vp = (e->GetEntType() & 0x7F) == ceViewport ? As<TsgDXFViewport>(e) : nullptr;
      if (vp == nullptr) continue;
      if (!hasViewport && paper) overallViewport_ = vp;
      hasViewport = true;
      numbered = numbered || vp->GetViewportNumber() == 1;
    }
    if (numbered) overallViewport_ = nullptr;
    WriteBlockContent(block);
  }
  overallViewport_ = nullptr;
  if (paper && !hasViewport) {
    // The sheet's own viewport, made for the file only.
    TFRect box = layout->GetBox();
    if (IsBadRect(box)) box = TFRect{};  // an empty sheet: a viewport of no size at the origin
    const TFPoint centre{(box.Left() + box.Right()) / 2, (box.Top() + box.Bottom()) / 2, 0.0};
    const double height = box.Top() - box.Bottom();
    TsgDXFViewport vp;
    vp.SetPSpaceCenter(centre);
    vp.SetPSpaceWidth(box.Right() - box.Left());
    vp.SetPSpaceHeight(height);
    vp.SetStatus(1);
    vp.SetViewportNumber(1);
    vp.SetMSpaceCenter(centre);
    vp.SetViewDirection({0.0, 0.0, 1.0});
    vp.SetViewTarget({0.0, 0.0, 0.0});
    vp.SetStatusFlags(32800);
    vp.SetFrontClipPlane(0.0f);
    vp.SetBackClipPlane(0.0f);
    vp.SetViewHeight(height);
    vp.SetViewTwistAngle(0.0f);
    ExportViewPort(&vp);
  }
  paperSpace_ = false;
}

void TsgCADtoDXF::ExportSectionENTITIES() {
  BeginSection("ENTITIES");
  if (TsgDXFLayout* modelLayout = model_->GetLayout(0); modelLayout != nullptr && !blocks_.empty())
    WriteLayoutEntities(modelLayout, blocks_[0]);
  if (TsgDXFLayout* paper = GetPaperLayout(); paper != nullptr && blocks_.size() > 1) WriteLayoutEntities(paper, blocks_[1]);
  paperSpace_ = false;
  EndSection();
}

// --- simple entities

void TsgCADtoDXF::ExportPoint(TsgDXFEntity* entity) {
  auto* point = As<TsgDXFCustomVertex>(entity);
  if (point == nullptr) return;
  AddCommonEntityGroup(entity);
  Add3DPoint(10, point->GetPoint());
}

void TsgCADtoDXF::ExportLine(TsgDXFEntity* entity) {
  auto* line = As<TsgDXFLine>(entity);
  if (line == nullptr) return;
  AddCommonEntityGroup(entity);
  AddThickness(line->GetZThick());
  Add3DPoint(10, line->GetPoint());
  Add3DPoint(11, line->GetPoint1());
}

void TsgCADtoDXF::ExportRay(TsgDXFEntity* entity) {
  auto* ray = As<TsgDXFRay>(entity);
  if (ray == nullptr) return;
  const bool infinite = (entity->GetEntType() & 0x7F) == ceXLine;
  AddCommonEntityGroupEx(entity, infinite ? "XLINE" : "RAY", infinite ? "Xline" : "Ray");
  Add3DPoint(10, ray->GetPoint());
  Add3DPoint(11, ray->GetDirection());
}

void TsgCADtoDXF::ExportSolid(TsgDXFEntity* entity) {
  auto* solid = As<TsgDXFSolid>(entity);
  if (solid == nullptr) return;
  AddCommonEntityGroup(entity);
  const TFPoint e = solid->GetExtrusion();
  Add3DPointExtruded(10, solid->GetPoint(), e);
  Add3DPointExtruded(11, solid->GetPoint1(), e);
  Add3DPointExtruded(12, solid->GetPoint2(), e);
  Add3DPointExtruded(13, solid->GetPoint3(), e);
}

void TsgCADtoDXF::Export3DFace(TsgDXFEntity* entity) {
  auto* face = As<TsgDXF3dFace>(entity);
  if (face == nullptr) return;
  AddCommonEntityGroup(entity);
  Add3DPoint(10, face->GetPoint());
  Add3DPoint(11, face->GetPoint1());
  Add3DPoint(12, face->GetPoint2());
  Add3DPoint(13, face->GetPoint3());
  AddInt(70, face->GetFlags());
}

void TsgCADtoDXF::ExportCircle(TsgDXFEntity* entity) {
  auto* circle = As<TsgDXFCircle>(entity);
  if (circle == nullptr) return;
  AddCommonEntityGroup(entity);
  AddThickness(circle->GetZThick());
  Add3DPoint(10, circle->GetPoint());
  AddFloat(40, circle->GetRadius());
}

void TsgCADtoDXF::ExportArc(TsgDXFEntity* entity) {
  auto* arc = As<TsgDXFArc>(entity);
  if (arc == nullptr) return;
  AddCommonEntityGroup(entity);
  AddThickness(arc->GetZThick());
  Add3DPoint(10, arc->GetPoint());
  AddFloat(40, arc->GetRadius());
  AddString(100, "AcDbArc");
  AddFloat(50, arc->GetStartAngle());
  AddFloat(51, arc->GetEndAngle());
}

void TsgCADtoDXF::ExportEllipse(TsgDXFEntity* entity) {
  auto* ellipse = As<TsgDXFEllipse>(entity);
  if (ellipse == nullptr) return;
  AddCommonEntityGroup(entity);
  const TFPoint e = ellipse->GetExtrusion();
  Add3DPointPreExtruded(10, ellipse->GetPoint(), e);
  Add3DPointPreExtruded(11, ellipse->GetRadPt(), e);
  AddFloat(40, ellipse->GetRatio());
  const double start = ellipse->GetStartAngle();
  const double end = ellipse->GetEndAngle();
  if (std::fabs(start - end) > 1e-6) {
    AddFloat(41, start * std::numbers::pi / 180.0);
    AddFloat(42, end * std::numbers::pi / 180.0);
  }
}

std::string TsgCADtoDXF::GetEntityStringValue(TsgDXFEntity* entity) {
  if (entity == nullptr) return {};
  switch (entity->GetEntType()) {
    case ceText:
      if (auto* text = As<TsgDXFText>(entity)) return text->GetText();
      break;
    case ceMText:
      if (auto* mtext = As<TsgDXFMText>(entity)) return mtext->GetText();
      break;
    case ceAttdef:
    case ceAttrib:
      if (auto* att = As<TsgDXFAttdef>(entity)) return att->GetValue();
      break;
    default: break;
  }
  return {};
}

void TsgCADtoDXF::ExportText(TsgDXFEntity* entity) {
  auto* text = As<TsgDXFText>(entity);
  if (text == nullptr) return;
  AddCommonEntityGroup(entity);
  // Group 10 is where the text is drawn from, also for a justified text whose own insertion point
  // was never set (the frame places such texts by their alignment point alone): readers that
  // ignore the justification take it, and it must not put the text at the origin.
  Add3DPoint(10, text->GetStartPoint());
  AddFloat(40, text->GetHeight());
  AddString(1, GetEntityStringValue(entity));
  AddFloat(50, text->GetRotation());
  AddFloat(41, text->GetXScale());
  AddFloat(51, text->GetOblique());
  if (text->GetStyle() != nullptr) AddString(7, text->GetStyle()->GetName());
  AddInt(71, text->GetGeneration() & 0xFF);
  AddInt(72, text->GetHJustification());
  // The alignment point means something only to a justified text; CAD programs leave it out of
  // a left-baseline one, where an unset (0, 0, 0) would mislead a reader that takes it.
  if (text->IsJustified() && text->HasSecond()) Add3DPoint(11, text->GetPoint1());
  AddExtrusion(text->GetExtrusion());
  switch (entity->GetEntType()) {
    case ceAttrib: {
      auto* att = As<TsgDXFAttdef>(entity);
      AddSubclassMarker("Attribute");
      AddString(2, att->GetTag());
      AddInt(70, att->GetAttFlags());
      AddInt(74, text->GetVJustification());
      break;
    }
    case ceAttdef: {
      auto* att = As<TsgDXFAttdef>(entity);
      AddSubclassMarker("AttributeDefinition");
      AddString(3, att->GetTag());
      AddString(2, att->GetTag());
      AddInt(70, att->GetAttFlags());
      AddInt(74, text->GetVJustification());
      break;
    }
    default:
      AddString(100, "AcDbText");
      AddInt(73, text->GetVJustification());
      break;
  }
}

void TsgCADtoDXF::ExportMText(TsgDXFEntity* entity) {
  auto* mtext = As<TsgDXFMText>(entity);
  if (mtext == nullptr) return;
  AddCommonEntityGroup(entity);
  Add3DPoint(10, mtext->GetPoint());
  AddFloat(40, mtext->GetHeight());
  // The text as the file holds it, in pieces of at most 250 bytes (a text of a multiple of 250
  // bytes ends with an empty 1 group). A piece never ends inside a two-byte character or a
  // "\U+XXXX": readers decode each piece on its own.
  const std::string encoded = encoder_.Encode(mtext->GetText());
  std::string_view rest = encoded;
  while (rest.size() >= 250) {
    std::size_t n = encoder_.CutLength(rest, 250);
    if (n == 0) n = 250;
    out_->Tag(3, rest.substr(0, n));
    rest.remove_prefix(n);
  }
  out_->Tag(1, rest);
  AddFloat(50, mtext->GetAngle());
  AddFloat(41, mtext->GetRectWidth());
  if (mtext->GetStyle() != nullptr) AddString(7, mtext->GetStyle()->GetName());
  AddInt(71, mtext->GetAttachment());
  if (mtext->HasSecond()) Add3DPoint(11, mtext->GetPoint1());
  AddExtrusion(mtext->GetExtrusion());
}

void TsgCADtoDXF::ExportInsert(TsgDXFEntity* entity) {
  auto* insert = As<TsgDXFInsert>(entity);
  if (insert == nullptr || insert->GetBlock() == nullptr) return;
  const std::uint64_t handle = AddCommonEntityGroup(entity);
  AddLineType(insert->GetLineType());
  const bool hasAttribs = !insert->Attribs().empty();
  if (hasAttribs) AddInt(66, 1);
  // The name the block definition is written under, so that the reference finds it.
  AddString(2, GetBlockExportName(insert->GetBlock()));
  TFPoint point = insert->GetPoint();
  TFPoint scale = insert->GetScale();
  double angle = insert->GetAngle();
  const bool fromMatrix = insert->GetExtData() != nullptr;
  if (fromMatrix) insert->ExtractParamsFromMatrix2D(point, scale, angle);
  Add3DPoint(10, point);
  AddFloat(41, scale.X);
  AddFloat(42, scale.Y);
  AddFloat(43, scale.Z);
  if (angle != 0.0) AddFloat(50, angle);
  if (!fromMatrix) AddExtrusion(insert->GetExtrusion());
  if (auto* grid = As<TsgCADMInsert>(entity); grid != nullptr && IsExactly<TsgCADMInsert>(entity)) {
    AddInt(70, grid->GetNumCols());
    AddInt(71, grid->GetNumRows());
    AddFloat(44, grid->GetColSpacing());
    AddFloat(45, grid->GetRowSpacing());
  }
  if (hasAttribs) {
    const std::uint64_t owner = owner_;
    owner_ = handle;
    for (TsgDXFAttrib* att : insert->Attribs()) ExportText(att);
    AddSeqend();
    owner_ = owner;
  }
}

}  // namespace quorvi

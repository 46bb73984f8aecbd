// Raster images, wipeouts, paper-space viewports, OLE frames and multilines.
#include <algorithm>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/images.h"
#include "cad/model/multilines.h"
#include "cad/model/ole.h"
#include "cad/model/viewports.h"

namespace quorvi {

// Serves both wipeouts and raster images, which share these frame fields. Only an image entity
// with an image definition gets that definition's handle in 340; everything else gets 0.
void TsgCADtoDXF::ExportWipeOut(TsgDXFEntity* entity) {
  auto* frame = As<TsgCADWipeout>(entity);
  if (frame == nullptr) return;
  AddCommonEntityGroup(entity);
  Add3DPoint(10, frame->GetPoint());
  Add3DPoint(11, frame->GetUVector());
  Add3DPoint(12, frame->GetVVector());
  Add2DFlatPoint(13, frame->GetSize());
  auto* image = As<TsgDXFImageEnt>(entity);
  const bool withDef = entity->GetEntType() == ceImageEnt && image != nullptr && image->GetImageDef() != nullptr;
  AddHexInt(340, withDef ? GetHandleByEntity(image->GetImageDef()) : 0);
  AddInt(70, frame->GetFlags());
  AddInt(280, frame->GetClipping());
  // Groups 281, 282 and 283 are always written as 50, 50 and 0, not read from the frame.
  AddInt(281, 50);
  AddInt(282, 50);
  AddInt(283, 0);
  AddString(360, "0");
  const int type = frame->GetBoundaryType();
  // Boundary type 0 has no clip groups.
  if (type == 0) return;
  const std::int32_t n = frame->GetClipPointsCount();
  // A polygonal boundary is written closed; the count says how many points follow.
  const bool close = type == 2 && n >= 2 && !(frame->GetClipPoint(n - 1) == frame->GetClipPoint(0));
  AddInt(71, type);
  AddInt(91, n + (close ? 1 : 0));
  for (std::int32_t i = 0; i < n; ++i) Add2DPoint(14, frame->GetClipPoint(i));
  if (close) Add2DPoint(14, frame->GetClipPoint(0));
}

void TsgCADtoDXF::ExportViewPort(TsgDXFEntity* entity) {
  auto* vp = As<TsgDXFViewport>(entity);
  if (vp == nullptr) return;
  // The viewport WriteLayoutEntities chose as the sheet's own is numbered 1, whatever number it
  // carries.
  const std::int32_t number = vp == overallViewport_ ? 1 : vp->GetViewportNumber();
  // Records that the sheet viewport has been written.
  if (number == 1) viewportWritten_ = true;
  AddCommonEntityGroup(entity);
  Add3DPoint(10, vp->GetPSpaceCenter());
  AddFloat(40, vp->GetPSpaceWidth());
  AddFloat(41, vp->GetPSpaceHeight());
  AddInt(68, vp->GetStatus());
  AddInt(69, number);
  Add3DPoint(12, vp->GetMSpaceCenter());
  Add3DPoint(16, vp->GetViewDirection());
  Add3DPoint(17, vp->GetViewTarget());
  // Group 42 is always written as 50.0.
  AddFloat(42, 50.0);
  AddFloat(43, vp->GetFrontClipPlane());
  AddFloat(44, vp->GetBackClipPlane());
  AddFloat(45, vp->GetViewHeight());
  AddFloat(51, vp->GetViewTwistAngle());
  AddInt(90, vp->GetStatusFlags());
  // The boundary is looked up through the model, and its handle goes in 340.
  AddHexInt(340, GetHandleByEntity(vp->GetBoundary(model_)));
}

void TsgCADtoDXF::ExportOle2Frame(TsgDXFEntity* entity) {
  auto* frame = As<TsgDXFOle2Frame>(entity);
  if (frame == nullptr) return;
  AddCommonEntityGroup(entity);
  AddInt(70, 2);
  AddString(3, "OLE");
  Add3DPoint(10, frame->GetPoint());
  Add3DPoint(11, frame->GetPoint1());
  AddInt(71, frame->GetOleObjectType());
  AddInt(72, paperSpace_ ? 1 : 0);
  // The object's bytes as hexadecimal digits, 127 bytes a line.
  const std::string& data = frame->GetData();
  // Group 90 counts bytes, not the hex digits that follow, which are twice as many.
  AddInt(90, static_cast<std::int64_t>(data.size()));
  static constexpr char kHex[] = "0123456789ABCDEF";
  // For example, 300 bytes give three 310 lines of 127, 127 and 46 bytes, that is 254, 254 and 92
  // digits.
  for (std::size_t at = 0; at < data.size(); at += 127) {
    const std::size_t n = std::min<std::size_t>(127, data.size() - at);
    std::string line;
    line.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
      const auto b = static_cast<unsigned char>(data[at + i]);
      // The high nibble comes first, so byte 0x3C becomes "3C".
      line += kHex[b >> 4];
      line += kHex[b & 15];
    }
    AddString(310, line);
  }
  AddString(1, "OLE");
}

void TsgCADtoDXF::ExportMLine(TsgDXFEntity* entity) {
  auto* mline = As<TsgCADMLine>(entity);
  if (mline == nullptr) return;
  TsgMLineStyle* style = mline->GetStyle();
  // A multiline without a style is drawn with STANDARD, whose two elements it then carries.
  const std::int32_t elements = style != nullptr ? style->GetCount() : 2;
  AddCommonEntityGroup(entity);
  AddString(2, style != nullptr ? style->GetName() : std::string("STANDARD"));
  AddHexInt(340, MLineStyleHandle(style));
  AddFloat(40, mline->GetScaleFactor());
  AddInt(70, mline->GetJustify());
  // Bit 1 is added whenever the multiline has vertices, on top of its stored flags.
  AddInt(71, mline->GetMLineFlags() | (mline->GetItemsCount() > 0 ? 1 : 0));
  AddInt(72, mline->GetItemsCount());
  AddInt(73, elements);
  Add3DPoint(10, mline->GetStartPoint());
  Add3DPoint(210, mline->GetExtrusion());
  for (std::int32_t i = 0; i < mline->GetItemsCount(); ++i) {
    TsgMVertex* v = mline->GetItem(i);
    Add3DPoint(11, v->GetPoint());
    Add3DPoint(12, v->GetDirection());
    Add3DPoint(13, v->GetMiter());
    // Each element gets its parameter count (74), the parameters (41), and then a fill count of 0
    // (75).
    for (std::int32_t e = 0; e < elements; ++e) {
      const std::int32_t n = v->GetPCount(e);
      AddInt(74, n);
      for (std::int32_t k = 0; k < n; ++k) AddFloat(41, v->GetParam(e, k));
      AddInt(75, 0);
    }
  }
}

}  // namespace quorvi

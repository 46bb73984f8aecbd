// Raster images, wipeouts and paper-space viewports.
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/images.h"
#include "cad/model/viewports.h"

namespace quorvi {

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
  AddInt(281, 50);
  AddInt(282, 50);
  AddInt(283, 0);
  AddString(360, "0");
  const int type = frame->GetBoundaryType();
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
  if (vp->GetViewportNumber() == 1) viewportWritten_ = true;
  AddCommonEntityGroup(entity);
  Add3DPoint(10, vp->GetPSpaceCenter());
  AddFloat(40, vp->GetPSpaceWidth());
  AddFloat(41, vp->GetPSpaceHeight());
  AddInt(68, vp->GetStatus());
  AddInt(69, vp->GetViewportNumber());
  Add3DPoint(12, vp->GetMSpaceCenter());
  Add3DPoint(16, vp->GetViewDirection());
  Add3DPoint(17, vp->GetViewTarget());
  AddFloat(42, 50.0);
  AddFloat(43, vp->GetFrontClipPlane());
  AddFloat(44, vp->GetBackClipPlane());
  AddFloat(45, vp->GetViewHeight());
  AddFloat(51, vp->GetViewTwistAngle());
  AddInt(90, vp->GetStatusFlags());
  AddHexInt(340, GetHandleByEntity(vp->GetBoundary(model_)));
}

}  // namespace quorvi

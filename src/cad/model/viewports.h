// Viewports and view records.
//
// TsgDXFViewport is a window on a paper layout through which the model layout is shown at a scale
// and view direction of its own. TsgDXFVport is an entry of the VPORT table; the drawing keeps one
// of them as its active view record (view direction, view height and twist).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/entity.h"
#include "cad/model/table_items.h"

namespace quorvi {

// The matrix that looks along a view direction: the direction becomes the Z axis (the arbitrary
// axis rule picks X and Y), then the view turns about it by the twist angle (degrees). A zero
// direction counts as (0, 0, 1).
TFMatrix GetViewTwistMatrix(const TFPoint& direction, double twist_degrees);

class TsgDXFViewport : public TsgDXFPenEntity {
  SG_CLASS(TsgDXFViewport, TsgDXFPenEntity)
 public:
  // Status flag bits (DXF 90); the other bits are kept as read.
  static constexpr std::uint32_t kNonRectClipping = 0x10000;
  static constexpr std::uint32_t kViewportOff = 0x20000;

  TsgDXFViewport() = default;
  ~TsgDXFViewport() override = default;

  // The paper box while the viewport shows the model or its status is 0; the empty box otherwise.
  TFRect GetBox() override;
  TsgCADEnities GetEntType() override { return ceViewport; }
  // Shows the model layout through the viewport (see viewports.cpp).
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  // Computes the paper box and the view matrix, then takes a handle.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;

  // True when the viewport shows the model.
  bool GetDrawModel() const;
  // Paper height / view height; 0 for a view height of 0.
  double GetScale() const;
  // View height := paper height / s, for s > 0 only.
  void SetScale(double s);
  // Moves the model-space centre by the vector's X and Y.
  void Offset(const TFPoint& v);

  // The clipping boundary; resolved from the boundary handle on first use (see viewports.cpp).
  TsgDXFEntity* GetBoundary(TsgDXFConverter* converter);
  // Stores the boundary and, for an entity (not for none), sets the non-rectangular clipping flag.
  void SetBoundary(TsgDXFEntity* entity);
  std::uint64_t GetBoundaryHandle() const { return boundaryHandle_; }
  void SetBoundaryHandle(std::uint64_t h) { boundaryHandle_ = h; }

  float GetBackClipPlane() const { return backClipPlane_; }
  void SetBackClipPlane(float v) { backClipPlane_ = v; }
  float GetFrontClipPlane() const { return frontClipPlane_; }
  void SetFrontClipPlane(float v) { frontClipPlane_ = v; }
  std::uint32_t GetStatusFlags() const { return statusFlags_; }
  void SetStatusFlags(std::uint32_t v) { statusFlags_ = v; }
  // Handles of the layers frozen in this viewport.
  std::vector<std::uint64_t>& FrozenLayers() { return frozenLayers_; }
  const std::vector<std::uint64_t>& FrozenLayers() const { return frozenLayers_; }
  const TFMatrix& GetViewMatrix() const { return viewMatrix_; }
  const TFPoint& GetMSpaceCenter() const { return mSpaceCenter_; }
  void SetMSpaceCenter(const TFPoint& p) { mSpaceCenter_ = p; }
  double GetViewHeight() const { return viewHeight_; }
  void SetViewHeight(double v) { viewHeight_ = v; }
  std::int32_t GetViewportNumber() const { return number_; }
  void SetViewportNumber(std::int32_t n) { number_ = n; }
  TsgDXFBlock* GetOwnerBlock() const { return ownerBlock_; }
  void SetOwnerBlock(TsgDXFBlock* b) { ownerBlock_ = b; }
  const TFPoint& GetPSpaceCenter() const { return pSpaceCenter_; }
  void SetPSpaceCenter(const TFPoint& p) { pSpaceCenter_ = p; }
  double GetPSpaceHeight() const { return pSpaceHeight_; }
  void SetPSpaceHeight(double v) { pSpaceHeight_ = v; }
  double GetPSpaceWidth() const { return pSpaceWidth_; }
  void SetPSpaceWidth(double v) { pSpaceWidth_ = v; }
  const TFRect& GetPaperBox() const { return paperBox_; }
  const TFRect& GetClipBox() const { return clipBox_; }
  std::int32_t GetStatus() const { return status_; }
  void SetStatus(std::int32_t v) { status_ = v; }
  std::int32_t GetKindWord() const { return kindWord_; }
  void SetKindWord(std::int32_t v) { kindWord_ = v; }
  const TFPoint& GetViewDirection() const { return viewDirection_; }
  void SetViewDirection(const TFPoint& p) { viewDirection_ = p; }
  const TFPoint& GetViewTarget() const { return viewTarget_; }
  void SetViewTarget(const TFPoint& p) { viewTarget_ = p; }
  float GetViewTwistAngle() const { return viewTwist_; }
  void SetViewTwistAngle(float v) { viewTwist_ = v; }
  std::uint8_t GetVisibleOnScreen() const { return visibleOnScreen_; }
  void SetVisibleOnScreen(std::uint8_t v) { visibleOnScreen_ = v; }
  bool IsDrawing() const { return drawing_ != 0; }

 private:
  float backClipPlane_ = 0.0f;
  TFRect paperBox_ = BadRect;
  TsgDXFEntity* boundary_ = nullptr;  // not owned
  std::uint64_t boundaryHandle_ = 0;
  std::uint32_t statusFlags_ = 0;
  float frontClipPlane_ = 0.0f;
  std::vector<std::uint64_t> frozenLayers_;
  TFMatrix viewMatrix_{};
  TFPoint mSpaceCenter_{};
  double viewHeight_ = 0.0;
  std::int32_t number_ = -1;
  TsgDXFBlock* ownerBlock_ = nullptr;  // not owned
  TFPoint pSpaceCenter_{};
  double pSpaceHeight_ = 0.0;
  double pSpaceWidth_ = 0.0;
  TFRect clipBox_ = BadRect;
  std::int32_t status_ = 1;
  std::int32_t kindWord_ = 1;
  TFPoint viewDirection_ = cnstExtrusion;
  TFPoint viewTarget_{};
  float viewTwist_ = 0.0f;
  std::uint8_t visibleOnScreen_ = 1;
  std::uint8_t drawing_ = 0;
};

class TsgDXFVport : public TsgDXFObjectEntity {
  SG_CLASS(TsgDXFVport, TsgDXFObjectEntity)
 public:
  TsgDXFVport() = default;

  // Handle numbering only.
  void Loaded(TsgDXFConverter* converter) override;

  std::int32_t GetCircleZoomPercent() const { return circleZoomPercent_; }
  void SetCircleZoomPercent(std::int32_t v) { circleZoomPercent_ = v; }
  const std::string& GetName() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  double GetAspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(double v) { aspectRatio_ = v; }
  const TFPoint& GetViewCenter() const { return viewCenter_; }
  void SetViewCenter(const TFPoint& p) { viewCenter_ = p; }
  const TFPoint& GetViewDirection() const { return viewDirection_; }
  // A zero vector is stored as (0, 0, 1).
  void SetViewDirection(const TFPoint& p);
  double GetViewHeight() const { return viewHeight_; }
  void SetViewHeight(double v) { viewHeight_ = v; }
  const TFPoint& GetViewTarget() const { return viewTarget_; }
  void SetViewTarget(const TFPoint& p) { viewTarget_ = p; }
  float GetViewTwistAngle() const { return viewTwist_; }
  void SetViewTwistAngle(float v) { viewTwist_ = v; }
  const TFPoint& GetUCSOrigin() const { return ucsOrigin_; }
  void SetUCSOrigin(const TFPoint& p) { ucsOrigin_ = p; }
  const TFPoint& GetUCSXDir() const { return ucsXDir_; }
  void SetUCSXDir(const TFPoint& p) { ucsXDir_ = p; }
  const TFPoint& GetUCSYDir() const { return ucsYDir_; }
  void SetUCSYDir(const TFPoint& p) { ucsYDir_ = p; }
  std::uint8_t GetUCSVP() const { return ucsVP_; }
  void SetUCSVP(std::uint8_t v) { ucsVP_ = v; }

 private:
  std::int32_t circleZoomPercent_ = 0;
  std::string name_;
  double aspectRatio_ = 0.0;
  TFPoint viewCenter_{};
  TFPoint viewDirection_ = cnstExtrusion;
  double viewHeight_ = 0.0;
  TFPoint viewTarget_{};
  float viewTwist_ = 0.0f;
  TFPoint ucsOrigin_{};
  TFPoint ucsXDir_{};
  TFPoint ucsYDir_{};
  std::uint8_t ucsVP_ = 0;
};

}  // namespace quorvi

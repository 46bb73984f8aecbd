// Raster images: the image definition (a picture loaded from a file), the wipeout frame that
// images are placed in, and the image entity.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/geom/picture.h"
#include "cad/model/base_polyline.h"
#include "cad/model/entity.h"

namespace quorvi {

class TsgDXFImageDef : public TsgDXFObjectEntity {
  SG_CLASS(TsgDXFImageDef, TsgDXFObjectEntity)
 public:
  TsgDXFImageDef();
  ~TsgDXFImageDef() override;

  // Handle; then the picture is loaded from the file (or the bare file name in the current
  // folder); web addresses are never fetched; failures leave the picture empty.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;

  // (width, height, 0) in pixels; (0, 0, 0) for an empty picture.
  TFPoint GetSize() const;
  TsgPicture* Picture() { return picture_.get(); }
  const std::string& GetFileName() const { return fileName_; }
  void SetFileName(const std::string& name) { fileName_ = name; }

 private:
  std::unique_ptr<TsgPicture> picture_;
  std::string fileName_;
};

// The clipped frame of wipeouts and images: insertion point, one pixel's steps U and V, the size
// in pixels and clip points in pixel units.
class TsgCADWipeout : public TsgCADBasePolyline {
  SG_CLASS(TsgCADWipeout, TsgCADBasePolyline)
 public:
  TsgCADWipeout();

  TsgCADEnities GetEntType() override { return ceWipeOut; }
  void AssignEntity(TsgDXFEntity* source) override;
  // The frame: the clip points' pixel centres, closed.
  void ReloadPolyPoints() override;
  // A dashed line type dashes the frame, on round from the last point to the first.
  void CreateDottedList() override;

  std::int32_t GetClipPointsCount() const { return static_cast<std::int32_t>(clipPoints_.size()); }
  TF2DPoint GetClipPoint(std::int32_t i) const;
  void SetClipPoint(std::int32_t i, const TF2DPoint& p);
  void AddPoint(double x, double y) { clipPoints_.push_back(TF2DPoint{x, y}); }
  double GetWidth() const;
  double GetHeight() const;
  void SetWidth(double w);
  void SetHeight(double h);
  void ChangeSizes(double k);
  TFMatrix GetMatrix() const;
  // insertion point + x·U + y·V
  TFPoint GetPointAt(double x, double y) const;

  std::uint8_t GetBoundaryType() const { return boundaryType_; }
  void SetBoundaryType(std::uint8_t v) { boundaryType_ = v; }
  std::uint8_t GetClipping() const { return clipping_; }
  void SetClipping(std::uint8_t v) { clipping_ = v; }
  const TFPoint& GetUVector() const { return u_; }
  void SetUVector(const TFPoint& v) { u_ = v; }
  const TFPoint& GetVVector() const { return v_; }
  void SetVVector(const TFPoint& v) { v_ = v; }
  const TFPoint& GetSize() const { return size_; }
  void SetSize(const TFPoint& s) { size_ = s; }

 protected:
  std::vector<TF2DPoint> clipPoints_;
  std::uint8_t boundaryType_ = 1;
  std::uint8_t clipping_ = 0;
  TFPoint u_{1.0, 0.0, 0.0};
  TFPoint v_{0.0, 1.0, 0.0};
  TFPoint size_{1.0, 1.0, 1.0};
};

class TsgDXFImageEnt : public TsgCADWipeout {
  SG_CLASS(TsgDXFImageEnt, TsgCADWipeout)
 public:
  static constexpr std::uint32_t kTransparencyBit = 0x08;

  TsgDXFImageEnt();
  ~TsgDXFImageEnt() override;

  TsgCADEnities GetEntType() override { return ceImageEnt; }
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // The base name, or "<name> <width> x <height>" with a picture.
  std::string EntName() override;
  // The insertion point and the three other frame corners.
  void GetBoxPoints(const TsgPointProc& proc, bool allCorners) override;
  void ApplyBox() override;
  // Pictures are held as 32-bit pixel bitmaps from the start: nothing is left to convert.
  virtual void ChangeGraphic() {}
  virtual bool GetAnimate() { return false; }
  // Turns the reduced copy (when any) and the picture counter-clockwise by the angle rounded to
  // whole degrees; the canvas grows to hold the turned picture, uncovered pixels stay clear. A
  // definition's picture is shared with other images: the image gets a turned copy of its own.
  void DoRotate(double degrees);

  void SetImageDef(TsgDXFImageDef* def);
  TsgDXFImageDef* GetImageDef() const { return imageDef_; }
  // A picture of the image's own holding a copy of the graphic.
  void SetImage(const TsgBitmap& graphic);
  // The picture shown: the definition's, or the image's own; none when empty.
  const TsgPicture* GetPicture() const { return picture_; }
  void SetMonoChrome();
  bool GetMnChrome() const { return (mono_ & 1) != 0; }
  void SetMnChrome(bool v) { mono_ = static_cast<std::uint8_t>(v ? (mono_ | 1) : (mono_ & ~1)); }
  bool GetTransparency() const { return (flags_ & kTransparencyBit) != 0; }
  void SetTransparency(bool v) { flags_ = v ? (flags_ | kTransparencyBit) : (flags_ & ~kTransparencyBit); }
  bool IsNotImageDefPicture() const;
  TFPoint GetPoint1() const { return GetPointAt(size_.X, 0.0); }
  TFPoint GetPoint2() const { return GetPointAt(0.0, size_.Y); }
  TFPoint GetPoint3() const { return GetPointAt(size_.X, size_.Y); }

  // Pictures above this many pixels are drawn from a reduced copy.
  static constexpr double kLargePicturePixels = 1.2 * 16777216.0;
  // The reduced copy's longer side.
  static constexpr std::int32_t kReducedSide = 4096;
  // Makes the reduced copy of a large picture (none for a smaller one); a 1-bit picture keeps its
  // size and is reduced to `bitDepth` (4 or 8) bits per pixel instead.
  void CreateImgLittle(std::int32_t bitDepth);
  const TsgBitmap* GetImgLittle() const { return little_.get(); }
  std::int32_t GetImgLittleDepth() const { return littleDepth_; }

 private:
  std::uint8_t mono_ = 0;
  const TsgPicture* picture_ = nullptr;  // the definition's picture or ownPicture_
  std::unique_ptr<TsgPicture> ownPicture_;
  TsgDXFImageDef* imageDef_ = nullptr;  // not owned
  std::unique_ptr<TsgBitmap> little_;
  std::int32_t littleDepth_ = 0;
};

}  // namespace quorvi

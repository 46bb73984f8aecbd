// TsgCADImage: the picture of a drawing view. It holds one loaded drawing (the DWG picture made
// through the picture registry by the file's extension, with its model), the extents as last
// computed and the display list the renderer paints, rebuilt after every change of the model.
// It is also what the DXF writer saves (AsExportPicture).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QRegion>

#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dxf/dxf_picture.h"
#include "cad/geom/rect.h"
#include "view/display_list.h"
#include "view/glyph_raster.h"
#include "view/view_transform.h"

namespace quorvi {

// A picture that cannot be loaded before any reader runs: the file is missing or its extension
// names no picture format.
class EPictureLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The picture registry of the view: "dwg", "dwt" and "dll" select the DWG picture.
TsgPictureRegistry& ViewPictureRegistry();

// How pens are sized: on screen by pixels, on a printer by millimetres of the device.
enum class TsgPenMode { Screen, Printer };

class TsgCADImage final {
 public:
  TsgCADImage();
  ~TsgCADImage();
  TsgCADImage(const TsgCADImage&) = delete;
  TsgCADImage& operator=(const TsgCADImage&) = delete;

  // Loads the file into a new picture of the class its extension names. Raises the reader's
  // error (EdwgError, ...), or EPictureLoadError "File not found" / "Unknown picture format"; a picture
  // whose load failed must not be shown (its model may be half read).
  void LoadFromFile(const std::string& path);

  // The drawing model (none before a load).
  TsgDWGConverter* Converter() const;
  TsgDWGImage* DwgImage() const { return image_.get(); }

  // Recomputes the extents from the model (the current layout's visible entities) and returns
  // them; Extents() gives the last result (BadRect for an empty drawing).
  TFRect GetExtents();
  const TFRect& Extents() const { return extents_; }

  // The view's transform that GetPoint uses (set by the view; the identity without one).
  void SetViewTransform(const TsgViewTransform* transform) { view_ = transform; }
  // The screen point of a drawing point under the view's transform: whole pixels, rounded to the
  // nearest, each coordinate held within ±1e6 before it becomes an int.
  QPoint GetPoint(const TFPoint& point) const;

  // Paints the drawing so that its extents fill the target (each axis scaled on its own).
  void StretchDraw(QPainter& painter, const QRectF& target, TsgPenMode mode = TsgPenMode::Printer);
  // Paints with exactly that many device pixels per drawing unit, the extents' top-left corner
  // at `origin`.
  void DrawAt1to1(QPainter& painter, QPointF origin, double pxPerUnitX, double pxPerUnitY,
                  TsgPenMode mode = TsgPenMode::Printer);
  // Paints under any transform into the painter's device; `clip` is the part of the device that
  // needs painting. With `within`, only what reaches that part of the clip is painted, as a paint
  // of the whole clip paints it (TsgPaintSettings::Within).
  void Paint(QPainter& painter, const TsgViewTransform& transform, const QRectF& clip, TsgPenMode mode,
             const QRectF& within = QRectF());
  // Where a paint of `clip` may differ from the paint made inside `kept` and moved by whole pixels
  // (ItemsReachingOut, screen pens).
  QRegion ReachingOut(const TsgViewTransform& transform, const QRectF& clip, const QRectF& kept);

  // The model changed: the display list is built again before the next paint.
  void Changed() {
    stale_ = true;
    ++generation_;
  }
  bool IsStale() const { return stale_; }
  // Counts the changes of what the picture shows (loads and Changed): a picture painted at one
  // count is still right while the count stays.
  std::uint64_t Generation() const { return generation_; }

  // Texts on raster images from glyph coverage kept between paints (the default), or each text
  // filled as a path (TsgPaintSettings::CachedGlyphs).
  void SetCachedGlyphs(bool on) {
    if (on == cachedGlyphs_) return;
    cachedGlyphs_ = on;
    ++generation_;
  }
  // The glyph coverage this picture's texts keep (emptied, every text's is computed anew).
  TsgGlyphMaskCache& GlyphCache() { return glyphCache_; }
  // The display list, built now when it is stale.
  const TsgDisplayList& DisplayList();

  // What the DXF writer reads: the model, an empty comment, the extents as last computed, the
  // DWG picture's millimetre flag, the current layout and the identity image matrix.
  TsgDXFExportPicture& AsExportPicture() { return export_; }

 private:
  class ExportView final : public TsgDXFExportPicture {
   public:
    explicit ExportView(TsgCADImage& owner) : owner_(owner) {}
    TsgDXFConverter* GetConverter() override;
    std::string GetComment() override { return std::string(); }
    TFRect GetExtents() override { return owner_.extents_; }
    bool GetMillimetres() override;
    TsgDXFLayout* GetCurrentLayout() override;
    TFMatrix GetRealImageMatrix() override { return IdentityMat(); }

   private:
    TsgCADImage& owner_;
  };

  ExportView export_{*this};
  std::unique_ptr<TsgDWGImage> image_;
  TFRect extents_ = BadRect;
  const TsgViewTransform* view_ = nullptr;  // not owned: the view's
  TsgDisplayList list_;
  bool stale_ = true;
  std::uint64_t generation_ = 0;
  bool cachedGlyphs_ = true;
  TsgGlyphMaskCache glyphCache_;  // glyph coverage of this picture's texts
};

}  // namespace quorvi

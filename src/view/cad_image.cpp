/*
 * Loads a drawing into the DWG picture that the registry picks for the path, then keeps its
 * extents and a display list built lazily from its model. A successful load and Changed mark the
 * list stale and bump the generation. DisplayList rebuilds the list on its next use, and Paint,
 * StretchDraw, DrawAt1to1 and ReachingOut all paint or measure through it. ExportView gives the
 * same model, extents and current layout to the DXF writer.
 */
#include "view/cad_image.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <QPaintDevice>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/model/converter.h"
#include "cad/model/layouts.h"
#include "view/renderer.h"

namespace quorvi {

TsgPictureRegistry& ViewPictureRegistry() {
  // The registry is built once, on the first call, as a function-local static filled by
  // RegisterDwgImage.
  static TsgPictureRegistry registry = [] {
    TsgPictureRegistry r;
    RegisterDwgImage(r);
    return r;
  }();
  return registry;
}

TsgCADImage::TsgCADImage() = default;
TsgCADImage::~TsgCADImage() = default;

void TsgCADImage::LoadFromFile(const std::string& path) {
  const TsgPictureRegistry::Format* format = ViewPictureRegistry().FindByFileName(path);
  if (format == nullptr) throw EPictureLoadError("Unknown picture format");
  // Only a path with nothing there is not found; whatever else is there (an empty file, a folder,
  // a FIFO) is the reader's to refuse, as every path to a drawing is.
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(path), ec)) throw EPictureLoadError("File not found");
  // The new picture is held locally until its load returns. If the reader throws, the new picture
  // is destroyed and image_, the extents and the generation stay as they were.
  std::unique_ptr<TsgDWGImage> image = format->Create();
  image->LoadFromFile(path);
  image_ = std::move(image);
  GetExtents();
  Changed();
}

TsgDWGConverter* TsgCADImage::Converter() const { return image_ ? image_->Converter() : nullptr; }

TFRect TsgCADImage::GetExtents() {
  // The extents are reset first, so a picture with no model or no current layout gives BadRect
  // instead of old extents.
  extents_ = BadRect;
  TsgDWGConverter* conv = Converter();
  if (conv == nullptr) return extents_;
  if (TsgDXFLayout* layout = conv->GetCurrentLayout()) {
    layout->DoExtents(conv);
    extents_ = layout->GetBox();
  }
  return extents_;
}

QPoint TsgCADImage::GetPoint(const TFPoint& point) const {
  const TsgViewTransform t = view_ != nullptr ? *view_ : TsgViewTransform{};
  auto whole = [](double v) {
    // NaN maps to 0, and clamping to ±1e6 keeps the later cast to int in range, so 3e9 becomes
    // 1000000.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6)));
  };
  return QPoint(whole(t.ToDeviceX(point.X)), whole(t.ToDeviceY(point.Y)));
}

const TsgDisplayList& TsgCADImage::DisplayList() {
  if (stale_) {
    // The list is cleared even without a model, so a picture with nothing loaded paints nothing.
    list_.Clear();
    if (TsgDWGConverter* conv = Converter()) BuildDisplayList(*conv, list_);
    stale_ = false;
  }
  return list_;
}

void TsgCADImage::Paint(QPainter& painter, const TsgViewTransform& transform, const QRectF& clip, TsgPenMode mode,
                        const QRectF& within) {
  TsgPaintSettings settings;
  settings.Within = within;
  settings.Printer = mode == TsgPenMode::Printer;
  const QPaintDevice* device = painter.device();
  // Logical DPI divided by 25.4 mm per inch gives pixels per millimetre, so 96 dpi gives about
  // 3.78. A device that reports no DPI leaves the default setting.
  if (device != nullptr && device->logicalDpiX() > 0) settings.DevicePxPerMm = device->logicalDpiX() / 25.4;
  settings.CachedGlyphs = cachedGlyphs_;
  settings.GlyphCache = &glyphCache_;
  PaintDisplayList(DisplayList(), painter, transform, clip, settings);
}

QRegion TsgCADImage::ReachingOut(const TsgViewTransform& transform, const QRectF& clip, const QRectF& kept) {
  // Default settings are used, so the estimate is made with screen pens whatever mode the paint
  // used.
  return ItemsReachingOut(DisplayList(), transform, clip, kept, TsgPaintSettings{});
}

namespace {
QRectF DeviceRect(QPainter& painter) {
  const QPaintDevice* device = painter.device();
  if (device == nullptr) return QRectF();
  // The whole device serves as the clip, so StretchDraw and DrawAt1to1 paint everything that lands
  // on it.
  return QRectF(0, 0, device->width(), device->height());
}
}  // namespace

void TsgCADImage::StretchDraw(QPainter& painter, const QRectF& target, TsgPenMode mode) {
  // extents_ is not recomputed here, so the drawing is fitted to the result of the last
  // GetExtents.
  const TsgViewTransform t = StretchTransform(extents_, target.left(), target.top(), target.width(), target.height());
  Paint(painter, t, DeviceRect(painter), mode);
}

void TsgCADImage::DrawAt1to1(QPainter& painter, QPointF origin, double pxPerUnitX, double pxPerUnitY,
                             TsgPenMode mode) {
  const TsgViewTransform t = OneToOneTransform(extents_, origin.x(), origin.y(), pxPerUnitX, pxPerUnitY);
  Paint(painter, t, DeviceRect(painter), mode);
}

// --- what the DXF writer reads

TsgDXFConverter* TsgCADImage::ExportView::GetConverter() { return owner_.Converter(); }

// This is false when no drawing is loaded.
bool TsgCADImage::ExportView::GetMillimetres() { return owner_.image_ && owner_.image_->Millimetres(); }

TsgDXFLayout* TsgCADImage::ExportView::GetCurrentLayout() {
  TsgDWGConverter* conv = owner_.Converter();
  return conv != nullptr ? conv->GetCurrentLayout() : nullptr;
}

}  // namespace quorvi

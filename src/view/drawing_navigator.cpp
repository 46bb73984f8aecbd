#include "view/drawing_navigator.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

#include <QHideEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QRubberBand>
#include <QString>
#include <QWheelEvent>

#include "cad/geom/picture.h"
#include "cad/model/text_measuring.h"
#include "platform/regular_file.h"

namespace quorvi {

namespace {

// The view's fit leaves a tenth of the view free on each side.
constexpr double kFitFactor = 0.8;
// One wheel notch zooms by this factor; with Shift it scrolls this many pixels.
constexpr double kWheelZoom = 1.25;
constexpr int kWheelScrollPixels = 40;
// A dragged box smaller than this (pixels, each side) is a click, not a zoom.
constexpr int kMinZoomBox = 4;

// A picture file larger than this is not read: Qt refuses to decode an image of more than 256 MB
// anyway, and a compressed file is smaller than what it decodes to.
constexpr std::uint64_t kMaxPictureFileBytes = 256u << 20;

bool LoadQtPicture(const std::string& path, TsgBitmap& out) {
  // Read as a regular file first: a FIFO named by a drawing must not hold the window.
  const std::optional<std::string> bytes = read_regular_file(path, nullptr, kMaxPictureFileBytes);
  if (!bytes || bytes->size() > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max())) return false;
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<qsizetype>(bytes->size()))) {
    return false;
  }
  const int depth = image.depth();
  image = image.convertToFormat(QImage::Format_ARGB32);
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
  out.Width = image.width();
  out.Height = image.height();
  out.BitsPerPixel = depth;
  out.Pixels.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height));
  for (int y = 0; y < out.Height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::copy(row, row + out.Width, out.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.Width);
  }
  return true;
}

// Moves the image's pixels by (dx, dy) device pixels; what is uncovered keeps its old pixels.
void MoveImage(QImage& image, int dx, int dy) {
  const int w = image.width(), h = image.height();
  const int columns = w - std::abs(dx), rows = h - std::abs(dy);
  if ((dx == 0 && dy == 0) || columns <= 0 || rows <= 0) return;
  const std::size_t pixel = static_cast<std::size_t>(image.depth() / 8);
  const std::size_t stride = static_cast<std::size_t>(image.bytesPerLine());
  uchar* bits = image.bits();
  const std::size_t from = static_cast<std::size_t>(dx < 0 ? -dx : 0) * pixel;
  const std::size_t to = static_cast<std::size_t>(dx > 0 ? dx : 0) * pixel;
  const std::size_t length = static_cast<std::size_t>(columns) * pixel;
  const auto move = [&](int source, int target) {
    std::memmove(bits + static_cast<std::size_t>(target) * stride + to,
                 bits + static_cast<std::size_t>(source) * stride + from, length);
  };
  // Rows in the order that reads each before it is written over.
  if (dy > 0) {
    for (int y = h - 1; y >= dy; --y) move(y - dy, y);
  } else {
    for (int y = 0; y < rows; ++y) move(y - dy, y);
  }
}

}  // namespace

void InitViewLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    UseFontTextMeasurer();
    for (const char* ext : {"bmp", "png", "jpg", "jpeg", "gif", "tif", "tiff"}) RegisterPictureLoader(ext, &LoadQtPicture);
  });
}

TSGDrawingNavigator::TSGDrawingNavigator(QWidget* parent) : QWidget(parent) {
  InitViewLibrary();
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

TSGDrawingNavigator::~TSGDrawingNavigator() = default;

void TSGDrawingNavigator::LoadFromFile(const std::string& path) {
  auto picture = std::make_unique<TsgCADImage>();
  // The glyph coverage the last picture kept serves the next: its outlines are the shared glyph
  // container's, alive for the program, and a page loaded again from its template shows the same
  // glyphs at the same sizes.
  if (picture_) std::swap(picture->GlyphCache(), picture_->GlyphCache());
  ClearPicture();
  picture->LoadFromFile(path);
  picture_ = std::move(picture);
  picture_->SetViewTransform(&transform_);
  kept_.Valid = false;
  update();
}

void TSGDrawingNavigator::ClearPicture() {
  picture_.reset();
  kept_.Valid = false;
  update();
}

void TSGDrawingNavigator::SetTransform(const TsgViewTransform& t) {
  transform_ = t;
  transform_.ScaleX = transform_.ScaleY = ClampViewScale(t.ScaleX);
  update();
}

void TSGDrawingNavigator::FitToSize(double zoom) {
  if (width() <= 0 || height() <= 0) {
    fitPending_ = true;
    pendingZoom_ = zoom;
    return;
  }
  fitPending_ = false;
  const TFRect extents = picture_ ? picture_->Extents() : BadRect;
  TsgViewTransform t = FitTransform(extents, width(), height(), kFitFactor);
  if (zoom != 1.0) t = ZoomAbout(t, t.ScaleX * zoom, width() / 2.0, height() / 2.0);
  SetTransform(t);
}

void TSGDrawingNavigator::SetScale(double scale) {
  SetTransform(ZoomAbout(transform_, scale, width() / 2.0, height() / 2.0));
}

void TSGDrawingNavigator::MovePictureRect(int dx, int dy) {
  transform_.OriginX += dx;
  transform_.OriginY += dy;
  update();
}

TFPoint TSGDrawingNavigator::GetDrawingCoords(int x, int y) const {
  return TFPoint{transform_.ToDrawingX(x), transform_.ToDrawingY(y), 0.0};
}

TFPoint TSGDrawingNavigator::GetDrawingInternalCoordsWithoutSnap(int x, int y) const { return GetDrawingCoords(x, y); }

void TSGDrawingNavigator::PaintView(QPainter& painter, const QRect& rect) {
  painter.fillRect(rect, Qt::white);
  if (picture_) picture_->Paint(painter, transform_, QRectF(rect), TsgPenMode::Screen);
  PaintOverlays(painter);
}

void TSGDrawingNavigator::PaintOverlays(QPainter& painter) {
  if (OnPaint) {
    painter.save();
    OnPaint(painter);
    painter.restore();
  }
}

bool TSGDrawingNavigator::MoveKeptPicture() {
  const TsgViewTransform& was = kept_.Transform;
  if (was.ScaleX != transform_.ScaleX || was.ScaleY != transform_.ScaleY) return false;
  // Only a move by whole pixels, of the view and of the image, keeps every pixel's place.
  const double dx = transform_.OriginX - was.OriginX, dy = transform_.OriginY - was.OriginY;
  const double ratio = kept_.PixelRatio;
  const auto whole = [](double v) { return std::isfinite(v) && v == std::trunc(v); };
  if (!whole(dx) || !whole(dy) || !whole(dx * ratio) || !whole(dy * ratio)) return false;
  if (std::fabs(dx) >= width() || std::fabs(dy) >= height()) return false;
  const QRect view = rect();
  const QRect kept = view & view.translated(static_cast<int>(dx), static_cast<int>(dy));
  QRegion uncovered = QRegion(view) - kept;
  if (picture_) {
    // Each piece walks the whole drawing: many pieces are painted as their box.
    constexpr int kMostPieces = 2;
    const QRegion reaching = picture_->ReachingOut(transform_, QRectF(view), QRectF(kept));
    uncovered |= reaching.rectCount() > kMostPieces ? QRegion(reaching.boundingRect()) : reaching;
  }
  if ((QRegion(view) - uncovered).isEmpty()) return false;
  MoveImage(kept_.Image, static_cast<int>(dx * ratio), static_cast<int>(dy * ratio));
  // Each piece's picture is painted whole on an image of the view's size, as the view's paint
  // paints it, and only the piece taken; the overlays then go over it, clipped to the piece.
  if (picture_) {
    if (kept_.Scratch.size() != kept_.Image.size()) kept_.Scratch = QImage(kept_.Image.size(), QImage::Format_RGB32);
    kept_.Scratch.setDevicePixelRatio(ratio);
  }
  QPainter into(&kept_.Image);
  for (const QRect& piece : uncovered) {
    if (picture_) {
      {
        QPainter scratch(&kept_.Scratch);
        scratch.fillRect(piece, Qt::white);
        picture_->Paint(scratch, transform_, QRectF(view), TsgPenMode::Screen, QRectF(piece));
      }
      into.setCompositionMode(QPainter::CompositionMode_Source);
      into.drawImage(piece, kept_.Scratch, QRectF(QPointF(piece.topLeft()) * ratio, QSizeF(piece.size()) * ratio));
      into.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
      into.fillRect(piece, Qt::white);
    }
    into.setClipRect(piece);
    PaintOverlays(into);
    into.setClipping(false);
  }
  return true;
}

void TSGDrawingNavigator::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (!KeepPicture) {
    PaintView(painter, event->rect());
    return;
  }
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  const std::uint64_t generation = picture_ ? picture_->Generation() : 0;
  const bool same = kept_.Valid && kept_.Image.size() == pixels && kept_.PixelRatio == ratio &&
                    kept_.Generation == generation;
  if (!same || (kept_.Transform != transform_ && !MoveKeptPicture())) {
    if (kept_.Image.size() != pixels) kept_.Image = QImage(pixels, QImage::Format_RGB32);
    kept_.Image.setDevicePixelRatio(ratio);
    {
      QPainter into(&kept_.Image);
      PaintView(into, rect());
    }
    kept_.Valid = true;
    kept_.Generation = generation;
    kept_.PixelRatio = ratio;
  }
  kept_.Transform = transform_;
  const QRect r = event->rect();
  painter.drawImage(QRectF(r), kept_.Image, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
}

void TSGDrawingNavigator::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A view on a page not shown gives its memory back; a minimised window keeps it to come back at once.
  if (!event->spontaneous()) kept_ = KeptPicture{};
}

void TSGDrawingNavigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fitPending_ && width() > 0 && height() > 0) FitToSize(pendingZoom_);
  if (OnResize) OnResize();
}

void TSGDrawingNavigator::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton && RectZooming) {
    zooming_ = true;
    bandStart_ = p;
    if (band_ == nullptr) band_ = new QRubberBand(QRubberBand::Rectangle, this);
    band_->setGeometry(QRect(p, QSize()));
    band_->show();
  } else if (event->button() == Qt::MiddleButton) {
    panning_ = true;
    panLast_ = p;
  }
  if (OnMouseDown) OnMouseDown(event->button(), event->buttons(), p.x(), p.y());
}

void TSGDrawingNavigator::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (zooming_ && band_ != nullptr) band_->setGeometry(QRect(bandStart_, p).normalized());
  if (panning_) {
    MovePictureRect(p.x() - panLast_.x(), p.y() - panLast_.y());
    panLast_ = p;
  }
  if (OnMouseMove) OnMouseMove(event->buttons(), p.x(), p.y());
}

void TSGDrawingNavigator::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton && zooming_) {
    zooming_ = false;
    if (band_ != nullptr) band_->hide();
    const QRect box = QRect(bandStart_, p).normalized();
    if (box.width() >= kMinZoomBox && box.height() >= kMinZoomBox && width() > 0 && height() > 0) {
      // The box's drawing rectangle fills the view.
      TFRect r = BadRect;
      ExpandFRect(r, GetDrawingCoords(box.left(), box.top()));
      ExpandFRect(r, GetDrawingCoords(box.right() + 1, box.bottom() + 1));
      SetTransform(FitTransform(r, width(), height(), 1.0));
    }
  } else if (event->button() == Qt::MiddleButton) {
    panning_ = false;
  }
}

void TSGDrawingNavigator::mouseDoubleClickEvent(QMouseEvent* event) {
  (void)event;
  if (OnDblClick) OnDblClick();
}

void TSGDrawingNavigator::wheelEvent(QWheelEvent* event) {
  if (!WheelZoom) {
    event->ignore();
    return;
  }
  const QPoint delta = event->angleDelta();
  const int d = delta.y() != 0 ? delta.y() : delta.x();
  if (d == 0) return;
  const double notches = d / 120.0;
  if (event->modifiers() & Qt::ShiftModifier) {
    MovePictureRect(0, static_cast<int>(std::lround(notches * kWheelScrollPixels)));
  } else {
    const QPointF p = event->position();
    SetTransform(ZoomAbout(transform_, transform_.ScaleX * std::pow(kWheelZoom, notches), p.x(), p.y()));
  }
  event->accept();
}

void TSGDrawingNavigator::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (AutoFocus) setFocus(Qt::MouseFocusReason);
}

}  // namespace quorvi

// TSGDrawingNavigator: the drawing view. A white widget that shows one picture (TsgCADImage) at a
// uniform scale, converts between view pixels and drawing coordinates, zooms by a dragged
// rectangle and by the wheel, pans with the middle button and reports the mouse to its owner
// through the event hooks. View pixels are Qt logical pixels; the drawing's Y points up.
//
// The view keeps what it painted (the picture and what OnPaint adds) and shows it again while
// nothing it shows changed: the same picture at the same change count (TsgCADImage::Generation),
// the same transform, size and pixel ratio, and no OverlaysChanged since. A pan by whole pixels
// moves what it kept and paints only what that uncovers, with what reaches past an edge that
// moved (a line the old or the new edge cuts): the pixels are those of painting the whole view at
// the new place. A view hidden by the program (another page shown) lets it go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "cad/geom/point.h"
#include "view/cad_image.h"
#include "view/view_transform.h"

class QRubberBand;

namespace quorvi {

// Installs what the view library needs once per process: the font-engine text measurer (texts
// are measured with the glyphs the renderer draws) and Qt-based picture loaders for the image
// entities (bmp, png, jpg, jpeg, gif, tif, tiff). Every view calls it at construction; tests that
// build models before any view call it themselves.
void InitViewLibrary();

class TSGDrawingNavigator : public QWidget {
 public:
  explicit TSGDrawingNavigator(QWidget* parent = nullptr);
  ~TSGDrawingNavigator() override;

  // Loads a drawing into a new picture; only a successful load replaces the picture shown. A
  // failure raises (the reader's error, or "file not found") and leaves the view empty: a
  // half-read model is never shown or edited. The glyph coverage the last picture kept carries
  // over to the new one (a template loaded again shows the same glyphs).
  void LoadFromFile(const std::string& path);
  // Frees the picture: the view is empty.
  void ClearPicture();
  bool Empty() const { return picture_ == nullptr; }
  TsgCADImage* Picture() const { return picture_.get(); }

  // Scales and places the picture so that its extents fill the view with a 10 % margin on each
  // side (0.8 × the limiting side), centred; then, when zoom is not 1, the fitted scale times zoom
  // about the view centre. A view without size fits at its first real size.
  void FitToSize(double zoom = 1.0);
  // Pixels per drawing unit.
  double GetScale() const { return transform_.ScaleX; }
  // The drawing point under the view centre stays there.
  void SetScale(double scale);
  QPoint Center() const { return QPoint(width() / 2, height() / 2); }
  // Scrolls the picture by whole pixels.
  void MovePictureRect(int dx, int dy);
  // Drawing point (Z = 0) of a view point. There is no snapping: both are the same.
  TFPoint GetDrawingCoords(int x, int y) const;
  TFPoint GetDrawingInternalCoordsWithoutSnap(int x, int y) const;
  void Refresh() { repaint(); }
  void Invalidate() { update(); }
  // What OnPaint paints changed: the kept picture is painted anew at the next paint (the owner
  // still asks for that paint).
  void OverlaysChanged() { kept_.Valid = false; }

  const TsgViewTransform& Transform() const { return transform_; }
  // Places the picture under this transform (both scales taken from ScaleX).
  void SetTransform(const TsgViewTransform& t);

  // --- behaviour switches
  bool RectZooming = true;  // a left-button drag zooms to the dragged box
  bool WheelZoom = true;    // the wheel zooms about the cursor (scrolls with Shift)
  bool AutoFocus = true;    // takes the focus when the mouse enters
  bool KeepPicture = true;  // shows the kept picture while nothing changed; off: every paint paints anew

  // --- events (run beside the view's own mouse work)
  std::function<void(Qt::MouseButtons buttons, int x, int y)> OnMouseMove;
  std::function<void(Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y)> OnMouseDown;
  std::function<void()> OnDblClick;
  // After the picture is painted, on the same painter: the overlay hook. What it paints lies on the
  // drawing and moves with it; after a pan it paints again under a painter clipped to the part
  // uncovered, and must paint there what it would paint over the whole view.
  std::function<void(QPainter& painter)> OnPaint;
  std::function<void()> OnResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The picture and the overlays painted on white over the view part `rect`.
  void PaintView(QPainter& painter, const QRect& rect);
  // What OnPaint adds, the painter given back as it was.
  void PaintOverlays(QPainter& painter);
  // After a pan by whole pixels, the kept picture moved and what that uncovered painted; false
  // (nothing done) where the kept picture cannot serve: the scale changed, the move is not whole
  // pixels or reaches past the view, or nothing of the kept picture would stay.
  bool MoveKeptPicture();

  // What the view painted last and what it showed then.
  struct KeptPicture {
    QImage Image;
    QImage Scratch;  // where the pieces a pan uncovers are painted, each taken from it
    bool Valid = false;
    std::uint64_t Generation = 0;
    TsgViewTransform Transform;
    qreal PixelRatio = 1.0;
  };
  KeptPicture kept_;
  std::unique_ptr<TsgCADImage> picture_;
  TsgViewTransform transform_;
  bool fitPending_ = false;
  double pendingZoom_ = 1.0;
  // Mouse work in progress.
  QRubberBand* band_ = nullptr;  // owned by the widget
  QPoint bandStart_;
  bool zooming_ = false;
  bool panning_ = false;
  QPoint panLast_;
};

}  // namespace quorvi

// The mapping between drawing coordinates and device pixels: a scale per axis and the device point
// of the drawing origin. The drawing's Y points up and the device's down, so
//   device x = OriginX + X * ScaleX,   device y = OriginY - Y * ScaleY.
// The view uses one scale for both axes; a stretched print may use two.
#pragma once

#include "cad/geom/point.h"
#include "cad/geom/rect.h"

namespace quorvi {

struct TsgViewTransform {
  double ScaleX = 1.0;  // device pixels per drawing unit
  double ScaleY = 1.0;
  double OriginX = 0.0;  // device point of the drawing origin
  double OriginY = 0.0;

  double ToDeviceX(double x) const { return OriginX + x * ScaleX; }
  double ToDeviceY(double y) const { return OriginY - y * ScaleY; }
  double ToDrawingX(double dx) const { return (dx - OriginX) / ScaleX; }
  double ToDrawingY(double dy) const { return (OriginY - dy) / ScaleY; }
  bool operator==(const TsgViewTransform&) const = default;
};

// The smallest and largest scale the view accepts: every zoom stays finite and invertible.
inline constexpr double kMinViewScale = 1e-12;
inline constexpr double kMaxViewScale = 1e12;

// A scale brought into the accepted range; 0, negative, infinite or NaN becomes `fallback`.
double ClampViewScale(double scale, double fallback = 1.0);

// The view transform that shows the extents centred in a view of w × h pixels at
// factor × min(w / extent width, h / extent height). A side of zero extent counts as one drawing
// unit; empty extents give scale 1 with the drawing origin at the view centre.
TsgViewTransform FitTransform(const TFRect& extents, double viewWidth, double viewHeight, double factor);

// The same transform at another scale, the drawing point under device point (px, py) kept there.
TsgViewTransform ZoomAbout(const TsgViewTransform& t, double newScale, double px, double py);

// The transform that maps the extents exactly onto the device rectangle (left, top, width,
// height): each axis scaled on its own (a stretched picture).
TsgViewTransform StretchTransform(const TFRect& extents, double left, double top, double width, double height);

// The transform with that many device pixels per drawing unit on each axis and the extents'
// top-left corner (Left, Top) at device point (x, y).
TsgViewTransform OneToOneTransform(const TFRect& extents, double x, double y, double pxPerUnitX, double pxPerUnitY);

}  // namespace quorvi

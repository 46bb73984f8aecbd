/*
 * Builds and adjusts view transforms. Each function first brings its scales into range through
 * ClampViewScale, then sets the origin so that a chosen drawing point lands on a chosen device
 * point under device x = OriginX + X·ScaleX and device y = OriginY − Y·ScaleY. FitTransform and
 * ZoomAbout fall back to a centred or unchanged transform when the computed origin is not finite.
 */
#include "view/view_transform.h"

#include <algorithm>
#include <cmath>

namespace quorvi {

double ClampViewScale(double scale, double fallback) {
  if (!std::isfinite(scale) || scale <= 0.0) return fallback;
  return std::clamp(scale, kMinViewScale, kMaxViewScale);
}

TsgViewTransform FitTransform(const TFRect& extents, double viewWidth, double viewHeight, double factor) {
  TsgViewTransform t;
  const double w = std::max(viewWidth, 0.0), h = std::max(viewHeight, 0.0);
  if (IsBadRect(extents)) {
    t.OriginX = w / 2.0;
    t.OriginY = h / 2.0;
    return t;
  }
  double ew = extents.Right() - extents.Left();
  double eh = extents.Top() - extents.Bottom();
  // The negated test also catches NaN, because any comparison with NaN is false.
  if (!(ew > 0.0) || !std::isfinite(ew)) ew = 1.0;
  if (!(eh > 0.0) || !std::isfinite(eh)) eh = 1.0;
  // Example: extents 0..200 by 0..100 in an 800×600 view at factor 0.9 give min(4, 6) × 0.9 = 3.6.
  // With OriginX = 400 − 360 = 40 and OriginY = 300 + 180 = 480, the centre (100, 50) lands on the
  // view centre (400, 300).
  const double s = ClampViewScale(factor * std::min(w / ew, h / eh));
  const double cx = (extents.Left() + extents.Right()) / 2.0;
  const double cy = (extents.Top() + extents.Bottom()) / 2.0;
  t.ScaleX = t.ScaleY = s;
  t.OriginX = w / 2.0 - cx * s;
  t.OriginY = h / 2.0 + cy * s;
  if (!std::isfinite(t.OriginX) || !std::isfinite(t.OriginY)) {
    t.OriginX = w / 2.0;
    t.OriginY = h / 2.0;
  }
  return t;
}

TsgViewTransform ZoomAbout(const TsgViewTransform& t, double newScale, double px, double py) {
  // An unusable new scale falls back to the current ScaleX, so a bad zoom keeps the scale it had.
  const double s = ClampViewScale(newScale, t.ScaleX);
  const double x = t.ToDrawingX(px), y = t.ToDrawingY(py);
  TsgViewTransform r = t;
  r.ScaleX = r.ScaleY = s;
  r.OriginX = px - x * s;
  r.OriginY = py + y * s;
  // A non-finite origin would make the view unusable, so the old transform is returned whole
  // rather than a partial one.
  if (!std::isfinite(r.OriginX) || !std::isfinite(r.OriginY)) return t;
  return r;
}

TsgViewTransform StretchTransform(const TFRect& extents, double left, double top, double width, double height) {
  TsgViewTransform t;
  if (IsBadRect(extents)) {
    t.OriginX = left;
    t.OriginY = top;
    return t;
  }
  double ew = extents.Right() - extents.Left();
  double eh = extents.Top() - extents.Bottom();
  if (!(ew > 0.0)) ew = 1.0;
  if (!(eh > 0.0)) eh = 1.0;
  // Each axis gets its own scale, so the picture may be stretched. A width ratio that is 0 or not
  // finite becomes scale 1 through the clamp.
  t.ScaleX = ClampViewScale(width / ew);
  t.ScaleY = ClampViewScale(height / eh);
  t.OriginX = left - extents.Left() * t.ScaleX;
  t.OriginY = top + extents.Top() * t.ScaleY;
  return t;
}

TsgViewTransform OneToOneTransform(const TFRect& extents, double x, double y, double pxPerUnitX, double pxPerUnitY) {
  TsgViewTransform t;
  t.ScaleX = ClampViewScale(pxPerUnitX);
  t.ScaleY = ClampViewScale(pxPerUnitY);
  // Bad extents anchor the drawing origin itself at (x, y).
  const double left = IsBadRect(extents) ? 0.0 : extents.Left();
  const double top = IsBadRect(extents) ? 0.0 : extents.Top();
  t.OriginX = x - left * t.ScaleX;
  t.OriginY = y + top * t.ScaleY;
  return t;
}

}  // namespace quorvi

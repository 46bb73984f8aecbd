/*
 * Renders a fill's pattern style into pixels. CreateBMPFill maps the fill's box into pixel space
 * and derives a tile size and tile origin from the pattern. It then asks GetBush for one tile,
 * painted through a TsgPatternPainter, and copies that tile across a bitmap the fill keeps
 * together with its pixel position. The painter comes from the call or, when none is given, from
 * one process-wide default that SetDefaultPatternPainter sets. SetStyleFill decides whether the
 * fill owns its style or only points at it.
 */
#include "cad/model/fills.h"

#include <algorithm>
#include <cmath>

#include "cad/model/blocks.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgCADFill);

namespace {

// A function-local static, so the default exists (as null) before anyone sets it; returning the
// reference lets SetDefaultPatternPainter assign through it. The pointer is stored, never deleted.
TsgPatternPainter*& DefaultPainter() {
  static TsgPatternPainter* painter = nullptr;
  return painter;
}

std::uint32_t PixelOf(TColor c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(ColorRed(c)) << 16) |
         (static_cast<std::uint32_t>(ColorGreen(c)) << 8) | static_cast<std::uint32_t>(ColorBlue(c));
}

// Pixel extents of a box: left and top (the smaller Y) rounded down, right and bottom up; an
// empty extent is widened to one pixel. False for a box that is empty or not finite, or whose
// extents do not fit the pixel range.
struct PixelRect {
  double Left = 0.0, Top = 0.0, Width = 0.0, Height = 0.0;
};
bool ToPixelRect(const TFRect& box, PixelRect& out) {
  if (IsBadRect(box)) return false;
  const double l = std::floor(std::min(box.Left(), box.Right()));
  const double r = std::ceil(std::max(box.Left(), box.Right()));
  const double t = std::floor(std::min(box.Top(), box.Bottom()));
  const double b = std::ceil(std::max(box.Top(), box.Bottom()));
  if (!std::isfinite(l) || !std::isfinite(r) || !std::isfinite(t) || !std::isfinite(b)) return false;
  // The 1e9 bound keeps every extent, and a width or height of at most 2e9, inside the int32 range
  // that CreateBMPFill casts them to.
  if (std::fabs(l) > 1e9 || std::fabs(t) > 1e9 || std::fabs(r) > 1e9 || std::fabs(b) > 1e9) return false;
  out.Left = l;
  out.Top = t;
  out.Width = std::max(1.0, r - l);
  out.Height = std::max(1.0, b - t);
  return true;
}

// The first tile position at or before the area's edge such that the tile grid passes through
// the origin: in (-size, 0].
double FirstTileOffset(double edge, double origin, double size) {
  const double d = edge - origin;
  if (d == 0.0) return 0.0;
  // Example: edge 10, origin 3 and size 4 give fmod(7, 4) = 3 and a start of −3, a tile at 7 = 3 +
  // 4. Edge 1 and origin 3 give fmod(−2, 4) = −2, a start of +2, moved back to −2, a tile at −1 =
  // 3 − 4.
  double start = -std::fmod(d, size);
  if (start > 0.0) start -= size;
  return start;
}

}  // namespace

void SetDefaultPatternPainter(TsgPatternPainter* painter) { DefaultPainter() = painter; }
TsgPatternPainter* GetDefaultPatternPainter() { return DefaultPainter(); }

TsgCADFill::~TsgCADFill() = default;

void TsgCADFill::Loaded(TsgDXFConverter* converter) {
  kind_ = style_ != nullptr ? gkUnknown : gkNone;
  TsgCADCurvePolygon::Loaded(converter);
}

void TsgCADFill::AssignEntity(TsgDXFEntity* source) {
  TsgCADCurvePolygon::AssignEntity(source);
  auto* src = As<TsgCADFill>(source);
  if (src == nullptr || src == this) return;
  SetStyleFill(src->style_);
  // The kept bitmap belongs to the old geometry; after the reset, CreateBMPFill allocates a fresh
  // one instead of reusing it by size.
  bitmap_.reset();
}

void TsgCADFill::SetStyleFill(TsgCADStyleFill* style) {
  if (style != nullptr && style->GetLocal()) {
    // Copied before the held style goes: the style given may be the held one.
    std::unique_ptr<TsgCADStyleFill> copy = style->NewInstance();
    copy->Assign(style);
    ownedStyle_ = std::move(copy);
    style_ = ownedStyle_.get();
    return;
  }
  // A non-local style is only referenced and never freed here, so it has to stay alive while the
  // fill points at it.
  ownedStyle_.reset();
  style_ = style;
}

TsgCADStylePattern* TsgCADFill::PatternStyle() const { return dynamic_cast<TsgCADStylePattern*>(style_); }

void TsgCADFill::SetBackgroundColor(TsgFillBitmap& bitmap) {
  std::fill(bitmap.Image.Pixels.begin(), bitmap.Image.Pixels.end(), PixelOf(GetBackground()));
}

void TsgCADFill::SetTransparentColor(TsgFillBitmap& bitmap) {
  bitmap.Transparent = true;
  bitmap.TransparentColor = GetBackground();
}

TsgFillBitmap TsgCADFill::GetBush(std::int32_t width, std::int32_t height, TsgPatternPainter* painter) {
  TsgFillBitmap tile;
  tile.Image.BitsPerPixel = 24;
  tile.Image.Width = std::max(0, width);
  tile.Image.Height = std::max(0, height);
  tile.Image.Pixels.resize(static_cast<std::size_t>(tile.Image.Width) * static_cast<std::size_t>(tile.Image.Height));
  SetBackgroundColor(tile);
  // The background is written first, so even an empty or unpainted tile has every pixel set;
  // negative sizes were clamped to 0 above.
  if (tile.Image.Empty()) return tile;
  TsgPatternPainter* p = painter != nullptr ? painter : GetDefaultPatternPainter();
  const TsgCADStylePattern* pattern = PatternStyle();
  TsgDXFBlock* container = pattern != nullptr ? pattern->GetContainerByHatch() : nullptr;
  // With no painter (none passed and no default) or no hatch container, the tile stays plain
  // background.
  if (p == nullptr || container == nullptr) return tile;
  p->Paint(container->Children(), pattern->GetContainerBox(), tile.Image);
  return tile;
}

TsgFillBitmap TsgCADFill::CreateBMPPattern(std::int32_t width, std::int32_t height, TsgPatternPainter* painter) {
  TsgFillBitmap tile = GetBush(std::min(width, kMaxPatternSide), std::min(height, kMaxPatternSide), painter);
  SetTransparentColor(tile);
  return tile;
}

bool TsgCADFill::CreateBMPFill(const TFMatrix& matrix, TsgPatternPainter* painter) {
  const TsgCADStylePattern* pattern = PatternStyle();
  PixelRect area;
  // Gives up when there is no pattern style, the mapped box is unusable, or either side exceeds
  // kMaxBitmapSide; a bitmap from an earlier call is dropped, so GetBitmap returns null.
  if (pattern == nullptr || !ToPixelRect(TransRectCorners(GetBox(), matrix), area) || area.Width > kMaxBitmapSide ||
      area.Height > kMaxBitmapSide) {
    bitmap_.reset();
    return false;
  }
  // The tile.
  double tileW = 0.0, tileH = 0.0;
  // With units set, V2 and V3 are percentages of the area: V2 = 25 over a 200-pixel-wide area
  // gives a 50-pixel tile. Otherwise V2 by V3 drawing units are mapped through the matrix and
  // measured in whole pixels.
  if (pattern->GetUnits()) {
    tileW = std::ceil(pattern->GetV2() * area.Width / 100.0);
    tileH = std::ceil(pattern->GetV3() * area.Height / 100.0);
  } else {
    PixelRect t;
    const TFRect size{{0.0, pattern->GetV3(), 0.0}, {pattern->GetV2(), 0.0, 0.0}};
    TFRect box = BadRect;
    ExpandFRect(box, size.TopLeft);
    ExpandFRect(box, size.BottomRight);
    if (!ToPixelRect(TransRectCorners(box, matrix), t)) {
      bitmap_.reset();
      return false;
    }
    tileW = t.Width;
    tileH = t.Height;
  }
  // A tile without size would never cover the area.
  if (!(tileW >= 1.0) || !(tileH >= 1.0) || tileW > kMaxBitmapSide || tileH > kMaxBitmapSide) {
    bitmap_.reset();
    return false;
  }
  const auto w = static_cast<std::int32_t>(area.Width);
  const auto h = static_cast<std::int32_t>(area.Height);
  bitmapLeft_ = static_cast<std::int32_t>(area.Left);
  bitmapTop_ = static_cast<std::int32_t>(area.Top);
  // A bitmap of the same size is kept as it is, without repainting; only the position set above
  // changes.
  if (bitmap_ && bitmap_->Image.Width == w && bitmap_->Image.Height == h) return true;
  if (!bitmap_) bitmap_ = std::make_unique<TsgFillBitmap>();
  bitmap_->Image.BitsPerPixel = 24;
  bitmap_->Image.Width = w;
  bitmap_->Image.Height = h;
  bitmap_->Image.Pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
  SetBackgroundColor(*bitmap_);
  SetTransparentColor(*bitmap_);

  // The pattern's origin in pixels.
  double ox = 0.0, oy = 0.0;
  if (pattern->GetUnits()) {
    ox = area.Left + std::ceil(pattern->GetV0() * area.Width / 100.0);
    oy = area.Top + std::ceil(pattern->GetV1() * area.Height / 100.0);
  } else {
    const TFPoint o = PtXMat(pattern->GetPoint1(), matrix);
    ox = std::round(o.X);
    oy = std::round(o.Y);
  }
  if (!std::isfinite(ox) || !std::isfinite(oy)) {
    ox = area.Left;
    oy = area.Top;
  }
  // Area edges, origins and tile sizes are all whole numbers here, so both offsets are whole and
  // the int32 casts below are exact.
  const double startX = FirstTileOffset(area.Left, ox, tileW);
  const double startY = FirstTileOffset(area.Top, oy, tileH);
  const auto tw = static_cast<std::int32_t>(tileW);
  const auto th = static_cast<std::int32_t>(tileH);
  const TsgFillBitmap tile = GetBush(tw, th, painter);
  // Example: width 200, tiles of 50 and a start of −20 give 220 / 50 → 4, plus 1 = 5. The loop
  // runs c = 0..5 with lefts −20, 30, 80, 130, 180 and 230; the last is dropped by the clipping
  // below.
  const auto columns = static_cast<std::int32_t>((std::fabs(startX) + area.Width) / tileW) + 1;
  const auto rows = static_cast<std::int32_t>((std::fabs(startY) + area.Height) / tileH) + 1;
  const auto x0 = static_cast<std::int32_t>(startX);
  const auto y0 = static_cast<std::int32_t>(startY);
  TsgBitmap& out = bitmap_->Image;
  for (std::int32_t r = 0; r <= rows; ++r) {
    for (std::int32_t c = 0; c <= columns; ++c) {
      const std::int32_t left = x0 + c * tw, top = y0 + r * th;
      // Each tile row is clipped to the bitmap: rows above 0 or from h down are skipped, and
      // columns are limited to [fromX, toX), so the copy never leaves either image.
      for (std::int32_t ty = std::max(0, -top); ty < th && top + ty < h; ++ty) {
        const std::int32_t fromX = std::max(0, -left);
        const std::int32_t toX = std::min(tw, w - left);
        if (fromX >= toX) continue;
        const auto src = tile.Image.Pixels.begin() + static_cast<std::ptrdiff_t>(ty) * tw;
        const auto dst = out.Pixels.begin() + static_cast<std::ptrdiff_t>(top + ty) * w + left;
        std::copy(src + fromX, src + toX, dst + fromX);
      }
    }
  }
  return true;
}

}  // namespace quorvi

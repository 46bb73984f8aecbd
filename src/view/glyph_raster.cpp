#include "view/glyph_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quorvi {

namespace {

bool Finite(double v) { return std::isfinite(v); }

// floor and ceil of a value well inside the int range, without a library call.
int Floor(double v) {
  const int i = static_cast<int>(v);
  return v < i ? i - 1 : i;
}
int Ceil(double v) {
  const int i = static_cast<int>(v);
  return v > i ? i + 1 : i;
}

// The integral of clamp(u, 0, 1) from −∞ to u.
double RampIntegral(double u) {
  if (u <= 0.0) return 0.0;
  if (u >= 1.0) return u - 0.5;
  return 0.5 * u * u;
}

// x / 255 rounded, for x up to 255 · 255, on the two 8-bit channels held in bits 0-7 and 16-23.
std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t lo = (x & 0x00FF00FFu) * a;
  lo = (lo + ((lo >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8;
  lo &= 0x00FF00FFu;
  std::uint32_t hi = ((x >> 8) & 0x00FF00FFu) * a;
  hi = hi + ((hi >> 8) & 0x00FF00FFu) + 0x00800080u;
  hi &= 0xFF00FF00u;
  return hi | lo;
}

// The device box of a glyph (its outline box under the transform), in whole pixels that hold it.
QRect DeviceBox(const TPlacedGlyph& g, const TsgGlyphAffine& t) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool first = true;
  if (g.Outline == nullptr) return QRect();
  const TGlyphOutline& o = *g.Outline;
  for (const double gx : {g.Pen + o.MinX, g.Pen + o.MaxX})
    for (const double gy : {o.MinY, o.MaxY}) {
      const double x = gx * t.A + gy * t.C + t.E, y = gx * t.B + gy * t.D + t.F;
      if (first) {
        x0 = x1 = x;
        y0 = y1 = y;
        first = false;
      } else {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  if (!(Finite(x0) && Finite(x1) && Finite(y0) && Finite(y1))) return QRect();
  // Held well inside the int range: whatever lies farther lies outside every image anyway.
  constexpr double kFar = 1e8;
  x0 = std::clamp(x0, -kFar, kFar);
  x1 = std::clamp(x1, -kFar, kFar);
  y0 = std::clamp(y0, -kFar, kFar);
  y1 = std::clamp(y1, -kFar, kFar);
  return QRect(QPoint(Floor(x0), Floor(y0)), QPoint(Floor(x1), Floor(y1)));
}

// Adds a mask placed at (x, y) into the coverage of `area` (row by row, area.width() a row), only
// where both overlap; coverage holds at full.
void AddMask(const TsgGlyphMask& m, int x, int y, const QRect& area, std::vector<std::uint8_t>& sums) {
  const QRect placed(x, y, m.Width, m.Height);
  const QRect both = placed & area;
  if (both.isEmpty()) return;
  for (int row = both.top(); row <= both.bottom(); ++row) {
    const std::uint8_t* from = m.Coverage.data() + static_cast<std::size_t>(row - y) * m.Width + (both.left() - x);
    std::uint8_t* to = sums.data() + static_cast<std::size_t>(row - area.top()) * area.width() + (both.left() - area.left());
    for (int i = 0; i < both.width(); ++i) to[i] = static_cast<std::uint8_t>(std::min(to[i] + from[i], 255));
  }
}

}  // namespace

// ---- TsgCoverageRaster

void TsgCoverageRaster::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0.0f);
}

void TsgCoverageRaster::Edge(double x0, double y0, double x1, double y1) {
  if (width_ == 0 || height_ == 0) return;
  if (!(Finite(x0) && Finite(y0) && Finite(x1) && Finite(y1)) || y0 == y1) return;
  double dir = 1.0;
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    dir = -1.0;
  }
  if (y1 <= 0.0 || y0 >= height_) return;
  const int first = Floor(std::max(y0, 0.0));
  if (y0 >= 0.0 && y1 <= first + 1.0) {  // within one row: most edges of a small glyph
    Span(first, x0, x1, dir * (y1 - y0));
    return;
  }
  const double dxdy = (x1 - x0) / (y1 - y0);
  const int last = Ceil(std::min(y1, static_cast<double>(height_)));
  for (int row = first; row < last; ++row) {
    const double ya = std::max(y0, static_cast<double>(row));
    const double yb = std::min(y1, static_cast<double>(row + 1));
    if (yb <= ya) continue;
    Span(row, x0 + (ya - y0) * dxdy, x0 + (yb - y0) * dxdy, dir * (yb - ya));
  }
}

// The edge crosses the row from xa to xb over `height` of it (signed by its direction). Pixel i
// gets height × the mean part of it right of the edge; the cells hold the differences of that
// from pixel to pixel, so that the running sum gives it back. Right of the edge's last pixel
// the part is whole, left of its first it is nothing; what lies left of the raster lands in its
// first cell.
void TsgCoverageRaster::Span(int row, double xa, double xb, double height) {
  const double lo = std::min(xa, xb), hi = std::max(xa, xb);
  float* cells = cells_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
  const double w = static_cast<double>(width_);
  if (hi < 0.0) {  // wholly left of the raster: every pixel of the row lies right of it
    cells[0] += static_cast<float>(height);
    return;
  }
  if (lo >= w) return;
  const int column = Floor(std::max(lo, 0.0));
  if (lo >= 0.0 && hi < column + 1.0) {
    // Within one pixel (most edges of a small glyph): the part right of it is the pixel's right
    // end less the edge's mean x, and the next pixel lies wholly right of it.
    const double part = column + 1.0 - 0.5 * (lo + hi);
    cells[column] += static_cast<float>(height * part);
    if (column + 1 < width_) cells[column + 1] += static_cast<float>(height * (1.0 - part));
    return;
  }
  const double width = hi - lo;
  const double mid = 0.5 * (lo + hi);
  const auto right = [&](int i) {
    const double t = static_cast<double>(i) + 1.0;
    if (width < 1e-9) return std::clamp(t - mid, 0.0, 1.0);
    return (RampIntegral(t - lo) - RampIntegral(t - hi)) / width;
  };
  const int to = std::min(Floor(std::min(hi, w)) + 1, width_ - 1);
  double previous = 0.0;
  for (int i = column; i <= to; ++i) {
    const double part = right(i);
    cells[i] += static_cast<float>(height * (part - previous));
    previous = part;
  }
}

void TsgCoverageRaster::Resolve(std::uint8_t* out) const {
  const float* cells = cells_.data();
  for (int row = 0; row < height_; ++row) {
    float sum = 0.0f;
    for (int i = 0; i < width_; ++i) {
      sum += *cells++;
      const float c = std::fabs(sum);
      *out++ = c >= 1.0f ? 255 : static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
  }
}

// ---- glyphs

void RasterGlyph(const TPlacedGlyph& glyph, const TsgGlyphAffine& t, const QRect& clip, TsgCoverageRaster& raster,
                 TsgGlyphMask& out) {
  out.Width = out.Height = 0;
  out.Coverage.clear();
  if (glyph.Outline == nullptr) return;
  const QRect area = DeviceBox(glyph, t) & clip;
  if (area.isEmpty()) return;
  raster.Reset(area.width(), area.height());
  const double ox = t.E - area.left(), oy = t.F - area.top();
  for (const std::vector<TF2DPoint>& contour : glyph.Outline->Contours) {
    if (contour.size() < 2) continue;
    double px = 0, py = 0;
    bool first = true;
    for (const TF2DPoint& p : contour) {
      const double gx = glyph.Pen + p.X;
      const double x = gx * t.A + p.Y * t.C + ox, y = gx * t.B + p.Y * t.D + oy;
      if (!first) raster.Edge(px, py, x, y);
      px = x;
      py = y;
      first = false;
    }
  }
  out.Left = area.left();
  out.Top = area.top();
  out.Width = area.width();
  out.Height = area.height();
  out.Coverage.resize(static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height));
  raster.Resolve(out.Coverage.data());
}

std::size_t TsgGlyphMaskCache::KeyHash::operator()(const Key& k) const {
  // Each word multiplied into the state and folded (the standard hash of an integer is the
  // integer itself, which leaves the low bits of near values alike).
  std::uint64_t h = 0;
  const auto mix = [&h](std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  };
  mix(reinterpret_cast<std::uintptr_t>(k.Outline));
  mix(std::bit_cast<std::uint64_t>(k.A));
  mix(std::bit_cast<std::uint64_t>(k.B));
  mix(std::bit_cast<std::uint64_t>(k.C));
  mix(std::bit_cast<std::uint64_t>(k.D));
  mix(static_cast<std::uint64_t>(k.PhaseX * kPhases + k.PhaseY));
  return static_cast<std::size_t>(h);
}

const TsgGlyphMask& TsgGlyphMaskCache::Mask(const TPlacedGlyph& glyph, const TsgGlyphAffine& linear, int phaseX,
                                            int phaseY) {
  const Key key{glyph.Outline, linear.A, linear.B, linear.C, linear.D, phaseX, phaseY};
  if (auto it = masks_.find(key); it != masks_.end()) return it->second;
  if (bytes_ > kBudgetBytes) Clear();
  TPlacedGlyph atOrigin = glyph;
  atOrigin.Pen = 0.0;
  TsgGlyphAffine t = linear;
  t.E = static_cast<double>(phaseX) / kPhases;
  t.F = static_cast<double>(phaseY) / kPhases;
  TsgGlyphMask mask;
  RasterGlyph(atOrigin, t, QRect(QPoint(-(1 << 20), -(1 << 20)), QPoint(1 << 20, 1 << 20)), raster_, mask);
  bytes_ += mask.Coverage.size() + sizeof(Key) + sizeof(TsgGlyphMask);
  return masks_.emplace(key, std::move(mask)).first->second;
}

void TsgGlyphMaskCache::Clear() {
  masks_.clear();
  bytes_ = 0;
}

// ---- texts

bool CanBlendTexts(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

void BlendText(QImage& image, const TPlacedGlyph* glyphs, std::size_t count, const TsgGlyphAffine& t, QRgb color,
               const QRect& clip, TsgGlyphMaskCache& cache) {
  const QRect bounds = clip & image.rect();
  if (bounds.isEmpty() || count == 0) return;
  // The pixels the text can touch: its glyphs' boxes, a pixel wider for the placing on the grid.
  std::vector<QRect>& boxes = cache.Boxes();
  boxes.resize(count);
  QRect area;
  for (std::size_t k = 0; k < count; ++k) {
    boxes[k] = DeviceBox(glyphs[k], t);
    if (!boxes[k].isEmpty()) area |= boxes[k].adjusted(-1, -1, 1, 1);
  }
  area &= bounds;
  if (area.isEmpty()) return;
  std::vector<std::uint8_t>& sums = cache.Sums();
  sums.assign(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()), 0);
  const TsgGlyphAffine linear{t.A, t.B, t.C, t.D, 0.0, 0.0};
  constexpr int kPhases = TsgGlyphMaskCache::kPhases;
  for (std::size_t k = 0; k < count; ++k) {
    const TPlacedGlyph& g = glyphs[k];
    const QRect& box = boxes[k];
    if (!box.adjusted(-1, -1, 1, 1).intersects(area)) continue;
    if (static_cast<long long>(box.width()) * box.height() > TsgGlyphMaskCache::kLargestKept) {
      // A large glyph: rasterized exactly where it shows, not kept.
      TsgGlyphMask& scratch = cache.Scratch();
      RasterGlyph(g, t, area, cache.Raster(), scratch);
      AddMask(scratch, scratch.Left, scratch.Top, area, sums);
      continue;
    }
    // The glyph's origin on the grid of kPhases steps a pixel (its box is near the area, so the
    // origin is well inside the int range).
    const double gx = t.E + g.Pen * t.A, gy = t.F + g.Pen * t.B;
    const int sx = Floor(gx * kPhases + 0.5), sy = Floor(gy * kPhases + 0.5);
    const int ix = Floor(static_cast<double>(sx) / kPhases), iy = Floor(static_cast<double>(sy) / kPhases);
    const TsgGlyphMask& m = cache.Mask(g, linear, sx - ix * kPhases, sy - iy * kPhases);
    AddMask(m, ix + m.Left, iy + m.Top, area, sums);
  }
  // Blended as the painter blends a solid colour at a coverage: source over, premultiplied. Only
  // the pixels the text covers are read and written.
  const std::uint32_t source = qPremultiply(color);
  const bool opaque = qAlpha(color) == 255;
  const std::uint32_t alpha = image.format() == QImage::Format_RGB32 ? 0xFF000000u : 0u;
  const std::uint8_t* sum = sums.data();
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int row = area.top(); row <= area.bottom(); ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(bits + row * stride) + area.left();
    for (int i = 0; i < area.width(); ++i) {
      const std::uint32_t c = sum[i];
      if (c == 0) continue;
      if (c == 255 && opaque) {
        line[i] = source;
        continue;
      }
      const std::uint32_t s = ByteMul(source, c);
      line[i] = (s + ByteMul(line[i], 255 - qAlpha(s))) | alpha;
    }
    sum += area.width();
  }
}

}  // namespace quorvi

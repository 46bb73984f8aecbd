#include "view/glyph_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/loop_form.h"

// The sums and blends of texts in their vector form (sixteen coverage bytes, four pixels at a time)
// and in their plain form (a byte and a pixel at a time), which give the same pixels.
#ifdef QUORVI_LOOP_FORM_SSE2
#include <emmintrin.h>
#endif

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

int PaddedWidth(int width) { return (width + kGlyphRowLane - 1) / kGlyphRowLane * kGlyphRowLane; }

// Whether no two of the glyphs' boxes, each a pixel wider (a glyph's coverage on the grid of
// phases lies within it), share a pixel; texts of more glyphs than a line holds are summed anyway.
bool GlyphsApart(const QRect* boxes, std::size_t count) {
  constexpr std::size_t kMostCompared = 64;
  if (count > kMostCompared) return false;
  for (std::size_t k = 0; k < count; ++k) {
    if (boxes[k].isEmpty()) continue;
    const QRect grown = boxes[k].adjusted(-1, -1, 1, 1);
    for (std::size_t j = 0; j < k; ++j) {
      if (!boxes[j].isEmpty() && grown.intersects(boxes[j].adjusted(-1, -1, 1, 1))) return false;
    }
  }
  return true;
}

// Adds a mask placed at (x, y) into the coverage of `area` (row by row, `stride` bytes a row, at
// least PaddedWidth(area.width()) + kGlyphRowLane, so that a mask row added whole stays inside its
// own row), only where both overlap; coverage holds at full. Kept out of line: inlined into the
// loop over a text's glyphs, it costs the small texts of a fitted view more than the call does.
[[gnu::noinline]] void AddMask(const TsgGlyphMask& m, int x, int y, const QRect& area, std::uint8_t* sums,
                               std::size_t stride, [[maybe_unused]] LoopForm form) {
  const int areaLeft = area.left(), areaTop = area.top();
  const int left = std::max(x, areaLeft), right = std::min(x + m.Width, areaLeft + area.width());
  const int top = std::max(y, areaTop), bottom = std::min(y + m.Height, areaTop + area.height());
  if (left >= right || top >= bottom) return;
  const std::size_t from_stride = static_cast<std::size_t>(m.Stride);
  const std::uint8_t* from = m.Coverage.data() + static_cast<std::size_t>(top - y) * from_stride + (left - x);
  std::uint8_t* to = sums + static_cast<std::size_t>(top - areaTop) * stride + (left - areaLeft);
#ifdef QUORVI_LOOP_FORM_SSE2
  if (form == LoopForm::Sse2 && left == x && right == x + m.Width) {
    // Whole rows, a lane at a time: the padding past Width adds nothing.
    for (int row = top; row < bottom; ++row, from += from_stride, to += stride) {
      for (std::size_t k = 0; k < from_stride; k += kGlyphRowLane) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_adds_epu8(a, b));
      }
    }
    return;
  }
#endif
  // The plain form, and rows the area cuts: a byte at a time.
  const int width = right - left;
  for (int row = top; row < bottom; ++row, from += from_stride, to += stride) {
    for (int i = 0; i < width; ++i) to[i] = static_cast<std::uint8_t>(std::min(to[i] + from[i], 255));
  }
}

#ifdef QUORVI_LOOP_FORM_SSE2
// x · a / 255 rounded, as ByteMul, on eight 16-bit lanes.
inline __m128i MulDiv255(__m128i x, __m128i a) {
  const __m128i t = _mm_mullo_epi16(x, a);
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_add_epi16(_mm_srli_epi16(t, 8), _mm_set1_epi16(0x80))), 8);
}
#endif

// What a text's colour blends into an image of one format: its premultiplied source, whether it is
// opaque, the alpha bits an opaque image's pixels keep, and whether a pixel that already is the
// source stays it at any coverage. That holds for an opaque colour whose channels are each 0 or
// 255 (the layer colours red, yellow, white, black …): s · c / 255 + s · (255 − c) / 255 is s
// for s = 0 and, as 255 · a / 255 rounds to a, for s = 255. There a pixel equal to the source
// can be passed over, which is most of them where many names lie on one another.
struct TextInk {
  std::uint32_t Source = 0;
  bool Opaque = false;
  std::uint32_t Alpha = 0;
  bool Settles = false;
};

TextInk InkOf(QRgb color, QImage::Format format) {
  TextInk ink;
  ink.Source = qPremultiply(color);
  ink.Opaque = qAlpha(color) == 255;
  ink.Alpha = format == QImage::Format_RGB32 ? 0xFF000000u : 0u;
  ink.Settles = ink.Opaque;
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t channel = (ink.Source >> (8 * k)) & 0xFF;
    if (channel != 0 && channel != 255) ink.Settles = false;
  }
  return ink;
}

// The source-over blend of one pixel at coverage c (not 0).
inline std::uint32_t BlendPixel(std::uint32_t pixel, const TextInk& ink, std::uint32_t c) {
  if (c == 255 && ink.Opaque) return ink.Source;
  const std::uint32_t s = ByteMul(ink.Source, c);
  return (s + ByteMul(pixel, 255 - qAlpha(s))) | ink.Alpha;
}

#ifdef QUORVI_LOOP_FORM_SSE2
// The ink on 16-bit lanes, for four pixels at a time.
struct InkLanes {
  explicit InkLanes(const TextInk& ink)
      : Source(_mm_set1_epi32(static_cast<int>(ink.Source))),
        Source16(_mm_unpacklo_epi8(Source, _mm_setzero_si128())),
        Alpha(_mm_set1_epi32(static_cast<int>(ink.Alpha))),
        Settles(ink.Settles) {}
  __m128i Source, Source16, Alpha;
  bool Settles;
};

// Four pixels at their four coverage bytes (not all 0), their channels on 16-bit lanes, with the
// same roundings as BlendPixel (a covered pixel of an opaque source comes out as the source:
// s · 255 / 255 = s and d · 0 / 255 = 0), so they come out as they would a pixel at a time.
inline void BlendQuad(std::uint32_t* pixels, std::uint32_t c4, const InkLanes& ink) {
  const __m128i zero = _mm_setzero_si128();
  __m128i c = _mm_cvtsi32_si128(static_cast<int>(c4));
  c = _mm_unpacklo_epi8(c, c);
  c = _mm_unpacklo_epi16(c, c);  // each pixel's coverage on its four bytes
  const __m128i untouched = _mm_cmpeq_epi8(c, zero);
  auto* at = reinterpret_cast<__m128i*>(pixels);
  const __m128i d = _mm_loadu_si128(at);
  // Each pixel left alone or already of a settling colour: nothing to write.
  if (ink.Settles && _mm_movemask_epi8(_mm_or_si128(untouched, _mm_cmpeq_epi32(d, ink.Source))) == 0xFFFF) return;
  const __m128i full = _mm_set1_epi16(255);
  const __m128i sLo = MulDiv255(ink.Source16, _mm_unpacklo_epi8(c, zero));
  const __m128i sHi = MulDiv255(ink.Source16, _mm_unpackhi_epi8(c, zero));
  const __m128i restLo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF));
  const __m128i restHi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF));
  const __m128i outLo = _mm_add_epi16(sLo, MulDiv255(_mm_unpacklo_epi8(d, zero), restLo));
  const __m128i outHi = _mm_add_epi16(sHi, MulDiv255(_mm_unpackhi_epi8(d, zero), restHi));
  const __m128i out = _mm_or_si128(_mm_packus_epi16(outLo, outHi), ink.Alpha);
  _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(untouched, d), _mm_andnot_si128(untouched, out)));
}

// Whether sixteen pixels need nothing written: none covered, or each either not covered or
// already of a settling colour (where many names lie on one another, most of a row).
inline bool SixteenLeftAsTheyAre(const std::uint32_t* pixels, const std::uint8_t* sum, const InkLanes& ink) {
  const __m128i untouched = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum)), _mm_setzero_si128());
  if (_mm_movemask_epi8(untouched) == 0xFFFF) return true;
  if (!ink.Settles) return false;
  const auto* p = reinterpret_cast<const __m128i*>(pixels);
  const __m128i same01 = _mm_packs_epi32(_mm_cmpeq_epi32(_mm_loadu_si128(p), ink.Source),
                                         _mm_cmpeq_epi32(_mm_loadu_si128(p + 1), ink.Source));
  const __m128i same23 = _mm_packs_epi32(_mm_cmpeq_epi32(_mm_loadu_si128(p + 2), ink.Source),
                                         _mm_cmpeq_epi32(_mm_loadu_si128(p + 3), ink.Source));
  return _mm_movemask_epi8(_mm_or_si128(untouched, _mm_packs_epi16(same01, same23))) == 0xFFFF;
}
#endif

// Blends one row of coverage into `count` pixels. The vector form passes over sixteen at a time
// where they need nothing and blends four at a time, the rest one by one; the plain form blends
// each one by one.
void BlendRow(std::uint32_t* line, const std::uint8_t* sum, int count, const TextInk& ink,
              [[maybe_unused]] LoopForm form) {
  int i = 0;
#ifdef QUORVI_LOOP_FORM_SSE2
  if (form == LoopForm::Sse2) {
    const InkLanes lanes(ink);
    const auto quad = [&](int at) {
      std::uint32_t c4;
      std::memcpy(&c4, sum + at, sizeof c4);
      if (c4 != 0) BlendQuad(line + at, c4, lanes);
    };
    for (; i + 16 <= count; i += 16) {
      if (SixteenLeftAsTheyAre(line + i, sum + i, lanes)) continue;
      for (int k = 0; k < 16; k += 4) quad(i + k);
    }
    for (; i + 4 <= count; i += 4) quad(i);
  }
#endif
  for (; i < count; ++i) {
    if (sum[i] != 0) line[i] = BlendPixel(line[i], ink, sum[i]);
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

void TsgCoverageRaster::Resolve(std::uint8_t* out, int stride) const {
  const float* cells = cells_.data();
  const int width = width_;
  for (int row = 0; row < height_; ++row, out += std::max(stride, width)) {
    float sum = 0.0f;
    for (int i = 0; i < width; ++i) {
      sum += *cells++;
      const float c = std::fabs(sum);
      out[i] = c >= 1.0f ? 255 : static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
  }
}

// ---- glyphs

void RasterGlyph(const TPlacedGlyph& glyph, const TsgGlyphAffine& t, const QRect& clip, TsgCoverageRaster& raster,
                 TsgGlyphMask& out) {
  out.Left = out.Top = out.Width = out.Height = out.Stride = 0;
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
  out.Stride = PaddedWidth(out.Width);
  out.Coverage.assign(static_cast<std::size_t>(out.Stride) * static_cast<std::size_t>(out.Height), 0);
  raster.Resolve(out.Coverage.data(), out.Stride);
}

namespace {

// Each word multiplied into the state and folded (the standard hash of an integer is the integer
// itself, which leaves the low bits of near values alike).
void MixHash(std::uint64_t& h, std::uint64_t v) {
  h = (h ^ v) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
}

std::uint64_t IntPair(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

}  // namespace

std::size_t TsgGlyphMaskCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = 0;
  MixHash(h, reinterpret_cast<std::uintptr_t>(k.Outline));
  MixHash(h, std::bit_cast<std::uint64_t>(k.A));
  MixHash(h, std::bit_cast<std::uint64_t>(k.B));
  MixHash(h, std::bit_cast<std::uint64_t>(k.C));
  MixHash(h, std::bit_cast<std::uint64_t>(k.D));
  MixHash(h, IntPair(k.PhaseX, k.PhaseY));
  return static_cast<std::size_t>(h);
}

std::size_t TsgGlyphMaskCache::TileKeyHash::operator()(const TileKey& k) const {
  std::uint64_t h = KeyHash()(k.Glyph);
  MixHash(h, IntPair(k.TileX, k.TileY));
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

void TsgGlyphMaskCache::BeginPaint(double scale, bool kept) {
  exactLarge_ = !kept;
  if (!kept) return;
  ++paint_;
  tilesSwept_ = false;
  if (scale != tileScale_) {
    tiles_.clear();
    tileBytes_ = 0;
    tileScale_ = scale;
  }
}

std::size_t TsgGlyphMaskCache::TileBytes(const TsgGlyphMask& mask) {
  return mask.Coverage.size() + sizeof(TileKey) + sizeof(Tile);
}

bool TsgGlyphMaskCache::MakeTileRoom(std::size_t bytes) {
  if (tileBytes_ + bytes <= largeBudget_) return true;
  // Once a paint, and only what earlier paints drew: letting go of what this paint drew would
  // only rasterize it again, a view holding more than there is room for.
  if (tilesSwept_) return false;
  tilesSwept_ = true;
  for (auto it = tiles_.begin(); it != tiles_.end();) {
    if (it->second.LastPaint != paint_) {
      tileBytes_ -= TileBytes(it->second.Mask);
      it = tiles_.erase(it);
    } else {
      ++it;
    }
  }
  return tileBytes_ + bytes <= largeBudget_;
}

const TsgGlyphMask& TsgGlyphMaskCache::LargeTile(const TPlacedGlyph& glyph, const TsgGlyphAffine& linear, int phaseX,
                                                 int phaseY, int tileX, int tileY) {
  const TileKey key{{glyph.Outline, linear.A, linear.B, linear.C, linear.D, phaseX, phaseY}, tileX, tileY};
  if (auto it = tiles_.find(key); it != tiles_.end()) {
    it->second.LastPaint = paint_;
    return it->second.Mask;
  }
  TPlacedGlyph atOrigin = glyph;
  atOrigin.Pen = 0.0;
  TsgGlyphAffine t = linear;
  t.E = static_cast<double>(phaseX) / kPhases;
  t.F = static_cast<double>(phaseY) / kPhases;
  const QRect tile(static_cast<int>(std::clamp<long long>(static_cast<long long>(tileX) * kTile, -(1 << 30), 1 << 30)),
                   static_cast<int>(std::clamp<long long>(static_cast<long long>(tileY) * kTile, -(1 << 30), 1 << 30)),
                   kTile, kTile);
  RasterGlyph(atOrigin, t, tile, raster_, scratch_);
  const std::size_t bytes = TileBytes(scratch_);
  if (!MakeTileRoom(bytes)) return scratch_;
  tileBytes_ += bytes;
  Tile& kept = tiles_[key];
  kept.Mask = std::move(scratch_);
  kept.LastPaint = paint_;
  return kept.Mask;
}

const TsgGlyphMask& TsgGlyphMaskCache::RasterExact(const TPlacedGlyph& glyph, const TsgGlyphAffine& t,
                                                   const QRect& clip) {
  RasterGlyph(glyph, t, clip, raster_, scratch_);
  return scratch_;
}

void TsgGlyphMaskCache::Clear() {
  masks_.clear();
  bytes_ = 0;
  tiles_.clear();
  tileBytes_ = 0;
}

// ---- texts

bool CanBlendTexts(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

void BlendCoverageRow(std::uint32_t* pixels, const std::uint8_t* coverage, int count, QRgb color,
                      QImage::Format format, LoopForm form) {
  BlendRow(pixels, coverage, count, InkOf(color, format), form);
}

void BlendText(QImage& image, const TPlacedGlyph* glyphs, std::size_t count, const TsgGlyphAffine& t, QRgb color,
               const QRect& clip, TsgGlyphMaskCache& cache, LoopForm form) {
  const QRect bounds = clip & image.rect();
  if (bounds.isEmpty() || count == 0) return;
  // The pixels the text can touch: its glyphs' boxes, a pixel wider for the placing on the grid.
  std::vector<QRect>& boxes = cache.Boxes();
  boxes.resize(count);
  QRect area;
  bool large = false;
  for (std::size_t k = 0; k < count; ++k) {
    boxes[k] = DeviceBox(glyphs[k], t);
    if (boxes[k].isEmpty()) continue;
    area |= boxes[k].adjusted(-1, -1, 1, 1);
    large = large || static_cast<long long>(boxes[k].width()) * boxes[k].height() > TsgGlyphMaskCache::kLargestKept;
  }
  area &= bounds;
  if (area.isEmpty()) return;
  const TextInk ink = InkOf(color, image.format());
  uchar* bits = image.bits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  // Two ways that pay where glyphs are large (a view zoomed in), not where they are a few pixels:
  // glyphs whose boxes lie apart (a pixel wider each, for the placing on the grid) add nothing to
  // one another, so each is blended straight from its coverage, as the sum of the text's would
  // blend it; and where texts of a settling colour lie on one another, a glyph or a tile of one
  // may fall wholly on pixels that already are the colour, which it leaves as they are, so it is
  // passed over. Else the coverage is summed first, rows padded so that a glyph's row added a lane
  // at a time stays in its own row.
  const bool apart = large && GlyphsApart(boxes.data(), count);
  const bool passOver = large && ink.Settles;
  std::vector<std::uint32_t>& inkRow = cache.InkRow();
  if (passOver) inkRow.assign(static_cast<std::size_t>(area.width()), ink.Source);
  const auto allInk = [&](const QRect& r) {
    if (r.isEmpty()) return false;
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(std::uint32_t);
    for (int row = r.top(); row <= r.bottom(); ++row) {
      if (std::memcmp(reinterpret_cast<const std::uint32_t*>(bits + row * bytesPerLine) + r.left(), inkRow.data(),
                      bytes) != 0)
        return false;
    }
    return true;
  };
  const std::size_t stride = static_cast<std::size_t>(PaddedWidth(area.width()) + kGlyphRowLane);
  std::vector<std::uint8_t>& sums = cache.Sums();
  if (!apart) sums.assign(stride * static_cast<std::size_t>(area.height()), 0);
  const auto add = [&](const TsgGlyphMask& m, int x, int y) {
    if (!apart) {
      AddMask(m, x, y, area, sums.data(), stride, form);
      return;
    }
    const int left = std::max(x, area.left()), right = std::min(x + m.Width, area.left() + area.width());
    const int top = std::max(y, area.top()), bottom = std::min(y + m.Height, area.top() + area.height());
    if (left >= right || top >= bottom) return;
    const std::uint8_t* from =
        m.Coverage.data() + static_cast<std::size_t>(top - y) * static_cast<std::size_t>(m.Stride) + (left - x);
    for (int row = top; row < bottom; ++row, from += m.Stride) {
      BlendRow(reinterpret_cast<std::uint32_t*>(bits + row * bytesPerLine) + left, from, right - left, ink, form);
    }
  };
  const TsgGlyphAffine linear{t.A, t.B, t.C, t.D, 0.0, 0.0};
  constexpr int kPhases = TsgGlyphMaskCache::kPhases;
  const QRect near = area.adjusted(-1, -1, 1, 1);
  for (std::size_t k = 0; k < count; ++k) {
    const TPlacedGlyph& g = glyphs[k];
    const QRect& box = boxes[k];
    if (box.isEmpty() || box.right() < near.left() || box.left() > near.right() || box.bottom() < near.top() ||
        box.top() > near.bottom())
      continue;
    // Its coverage lies within a pixel of its box.
    if (passOver && allInk(box.adjusted(-1, -1, 1, 1) & area)) continue;
    // The glyph's origin on the grid of kPhases steps a pixel (its box is near the area, so the
    // origin is well inside the int range).
    const double gx = t.E + g.Pen * t.A, gy = t.F + g.Pen * t.B;
    const int sx = Floor(gx * kPhases + 0.5), sy = Floor(gy * kPhases + 0.5);
    const int ix = Floor(static_cast<double>(sx) / kPhases), iy = Floor(static_cast<double>(sy) / kPhases);
    const int phaseX = sx - ix * kPhases, phaseY = sy - iy * kPhases;
    const bool isLarge = static_cast<long long>(box.width()) * box.height() > TsgGlyphMaskCache::kLargestKept;
    if (isLarge && cache.ExactLarge()) {
      const TsgGlyphMask& m = cache.RasterExact(g, t, area);
      if (m.Width > 0) add(m, m.Left, m.Top);
      continue;
    }
    if (isLarge) {
      // A large glyph: the tiles of its own pixels that the area shows (its box there lies within a
      // pixel of the box at its exact place), but those on pixels already of the colour.
      constexpr int kTile = TsgGlyphMaskCache::kTile;
      const QRect shown = area.translated(-ix, -iy) & box.translated(-ix, -iy).adjusted(-1, -1, 1, 1);
      if (shown.isEmpty()) continue;
      const int firstX = Floor(static_cast<double>(shown.left()) / kTile);
      const int lastX = Floor(static_cast<double>(shown.right()) / kTile);
      const int firstY = Floor(static_cast<double>(shown.top()) / kTile);
      const int lastY = Floor(static_cast<double>(shown.bottom()) / kTile);
      for (int ty = firstY; ty <= lastY; ++ty)
        for (int tx = firstX; tx <= lastX; ++tx) {
          if (passOver && allInk(QRect(ix + tx * kTile, iy + ty * kTile, kTile, kTile) & area)) continue;
          const TsgGlyphMask& m = cache.LargeTile(g, linear, phaseX, phaseY, tx, ty);
          if (m.Width > 0) add(m, ix + m.Left, iy + m.Top);
        }
      continue;
    }
    const TsgGlyphMask& m = cache.Mask(g, linear, phaseX, phaseY);
    add(m, ix + m.Left, iy + m.Top);
  }
  if (apart) return;
  // Blended as the painter blends a solid colour at a coverage: source over, premultiplied. Only
  // the pixels the text covers are read and written.
  const int left = area.left(), width = area.width();
  const std::uint8_t* sum = sums.data();
  for (int row = area.top(); row <= area.bottom(); ++row, sum += stride) {
    BlendRow(reinterpret_cast<std::uint32_t*>(bits + row * bytesPerLine) + left, sum, width, ink, form);
  }
}

}  // namespace quorvi

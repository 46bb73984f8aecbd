// The coverage rasterizer of the texts: each pixel gets the exact part of its area inside the
// outlines, also where an outline leaves the raster; windings add up and hold at full coverage,
// holes drawn the other way round stay empty.
#include "view/glyph_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/loop_forms.h"

namespace quorvi {
namespace {

// A closed polygon as edges (x, y pairs in raster pixels, y down).
using Polygon = std::vector<std::pair<double, double>>;

void AddPolygon(TsgCoverageRaster& r, const Polygon& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    r.Edge(a.first, a.second, b.first, b.second);
  }
}

Polygon Rect(double x0, double y0, double x1, double y1, bool reversed = false) {
  if (reversed) return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The exact part of pixel (x, y) inside the axis-parallel rectangle, as a coverage byte.
int RectCoverage(int x, int y, double x0, double y0, double x1, double y1) {
  const double w = std::max(0.0, std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x)));
  const double h = std::max(0.0, std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y)));
  return static_cast<int>(std::lround(w * h * 255.0));
}

TEST(CoverageRaster, ExactAreasTable) {
  struct Case {
    const char* what;
    std::vector<Polygon> polygons;
    double x0, y0, x1, y1;  // the area expected covered (one rectangle)
  };
  const Case cases[] = {
      {"a rectangle on parts of pixels", {Rect(0.25, 0.5, 2.75, 2.5)}, 0.25, 0.5, 2.75, 2.5},
      {"the same drawn the other way round", {Rect(0.25, 0.5, 2.75, 2.5, true)}, 0.25, 0.5, 2.75, 2.5},
      {"left of the raster (still counts to its right)", {Rect(-7.5, 1.25, 2.5, 3.0)}, 0.0, 1.25, 2.5, 3.0},
      {"above and below the raster", {Rect(1.5, -9.0, 3.25, 12.0)}, 1.5, 0.0, 3.25, 5.0},
      {"right of the raster", {Rect(3.5, 0.5, 40.0, 1.5)}, 3.5, 0.5, 5.0, 1.5},
      {"far outside on every side", {Rect(-1e9, -1e9, 1e9, 1e9)}, 0.0, 0.0, 5.0, 5.0},
      {"one inside another the same way round (covered once)", {Rect(0.5, 0.5, 3.5, 3.5), Rect(1.0, 1.0, 3.0, 3.0)},
       0.5, 0.5, 3.5, 3.5},
  };
  for (const Case& c : cases) {
    TsgCoverageRaster r;
    r.Reset(5, 5);
    for (const Polygon& p : c.polygons) AddPolygon(r, p);
    std::vector<std::uint8_t> cov(25);
    r.Resolve(cov.data());
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_NEAR(cov[static_cast<std::size_t>(y * 5 + x)], RectCoverage(x, y, c.x0, c.y0, c.x1, c.y1), 1)
            << c.what << " at " << x << "," << y;
  }
}

TEST(CoverageRaster, HolesAndSlantedEdges) {
  // A hole drawn the other way round stays empty.
  TsgCoverageRaster r;
  r.Reset(6, 6);
  AddPolygon(r, Rect(0.0, 0.0, 6.0, 6.0));
  AddPolygon(r, Rect(2.0, 2.0, 4.0, 4.0, true));
  std::vector<std::uint8_t> cov(36);
  r.Resolve(cov.data());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool hole = x >= 2 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(cov[static_cast<std::size_t>(y * 6 + x)], hole ? 0 : 255) << x << "," << y;
    }
  // The triangle x + y < 4: pixels the diagonal cuts corner to corner are half covered, those
  // it only touches at a corner are empty or full.
  r.Reset(6, 6);
  AddPolygon(r, {{0.0, 0.0}, {4.0, 0.0}, {0.0, 4.0}});
  r.Resolve(cov.data());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const int expected = x + y < 3 ? 255 : (x + y == 3 ? 128 : 0);
      EXPECT_NEAR(cov[static_cast<std::size_t>(y * 6 + x)], expected, 1) << x << "," << y;
    }
}


// A colour blended at a coverage, channel by channel: the source premultiplied and scaled by the
// coverage, over the pixel scaled by what the scaled source leaves; x · a / 255 rounded as the
// painter rounds it.
std::uint32_t SourceOver(std::uint32_t pixel, QRgb color, std::uint32_t c, QImage::Format format) {
  const auto mul = [](std::uint32_t v, std::uint32_t a) {
    const std::uint32_t t = v * a;
    return (t + (t >> 8) + 0x80) >> 8;
  };
  if (c == 0) return pixel;
  const std::uint32_t source = qPremultiply(color);
  std::uint32_t s[4], out = 0;
  for (int k = 0; k < 4; ++k) s[k] = mul((source >> (8 * k)) & 0xFF, c);
  for (int k = 0; k < 4; ++k) out |= (s[k] + mul((pixel >> (8 * k)) & 0xFF, 255 - s[3])) << (8 * k);
  return format == QImage::Format_RGB32 ? out | 0xFF000000u : out;
}

// The blends of texts come in a vector and a plain form; each is held to the same definitions.
class CoverageBlend : public testsupport::EachLoopForm {};

// Rows of every length up to past a few lanes, with every coverage, runs of nothing, opaque and
// translucent colours, onto opaque and premultiplied pixels and onto pixels that already are the
// colour: each pixel must be exactly the source over it at its coverage, pixels of no coverage and
// the pixels past the row untouched.
TEST_P(CoverageBlend, EveryPixelIsTheSourceOverAtItsCoverage) {
  const auto reference = SourceOver;
  const QRgb colors[] = {qRgba(255, 0, 0, 255), qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255),
                         qRgba(152, 0, 255, 255), qRgba(12, 200, 99, 128), qRgba(255, 255, 255, 1),
                         qRgba(30, 60, 90, 254)};  // 152 · c / 255 + 152 · (255 − c) / 255 is not always 152
  std::mt19937 random(44);
  int checked = 0;
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    for (const QRgb color : colors) {
      for (int count = 0; count <= 37; ++count) {
        for (int pattern = 0; pattern < 4; ++pattern) {
          std::vector<std::uint8_t> coverage(static_cast<std::size_t>(count));
          for (int i = 0; i < count; ++i) {
            const std::uint32_t r = random();
            switch (pattern) {
              case 0: coverage[i] = static_cast<std::uint8_t>((i * 37 + count) & 0xFF); break;
              case 1: coverage[i] = (i / 4) % 2 == 0 ? 0 : static_cast<std::uint8_t>(r); break;  // lanes of nothing
              case 2: coverage[i] = r % 3 == 0 ? 255 : (r % 3 == 1 ? 0 : static_cast<std::uint8_t>(r >> 8)); break;
              default: coverage[i] = static_cast<std::uint8_t>(r); break;
            }
          }
          std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count) + 2);
          for (std::uint32_t& p : pixels) {
            const std::uint32_t r = random();
            if (r % 3 == 0) {
              // Already the colour: passed over where the colour settles, blended where it does not.
              p = format == QImage::Format_RGB32 ? qPremultiply(color) | 0xFF000000u : qPremultiply(color);
            } else if (format == QImage::Format_RGB32) {
              p = r | 0xFF000000u;
            } else {
              const std::uint32_t a = r >> 24;
              p = a << 24 | (((r >> 16) & 0xFF) * a / 255) << 16 | (((r >> 8) & 0xFF) * a / 255) << 8 | (r & 0xFF) * a / 255;
            }
          }
          const std::vector<std::uint32_t> before = pixels;
          BlendCoverageRow(pixels.data() + 1, coverage.data(), count, color, format, Form());
          ASSERT_EQ(pixels.front(), before.front()) << "the pixel before the row";
          ASSERT_EQ(pixels.back(), before.back()) << "the pixel past the row";
          for (int i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(i) + 1;
            ASSERT_EQ(pixels[at], reference(before[at], color, coverage[i], format))
                << "format " << format << ", colour " << std::hex << color << std::dec << ", row of " << count
                << ", pixel " << i << " at coverage " << int{coverage[i]};
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 8000);
  // A whole row of the colour at every coverage: it stays the colour only where the colour settles.
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    for (const QRgb color : colors) {
      const std::uint32_t own = format == QImage::Format_RGB32 ? qPremultiply(color) | 0xFF000000u : qPremultiply(color);
      std::vector<std::uint8_t> coverage(256);
      for (int i = 0; i < 256; ++i) coverage[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
      std::vector<std::uint32_t> pixels(256, own);
      BlendCoverageRow(pixels.data(), coverage.data(), 256, color, format, Form());
      for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(pixels[static_cast<std::size_t>(i)], reference(own, color, static_cast<std::uint32_t>(i), format))
            << "format " << format << ", colour " << std::hex << color << std::dec << " over itself at coverage " << i;
      }
    }
  }
}

// Glyphs laid on one another, as the letters of texts that overlap: their coverage adds up and holds
// at full, so a pixel two half-covered edges share is covered whole and one two whole glyphs cover
// stays whole. (Added wrapping, 128 + 128 would be 0 and 255 + 255 would be 254.) Each glyph's own
// coverage is its outline rasterized alone; the text must be the source over each pixel at the sum
// of those, held at 255, within the clip, for small glyphs whose coverage is kept, for a glyph too
// large to keep, and for glyphs the clip cuts.
TEST_P(CoverageBlend, OverlappingGlyphsAddTheirCoverageHeldAtFull) {
  const auto square = [](double x0, double y0, double x1, double y1) {
    TGlyphOutline o;
    o.Contours = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}};
    o.MinX = x0, o.MinY = y0, o.MaxX = x1, o.MaxY = y1;
    return o;
  };
  // Edges on the middle of pixels (half covered) and corners on a quarter of them; a glyph that
  // overlaps another's right half; a glyph of over 96 × 96 pixels.
  const TGlyphOutline small = square(0.5, 0.5, 4.5, 4.5);
  const TGlyphOutline beside = square(2.5, 0.5, 6.5, 4.5);
  const TGlyphOutline large = square(0.5, 0.5, 110.5, 110.5);
  struct Case {
    const char* what;
    std::vector<const TGlyphOutline*> glyphs;
    QRect clip;
  };
  const int w = 128, h = 128;
  const Case cases[] = {
      {"two small glyphs", {&small, &small}, QRect(0, 0, w, h)},
      {"four small glyphs (the corners add up to full)", {&small, &small, &small, &small}, QRect(0, 0, w, h)},
      {"one beside another over its right half", {&small, &beside}, QRect(0, 0, w, h)},
      {"two large glyphs and a small one", {&large, &large, &small}, QRect(0, 0, w, h)},
      {"two small glyphs and one beside, the clip cutting them", {&small, &small, &beside}, QRect(12, 11, 5, 3)},
  };
  const TsgGlyphAffine t{1.0, 0.0, 0.0, 1.0, 10.0, 9.0};
  const QRgb colors[] = {qRgba(0, 0, 0, 255), qRgba(12, 200, 99, 128)};
  for (const Case& c : cases) {
    // What each pixel's coverage must be: the glyphs' own coverage added, held at full.
    std::vector<int> sum(static_cast<std::size_t>(w * h), 0);
    TsgCoverageRaster raster;
    for (const TGlyphOutline* g : c.glyphs) {
      TsgGlyphMask mask;
      RasterGlyph(TPlacedGlyph{g, 0.0}, t, QRect(-1000, -1000, 3000, 3000), raster, mask);
      for (int y = 0; y < mask.Height; ++y)
        for (int x = 0; x < mask.Width; ++x) {
          const QPoint at(mask.Left + x, mask.Top + y);
          if (!c.clip.contains(at)) continue;
          sum[static_cast<std::size_t>(at.y() * w + at.x())] +=
              mask.Coverage[static_cast<std::size_t>(y * mask.Stride + x)];
        }
    }
    std::vector<TPlacedGlyph> glyphs;
    for (const TGlyphOutline* g : c.glyphs) glyphs.push_back(TPlacedGlyph{g, 0.0});
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
      for (const QRgb color : colors) {
        QImage image(w, h, format);
        image.fill(qRgba(230, 240, 250, 255));
        const QImage before = image.copy();
        TsgGlyphMaskCache cache;
        BlendText(image, glyphs.data(), glyphs.size(), t, color, c.clip, cache, Form());
        int held = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const int total = sum[static_cast<std::size_t>(y * w + x)];
            held += total > 255 ? 1 : 0;
            ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x],
                      SourceOver(reinterpret_cast<const std::uint32_t*>(before.constScanLine(y))[x], color,
                                 static_cast<std::uint32_t>(std::min(total, 255)), format))
                << c.what << ", format " << format << ", colour " << std::hex << color << std::dec << ", pixel " << x
                << "," << y << " of coverage " << total << " before it is held";
          }
        EXPECT_GT(held, 0) << c.what << ": some coverage passes 255";
      }
    }
  }
}

// Texts laid on one another blend in turn: each is the source over the picture the texts before it
// left, at its own glyphs' coverage summed and held at full, also where a text of a colour that
// settles falls on pixels already of that colour (there it changes nothing, and its glyphs or
// their tiles are passed over) and where a translucent one does (there it darkens them again).
TEST_P(CoverageBlend, TextsOnOneAnotherBlendInTurn) {
  const auto square = [](double x0, double y0, double x1, double y1) {
    TGlyphOutline o;
    o.Contours = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}};
    o.MinX = x0, o.MinY = y0, o.MaxX = x1, o.MaxY = y1;
    return o;
  };
  const TGlyphOutline large = square(0.5, 0.5, 150.5, 140.5);
  const TGlyphOutline small = square(0.5, 0.5, 6.5, 6.5);
  struct Text {
    std::vector<TPlacedGlyph> glyphs;
    TsgGlyphAffine t;
  };
  const std::vector<Text> texts = {
      {{{&large, 0.0}}, {1.0, 0.0, 0.0, 1.0, 10.0, 9.0}},
      {{{&large, 0.0}}, {1.0, 0.0, 0.0, 1.0, 30.0, 20.0}},             // mostly on the first
      {{{&small, 0.0}, {&small, 20.0}, {&large, 0.0}}, {1.0, 0.0, 0.0, 1.0, 40.0, 30.0}},  // within both
      {{{&small, 0.0}, {&small, 3.0}}, {1.0, 0.0, 0.0, 1.0, 157.0, 60.0}},  // across the edge of the second
  };
  const int w = 200, h = 180;
  const QRect clip(0, 0, w, h);
  const QRgb colors[] = {qRgba(0, 0, 0, 255), qRgba(255, 0, 0, 255), qRgba(12, 200, 99, 128)};
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    for (const QRgb color : colors) {
      QImage image(w, h, format);
      image.fill(qRgba(230, 240, 250, 255));
      QImage expected = image.copy();
      TsgGlyphMaskCache cache;
      cache.BeginPaint(1.0);
      for (std::size_t k = 0; k < texts.size(); ++k) {
        const Text& text = texts[k];
        std::vector<int> sum(static_cast<std::size_t>(w * h), 0);
        TsgCoverageRaster raster;
        for (const TPlacedGlyph& g : text.glyphs) {
          TsgGlyphMask mask;
          RasterGlyph(g, text.t, clip, raster, mask);
          for (int y = 0; y < mask.Height; ++y)
            for (int x = 0; x < mask.Width; ++x)
              sum[static_cast<std::size_t>((mask.Top + y) * w + mask.Left + x)] +=
                  mask.Coverage[static_cast<std::size_t>(y * mask.Stride + x)];
        }
        for (int y = 0; y < h; ++y) {
          auto* line = reinterpret_cast<std::uint32_t*>(expected.scanLine(y));
          for (int x = 0; x < w; ++x)
            line[x] = SourceOver(line[x], color,
                                 static_cast<std::uint32_t>(std::min(sum[static_cast<std::size_t>(y * w + x)], 255)),
                                 format);
        }
        BlendText(image, text.glyphs.data(), text.glyphs.size(), text.t, color, clip, cache, Form());
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y))[x],
                      reinterpret_cast<const std::uint32_t*>(expected.constScanLine(y))[x])
                << "text " << k << ", format " << format << ", colour " << std::hex << color << std::dec << ", pixel "
                << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, CoverageBlend, testing::ValuesIn(testsupport::kLoopForms),
                         testsupport::LoopFormTestName);

// A large glyph is kept in tiles of its own pixels: each tile is the glyph rasterized over the
// tile's pixels at its phase, bit for bit, whether kept or computed anew, and the tiles together are
// the glyph rasterized whole (to a step of coverage: the parts left of a tile are summed in
// another order). Within the budget: when room runs out, the tiles only earlier paints drew give
// way to those this paint draws, and those this paint drew stay (what does not fit is computed
// where it shows); a tile larger than the whole budget is never kept; a paint at another scale
// lets every tile go.
TEST(GlyphMaskCache, LargeGlyphTilesKeptWithinTheirBudgetAndDroppedWithTheScale) {
  TGlyphOutline slanted;  // a slanted four-sided glyph of about 140 × 100 pixels with a hole
  slanted.Contours = {{{0.0, 0.0}, {120.0, 10.0}, {100.0, 100.0}, {5.0, 90.0}, {0.0, 0.0}},
                      {{30.0, 30.0}, {40.0, 60.0}, {70.0, 60.0}, {60.0, 30.0}, {30.0, 30.0}}};
  slanted.MinX = 0.0, slanted.MinY = 0.0, slanted.MaxX = 120.0, slanted.MaxY = 100.0;
  const TPlacedGlyph glyph{&slanted, 37.5};  // the pen offset is in the glyph's origin, not in its tiles
  const TsgGlyphAffine linear{1.0, 0.0, 0.2, 1.0, 0.0, 0.0};
  constexpr int kPhases = TsgGlyphMaskCache::kPhases, kTile = TsgGlyphMaskCache::kTile;
  const auto rasterized = [&](int phaseX, int phaseY, const QRect& clip) {
    TsgGlyphAffine t = linear;
    t.E = static_cast<double>(phaseX) / kPhases;
    t.F = static_cast<double>(phaseY) / kPhases;
    TsgCoverageRaster raster;
    TsgGlyphMask m;
    RasterGlyph(TPlacedGlyph{&slanted, 0.0}, t, clip, raster, m);
    return m;
  };
  const auto expectTile = [&](const TsgGlyphMask& m, int phaseX, int phaseY, int tileX, int tileY,
                              const std::string& what) {
    const TsgGlyphMask fresh = rasterized(phaseX, phaseY, QRect(tileX * kTile, tileY * kTile, kTile, kTile));
    EXPECT_EQ(QRect(m.Left, m.Top, m.Width, m.Height), QRect(fresh.Left, fresh.Top, fresh.Width, fresh.Height))
        << what;
    EXPECT_EQ(m.Stride, fresh.Stride) << what;
    EXPECT_TRUE(m.Coverage == fresh.Coverage) << what << ": the coverage differs";
  };
  for (const auto& [phaseX, phaseY] : {std::pair{0, 0}, std::pair{1, 3}, std::pair{3, 2}}) {
    const TsgGlyphMask whole = rasterized(phaseX, phaseY, QRect(-1000, -1000, 3000, 3000));
    ASSERT_GT(whole.Width * whole.Height, TsgGlyphMaskCache::kLargestKept);
    TsgGlyphMaskCache cache;
    cache.BeginPaint(1.0);
    long long covered = 0;
    for (int tileY = -1; tileY <= 2; ++tileY)
      for (int tileX = -1; tileX <= 3; ++tileX) {
        const std::string what = "phase " + std::to_string(phaseX) + "," + std::to_string(phaseY) + ", tile " +
                                 std::to_string(tileX) + "," + std::to_string(tileY);
        const TsgGlyphMask& m = cache.LargeTile(glyph, linear, phaseX, phaseY, tileX, tileY);
        expectTile(m, phaseX, phaseY, tileX, tileY, what);
        for (int y = 0; y < m.Height; ++y)
          for (int x = 0; x < m.Width; ++x) {
            const int wx = m.Left + x - whole.Left, wy = m.Top + y - whole.Top;
            ASSERT_TRUE(wx >= 0 && wx < whole.Width && wy >= 0 && wy < whole.Height) << what;
            const int a = m.Coverage[static_cast<std::size_t>(y * m.Stride + x)];
            const int b = whole.Coverage[static_cast<std::size_t>(wy * whole.Stride + wx)];
            ASSERT_LE(std::abs(a - b), 1) << what << ", pixel " << m.Left + x << "," << m.Top + y;
            ++covered;
          }
      }
    EXPECT_EQ(covered, static_cast<long long>(whole.Width) * whole.Height) << "every pixel in one tile";
  }

  // What one whole tile takes, to make a budget of three of them.
  std::size_t one = 0;
  {
    TsgGlyphMaskCache probe;
    probe.BeginPaint(1.0);
    probe.LargeTile(glyph, linear, 0, 0, 0, 0);
    one = probe.LargeBytes();
    ASSERT_GT(one, static_cast<std::size_t>(kTile * kTile));
  }
  TsgGlyphMaskCache cache(one * 3);
  struct Draw {
    const char* what;
    bool newPaint;
    int phaseX, phaseY, tileX, tileY;
    std::size_t kept;  // tiles kept after it
  };
  const Draw draws[] = {
      {"drawn first", true, 0, 0, 0, 0, 1},
      {"drawn again", false, 0, 0, 0, 0, 1},
      {"the tile beside it", false, 0, 0, 1, 0, 2},
      {"another phase", false, 1, 0, 0, 0, 3},
      {"a fourth, when there is no room", false, 2, 0, 0, 0, 3},
      {"drawn first, still kept", false, 0, 0, 0, 0, 3},
      {"the next paint at the same scale: drawn again", true, 0, 0, 0, 0, 3},
      {"the next paint: a new tile, for which the others not drawn again give way", false, 3, 3, 0, 0, 2},
      {"the next paint: the new tile again", false, 3, 3, 0, 0, 2},
  };
  for (const Draw& d : draws) {
    if (d.newPaint) cache.BeginPaint(1.0);
    expectTile(cache.LargeTile(glyph, linear, d.phaseX, d.phaseY, d.tileX, d.tileY), d.phaseX, d.phaseY, d.tileX,
               d.tileY, d.what);
    EXPECT_EQ(cache.LargeCount(), d.kept) << d.what;
    EXPECT_LE(cache.LargeBytes(), one * 3) << d.what;
  }
  cache.BeginPaint(2.0);
  EXPECT_EQ(cache.LargeCount(), 0u) << "a paint at another scale";
  EXPECT_EQ(cache.LargeBytes(), 0u) << "a paint at another scale";
  cache.LargeTile(glyph, linear, 0, 0, 0, 0);
  cache.Clear();
  EXPECT_EQ(cache.LargeCount(), 0u);
  EXPECT_EQ(cache.LargeBytes(), 0u);

  TsgGlyphMaskCache tooSmall(one / 2);
  tooSmall.BeginPaint(1.0);
  expectTile(tooSmall.LargeTile(glyph, linear, 1, 1, 0, 0), 1, 1, 0, 0, "a tile larger than the budget");
  EXPECT_EQ(tooSmall.LargeCount(), 0u);
}

}  // namespace
}  // namespace quorvi

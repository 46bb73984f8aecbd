// Texts painted straight into a raster image from their glyph outlines.
//
// A text is the glyph outlines its measuring placed (TsgTextGlyphs::PlaceGlyphs); on a raster
// image each glyph's coverage is computed once for its device size and kept, and every text made
// of it only adds that coverage at its place and blends the sum into the image. The coverage is
// the area of each pixel inside the outlines, their windings summed and held at full coverage (as
// the painter's own antialiased fill of a path does under the non-zero rule): the same picture as
// filling the outlines as one path, except that a glyph is placed on a grid of kPhases steps a
// pixel (at most 1 / (2 · kPhases) pixel off its exact place).
//
// A glyph larger than kLargestKept pixels (a view zoomed in) is kept in square tiles of its own
// pixels, on the same grid: a paint rasterizes only the tiles it shows, once for all the places of
// the glyph on the same phase, and keeps them while the view's scale stays. Where texts of a colour
// that settles (TextInk) lie on one another, a glyph or a tile that falls wholly on pixels already
// of that colour changes none of them and is passed over.
//
// Nothing here knows the drawing model: the outlines are the glyph sets' own and the cache is
// keyed by their address, the glyph's device size and turn, and its phase; so a cache must not
// outlive the glyph container of the outlines it keeps (the drawing model's is the shared one,
// alive for the program).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QRect>
#include <QRgb>

#include "cad/fonts/glyphs.h"
#include "platform/loop_form.h"

namespace quorvi {

// Glyph units to device pixels: x' = A·x + C·y + E, y' = B·x + D·y + F.
struct TsgGlyphAffine {
  double A = 1.0, B = 0.0, C = 0.0, D = 1.0, E = 0.0, F = 0.0;
};

// Coverage of a glyph (0 … 255 per pixel) over the pixels Left … Left + Width − 1, Top … Top +
// Height − 1, relative to the pixel its origin lies in. Each row takes Stride bytes, Width rounded
// up to kGlyphRowLane, the bytes past Width zero: a whole row can be added a lane at a time.
constexpr int kGlyphRowLane = 16;

struct TsgGlyphMask {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Stride = 0;
  std::vector<std::uint8_t> Coverage;  // row by row, Stride bytes a row
};

// The signed-area rasterizer: every edge adds, to each pixel of its rows, the signed part of the
// pixel right of it; a running sum along a row then gives each pixel's winding-weighted cover,
// whose magnitude, held at 1, is the coverage.
class TsgCoverageRaster {
 public:
  void Reset(int width, int height);
  // An edge in raster pixels (y down); parts outside the raster are clipped away exactly (what lies
  // left of it still counts for the pixels to its right).
  void Edge(double x0, double y0, double x1, double y1);
  // The coverage of every pixel, row by row, into `out` (Width × Height bytes).
  void Resolve(std::uint8_t* out) const { Resolve(out, width_); }
  // The same with rows `stride` bytes apart (at least Width); the bytes between rows are left as they are.
  void Resolve(std::uint8_t* out, int stride) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Span(int row, double xa, double xb, double height);
  int width_ = 0;
  int height_ = 0;
  std::vector<float> cells_;
};

// Glyph coverage kept between texts and paints: of small glyphs at most kBudgetBytes, of the tiles
// of large ones at most the large budget (kLargeBudgetBytes unless made with another).
class TsgGlyphMaskCache {
 public:
  static constexpr int kPhases = 16;
  static constexpr std::size_t kBudgetBytes = std::size_t{16} << 20;
  // A glyph larger than this many pixels is kept in tiles (LargeTile).
  static constexpr int kLargestKept = 96 * 96;
  static constexpr int kTile = 64;
  static constexpr std::size_t kLargeBudgetBytes = std::size_t{64} << 20;

  explicit TsgGlyphMaskCache(std::size_t largeBudgetBytes = kLargeBudgetBytes) : largeBudget_(largeBudgetBytes) {}

  // The glyph's coverage with its origin at (phaseX, phaseY) / kPhases inside pixel (0, 0).
  const TsgGlyphMask& Mask(const TPlacedGlyph& glyph, const TsgGlyphAffine& linear, int phaseX, int phaseY);

  // A paint begins at `scale` device pixels to the drawing unit. The tiles kept at another scale
  // are let go (a zoom draws none of them again); of the rest, what this paint draws is kept
  // before what only earlier paints drew. A paint that is not kept (a printed page, painted once)
  // rasterizes its large glyphs at their exact place where they show instead (ExactLarge), and
  // leaves the tiles as they are.
  void BeginPaint(double scale, bool kept = true);
  bool ExactLarge() const { return exactLarge_; }
  // RasterGlyph of a large glyph under the full transform over the pixels of `clip`, not kept.
  const TsgGlyphMask& RasterExact(const TPlacedGlyph& glyph, const TsgGlyphAffine& t, const QRect& clip);
  // The glyph's coverage with its origin at (phaseX, phaseY) / kPhases inside pixel (0, 0),
  // over its pixels tileX · kTile … tileX · kTile + kTile − 1 across and the same of tileY down:
  // kept while there is room in the large budget, else computed anew (the same coverage).
  const TsgGlyphMask& LargeTile(const TPlacedGlyph& glyph, const TsgGlyphAffine& linear, int phaseX, int phaseY,
                                int tileX, int tileY);

  std::size_t Count() const { return masks_.size(); }
  std::size_t LargeCount() const { return tiles_.size(); }
  std::size_t LargeBytes() const { return tileBytes_; }
  void Clear();

  // Working space of the text blending, kept to spare an allocation per text.
  std::vector<std::uint8_t>& Sums() { return sums_; }
  std::vector<QRect>& Boxes() { return boxes_; }
  std::vector<std::uint32_t>& InkRow() { return inkRow_; }

 private:
  struct Key {
    const TGlyphOutline* Outline;
    double A, B, C, D;
    int PhaseX, PhaseY;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct TileKey {
    Key Glyph;
    int TileX, TileY;
    bool operator==(const TileKey&) const = default;
  };
  struct TileKeyHash {
    std::size_t operator()(const TileKey& k) const;
  };
  struct Tile {
    TsgGlyphMask Mask;
    std::uint64_t LastPaint = 0;
  };
  static std::size_t TileBytes(const TsgGlyphMask& mask);
  // Makes room for `bytes` more by letting go of the tiles this paint has not drawn; false when
  // there is still none.
  bool MakeTileRoom(std::size_t bytes);

  std::unordered_map<Key, TsgGlyphMask, KeyHash> masks_;
  std::size_t bytes_ = 0;
  std::unordered_map<TileKey, Tile, TileKeyHash> tiles_;
  std::size_t tileBytes_ = 0;
  std::size_t largeBudget_;
  double tileScale_ = 0.0;  // the scale of the tiles kept
  std::uint64_t paint_ = 0;  // counts BeginPaint
  bool tilesSwept_ = false;  // the tiles of earlier paints were let go in this paint
  bool exactLarge_ = false;  // this paint is not kept: large glyphs at their exact place
  TsgCoverageRaster raster_;
  TsgGlyphMask scratch_;
  std::vector<std::uint8_t> sums_;
  std::vector<QRect> boxes_;
  std::vector<std::uint32_t> inkRow_;
};

// The glyph's coverage under the full transform, only over the device pixels of `clip` (the
// mask's place is then absolute: Left and Top are device pixels).
void RasterGlyph(const TPlacedGlyph& glyph, const TsgGlyphAffine& t, const QRect& clip, TsgCoverageRaster& raster,
                 TsgGlyphMask& out);

// True when texts can be blended straight into this image: 32-bit pixels the blend understands.
bool CanBlendTexts(const QImage& image);

// Blends `color` at each pixel's coverage into `count` pixels of one row of an image of `format`
// (one CanBlendTexts takes), as the painter blends a solid colour at a coverage: source over,
// premultiplied; a pixel of coverage 0 is not touched.
void BlendCoverageRow(std::uint32_t* pixels, const std::uint8_t* coverage, int count, QRgb color,
                      QImage::Format format, LoopForm form = FastestLoopForm());

// Paints the placed glyphs of one text in `color` into the image under the transform, only
// inside `clip` (device pixels). Where glyphs overlap their coverage adds up, held at full.
void BlendText(QImage& image, const TPlacedGlyph* glyphs, std::size_t count, const TsgGlyphAffine& t, QRgb color,
               const QRect& clip, TsgGlyphMaskCache& cache, LoopForm form = FastestLoopForm());

}  // namespace quorvi

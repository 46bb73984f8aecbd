// The display list: what the renderer paints, built once per change of the model by walking the
// current layout (renderer.h). Every primitive is in drawing coordinates (the block transforms
// already applied) with its resolved colour and line weight; painting only maps it to the device.
//
// Nothing here points into the model: entities can be freed and their addresses reused without
// the list noticing, so the list is always rebuilt from the model, never patched by entity.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QRgb>

#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/fonts/glyphs.h"

namespace quorvi {

enum class TsgDrawKind : std::uint8_t {
  Polyline,  // each run an open polyline (a closed one repeats its first point)
  Segments,  // each run a list of point pairs; a pair of equal points is one device dot
  Fill,      // the runs are the contours of one area, filled with the item's rule
  Text,      // glyph outlines of Texts[Index], filled with the non-zero rule
  Image,     // Images[Index] mapped onto its parallelogram, clipped to the item's runs
  Gradient,  // the runs filled with a linear gradient from Color to Color2 along Images[Index]'s axis
  // A construction line: one run of two points, the base point and a point one unit along the
  // line. It has no end: it is drawn from the base point on (a ray), or both ways when BothWays
  // is set, across whatever part of the drawing is painted. Its Box is the base point alone.
  Construction,
};

// A run of points: Points[First] .. Points[First + Count - 1].
struct TsgDrawRun {
  std::uint32_t First = 0;
  std::uint32_t Count = 0;
  bool operator==(const TsgDrawRun&) const = default;
};

struct TsgDrawItem {
  TsgDrawKind Kind = TsgDrawKind::Polyline;
  bool OddEven = false;     // fills: the odd-even rule (islands stay open); else non-zero
  QRgb Color = 0xFF000000;  // opaque
  QRgb Color2 = 0xFF000000; // gradients: the second colour
  double WeightMm = 0.0;    // line weight in millimetres (0: the thinnest line)
  std::uint32_t RunFirst = 0;  // Runs[RunFirst] .. Runs[RunFirst + RunCount - 1]
  std::uint32_t RunCount = 0;
  std::int32_t Index = -1;  // Texts or Images entry of text, image and gradient items
  bool BothWays = false;    // construction lines: an infinite line rather than a ray
  TFRect Box = BadRect;     // drawing box (X and Y) of everything the item paints
  bool operator==(const TsgDrawItem&) const = default;
};

// A text: the glyph set it was measured with, the characters measured and the matrix from glyph
// units to drawing coordinates (the text's own matrix times the block transforms). Its glyphs,
// placed as the measuring placed them, are the list's Placed[PlacedFirst] ..
// Placed[PlacedFirst + PlacedCount − 1] (they follow from the three above).
struct TsgTextItem {
  TsgTextGlyphs* Glyphs = nullptr;  // not owned: the shared glyph container's, alive for the program
  std::u16string Chars;
  TFMatrix Matrix;
  std::uint32_t PlacedFirst = 0;
  std::uint32_t PlacedCount = 0;
  bool operator==(const TsgTextItem& o) const {
    return Glyphs == o.Glyphs && Chars == o.Chars && Matrix == o.Matrix;
  }
};

// An image: the picture and where its corners go. Pixel (0, 0)'s top-left corner lies at
// Origin + Height·V, the bottom-left corner of the whole picture at Origin; U and V are the
// drawing vectors of one picture pixel across and up. Gradients use Origin and U as their axis.
struct TsgImageItem {
  QImage Picture;
  TFPoint Origin;
  TFPoint U;
  TFPoint V;
  bool operator==(const TsgImageItem& o) const {
    return Picture == o.Picture && Origin == o.Origin && U == o.U && V == o.V;
  }
};

class TsgDisplayList {
 public:
  void Clear();
  bool Empty() const { return Items.empty(); }
  // Same primitives, points, texts and images in the same order.
  bool SameAs(const TsgDisplayList& other) const;

  std::vector<TF2DPoint> Points;
  std::vector<TsgDrawRun> Runs;
  std::vector<TsgDrawItem> Items;
  std::vector<TsgTextItem> Texts;
  std::vector<TPlacedGlyph> Placed;  // the glyphs of every text (TsgTextItem)
  std::vector<TsgImageItem> Images;
  TFRect Box = BadRect;  // of every item
};

}  // namespace quorvi

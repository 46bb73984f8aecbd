// The renderer: builds the display list of a drawing's current layout and paints a display list
// with QPainter.
//
// Building walks the layout with the model's own traversal (TsgDXFConverter::Iterate with a
// TsgCADIterate record): the entity procedure turns each entity into primitives under the
// record's matrix and enters the blocks of every insert-like entity (inserts, multiple inserts,
// dimensions, multiline texts, tolerances, multilines, tables). What is drawn comes from the
// model's own derived data: display and dotted lists, outlines, figures, boundaries, segments and
// the glyph outlines of the texts' measuring.
//
// Painting maps every point to the device in double precision, culls items whose box lies
// outside the paint rectangle, clips what crosses it and skips non-finite points, so that far-away
// or huge coordinates never reach QPainter.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QRegion>

#include "cad/model/class_tree.h"
#include "view/display_list.h"
#include "view/view_transform.h"

namespace quorvi {

// Builds the display list of the converter's current layout (emptied first).
void BuildDisplayList(TsgDXFConverter& converter, TsgDisplayList& out);

class TsgGlyphMaskCache;

struct TsgPaintSettings {
  // Printer pens are their line weight wide on paper (at least 0.1 mm); screen pens are one pixel
  // up to 0.25 mm and the weight at 96 dpi above it.
  bool Printer = false;
  // Device pixels per millimetre of the painter's device (printer pens).
  double DevicePxPerMm = 96.0 / 25.4;
  // On a raster image (32-bit, under a painter that only scales evenly and moves) texts are
  // blended from glyph coverage kept between texts (view/glyph_raster.h): in GlyphCache between
  // paints too, without one for this paint alone. Off, and on every other device (printers,
  // PDF), each text's outlines are filled as one antialiased path.
  bool CachedGlyphs = true;
  TsgGlyphMaskCache* GlyphCache = nullptr;  // not owned
  // Only the items that reach this part of the clip are painted (device pixels; empty: the whole
  // clip), each whole, as a paint of the whole clip paints it: on a device of the same size and
  // under the same painter, the part's pixels are those of the whole paint. (A painter clipped to
  // the part would not do: Qt strokes a wide pen cut to its clip, and antialiases the cut edge.)
  QRectF Within;
};

// The pen width in device pixels of a line weight (mm) under the settings.
double PenWidthPixels(double weightMm, const TsgPaintSettings& settings);

// Paints the list into the painter under the transform; only `clip` (device pixels) is painted.
void PaintDisplayList(const TsgDisplayList& list, QPainter& painter, const TsgViewTransform& transform,
                      const QRectF& clip, const TsgPaintSettings& settings);

// The pixels of `clip` that may differ between a paint of the whole clip and the paint made before
// a move by whole pixels, moved with it; `kept` is the part of the clip that the move keeps
// (device pixels). An item is painted the same wherever it lies unless an edge of the clip cuts
// it, in the paint or on the device: where it reaches past an edge that moved (an edge of `kept`
// inside the clip), it paints pixels that may differ. Empty when no item does.
QRegion ItemsReachingOut(const TsgDisplayList& list, const TsgViewTransform& transform, const QRectF& clip,
                         const QRectF& kept, const TsgPaintSettings& settings);

// The colour an entity colour value (TColor) is drawn with on the white sheet: the default
// colour and white draw black; special and negative values draw black.
QRgb SheetColor(int color);

}  // namespace quorvi

// The geometry of an overlay marker in view pixels, as the frame paints it: from the marker's
// shape, its size in pixels and its screen centre (doubles), every coordinate truncated toward
// zero after it is computed in floating point.
//
// Strokes leave out their last pixel and the circle's box is inclusive of its first corner and
// exclusive of its second, as the canvas primitives the markers were designed for draw them; the
// painter turns this into QPainter calls.
#pragma once

namespace quorvi {

struct TPointSymbolStroke {
  int X1 = 0, Y1 = 0;  // first end (drawn)
  int X2 = 0, Y2 = 0;  // second end (not drawn)
  bool operator==(const TPointSymbolStroke&) const = default;
};

struct TPointSymbolPixel {
  int X = 0, Y = 0;
  bool operator==(const TPointSymbolPixel&) const = default;
};

// A marker is plain data: it is worked out for every marker at every paint.
struct TPointSymbolGeometry {
  static constexpr int kMaxStrokes = 2;
  bool HasCircle = false;
  int CircleLeft = 0, CircleTop = 0, CircleRight = 0, CircleBottom = 0;  // corners of the ellipse box
  int StrokeCount = 0;
  TPointSymbolStroke Strokes[kMaxStrokes] = {};
};

// Shapes: 6 circle with its centre pixel, 9 plus sign, 18 diagonal cross; any other shape draws
// nothing. r = size / 2 rounded toward zero.
TPointSymbolGeometry PointSymbolGeometry(int shape, int size, double cx, double cy);

// The last pixel a stroke draws: one pixel back from its second end along its major axis. A stroke
// whose ends are the same pixel draws nothing; one whose last pixel is its first is one pixel.
TPointSymbolPixel StrokeLastDrawn(const TPointSymbolStroke& s);

}  // namespace quorvi

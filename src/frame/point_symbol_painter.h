// Paints overlay markers in one pass over a QPainter: the strokes of a run of markers of one colour
// go out in batches under one pen, so a drawing of many thousand points pays for its pixels, not
// for a painter state per marker. The pixels are those of painting each marker alone.
#pragma once

#include <QLine>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include "frame/point_symbol.h"

namespace quorvi {

class TPointSymbolPainter {
 public:
  // `visible`: the painter's area in its own coordinates, outside which nothing it paints shows
  // (within the painter's device); a marker wholly outside it is not painted. With a null rect
  // every marker is painted stroke by stroke.
  explicit TPointSymbolPainter(QPainter& painter, const QRect& visible = QRect());
  ~TPointSymbolPainter();
  TPointSymbolPainter(const TPointSymbolPainter&) = delete;
  TPointSymbolPainter& operator=(const TPointSymbolPainter&) = delete;

  // Paints the marker over every marker added before it, in a 1-pixel solid pen of `colour`.
  void Add(QRgb colour, const TPointSymbolGeometry& g);
  // Paints what is gathered and gives the painter back as it was; the destructor does it too.
  void Finish();

 private:
  static constexpr int kBatch = 512;
  bool Outside(const TPointSymbolGeometry& g) const;
  void UsePen(QRgb colour);
  void Flush();

  QPainter* painter_;  // not owned; null once finished
  QRect visible_;
  bool batch_;
  bool hasPen_ = false;
  QRgb penColour_ = 0;
  int lineCount_ = 0, pointCount_ = 0;
  QLine lines_[kBatch];
  QPoint points_[kBatch];
};

}  // namespace quorvi

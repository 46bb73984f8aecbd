#include "frame/point_symbol_painter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <QColor>
#include <QPen>
#include <QTransform>

namespace quorvi {

namespace {

// How far a marker's pixels reach beyond the box of its coordinates: a 1-pixel pen and the
// ellipse's inclusive far edge, with room to spare.
constexpr std::int64_t kReach = 2;

}  // namespace

TPointSymbolPainter::TPointSymbolPainter(QPainter& painter, const QRect& visible)
    : painter_(&painter),
      visible_(visible),
      // Batches only where the 1-pixel pen stays a 1-pixel pen: under a scale each stroke is
      // drawn on its own, as before.
      batch_(!visible.isNull() && painter.deviceTransform().type() <= QTransform::TxTranslate) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  // Nothing shows outside the visible area anyway; clipped to a rectangle, the raster engine
  // writes a 1-pixel line's pixels straight into the picture instead of through its span fill.
  if (batch_) painter.setClipRect(visible, Qt::IntersectClip);
}

TPointSymbolPainter::~TPointSymbolPainter() { Finish(); }

void TPointSymbolPainter::Finish() {
  if (painter_ == nullptr) return;
  Flush();
  painter_->restore();
  painter_ = nullptr;
}

bool TPointSymbolPainter::Outside(const TPointSymbolGeometry& g) const {
  if (visible_.isNull()) return false;
  std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  auto take = [&](int x, int y) {
    left = std::min<std::int64_t>(left, x);
    right = std::max<std::int64_t>(right, x);
    top = std::min<std::int64_t>(top, y);
    bottom = std::max<std::int64_t>(bottom, y);
  };
  if (g.HasCircle) {
    take(g.CircleLeft, g.CircleTop);
    take(g.CircleRight, g.CircleBottom);
  }
  for (int i = 0; i < g.StrokeCount; ++i) {
    take(g.Strokes[i].X1, g.Strokes[i].Y1);
    take(g.Strokes[i].X2, g.Strokes[i].Y2);
  }
  if (left > right) return true;  // nothing to paint
  return right + kReach < visible_.left() || left - kReach > visible_.right() || bottom + kReach < visible_.top() ||
         top - kReach > visible_.bottom();
}

void TPointSymbolPainter::UsePen(QRgb colour) {
  if (hasPen_ && colour == penColour_) return;
  Flush();
  QPen pen{QColor(colour)};
  pen.setWidth(1);
  pen.setStyle(Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  painter_->setPen(pen);
  hasPen_ = true;
  penColour_ = colour;
}

void TPointSymbolPainter::Flush() {
  if (lineCount_ > 0) painter_->drawLines(lines_, lineCount_);
  if (pointCount_ > 0) painter_->drawPoints(points_, pointCount_);
  lineCount_ = pointCount_ = 0;
}

void TPointSymbolPainter::Add(QRgb colour, const TPointSymbolGeometry& g) {
  if (painter_ == nullptr || Outside(g)) return;
  // The pixels of one colour cover each other alike, so within a run the order of its strokes
  // and circles does not show; across colours the later marker is painted over the earlier.
  UsePen(colour);
  if (g.HasCircle) {
    // The box is exclusive of its second corner: Qt's ellipse box includes it.
    const std::int64_t w = std::int64_t{g.CircleRight} - g.CircleLeft - 1;
    const std::int64_t h = std::int64_t{g.CircleBottom} - g.CircleTop - 1;
    if (w >= 0 && h >= 0 && w <= INT32_MAX && h <= INT32_MAX)
      painter_->drawEllipse(QRect(g.CircleLeft, g.CircleTop, static_cast<int>(w), static_cast<int>(h)));
  }
  for (int i = 0; i < g.StrokeCount; ++i) {
    const TPointSymbolStroke& s = g.Strokes[i];
    if (s.X1 == s.X2 && s.Y1 == s.Y2) continue;  // a stroke to its own start draws nothing
    const TPointSymbolPixel last = StrokeLastDrawn(s);
    QLine line(s.X1, s.Y1, last.X, last.Y);
    if (last.X == s.X1 && last.Y == s.Y1) {
      if (!batch_) {
        painter_->drawPoint(line.p1());
        continue;
      }
      if (pointCount_ == kBatch) Flush();
      points_[pointCount_++] = line.p1();
    } else if (!batch_ || !visible_.contains(line.p1()) || !visible_.contains(line.p2())) {
      // A line the device's edge cuts is rasterised from the point where it is cut, which
      // depends on its direction: drawn alone, as it is.
      painter_->drawLine(line);
    } else {
      // Lines drawn in one call add a pixel to a line running against the one before it;
      // the pixels of a line alone are those of its reverse. So every batched line runs down
      // or to the right.
      const int dx = line.dx(), dy = line.dy();
      const bool vertical = std::abs(dx) < std::abs(dy);
      if (vertical ? dy < 0 : dx < 0) line = QLine(line.p2(), line.p1());
      if (lineCount_ == kBatch) Flush();
      lines_[lineCount_++] = line;
    }
  }
}

}  // namespace quorvi

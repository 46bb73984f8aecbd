/*
 * Builds TFi14: a painted diagram beside a grid of 43 numbered edits laid out from kTable, and an
 * apply and cancel row. Values move only as strings through ElevationBookValues. FormShow reads
 * the edits, lets elevation_book_show replace them from the record, and writes them back. Apply
 * reads the edits, hands them to elevation_book_apply and accepts. The record and the modified
 * flag belong to the opener and change only on apply.
 */
#include "dialogs/elevation_book_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include "dialogs/form_support.h"

namespace quorvi {
namespace {

// The rows of the book's table: label, number of cells, the first cell's index, whether the cells
// are double width, the text before each edit and the unit after it.
struct TableRow {
  const char* label;
  int cells;
  int first;
  bool wide;
  const char* prefix;
  const char* unit;
};
// The cells run from 0 to 42 with no gap (the last row covers 40 to 42), so every slot of edits_
// is filled. Two double-width cells span as many grid columns as four narrow ones. The row with an
// empty label is the second line of the GPS result.
constexpr TableRow kTable[] = {
    {"기지점명", 4, 0, false, "", "점"},
    {"소구점명", 2, 4, true, "", ""},
    {"평면거리 ( D )", 4, 6, false, "", "m"},
    {"기계고 ( i1 )", 4, 10, false, "", "m"},
    {"기계고 ( i2 )", 2, 14, true, "", "m"},
    {"GPS 변환성과", 4, 16, false, "h1 = ", "m"},
    {"", 2, 20, true, "h2 = ", "m"},
    {"Δh", 4, 22, false, "", "m"},
    {"기지점고 ( H1 )", 4, 26, false, "", "m"},
    {"소구점고 ( H2 )", 4, 30, false, "", "m"},
    {"평    균", 2, 34, true, "", "m"},
    {"교    차", 2, 36, true, "", "m"},
    {"공    차", 2, 38, true, "", "m"},
    {"계 산 자", 3, 40, false, "", ""},
};

// The picture beside the table: how the values of the book relate. A known point and a point
// sought with their antennas (instrument heights i1, i2, GPS heights h1, h2), the distance D
// between them, their heights H1, H2 above the datum and the difference Δh.
QPixmap elevation_picture() {
  // Pixel y grows downwards: the sought point at y 175 lies above the known point at y 240, and
  // the datum at y 300 lies below both.
  QPixmap pixmap(230, 330);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("NanumGothic"));
  font.setPixelSize(12);
  p.setFont(font);
  const QColor blue(0x2f, 0x4f, 0x7f), red(0xc0, 0x39, 0x2b);
  const QPointF known(60, 240), sought(175, 175);
  constexpr double kDatum = 300, kPole = 45;

  p.setPen(QPen(blue, 1));
  p.drawText(QRectF(0, 8, 230, 20), Qt::AlignCenter, QString::fromUtf8("Δh = h2 − h1"));

  // Ground through both points, and the datum.
  QPainterPath ground;
  ground.moveTo(10, 262);
  ground.cubicTo(45, 248, 120, 210, 220, 158);
  p.setPen(QPen(QColor(0x55, 0x7a, 0x3d), 2));
  p.drawPath(ground);
  p.setPen(QPen(blue, 1, Qt::DashLine));
  p.drawLine(QPointF(10, kDatum), QPointF(220, kDatum));
  p.drawText(QRectF(10, kDatum + 3, 210, 18), Qt::AlignCenter, QString::fromUtf8("기준면"));

  // The two points with their antennas.
  p.setPen(QPen(Qt::black, 1.5));
  // For each point, a pole rises kPole pixels, a circle of radius 6 sits 6 pixels above the pole's
  // top, and a filled dot marks the point. The brush is cleared again so the next circle is drawn
  // as an outline.
  for (const QPointF& at : {known, sought}) {
    p.drawLine(at, at - QPointF(0, kPole));
    p.drawEllipse(at - QPointF(0, kPole + 6), 6, 6);
    p.setBrush(Qt::black);
    p.drawEllipse(at, 3, 3);
    p.setBrush(Qt::NoBrush);
  }
  p.drawText(QPointF(known.x() + 6, known.y() + 18), QString::fromUtf8("기지점"));
  p.drawText(QPointF(sought.x() + 6, sought.y() + 18), QString::fromUtf8("소구점"));
  p.drawText(QPointF(known.x() + 6, known.y() - 18), QStringLiteral("i1"));
  p.drawText(QPointF(sought.x() + 6, sought.y() - 18), QStringLiteral("i2"));
  p.setPen(blue);
  p.drawText(QPointF(known.x() - 24, known.y() - kPole - 8), QStringLiteral("h1"));
  p.drawText(QPointF(sought.x() - 24, sought.y() - kPole - 8), QStringLiteral("h2"));

  // D between the two points.
  const double d_line = 62;
  // D is drawn at y 62, from x 60 to x 175, with a 10-pixel tick at each end.
  p.drawLine(QPointF(known.x(), d_line), QPointF(sought.x(), d_line));
  p.drawLine(QPointF(known.x(), d_line - 5), QPointF(known.x(), d_line + 5));
  p.drawLine(QPointF(sought.x(), d_line - 5), QPointF(sought.x(), d_line + 5));
  p.drawText(QRectF(known.x(), d_line - 20, sought.x() - known.x(), 18), Qt::AlignCenter, QStringLiteral("D"));

  // Heights above the datum, and the difference of the two.
  p.setPen(QPen(red, 1));
  // H1 runs 16 pixels left of the known point, from y 240 down to the datum; H2 runs 24 pixels
  // right of the sought point, from y 175 down.
  p.drawLine(QPointF(known.x() - 16, known.y()), QPointF(known.x() - 16, kDatum));
  p.drawText(QPointF(known.x() - 40, (known.y() + kDatum) / 2 + 4), QStringLiteral("H1"));
  p.drawLine(QPointF(sought.x() + 24, sought.y()), QPointF(sought.x() + 24, kDatum));
  p.drawText(QPointF(sought.x() + 28, (sought.y() + kDatum) / 2 + 4), QStringLiteral("H2"));
  p.setPen(QPen(blue, 1, Qt::DotLine));
  // Δh: a dotted level line from the known point to x 161, then a solid rise to the sought point's
  // height, labelled halfway at y 211.5 (label baseline 4 pixels lower).
  p.drawLine(known, QPointF(sought.x() - 14, known.y()));
  p.setPen(QPen(blue, 1));
  p.drawLine(QPointF(sought.x() - 14, known.y()), QPointF(sought.x() - 14, sought.y()));
  p.drawText(QPointF(sought.x() - 38, (known.y() + sought.y()) / 2 + 4), QString::fromUtf8("Δh"));
  return pixmap;
}

}  // namespace

TFi14::TFi14(DiF14& record, DataModifiedFlag& data_modified, QWidget* owner)
    : DialogFrame(QString::fromUtf8("표고계산부"), owner), record_(record), data_modified_(data_modified) {
  QWidget* b = body();
  auto* outer = new QVBoxLayout(b);
  outer->setContentsMargins(14, 12, 14, 12);
  auto* columns = new QHBoxLayout;
  outer->addLayout(columns);

  auto* picture = new QLabel(b);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setPixmap(elevation_picture());
  picture->setFrameShape(QFrame::StyledPanel);
  picture->setAlignment(Qt::AlignTop);
  columns->addWidget(picture, 0, Qt::AlignTop);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(5);
  columns->addLayout(grid, 1);
  int row = 0;
  // Column 0 holds the row labels, and the cells start at column 1.
  for (const TableRow& line : kTable) {
    grid->addWidget(make_label(line.label, b), row, 0);
    for (int k = 0; k < line.cells; ++k) {
      const int cell = line.first + k;
      auto* holder = new QWidget(b);
      auto* box = new QHBoxLayout(holder);
      box->setContentsMargins(0, 0, 0, 0);
      box->setSpacing(3);
      if (*line.prefix) box->addWidget(make_label(line.prefix, holder));
      // The edits are numbered from 1, so cell 0 is Edit1 and cell 42 is Edit43.
      QLineEdit* edit = make_numbered_edit(cell + 1, holder);
      edit->setMinimumWidth(line.wide ? 150 : 70);
      box->addWidget(edit, 1);
      if (*line.unit) box->addWidget(make_label(line.unit, holder));
      // Each edit is kept by its cell index; FormShow and apply read and write them in that order.
      edits_[static_cast<std::size_t>(cell)] = edit;
      // A double-width cell k starts at column 1 + 2k: the two 소구점명 cells sit at columns 1 and 3,
      // while four narrow cells take columns 1 to 4.
      const int span = line.wide ? 2 : 1;
      grid->addWidget(holder, row, 1 + k * span, 1, span);
    }
    ++row;
  }

  outer->addLayout(apply_cancel_row(this, b, [this] { AdvGlowButton2Click(); }));
}

void TFi14::FormShow() {
  ElevationBookValues values;
  // The edits are read first, so when the record's count is 0 the cells keep what they hold.
  for (std::size_t i = 0; i < kElevationCells; ++i) values[i] = cp949_text(edits_[i]->text());
  elevation_book_show(record_, values);
  for (std::size_t i = 0; i < kElevationCells; ++i) edits_[i]->setText(qt_text(values[i]));
}

void TFi14::AdvGlowButton2Click() {
  ElevationBookValues values;
  for (std::size_t i = 0; i < kElevationCells; ++i) values[i] = cp949_text(edits_[i]->text());
  // This replaces the inputs and all 43 texts, sets the count to 43 and marks the data modified:
  // typing "12.3" in cell 16 stores "h1=12.3 m".
  elevation_book_apply(values, record_, data_modified_);
  accept();
}

}  // namespace quorvi

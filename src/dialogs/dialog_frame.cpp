/*
 * Builds the borderless frame shared by the dialogs: an outer layout holding a bordered panel,
 * with the caption band (title and "X") above a body widget. Subclasses put their controls into
 * body() in their constructors. An event filter on the panel turns left presses in the band into a
 * move by the window manager. showEvent runs FormShow once, sizes the dialog and then centres it.
 */
#include "dialogs/dialog_frame.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace quorvi {

DialogFrame::DialogFrame(const QString& title, QWidget* owner, Qt::WindowFlags extra)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | extra) {
  setWindowTitle(title);
  QFont font(QStringLiteral("NanumGothic"));
  // Only the font family changes; the default point size is kept.
  font.setPointSizeF(this->font().pointSizeF());
  setFont(font);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The title panel fills the form: its caption band on top, the dialog's controls below.
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("AdvPanel1"));
  panel_->setFrameShape(QFrame::Box);
  panel_->setStyleSheet(QStringLiteral("#AdvPanel1 { border: 1px solid #2f4f7f; background: #f4f6fa; }"));
  outer->addWidget(panel_);
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(1, 0, 1, 1);
  column->setSpacing(0);

  band_ = new QWidget(panel_);
  band_->setObjectName(QStringLiteral("CaptionBand"));
  band_->setFixedHeight(kCaptionHeight);
  // A plain QWidget paints a style-sheet background only with this attribute.
  band_->setAttribute(Qt::WA_StyledBackground);
  band_->setStyleSheet(QStringLiteral(
      "#CaptionBand { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4a6fa5, stop:1 #2f4f7f); }"));
  auto* row = new QHBoxLayout(band_);
  row->setContentsMargins(10, 0, 4, 0);
  title_ = new QLabel(title, band_);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  title_->setStyleSheet(QStringLiteral("color: white;"));
  row->addWidget(title_);
  row->addStretch(1);
  auto* close = new QPushButton(QStringLiteral("X"), band_);
  close->setObjectName(QStringLiteral("AdvGlowButton4"));
  // Not auto-default, so Enter in the dialog does not become a press of "X".
  close->setAutoDefault(false);
  close->setFixedSize(24, 22);
  close->setStyleSheet(QStringLiteral(
      "QPushButton { color: white; font-weight: bold; border: none; background: transparent; }"
      "QPushButton:hover { background: #c0392b; }"));
  row->addWidget(close);
  close_ = close;
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  column->addWidget(band_);

  body_ = new QWidget(panel_);
  body_->setObjectName(QStringLiteral("Body"));
  // Stretch 1 gives the body all extra height, since the band's height is fixed.
  column->addWidget(body_, 1);

  // Presses anywhere on the panel reach the filter: on the panel itself, or passed up from a child
  // that does not take them (the band, the title).
  panel_->installEventFilter(this);
}

QAbstractButton* DialogFrame::closeButton() const { return close_; }

bool DialogFrame::eventFilter(QObject* watched, QEvent* event) {
  // The bounds are strict and match the band's 30 pixels: a press at (120, 12) starts a move,
  // while one at (120, 30) goes on to normal handling.
  if (watched == panel_ && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const QPointF at = press->position();
    if (press->button() == Qt::LeftButton && at.x() > 0 && at.x() < width() && at.y() > 0 &&
        at.y() < kCaptionHeight) {
      // The press is consumed even when there is no window handle to move.
      if (QWindow* window = windowHandle()) window->startSystemMove();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void DialogFrame::showEvent(QShowEvent* event) {
  // Guarded so that showing the dialog again after a hide neither refills it nor moves it.
  if (!shown_) {
    shown_ = true;
    FormShow();
    // Sized after FormShow, so the size fits the filled controls before the dialog is centred.
    adjustSize();
    // Centred on the owner's window, or on the screen without one.
    QRect area;
    if (QWidget* owner = parentWidget()) area = owner->window()->frameGeometry();
    else if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
      area = screen->availableGeometry();
    // For an owner frame at (100, 100) of size 800×600, the centre is (499, 399); a 300×200 dialog
    // (centre (149, 99)) moves to (350, 300).
    if (area.isValid()) move(area.center() - rect().center());
  }
  QDialog::showEvent(event);
}

}  // namespace quorvi

// The window every dialog of the program shares: a borderless form whose title panel fills it, with
// a 30-pixel caption band showing the title in bold and a close button "X" at its right. Pressing
// the left button inside the band (0 < x < width, 0 < y < 30) lets the window manager move the
// dialog. When shown, the dialog centres itself on its owner (on the screen when it has none).
//
// Every dialog is made anew for each opening and thrown away when it ends: the opener keeps it on
// the stack, or sets Qt::WA_DeleteOnClose. A dialog keeps no state between openings.
#pragma once

#include <QDialog>
#include <QString>

class QAbstractButton;
class QFrame;
class QLabel;
class QShowEvent;

namespace quorvi {

class DialogFrame : public QDialog {
 public:
  // title: the caption of the band. extra: further window flags (the model chooser stays on top).
  DialogFrame(const QString& title, QWidget* owner, Qt::WindowFlags extra = {});

  // The height of the caption band, in pixels.
  static constexpr int kCaptionHeight = 30;

 protected:
  // The area below the caption band, for the dialog's own controls.
  QWidget* body() const { return body_; }
  // "X" (AdvGlowButton4): ends the dialog with "cancel" unless the dialog connects it otherwise.
  QAbstractButton* closeButton() const;

  // Called once, when the dialog is first shown, before it is centred: where a form fills its
  // controls from what it edits (after the opener's presets).
  virtual void FormShow() {}

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QFrame* panel_ = nullptr;  // AdvPanel1
  QWidget* band_ = nullptr;
  QLabel* title_ = nullptr;
  QAbstractButton* close_ = nullptr;
  QWidget* body_ = nullptr;
  bool shown_ = false;
};

}  // namespace quorvi

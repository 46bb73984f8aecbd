/*
 * Shows the wait panel and wait cursor while a guard lives and undoes both when it ends; the held
 * messages are released only after the panels are restored, since hold_ is destroyed last.
 */
#include "main/wait_guard.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace quorvi {

WaitGuard::WaitGuard(HeldMessages& messages, QWidget* panel, QWidget* hidden)
    : hold_(messages), panel_(panel), hidden_(hidden) {
  if (hidden_ != nullptr) hidden_->hide();
  if (panel_ != nullptr) {
    panel_->show();
    panel_->raise();
    // Paints at once without running the event loop, so the panel is visible before the command's
    // work starts.
    panel_->repaint();
  }
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitGuard::~WaitGuard() {
  if (panel_ != nullptr) panel_->hide();
  QApplication::restoreOverrideCursor();
  if (hidden_ != nullptr) hidden_->show();
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace quorvi

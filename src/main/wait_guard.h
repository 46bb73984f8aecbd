// The wait panel "잠시 기다려 주세요!" with the wait cursor for the length of one command. Both are
// restored on every way out of the command, exceptions included. The panel repaints itself at
// once and the event loop is never run here: processing events would let a second command start
// inside the first.
#pragma once

class QWidget;

namespace quorvi {

class WaitGuard {
 public:
  // panel: the wait panel to show in front. hidden: a work panel hidden while the command runs
  // and shown again at the end (may be null).
  explicit WaitGuard(QWidget* panel, QWidget* hidden = nullptr);
  ~WaitGuard();

  WaitGuard(const WaitGuard&) = delete;
  WaitGuard& operator=(const WaitGuard&) = delete;

 private:
  QWidget* panel_;
  QWidget* hidden_;
};

// The wait cursor alone (the one-page prints change no panel).
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();

  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace quorvi

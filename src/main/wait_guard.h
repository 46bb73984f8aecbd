// The wait panel "잠시 기다려 주세요!" with the wait cursor for the length of one command. Both are
// restored on every way out of the command, exceptions included. The panel repaints itself at
// once and the event loop is never run here: processing events would let a second command start
// inside the first. The messages the command shows meanwhile wait until the panel is gone and the
// work panel is back (see platform/held_messages.h).
#pragma once

#include "platform/held_messages.h"

class QWidget;

namespace quorvi {

class WaitGuard {
 public:
  // messages: the window's messages, held while the panel shows. panel: the wait panel to show in
  // front. hidden: a work panel hidden while the command runs and shown again at the end (may be
  // null).
  WaitGuard(HeldMessages& messages, QWidget* panel, QWidget* hidden = nullptr);
  ~WaitGuard();

  WaitGuard(const WaitGuard&) = delete;
  WaitGuard& operator=(const WaitGuard&) = delete;

 private:
  // Declared first, so that it ends last: the messages show once the panels are as they were.
  MessageHold hold_;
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

// What each data kind holds that its project file would keep and that is not saved. Each kind
// has its own project file, so each kind has its own mark, whichever kind the window shows: a
// switch of kinds changes no mark.
#pragma once

#include <array>

#include "pages/data_kind.h"

namespace quorvi {

class UnsavedWork {
 public:
  // A change the kind's project file keeps: a typed header text, a header dialog's "적 용", the
  // checklist applied, the antenna-height method.
  void Changed(TDataKind kind);
  // A change both public kinds' project files keep: a limit, the receiver.
  void ChangedPublic();
  // The kind's project file saved whole.
  void Saved(TDataKind kind);
  // The kind cleared, or its data replaced by a file that was read: what the kind holds now is
  // what a file holds. A read that fails replaces nothing and changes no mark.
  void Replaced(TDataKind kind);

  // Whether the kind holds unsaved work; false for a code that is no data kind.
  bool Of(TDataKind kind) const;
  // Whether any kind does.
  bool Any() const;

 private:
  std::array<bool, 3> unsaved_{};  // control point, status, cadastral
};

}  // namespace quorvi

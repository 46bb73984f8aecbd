// What each data kind holds that its project file would keep and that is not saved. Each kind
// has its own project file, so each kind has its own marks, whichever kind the window shows: a
// switch of kinds changes no mark.
//
// The marks say what each change is, because a replace of the kind's data loses only some of
// them: the typed header texts and the checklist go with the data, while the limits and the
// receiver, which both public kinds show and keep, stay on the page through every survey file read.
#pragma once

#include <array>

#include "pages/data_kind.h"

namespace quorvi {

// What a change is, as a set of bits.
enum UnsavedChange : unsigned {
  kNoChange = 0,
  kHeaderChanged = 1u << 0,     // a typed header text, the antenna-height method, a header dialog's "적 용"
  kChecklistChanged = 1u << 1,  // the checklist applied
  kSharedChanged = 1u << 2,     // a limit or the receiver, shown by both public kinds
};

class UnsavedWork {
 public:
  // A change the kind's project file keeps and a replace of its data loses.
  void Changed(TDataKind kind, UnsavedChange what);
  // A change both public kinds' project files keep: a limit, the receiver.
  void ChangedPublic();
  // The kind's project file saved whole: it keeps every change.
  void Saved(TDataKind kind);
  // The kind cleared, or its data replaced by a file that was read: the changes that go with the
  // data are gone; a limit or receiver changed stays on the page, still unsaved. A read that fails
  // replaces nothing and changes no mark.
  void Replaced(TDataKind kind);

  // The kind's unsaved changes (kNoChange for a code that is no data kind).
  unsigned Changes(TDataKind kind) const;
  // Whether the kind holds any unsaved change.
  bool Of(TDataKind kind) const { return Changes(kind) != kNoChange; }
  // Whether any kind does.
  bool Any() const;

 private:
  std::array<unsigned, 3> unsaved_{};  // control point, status, cadastral
};

}  // namespace quorvi

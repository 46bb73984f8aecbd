/*
 * Keeps a set of unsaved-change bits per data kind; each call maps the kind to its slot through
 * DataKindIndex and does nothing for a kind with no index.
 */
#include "pages/unsaved_work.h"

#include <algorithm>

namespace quorvi {

void UnsavedWork::Changed(TDataKind kind, UnsavedChange what) {
  if (const auto i = DataKindIndex(kind)) unsaved_[*i] |= what;
}

void UnsavedWork::ChangedPublic() {
  Changed(dkControlPoint, kSharedChanged);
  Changed(dkStatus, kSharedChanged);
}

void UnsavedWork::Saved(TDataKind kind) {
  if (const auto i = DataKindIndex(kind)) unsaved_[*i] = kNoChange;
}

void UnsavedWork::Replaced(TDataKind kind) {
  // Masking with kSharedChanged keeps only a limit or receiver mark, e.g. header|shared (5)
  // becomes 4.
  if (const auto i = DataKindIndex(kind)) unsaved_[*i] &= kSharedChanged;
}

unsigned UnsavedWork::Changes(TDataKind kind) const {
  const auto i = DataKindIndex(kind);
  return i ? unsaved_[*i] : kNoChange;
}

bool UnsavedWork::Any() const {
  return std::any_of(unsaved_.begin(), unsaved_.end(), [](unsigned marks) { return marks != kNoChange; });
}

}  // namespace quorvi

#include "pages/unsaved_work.h"

#include <algorithm>
#include <cstddef>

namespace quorvi {

int UnsavedWork::Index(TDataKind kind) {
  switch (kind) {
    case dkControlPoint: return 0;
    case dkStatus: return 1;
    case dkCadastral: return 2;
    default: return -1;
  }
}

void UnsavedWork::Changed(TDataKind kind) {
  if (const int i = Index(kind); i >= 0) unsaved_[static_cast<std::size_t>(i)] = true;
}

void UnsavedWork::ChangedPublic() {
  Changed(dkControlPoint);
  Changed(dkStatus);
}

void UnsavedWork::Saved(TDataKind kind) { Replaced(kind); }

void UnsavedWork::Replaced(TDataKind kind) {
  if (const int i = Index(kind); i >= 0) unsaved_[static_cast<std::size_t>(i)] = false;
}

bool UnsavedWork::Of(TDataKind kind) const {
  const int i = Index(kind);
  return i >= 0 && unsaved_[static_cast<std::size_t>(i)];
}

bool UnsavedWork::Any() const {
  return std::any_of(unsaved_.begin(), unsaved_.end(), [](bool mark) { return mark; });
}

}  // namespace quorvi

#include "pages/unsaved_work.h"

#include <algorithm>

namespace quorvi {

void UnsavedWork::Changed(TDataKind kind) {
  if (const auto i = DataKindIndex(kind)) unsaved_[*i] = true;
}

void UnsavedWork::ChangedPublic() {
  Changed(dkControlPoint);
  Changed(dkStatus);
}

void UnsavedWork::Saved(TDataKind kind) { Replaced(kind); }

void UnsavedWork::Replaced(TDataKind kind) {
  if (const auto i = DataKindIndex(kind)) unsaved_[*i] = false;
}

bool UnsavedWork::Of(TDataKind kind) const {
  const auto i = DataKindIndex(kind);
  return i && unsaved_[*i];
}

bool UnsavedWork::Any() const {
  return std::any_of(unsaved_.begin(), unsaved_.end(), [](bool mark) { return mark; });
}

}  // namespace quorvi

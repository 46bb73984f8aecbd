// The data kinds of the main window: each has its own tabs, files and project file.
#pragma once

#include <cstddef>
#include <optional>

namespace quorvi {

// The code is the pager's tag and the argument of TF1::ClearDataSets, which also takes
// dkSharedPages for the shared pages 5 to 8 alone. dkNone: no kind button is down.
enum TDataKind : int { dkNone = 0, dkControlPoint = 1, dkStatus = 2, dkCadastral = 3, dkSharedPages = 100 };

// The place of a data kind in what is kept per kind (control point 0, status 1, cadastral 2); none
// for dkNone, dkSharedPages and any other code.
constexpr std::optional<std::size_t> DataKindIndex(TDataKind kind) {
  if (kind == dkControlPoint || kind == dkStatus || kind == dkCadastral) return static_cast<std::size_t>(kind - 1);
  return std::nullopt;
}

}  // namespace quorvi

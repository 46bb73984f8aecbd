// The data kinds of the main window: each has its own tabs, files and project file.
#pragma once

namespace quorvi {

// The code is the pager's tag and the argument of TF1::ClearDataSets, which also takes
// dkSharedPages for the shared pages 5 to 8 alone. dkNone: no kind button is down.
enum TDataKind : int { dkNone = 0, dkControlPoint = 1, dkStatus = 2, dkCadastral = 3, dkSharedPages = 100 };

}  // namespace quorvi

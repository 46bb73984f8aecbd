// What the opener hands the header dialogs besides the record they edit.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quorvi {

// The main window's data-modified flag: a header dialog sets it to 1 on "적 용" and leaves it
// alone otherwise.
using DataModifiedFlag = int;

// Asks the user for a receiver or antenna model: the chosen text (CP949), or nothing when the
// user cancelled. The program's chooser opens the model list modally (choose_model_modally in
// dialogs/model_chooser_dialog.h); tests script the answer.
using ModelChooser = std::function<std::optional<std::string>()>;

}  // namespace quorvi

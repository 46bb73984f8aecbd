// TFA, the model chooser ("수신기/안테나 선택"): four receiver models, "선 택", "취 소", "X". It has no
// owner and stays on top of other windows.
#pragma once

#include <optional>
#include <string>

#include "dialogs/dialog_frame.h"

class QListWidget;

namespace quorvi {

class TFA final : public DialogFrame {
 public:
  TFA();

  // The chosen model (CP949); empty until "선 택" accepted a line.
  const std::string& SelectedText() const { return selected_; }

 private:
  void AdvGlowButton1Click();  // "선 택": only with a line selected

  QListWidget* ListBox1 = nullptr;
  std::string selected_;
};

// The program's model chooser for the RTK dialogs: opens a TFA modally and returns its chosen text,
// nothing when it was cancelled.
std::optional<std::string> choose_model_modally();

}  // namespace quorvi

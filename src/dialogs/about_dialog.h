// TFAbout ("정보"): the picture, "ver." with the version, "닫 기", "X" and "도움말", which hands the
// user manual of the program folder to the desktop and leaves the box open.
//
//   TFAbout about(ui, F1.ProgramDir, &F1);
//   about.exec();
#pragma once

#include <filesystem>

#include "dialogs/dialog_frame.h"
#include "platform/ui.h"

namespace quorvi {

class TFAbout final : public DialogFrame {
 public:
  TFAbout(Ui& ui, const std::filesystem::path& program_dir, QWidget* owner = nullptr);

 private:
  void AdvGlowButton26Click();  // "도움말"

  Ui& ui_;
  std::filesystem::path program_dir_;
};

}  // namespace quorvi

// The program's dialog runner: shows the modal forms of the dialogs, each made anew for one
// opening and thrown away when it ends.
#pragma once

#include <filesystem>

#include "main/dialog_runner.h"
#include "platform/ui.h"

class QWidget;

namespace quorvi {

// Now as a day number, for the dialogs' date pickers.
TDateTime CurrentDateTime();

class QtDialogRunner final : public DialogRunner {
 public:
  QtDialogRunner(Ui& ui, std::filesystem::path program_dir) : ui_(ui), program_dir_(std::move(program_dir)) {}

  // The window the dialogs belong to (the main window once it exists).
  void SetOwner(QWidget* owner) { owner_ = owner; }

  bool RunFi4(DiF4& record, int& data_modified, std::optional<TDateTime> preset) override;
  bool RunFi6(DiF6& record, int& data_modified, std::optional<TDateTime> preset) override;
  bool RunFi7(DiF7& record, int& data_modified, std::optional<TDateTime> preset) override;
  bool RunFi14(DiF14& record, int& data_modified) override;
  bool RunFivrs(const ReceiverFiles& files, const ShownReceiver& shown,
                const std::function<void(const std::string&)>& set_antenna_height, UnsavedReceiverValues& unsaved) override;
  bool RunFiRS(const ReceiverFiles& files, const ShownReceiver& shown, UnsavedReceiverValues& unsaved) override;
  void RunFAbout() override;

 private:
  Ui& ui_;
  std::filesystem::path program_dir_;
  QWidget* owner_ = nullptr;
};

}  // namespace quorvi

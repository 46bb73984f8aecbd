// The receiver editor TFivrs ("수신기 정보") and the receiver chooser TFiRS ("수신기 선택"): the
// receiver list "Quorvi.RCV" and the "VRS_HEAD" keys of the settings file, the user's own copies.
//
//   TFivrs editor(ui, receiver_files(F1.ConfigDir, F1.ProgramDir), the receiver F1 shows,
//                 [&](const std::string& height) { F1.Edit11 := height; }, &F1);
//   if (editor.exec() == QDialog::Accepted) F1 re-reads the seven "VRS_HEAD" keys and shows
//                                            editor.Unsaved() over them;
//
//   TFiRS chooser(ui, receiver_files(F1.ConfigDir, F1.ProgramDir), the receiver F1 shows, &F1);
//   if (chooser.exec() == QDialog::Accepted) the same with chooser.Unsaved();
//
// The list file is read when the dialog is made (its failures are shown on ui then); the edits take
// the receiver the window shows when the dialog is first shown, and the line of its serials is
// selected. "선 택" writes the five receiver keys and accepts (the chooser only
// with an entry selected; without one it says so and stays open); "닫 기" and "X" reject. The editor's "안테나고 적용" writes "ANT_HT" and hands the height to the callback at once,
// whatever the dialog's result. A failed write is told on ui and its values kept in Unsaved().
// The chooser opens with the keyboard in its list, where Enter is "선 택".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "dialogs/dialog_frame.h"
#include "dialogs/receiver_editor.h"
#include "platform/ui.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace quorvi {

// What the editor and the chooser share: the list box, the five carrying edits, "선 택".
class ReceiverDialog : public DialogFrame {
 public:
  // What the dialog gave the window that the settings file did not keep.
  const UnsavedReceiverValues& Unsaved() const { return logic_.Unsaved(); }

 protected:
  ReceiverDialog(const QString& title, Ui& ui, const ReceiverFiles& files, const ShownReceiver& shown, bool editor,
                 QWidget* owner);

  void FormShow() override;
  void done(int result) override;  // FormCloseQuery

  // Copy the edits and the list box's selection into the logic, and back.
  void pull();
  void push();

  ReceiverEditor logic_;
  QListWidget* ListBox1 = nullptr;
  std::array<QLineEdit*, kReceiverFields> fields_{};  // Edit7, Edit8, Edit9, Edit12, Edit10
  QLineEdit* Edit11 = nullptr;                         // the editor's antenna height

  void AdvGlowButton5Click();  // "선 택": writes the five receiver keys and accepts (ReceiverEditor::Choose)

 private:
  void ListBox1Click(QListWidgetItem* item);
  std::uint64_t shown_revision_ = ~std::uint64_t{0};
};

class TFivrs final : public ReceiverDialog {
 public:
  TFivrs(Ui& ui, const ReceiverFiles& files, const ShownReceiver& shown, AntennaHeightSink antenna_height,
         QWidget* owner = nullptr);

 private:
  AntennaHeightSink antenna_height_;
};

class TFiRS final : public ReceiverDialog {
 public:
  TFiRS(Ui& ui, const ReceiverFiles& files, const ShownReceiver& shown, QWidget* owner = nullptr);
};

}  // namespace quorvi

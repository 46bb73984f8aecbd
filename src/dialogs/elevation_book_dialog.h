// TFi14, the header dialog of the elevation computation book ("표고계산부"): the 43 cells of the
// book's table, stored in DiF14 with their units. The opener presets nothing.
//
//   TFi14 dialog(F1.ElevationBookHeader, F1.DataModified, &F1);
//   if (dialog.exec() == QDialog::Accepted) F1.FillElevationBookPage();
#pragma once

#include <array>

#include "dialogs/dialog_frame.h"
#include "dialogs/elevation_book_values.h"
#include "dialogs/header_dialog_seams.h"
#include "survey/header_records.h"

class QLineEdit;

namespace quorvi {

class TFi14 final : public DialogFrame {
 public:
  TFi14(DiF14& record, DataModifiedFlag& data_modified, QWidget* owner = nullptr);

 protected:
  void FormShow() override;

 private:
  void AdvGlowButton2Click();  // "적 용"

  DiF14& record_;
  DataModifiedFlag& data_modified_;
  std::array<QLineEdit*, kElevationCells> edits_{};  // Edit1 … Edit43
};

}  // namespace quorvi

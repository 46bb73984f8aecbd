// TFi4, the header dialog of the satellite survey book ("위성측량부"): edits DiF4.
//
//   TFi4 dialog(F1.SurveyBookHeader, F1.DataModified, now, &F1);    // pickers take today's day
//   if (observations) dialog.PresetSurveyDate(first_observation_start);
//   if (dialog.exec() == QDialog::Accepted) F1.FillSurveyBookPage();
//
// When shown, an entered record (count above 0) overrides the preset with its own values. "적 용"
// writes the record (dates, division, method, the seven inputs, the nine document texts, count 9),
// sets the flag to 1 and accepts; "취 소" and "X" reject and change nothing.
#pragma once

#include <array>

#include "dialogs/dialog_frame.h"
#include "dialogs/header_dialog_seams.h"
#include "dialogs/survey_book_values.h"
#include "platform/datetime.h"
#include "survey/header_records.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace quorvi {

class TFi4 final : public DialogFrame {
 public:
  TFi4(DiF4& record, DataModifiedFlag& data_modified, TDateTime today, QWidget* owner = nullptr);

  // The opener's survey date (the start of the first cadastral observation), set before showing.
  void PresetSurveyDate(TDateTime start);

 protected:
  void FormShow() override;

 private:
  void AdvGlowButton2Click();  // "적 용"
  void put(const SurveyBookValues& values);
  SurveyBookValues take() const;

  DiF4& record_;
  DataModifiedFlag& data_modified_;
  QDateEdit* adate1_ = nullptr;
  QDateEdit* adate2_ = nullptr;
  QDateEdit* adate3_ = nullptr;
  QRadioButton* rb1_ = nullptr;
  QRadioButton* rb2_ = nullptr;
  QRadioButton* rb101_ = nullptr;
  QRadioButton* rb102_ = nullptr;
  QRadioButton* rb103_ = nullptr;
  std::array<QLineEdit*, 7> edits_{};  // Edit1 … Edit7
};

}  // namespace quorvi

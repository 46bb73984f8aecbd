// The header dialogs of the two RTK observation records: TFi6 (network RTK) edits DiF6, TFi7
// (single-base RTK) edits DiF7.
//
//   TFi6 dialog(F1.NetworkRtkHeader, F1.DataModified, now, choose_model_modally, &F1);
//   if (observations) dialog.PresetDate(first_observation_start);
//   if (dialog.exec() == QDialog::Accepted) F1.FillNetworkRtkFirstPage();
//
// The model buttons ask choose_model for a text and, when one is chosen, put it into the
// receiver and antenna fields of their station (the antenna button: the antenna field alone).
// "적 용" writes the record and sets the flag to 1; "취 소" and "X" change nothing.
#pragma once

#include <array>
#include <string>

#include "dialogs/dialog_frame.h"
#include "dialogs/header_dialog_seams.h"
#include "dialogs/rtk_record_values.h"
#include "platform/datetime.h"
#include "survey/header_records.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace quorvi {

// What the two dialogs share: the picker, the land-type radios and the model buttons.
class RtkRecordDialog : public DialogFrame {
 public:
  // The opener's measurement date (the start of the first cadastral observation), before showing.
  void PresetDate(TDateTime start);

 protected:
  RtkRecordDialog(const QString& title, DataModifiedFlag& data_modified, ModelChooser choose_model,
                  QWidget* owner);

  DataModifiedFlag& data_modified_;
  ModelChooser choose_model_;
  QDateEdit* adate1_ = nullptr;
  std::array<QRadioButton*, 3> land_{};  // rb101, rb102, rb103
};

class TFi6 final : public RtkRecordDialog {
 public:
  TFi6(DiF6& record, DataModifiedFlag& data_modified, TDateTime today, ModelChooser choose_model,
       QWidget* owner = nullptr);

 protected:
  void FormShow() override;

 private:
  void AdvGlowButton2Click();  // "적 용"
  void chooseModel(ModelButton button);
  void put(const NetworkRtkValues& values);
  NetworkRtkValues take() const;

  DiF6& record_;
  std::array<QLineEdit*, 7> edits_{};  // Edit1 … Edit7
};

class TFi7 final : public RtkRecordDialog {
 public:
  TFi7(DiF7& record, DataModifiedFlag& data_modified, TDateTime today, ModelChooser choose_model,
       QWidget* owner = nullptr);

 protected:
  void FormShow() override;

 private:
  void AdvGlowButton2Click();  // "적 용"
  void chooseModel(ModelButton button);
  void put(const SingleBaseRtkValues& values);
  SingleBaseRtkValues take() const;

  DiF7& record_;
  std::array<QLineEdit*, 12> edits_{};  // Edit1, Edit2, Edit3, Edit101 … Edit109
};

}  // namespace quorvi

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
#include <cstddef>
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

// What the two dialogs share: the picker, the land-type radios, the edits and the model buttons,
// over a record with N inputs.
template <class Record, std::size_t N>
class RtkRecordDialog : public DialogFrame {
 public:
  // The opener's measurement date (the start of the first cadastral observation), before showing.
  void PresetDate(TDateTime start);

 protected:
  RtkRecordDialog(const QString& title, Record& record, DataModifiedFlag& data_modified, ModelChooser choose_model,
                  QWidget* owner);

  void FormShow() override;
  void AdvGlowButton2Click();  // "적 용"
  // A model button: the chosen text into the fields of the button's station.
  void chooseModel(ModelButton button);
  void put(const RtkRecordValues<N>& values);
  RtkRecordValues<N> take() const;

  Record& record_;
  DataModifiedFlag& data_modified_;
  ModelChooser choose_model_;
  QDateEdit* adate1_ = nullptr;
  std::array<QRadioButton*, 3> land_{};  // rb101, rb102, rb103
  std::array<QLineEdit*, N> edits_{};
};

extern template class RtkRecordDialog<DiF6, 7>;
extern template class RtkRecordDialog<DiF7, 12>;

// Edits Edit1 … Edit7.
class TFi6 final : public RtkRecordDialog<DiF6, 7> {
 public:
  TFi6(DiF6& record, DataModifiedFlag& data_modified, TDateTime today, ModelChooser choose_model,
       QWidget* owner = nullptr);
};

// Edits Edit1, Edit2, Edit3 and Edit101 … Edit109 (base station, then rover).
class TFi7 final : public RtkRecordDialog<DiF7, 12> {
 public:
  TFi7(DiF7& record, DataModifiedFlag& data_modified, TDateTime today, ModelChooser choose_model,
       QWidget* owner = nullptr);
};

}  // namespace quorvi

/*
 * Builds the survey book header dialog and moves its values between the controls and
 * SurveyBookValues, leaving the rules to survey_book_created, survey_book_show and
 * survey_book_apply. put writes values into the pickers, radios and edits, and take reads them
 * back, so each rule call sits between a take and a put. Every control must exist before the
 * constructor's final put, and the preset survey date must come after construction and before
 * showing.
 */
#include "dialogs/survey_book_dialog.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/form_support.h"

namespace quorvi {

TFi4::TFi4(DiF4& record, DataModifiedFlag& data_modified, TDateTime today, QWidget* owner)
    : DialogFrame(QString::fromUtf8("위성측량부"), owner), record_(record), data_modified_(data_modified) {
  QWidget* b = body();
  auto* grid = new QGridLayout(b);
  grid->setContentsMargins(16, 14, 16, 12);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);

  adate1_ = make_date_edit("adate1", b);
  adate2_ = make_date_edit("adate2", b);
  adate3_ = make_date_edit("adate3", b);
  // The edits are named Edit1 to Edit7 by i + 1 and sit in edits_ in input order, which put and
  // take index directly.
  for (int i = 0; i < 7; ++i) edits_[static_cast<std::size_t>(i)] = make_numbered_edit(i + 1, b);

  int row = 0;
  grid->addWidget(make_label("작성 일자", b), row, 0);
  grid->addWidget(adate1_, row++, 1);

  auto* division = new QGroupBox(QString::fromUtf8("측량 구분"), b);
  auto* division_row = new QHBoxLayout(division);
  rb1_ = make_radio("rb1", "지적기준점측량", division);
  rb2_ = make_radio("rb2", "일필지 경계점측량", division);
  division_row->addWidget(rb1_);
  division_row->addWidget(rb2_);
  division_row->addStretch(1);
  grid->addWidget(division, row++, 0, 1, 4);

  auto* method = new QGroupBox(QString::fromUtf8("측량 구분"), b);
  auto* method_row = new QHBoxLayout(method);
  rb101_ = make_radio("rb101", "네트워크 RTK", method);
  rb102_ = make_radio("rb102", "단일기지국 RTK", method);
  rb103_ = make_radio("rb103", "정지측량", method);
  method_row->addWidget(rb101_);
  method_row->addWidget(rb102_);
  method_row->addWidget(rb103_);
  method_row->addStretch(1);
  grid->addWidget(method, row++, 0, 1, 4);
  // Each button group keeps one choice among its own radios, so checking a radio in put clears
  // only the others of that set.
  auto* division_group = new QButtonGroup(this);
  division_group->addButton(rb1_);
  division_group->addButton(rb2_);
  auto* method_group = new QButtonGroup(this);
  method_group->addButton(rb101_);
  method_group->addButton(rb102_);
  method_group->addButton(rb103_);

  grid->addWidget(make_label("시.군.구", b), row, 0);
  grid->addWidget(edits_[0], row, 1);
  grid->addWidget(make_label("읍.면", b), row, 2);
  grid->addWidget(edits_[1], row++, 3);
  grid->addWidget(make_label("동.리", b), row, 0);
  grid->addWidget(edits_[2], row, 1);
  grid->addWidget(make_label("번지", b), row, 2);
  grid->addWidget(edits_[3], row++, 3);
  grid->addWidget(make_label("지구", b), row, 0);
  grid->addWidget(edits_[4], row++, 1, 1, 3);
  grid->addWidget(make_label("측량 일자", b), row, 0);
  grid->addWidget(adate2_, row, 1);
  grid->addWidget(make_label("측량자", b), row, 2);
  grid->addWidget(edits_[5], row++, 3);
  grid->addWidget(make_label("검사 일자", b), row, 0);
  grid->addWidget(adate3_, row, 1);
  grid->addWidget(make_label("검사자", b), row, 2);
  grid->addWidget(edits_[6], row++, 3);

  grid->addLayout(apply_cancel_row(this, b, [this] { AdvGlowButton2Click(); }), row, 0, 1, 4);
  grid->setColumnMinimumWidth(1, 150);
  grid->setColumnMinimumWidth(3, 150);

  // FormCreate: the three dates start at today.
  put(survey_book_created(today));
}

// Sets the survey date control directly; FormShow keeps it for a record whose count is 0 or less
// and overwrites it otherwise.
void TFi4::PresetSurveyDate(TDateTime start) { adate2_->setDate(qt_date(start)); }

void TFi4::FormShow() {
  // Starting from the controls rather than fresh values is what lets the preset survey date
  // survive when the record is empty.
  SurveyBookValues values = take();
  survey_book_show(record_, values);
  put(values);
}

void TFi4::AdvGlowButton2Click() {
  survey_book_apply(take(), record_, data_modified_);
  // The record and flag are written before accept, so the opener sees them once exec returns
  // Accepted.
  accept();
}

// Any division but 1 checks rb1 and any method but 1 or 2 checks rb101, so one radio of each set
// is always checked.
void TFi4::put(const SurveyBookValues& values) {
  adate1_->setDate(qt_date(values.CreatedDate));
  adate2_->setDate(qt_date(values.SurveyDate));
  adate3_->setDate(qt_date(values.InspectionDate));
  (values.Division == 1 ? rb2_ : rb1_)->setChecked(true);
  (values.Method == 1 ? rb102_ : values.Method == 2 ? rb103_ : rb101_)->setChecked(true);
  for (std::size_t i = 0; i < edits_.size(); ++i) edits_[i]->setText(qt_text(values.Inputs[i]));
}

SurveyBookValues TFi4::take() const {
  SurveyBookValues values;
  values.CreatedDate = day_number(adate1_->date());
  values.SurveyDate = day_number(adate2_->date());
  values.InspectionDate = day_number(adate3_->date());
  values.Division = rb1_->isChecked() ? 0 : 1;
  // The inverse of put: with rb103 checked both tests fail and Method is 2, so put and take
  // round-trip the values 0, 1 and 2.
  values.Method = rb101_->isChecked() ? 0 : rb102_->isChecked() ? 1 : 2;
  // Edit text goes back to CP949 for the record, mirroring qt_text in put.
  for (std::size_t i = 0; i < edits_.size(); ++i) values.Inputs[i] = cp949_text(edits_[i]->text());
  return values;
}

}  // namespace quorvi

#include "dialogs/rtk_record_dialogs.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/form_support.h"

namespace quorvi {
namespace {

// A field's label with its model button at the label's right end.
QWidget* label_with_model_button(const char* caption, QPushButton* button, QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(make_label(caption, holder));
  row->addStretch(1);
  button->setParent(holder);
  button->setFixedSize(26, 20);
  row->addWidget(button);
  return holder;
}

QPushButton* model_button(const char* name, QWidget* parent) { return make_button(name, "...", parent); }

// One label-and-edit row of a form grid.
void add_row(QGridLayout* grid, int& row, QWidget* label, QWidget* field) {
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  ++row;
}

QGridLayout* form_grid(QWidget* parent) {
  auto* grid = new QGridLayout(parent);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(6);
  grid->setColumnMinimumWidth(1, 220);
  return grid;
}

QLineEdit* numbered_edit(int number, QWidget* parent) {
  const std::string name = "Edit" + std::to_string(number);
  return make_edit(name.c_str(), parent);
}

}  // namespace

RtkRecordDialog::RtkRecordDialog(const QString& title, DataModifiedFlag& data_modified, ModelChooser choose_model,
                                 QWidget* owner)
    : DialogFrame(title, owner), data_modified_(data_modified), choose_model_(std::move(choose_model)) {}

void RtkRecordDialog::PresetDate(TDateTime start) { adate1_->setDate(qt_date(start)); }

namespace {

// The controls both RTK dialogs start with: date, land type, district, block, remark. Returns the
// layout the dialog continues in.
QVBoxLayout* common_controls(QWidget* b, QDateEdit*& adate1, std::array<QRadioButton*, 3>& land,
                             std::array<QLineEdit*, 3> edits, QObject* group_owner) {
  auto* column = new QVBoxLayout(b);
  column->setContentsMargins(16, 14, 16, 12);
  column->setSpacing(8);
  auto* top = new QWidget(b);
  QGridLayout* grid = form_grid(top);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  adate1 = make_date_edit("adate1", top);
  add_row(grid, row, make_label("측정년월일", top), adate1);

  auto* land_box = new QGroupBox(QString::fromUtf8("지구특성"), top);
  auto* land_row = new QHBoxLayout(land_box);
  land[0] = make_radio("rb101", "택지", land_box);
  land[1] = make_radio("rb102", "농경지", land_box);
  land[2] = make_radio("rb103", "임야", land_box);
  auto* group = new QButtonGroup(group_owner);
  for (QRadioButton* radio : land) {
    land_row->addWidget(radio);
    group->addButton(radio);
  }
  land_row->addStretch(1);
  grid->addWidget(land_box, row++, 0, 1, 2);

  auto* district = new QWidget(top);
  auto* district_row = new QHBoxLayout(district);
  district_row->setContentsMargins(0, 0, 0, 0);
  edits[0]->setParent(district);
  edits[1]->setParent(district);
  district_row->addWidget(edits[0], 3);
  district_row->addWidget(make_label("지구", district));
  district_row->addWidget(edits[1], 1);
  district_row->addWidget(make_label(" 블럭", district));
  add_row(grid, row, make_label("사업지구 명칭", top), district);
  edits[2]->setParent(top);
  add_row(grid, row, make_label("비 고", top), edits[2]);
  column->addWidget(top);
  return column;
}

void add_apply_cancel(QVBoxLayout* column, QWidget* b, QDialog* dialog, const std::function<void()>& apply_click) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* apply = make_button("AdvGlowButton2", "적 용", b);
  QPushButton* cancel = make_button("AdvGlowButton3", "취 소", b);
  buttons->addWidget(apply);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  QObject::connect(apply, &QPushButton::clicked, dialog, apply_click);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

template <std::size_t N>
void put_common(const RtkRecordValues<N>& values, QDateEdit* adate1, const std::array<QRadioButton*, 3>& land,
                const std::array<QLineEdit*, N>& edits) {
  adate1->setDate(qt_date(values.Date));
  land[values.LandType == 1 || values.LandType == 2 ? static_cast<std::size_t>(values.LandType) : 0]->setChecked(true);
  for (std::size_t i = 0; i < N; ++i) edits[i]->setText(qt_text(values.Inputs[i]));
}

template <std::size_t N>
RtkRecordValues<N> take_common(const QDateEdit* adate1, const std::array<QRadioButton*, 3>& land,
                               const std::array<QLineEdit*, N>& edits) {
  RtkRecordValues<N> values;
  values.Date = day_number(adate1->date());
  values.LandType = land[0]->isChecked() ? 0 : land[1]->isChecked() ? 1 : 2;
  for (std::size_t i = 0; i < N; ++i) values.Inputs[i] = cp949_text(edits[i]->text());
  return values;
}

// A model button: asks the chooser and puts the chosen text into the fields of the button's
// station; the other fields are not touched.
template <std::size_t N, class Choose>
void choose_model_into(const ModelChooser& choose_model, ModelButton button, const QDateEdit* adate1,
                       const std::array<QRadioButton*, 3>& land, const std::array<QLineEdit*, N>& edits,
                       Choose choose) {
  if (!choose_model) return;
  const std::optional<std::string> chosen = choose_model();
  if (!chosen) return;
  const RtkRecordValues<N> before = take_common(adate1, land, edits);
  RtkRecordValues<N> after = before;
  choose(button, *chosen, after);
  for (std::size_t i = 0; i < N; ++i) {
    if (after.Inputs[i] != before.Inputs[i]) edits[i]->setText(qt_text(after.Inputs[i]));
  }
}

}  // namespace

// ---- TFi6 ------------------------------------------------------------------------------------

TFi6::TFi6(DiF6& record, DataModifiedFlag& data_modified, TDateTime today, ModelChooser choose_model, QWidget* owner)
    : RtkRecordDialog(QString::fromUtf8("네트워크 RTK 위성측량 관측기록부"), data_modified, std::move(choose_model), owner),
      record_(record) {
  QWidget* b = body();
  for (int i = 0; i < 7; ++i) edits_[static_cast<std::size_t>(i)] = numbered_edit(i + 1, b);
  QVBoxLayout* column = common_controls(b, adate1_, land_, {edits_[0], edits_[1], edits_[2]}, this);

  auto* rest = new QWidget(b);
  QGridLayout* grid = form_grid(rest);
  grid->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  QPushButton* receiver = model_button("AdvGlowButton1", rest);
  QPushButton* antenna = model_button("AdvGlowButton5", rest);
  for (std::size_t i = 3; i < 7; ++i) edits_[i]->setParent(rest);
  add_row(grid, row, label_with_model_button("수신기 명", receiver, rest), edits_[3]);
  add_row(grid, row, label_with_model_button("안테나 명", antenna, rest), edits_[4]);
  add_row(grid, row, make_label("데이터 수신 간격(초)", rest), edits_[5]);
  add_row(grid, row, make_label("안테나 높이(m)", rest), edits_[6]);
  column->addWidget(rest);
  add_apply_cancel(column, b, this, [this] { AdvGlowButton2Click(); });
  connect(receiver, &QPushButton::clicked, this, [this] { chooseModel(ModelButton::Receiver); });
  connect(antenna, &QPushButton::clicked, this, [this] { chooseModel(ModelButton::Antenna); });

  // FormCreate: the date starts at today, the model fields at their design-time text.
  put(network_rtk_created(today));
}

void TFi6::FormShow() {
  NetworkRtkValues values = take();
  network_rtk_show(record_, values);
  put(values);
}

void TFi6::AdvGlowButton2Click() {
  network_rtk_apply(take(), record_, data_modified_);
  accept();
}

void TFi6::chooseModel(ModelButton button) {
  choose_model_into(choose_model_, button, adate1_, land_, edits_, network_rtk_choose_model);
}

void TFi6::put(const NetworkRtkValues& values) { put_common(values, adate1_, land_, edits_); }
NetworkRtkValues TFi6::take() const { return take_common(adate1_, land_, edits_); }

// ---- TFi7 ------------------------------------------------------------------------------------

TFi7::TFi7(DiF7& record, DataModifiedFlag& data_modified, TDateTime today, ModelChooser choose_model, QWidget* owner)
    : RtkRecordDialog(QString::fromUtf8("단일기준국 RTK 위성측량 관측기록부"), data_modified, std::move(choose_model),
                      owner),
      record_(record) {
  QWidget* b = body();
  for (int i = 0; i < 3; ++i) edits_[static_cast<std::size_t>(i)] = numbered_edit(i + 1, b);
  for (int i = 3; i < 12; ++i) edits_[static_cast<std::size_t>(i)] = numbered_edit(101 + i - 3, b);
  QVBoxLayout* column = common_controls(b, adate1_, land_, {edits_[0], edits_[1], edits_[2]}, this);

  auto* stations = new QHBoxLayout;
  stations->setSpacing(12);
  auto* base = new QGroupBox(QString::fromUtf8("기준국"), b);
  QGridLayout* base_grid = form_grid(base);
  base_grid->setColumnMinimumWidth(1, 170);
  QPushButton* base_receiver = model_button("AdvGlowButton1", base);
  QPushButton* base_antenna = model_button("AdvGlowButton5", base);
  for (std::size_t i = 3; i < 8; ++i) edits_[i]->setParent(base);
  int row = 0;
  add_row(base_grid, row, make_label("기준국 점명", base), edits_[3]);
  add_row(base_grid, row, label_with_model_button("수신기 명", base_receiver, base), edits_[4]);
  add_row(base_grid, row, label_with_model_button("안테나 명", base_antenna, base), edits_[5]);
  add_row(base_grid, row, make_label("안테나 높이(m)", base), edits_[6]);
  add_row(base_grid, row, make_label("데이터 수신 간격(초)", base), edits_[7]);
  stations->addWidget(base);

  auto* rover = new QGroupBox(QString::fromUtf8("이동국"), b);
  QGridLayout* rover_grid = form_grid(rover);
  rover_grid->setColumnMinimumWidth(1, 170);
  QPushButton* rover_receiver = model_button("AdvGlowButton6", rover);
  QPushButton* rover_antenna = model_button("AdvGlowButton7", rover);
  for (std::size_t i = 8; i < 12; ++i) edits_[i]->setParent(rover);
  row = 0;
  add_row(rover_grid, row, label_with_model_button("수신기 명", rover_receiver, rover), edits_[8]);
  add_row(rover_grid, row, label_with_model_button("안테나 명", rover_antenna, rover), edits_[9]);
  add_row(rover_grid, row, make_label("안테나 높이(m)", rover), edits_[10]);
  add_row(rover_grid, row, make_label("데이터 수신 간격(초)", rover), edits_[11]);
  rover_grid->setRowStretch(row, 1);
  stations->addWidget(rover);
  column->addLayout(stations);
  add_apply_cancel(column, b, this, [this] { AdvGlowButton2Click(); });

  connect(base_receiver, &QPushButton::clicked, this, [this] { chooseModel(ModelButton::Receiver); });
  connect(base_antenna, &QPushButton::clicked, this, [this] { chooseModel(ModelButton::Antenna); });
  connect(rover_receiver, &QPushButton::clicked, this, [this] { chooseModel(ModelButton::RoverReceiver); });
  connect(rover_antenna, &QPushButton::clicked, this, [this] { chooseModel(ModelButton::RoverAntenna); });

  put(single_base_rtk_created(today));
}

void TFi7::FormShow() {
  SingleBaseRtkValues values = take();
  single_base_rtk_show(record_, values);
  put(values);
}

void TFi7::AdvGlowButton2Click() {
  single_base_rtk_apply(take(), record_, data_modified_);
  accept();
}

void TFi7::chooseModel(ModelButton button) {
  choose_model_into(choose_model_, button, adate1_, land_, edits_, single_base_rtk_choose_model);
}

void TFi7::put(const SingleBaseRtkValues& values) { put_common(values, adate1_, land_, edits_); }
SingleBaseRtkValues TFi7::take() const { return take_common(adate1_, land_, edits_); }

}  // namespace quorvi

/*
 * Builds the Qt forms of the two RTK observation-record dialogs, TFi6 (network, 7 edits) and TFi7
 * (single base, 12 edits), on one template, RtkRecordDialog, parameterized by record type and edit
 * count. The template moves values between the widgets and an RtkRecordValues<N> with take and
 * put, and passes them to record logic chosen by overloads on the record type. FormShow fills the
 * widgets from the record, the apply button writes them back and marks the data modified, and the
 * model buttons fill in only the fields a choice changes. Each constructor creates its edits
 * before common_controls reparents them, then puts the created defaults.
 */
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
  // The label and the button share one row, and the stretch between them pushes the button to the
  // right end.
  auto* holder = new QWidget(parent);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(make_label(caption, holder));
  row->addStretch(1);
  // The caller made the button under another parent; it is moved into the holder so it lives and
  // shows with the row.
  button->setParent(holder);
  button->setFixedSize(26, 20);
  row->addWidget(button);
  return holder;
}

// Every model button shows "..."; only its object name tells the buttons apart.
QPushButton* model_button(const char* name, QWidget* parent) { return make_button(name, "...", parent); }

// One label-and-edit row of a form grid.
void add_row(QGridLayout* grid, int& row, QWidget* label, QWidget* field) {
  // row is the caller's own counter, so successive calls stack rows downward in the same grid.
  grid->addWidget(label, row, 0);
  grid->addWidget(field, row, 1);
  ++row;
}

// The 220-pixel minimum of the field column is lowered to 170 by TFi7's station boxes.
QGridLayout* form_grid(QWidget* parent) {
  auto* grid = new QGridLayout(parent);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(6);
  grid->setColumnMinimumWidth(1, 220);
  return grid;
}

// The controls both RTK dialogs start with: date, land type, district, block, remark, in a grid
// of labels and fields that the network dialog continues. row: the next free row.
QGridLayout* common_controls(QWidget* b, QVBoxLayout* column, QDateEdit*& adate1, std::array<QRadioButton*, 3>& land,
                             const std::array<QLineEdit*, 3>& edits, QObject* group_owner, int& row) {
  auto* top = new QWidget(b);
  QGridLayout* grid = form_grid(top);
  grid->setContentsMargins(0, 0, 0, 0);
  // The counter starts at the grid's top whatever the caller passed; on return it is 4: date 0,
  // land type 1, district 2, remark 3.
  row = 0;
  adate1 = make_date_edit("adate1", top);
  auto* date_row = new QHBoxLayout;
  date_row->addWidget(adate1);
  date_row->addStretch(1);
  grid->addWidget(make_label("측정년월일", top), row, 0);
  grid->addLayout(date_row, row++, 1);

  auto* land_box = new QGroupBox(QString::fromUtf8("지구특성"), top);
  auto* land_row = new QHBoxLayout(land_box);
  land[0] = make_radio("rb101", "택지", land_box);
  land[1] = make_radio("rb102", "농경지", land_box);
  land[2] = make_radio("rb103", "임야", land_box);
  // The group is parented to group_owner rather than to the box, so it lives as long as the dialog
  // does.
  auto* group = new QButtonGroup(group_owner);
  for (QRadioButton* radio : land) {
    land_row->addWidget(radio);
    group->addButton(radio);
  }
  land_row->addStretch(1);
  // The land-type box spans both columns of its row.
  grid->addWidget(land_box, row++, 0, 1, 2);

  auto* district = new QHBoxLayout;
  district->setSpacing(6);
  // The caller created these edits under the body; they are moved under top so they belong to this
  // grid's widget.
  edits[0]->setParent(top);
  edits[1]->setParent(top);
  // Stretch 3 against 1 gives the district edit three times the block edit's share of spare width.
  district->addWidget(edits[0], 3);
  district->addWidget(make_label("지구", top));
  district->addWidget(edits[1], 1);
  district->addWidget(make_label(" 블럭", top));
  grid->addWidget(make_label("사업지구 명칭", top), row, 0);
  grid->addLayout(district, row++, 1);
  edits[2]->setParent(top);
  add_row(grid, row, make_label("비 고", top), edits[2]);
  // The grid is returned so TFi6 can continue adding rows below the remark.
  column->addWidget(top);
  return grid;
}

QVBoxLayout* body_column(QWidget* b) {
  auto* column = new QVBoxLayout(b);
  column->setContentsMargins(16, 14, 16, 12);
  column->setSpacing(8);
  return column;
}

// The logic of each record, chosen by the record's type.
void show_record(const DiF6& record, NetworkRtkValues& values) { network_rtk_show(record, values); }
// The template's calls pick these overloads by the record type: DiF6 goes to the network_rtk
// functions, DiF7 to the single_base_rtk ones, so another record type needs all three overloads.
void show_record(const DiF7& record, SingleBaseRtkValues& values) { single_base_rtk_show(record, values); }
void apply_record(const NetworkRtkValues& values, DiF6& record, DataModifiedFlag& modified) {
  network_rtk_apply(values, record, modified);
}
void apply_record(const SingleBaseRtkValues& values, DiF7& record, DataModifiedFlag& modified) {
  single_base_rtk_apply(values, record, modified);
}
void choose_for(ModelButton button, std::string_view chosen, NetworkRtkValues& values) {
  network_rtk_choose_model(button, chosen, values);
}
void choose_for(ModelButton button, std::string_view chosen, SingleBaseRtkValues& values) {
  single_base_rtk_choose_model(button, chosen, values);
}

}  // namespace

// ---- what both dialogs share ------------------------------------------------------------------

template <class Record, std::size_t N>
RtkRecordDialog<Record, N>::RtkRecordDialog(const QString& title, Record& record, DataModifiedFlag& data_modified,
                                            ModelChooser choose_model, QWidget* owner)
    : DialogFrame(title, owner),
      record_(record),
      data_modified_(data_modified),
      choose_model_(std::move(choose_model)) {}

template <class Record, std::size_t N>
void RtkRecordDialog<Record, N>::PresetDate(TDateTime start) {
  // Because FormShow starts from take(), a date set here is what show_record receives, and it
  // stays unless show_record changes it.
  adate1_->setDate(qt_date(start));
}

template <class Record, std::size_t N>
void RtkRecordDialog<Record, N>::FormShow() {
  // Starting from the widgets means any value show_record leaves alone keeps what the
  // constructor's put or PresetDate set.
  RtkRecordValues<N> values = take();
  show_record(record_, values);
  put(values);
}

template <class Record, std::size_t N>
void RtkRecordDialog<Record, N>::AdvGlowButton2Click() {
  // The record is written only on this path; closing any other way leaves it and the modified flag
  // as they were.
  apply_record(take(), record_, data_modified_);
  accept();
}

template <class Record, std::size_t N>
void RtkRecordDialog<Record, N>::chooseModel(ModelButton button) {
  // With no chooser, or a chooser that returns nothing, the button changes nothing.
  if (!choose_model_) return;
  const std::optional<std::string> chosen = choose_model_();
  if (!chosen) return;
  // Only the fields the choice changes are touched; what was typed elsewhere stays as typed.
  const RtkRecordValues<N> before = take();
  RtkRecordValues<N> after = before;
  choose_for(button, *chosen, after);
  // Only edits whose text the choice altered get setText, so an edit the user is typing in
  // elsewhere keeps its text and cursor.
  for (std::size_t i = 0; i < N; ++i) {
    if (after.Inputs[i] != before.Inputs[i]) edits_[i]->setText(qt_text(after.Inputs[i]));
  }
}

template <class Record, std::size_t N>
void RtkRecordDialog<Record, N>::put(const RtkRecordValues<N>& values) {
  adate1_->setDate(qt_date(values.Date));
  // Values 1 and 2 check that radio; any other value, such as 0, -1 or 5, checks the first
  // (rb101).
  land_[values.LandType == 1 || values.LandType == 2 ? static_cast<std::size_t>(values.LandType) : 0]->setChecked(true);
  for (std::size_t i = 0; i < N; ++i) edits_[i]->setText(qt_text(values.Inputs[i]));
}

template <class Record, std::size_t N>
RtkRecordValues<N> RtkRecordDialog<Record, N>::take() const {
  RtkRecordValues<N> values;
  values.Date = day_number(adate1_->date());
  // This mirrors put: the first checked radio gives 0, the second 1, and anything else, even no
  // checked radio, gives 2.
  values.LandType = land_[0]->isChecked() ? 0 : land_[1]->isChecked() ? 1 : 2;
  for (std::size_t i = 0; i < N; ++i) values.Inputs[i] = cp949_text(edits_[i]->text());
  return values;
}

// The member definitions exist only in this file, so these two instantiations are the only ones
// other files can link to; a new record and count pair needs its own line.
template class RtkRecordDialog<DiF6, 7>;
template class RtkRecordDialog<DiF7, 12>;

// ---- TFi6 ------------------------------------------------------------------------------------

TFi6::TFi6(DiF6& record, DataModifiedFlag& data_modified, TDateTime today, ModelChooser choose_model, QWidget* owner)
    : RtkRecordDialog(QString::fromUtf8("네트워크 RTK 위성측량 관측기록부"), record, data_modified,
                      std::move(choose_model), owner) {
  QWidget* b = body();
  // The edits must exist before common_controls, which places and reparents the first three.
  for (int i = 0; i < 7; ++i) edits_[static_cast<std::size_t>(i)] = make_numbered_edit(i + 1, b);
  QVBoxLayout* column = body_column(b);
  int row = 0;
  QGridLayout* grid = common_controls(b, column, adate1_, land_, {edits_[0], edits_[1], edits_[2]}, this, row);
  // common_controls does not return its widget, so it is taken from the grid's parent.
  QWidget* top = grid->parentWidget();
  QPushButton* receiver = model_button("AdvGlowButton1", top);
  QPushButton* antenna = model_button("AdvGlowButton5", top);
  // Edits 3 to 6 go after the common rows, in grid rows 4 to 7.
  for (std::size_t i = 3; i < 7; ++i) edits_[i]->setParent(top);
  add_row(grid, row, label_with_model_button("수신기 명", receiver, top), edits_[3]);
  add_row(grid, row, label_with_model_button("안테나 명", antenna, top), edits_[4]);
  add_row(grid, row, make_label("데이터 수신 간격(초)", top), edits_[5]);
  add_row(grid, row, make_label("안테나 높이(m)", top), edits_[6]);
  column->addLayout(apply_cancel_row(this, b, [this] { AdvGlowButton2Click(); }));
  connect(receiver, &QPushButton::clicked, this, [this] { chooseModel(ModelButton::Receiver); });
  connect(antenna, &QPushButton::clicked, this, [this] { chooseModel(ModelButton::Antenna); });

  // FormCreate: the date starts at today, the model fields at their design-time text.
  put(network_rtk_created(today));
}

// ---- TFi7 ------------------------------------------------------------------------------------

TFi7::TFi7(DiF7& record, DataModifiedFlag& data_modified, TDateTime today, ModelChooser choose_model, QWidget* owner)
    : RtkRecordDialog(QString::fromUtf8("단일기준국 RTK 위성측량 관측기록부"), record, data_modified,
                      std::move(choose_model), owner) {
  QWidget* b = body();
  for (int i = 0; i < 3; ++i) edits_[static_cast<std::size_t>(i)] = make_numbered_edit(i + 1, b);
  // The station edits get numbers 101 to 109: index 3 gives 101 and index 11 gives 109.
  for (int i = 3; i < 12; ++i) edits_[static_cast<std::size_t>(i)] = make_numbered_edit(101 + i - 3, b);
  QVBoxLayout* column = body_column(b);
  int common_rows = 0;
  // The returned row count is not needed further; each station box keeps its own counter.
  common_controls(b, column, adate1_, land_, {edits_[0], edits_[1], edits_[2]}, this, common_rows);

  // The base station's fields and the rover's, side by side.
  struct Station {
    const char* title;
    // With the point name the base station takes edits 3 to 7, leaving edit at 8, where the rover
    // begins; the rover's four edits 8 to 11 end at 12, the dialog's N.
    bool point_name;  // the base station's fields begin with its point name
    std::size_t first_edit;
    const char* receiver_button;
    const char* antenna_button;
    ModelButton receiver;
    ModelButton antenna;
  };
  const Station stations[] = {
      {"기준국", true, 3, "AdvGlowButton1", "AdvGlowButton5", ModelButton::Receiver, ModelButton::Antenna},
      {"이동국", false, 8, "AdvGlowButton6", "AdvGlowButton7", ModelButton::RoverReceiver, ModelButton::RoverAntenna},
  };
  auto* side_by_side = new QHBoxLayout;
  side_by_side->setSpacing(12);
  for (const Station& station : stations) {
    auto* box = new QGroupBox(QString::fromUtf8(station.title), b);
    QGridLayout* grid = form_grid(box);
    grid->setColumnMinimumWidth(1, 170);
    QPushButton* receiver = model_button(station.receiver_button, box);
    QPushButton* antenna = model_button(station.antenna_button, box);
    std::size_t edit = station.first_edit;
    int row = 0;
    if (station.point_name) add_row(grid, row, make_label("기준국 점명", box), edits_[edit++]);
    add_row(grid, row, label_with_model_button("수신기 명", receiver, box), edits_[edit++]);
    add_row(grid, row, label_with_model_button("안테나 명", antenna, box), edits_[edit++]);
    add_row(grid, row, make_label("안테나 높이(m)", box), edits_[edit++]);
    add_row(grid, row, make_label("데이터 수신 간격(초)", box), edits_[edit++]);
    // A stretching empty row below the last field keeps the rover's four rows at the top, level
    // with the base station's five.
    grid->setRowStretch(row, 1);
    // The edits this station just placed, from first_edit up to edit, are parented to its box.
    for (std::size_t i = station.first_edit; i < edit; ++i) edits_[i]->setParent(box);
    side_by_side->addWidget(box);
    // The button is captured by value, so each lambda keeps its own station's ModelButton after
    // the loop goes on.
    connect(receiver, &QPushButton::clicked, this, [this, button = station.receiver] { chooseModel(button); });
    connect(antenna, &QPushButton::clicked, this, [this, button = station.antenna] { chooseModel(button); });
  }
  column->addLayout(side_by_side);
  column->addLayout(apply_cancel_row(this, b, [this] { AdvGlowButton2Click(); }));

  // The defaults are put only after all twelve edits exist and are placed.
  put(single_base_rtk_created(today));
}

}  // namespace quorvi

/*
 * Lays out the receiver editor and the receiver chooser over one ReceiverEditor, which holds the
 * values and does all reading and writing. The widgets are only a view. Before each operation,
 * pull copies the edits and the list selection into the logic. Afterwards, push copies the logic's
 * fields, list lines and selection back. The list box is rebuilt only when the logic's list
 * revision differs from the one last shown, so a change of selection alone does not refill it.
 */
#include "dialogs/receiver_dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "dialogs/choice_list.h"
#include "dialogs/form_support.h"

namespace quorvi {
namespace {

// The order matches the logic's Fields index, so Edit12, the firmware field, sits at index 3
// between Edit9 and Edit10.
constexpr const char* kFieldNames[kReceiverFields] = {"Edit7", "Edit8", "Edit9", "Edit12", "Edit10"};
constexpr const char* kFieldLabels[kReceiverFields] = {"GNSS 수신기 제조사/모델", "GNSS 수신기 일련번호",
                                                       "안테나 제조사/모델", "펌웨어Ver.", "안테나 일련번호"};

// The list box under its label.
void receiver_list_column(QVBoxLayout* column, QWidget* b, QListWidget* list) {
  column->addWidget(make_label("GNSS 수신기 제조사/모델 선택 [ 수신기 일련번호 ]", b));
  // Stretch 1 gives the list all spare height in its column.
  column->addWidget(list, 1);
}

}  // namespace

ReceiverDialog::ReceiverDialog(const QString& title, Ui& ui, const ReceiverFiles& files, const ShownReceiver& shown,
                               bool editor, QWidget* owner)
    : DialogFrame(title, owner), logic_(ui, files, shown, editor) {
  QWidget* b = body();
  auto* list = new ChoiceList(b);
  ListBox1 = list;
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  // The editor's list is narrower because the field grid stands beside it.
  ListBox1->setMinimumSize(editor ? 330 : 380, 220);
  // Both dialogs create the edits here; each subclass places them or hides them.
  for (std::size_t i = 0; i < kReceiverFields; ++i) fields_[i] = make_edit(kFieldNames[i], b);
  // Only the editor has Edit11, which is why pull and push test it for null.
  if (editor) Edit11 = make_edit("Edit11", b);

  // Only the user's choice copies an entry into the edits, by a click (also on the line already
  // highlighted) or by moving the highlight with the keyboard or the mouse: the edits always show
  // the entry "수 정" and "선 택" work on. A selection made by the program (when the dialog opens)
  // leaves the values the window showed as they are.
  connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ListBox1Click(item); });
  // item(row) gives null for a row outside the list, and ListBox1Click ignores that.
  list->on_user_select = [this](int row) { ListBox1Click(ListBox1->item(row)); };
  // In the chooser, which only chooses, Enter on the list chooses the highlighted line.
  if (!editor) list->on_choose = [this] { AdvGlowButton5Click(); };

  // FormCreate.
  logic_.FormCreate();
  // shown_revision_ starts at the largest 64-bit value, so this first push fills the list box
  // unless the logic's revision happens to equal it.
  push();
}

void ReceiverDialog::FormShow() {
  // FormShow replaces the edits with the receiver the window shows and selects its line; push
  // displays both.
  logic_.FormShow();
  push();
}

void ReceiverDialog::done(int result) {
  // Accept, reject and "X" all pass through done, so the logic's list is cleared on every close.
  logic_.FormCloseQuery();
  DialogFrame::done(result);
}

void ReceiverDialog::ListBox1Click(QListWidgetItem* item) {
  if (item == nullptr) return;
  const int row = ListBox1->row(item);
  // row gives -1 for an item that does not belong to this list.
  if (row < 0) return;
  // The edits are pulled first, then ListBox1Click overwrites Fields with the clicked entry's
  // texts.
  pull();
  logic_.ListBox1Click(static_cast<std::size_t>(row));
  push();
}

void ReceiverDialog::AdvGlowButton5Click() {
  pull();
  // Choose returns false only in the chooser when no entry is selected; a failed save still
  // accepts, and its values stay in Unsaved().
  if (logic_.Choose()) accept();
}

void ReceiverDialog::pull() {
  for (std::size_t i = 0; i < kReceiverFields; ++i) logic_.Fields[i] = cp949_text(fields_[i]->text());
  if (Edit11) logic_.AntennaHeight = cp949_text(Edit11->text());
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  // Without a highlighted line the logic has no selection, so "수 정" and "삭 제" find no entry.
  if (selected.isEmpty()) logic_.Selection.reset();
  else logic_.Selection = static_cast<std::size_t>(ListBox1->row(selected.front()));
}

void ReceiverDialog::push() {
  for (std::size_t i = 0; i < kReceiverFields; ++i) fields_[i]->setText(qt_text(logic_.Fields[i]));
  if (Edit11) Edit11->setText(qt_text(logic_.AntennaHeight));
  // Comparing revisions skips rebuilding the list when an operation left it unchanged.
  if (shown_revision_ != logic_.ListRevision()) {
    shown_revision_ = logic_.ListRevision();
    ListBox1->clear();
    for (const std::string& line : logic_.ListBoxLines()) ListBox1->addItem(qt_text(line));
  }
  // The old highlight is cleared first, so only the logic's selection remains highlighted.
  ListBox1->clearSelection();
  // A selection beyond the current row count shows no highlight instead of pointing past the list.
  if (logic_.Selection && *logic_.Selection < static_cast<std::size_t>(ListBox1->count())) {
    ListBox1->setCurrentRow(static_cast<int>(*logic_.Selection), QItemSelectionModel::ClearAndSelect);
  } else {
    // Row -1 with Clear also removes the current item, so keyboard movement starts with nothing
    // chosen.
    ListBox1->setCurrentRow(-1, QItemSelectionModel::Clear);
  }
}

// ---- TFivrs ----------------------------------------------------------------------------------

TFivrs::TFivrs(Ui& ui, const ReceiverFiles& files, const ShownReceiver& shown, AntennaHeightSink antenna_height,
               QWidget* owner)
    : ReceiverDialog(QString::fromUtf8("수신기 정보"), ui, files, shown, true, owner),
      antenna_height_(std::move(antenna_height)) {
  QWidget* b = body();
  auto* outer = new QVBoxLayout(b);
  outer->setContentsMargins(14, 12, 14, 12);
  outer->setSpacing(10);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(14);
  outer->addLayout(columns);

  auto* left = new QVBoxLayout;
  receiver_list_column(left, b, ListBox1);
  columns->addLayout(left, 1);

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(6);
  int row = 0;
  for (std::size_t i = 0; i < kReceiverFields; ++i) {
    // Each field takes two rows, its label above its edit, both spanning the two columns. Five
    // fields fill rows 0 to 9; the height label goes in row 10, Edit11 and its button in row 11,
    // and the stretch in row 12.
    grid->addWidget(make_label(kFieldLabels[i], b), row++, 0, 1, 2);
    grid->addWidget(fields_[i], row++, 0, 1, 2);
    fields_[i]->setMinimumWidth(240);
  }
  grid->addWidget(make_label("안테나고", b), row++, 0, 1, 2);
  QPushButton* apply_height = make_button("AdvGlowButton7", "안테나고 적용", b);
  grid->addWidget(Edit11, row, 0);
  grid->addWidget(apply_height, row++, 1);
  // The empty stretch row keeps the fields packed at the top of the grid.
  grid->setRowStretch(row, 1);
  columns->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  QPushButton* add = make_button("AdvGlowButton2", "추 가", b);
  QPushButton* change = make_button("AdvGlowButton6", "수 정", b);
  QPushButton* remove = make_button("AdvGlowButton1", "삭 제", b);
  QPushButton* choose = make_button("AdvGlowButton5", "선 택", b);
  QPushButton* close = make_button("AdvGlowButton3", "닫 기", b);
  buttons->addWidget(add);
  buttons->addWidget(change);
  buttons->addWidget(remove);
  buttons->addStretch(1);
  buttons->addWidget(choose);
  buttons->addWidget(close);
  outer->addLayout(buttons);

  // Every list operation runs the same way: pull the edits, call the ReceiverEditor member, then
  // push the result back.
  auto run = [this](void (ReceiverEditor::*operation)()) {
    pull();
    (logic_.*operation)();
    push();
  };
  connect(add, &QPushButton::clicked, this, [run] { run(&ReceiverEditor::Add); });
  connect(change, &QPushButton::clicked, this, [run] { run(&ReceiverEditor::Change); });
  connect(remove, &QPushButton::clicked, this, [run] { run(&ReceiverEditor::Delete); });
  connect(apply_height, &QPushButton::clicked, this, [this] {
    // No push follows, because applying the height changes neither the edits nor the list.
    pull();
    logic_.ApplyAntennaHeight(antenna_height_);
  });
  connect(choose, &QPushButton::clicked, this, [this] { AdvGlowButton5Click(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- TFiRS -----------------------------------------------------------------------------------

TFiRS::TFiRS(Ui& ui, const ReceiverFiles& files, const ShownReceiver& shown, QWidget* owner)
    : ReceiverDialog(QString::fromUtf8("수신기 선택"), ui, files, shown, false, owner) {
  QWidget* b = body();
  auto* outer = new QVBoxLayout(b);
  outer->setContentsMargins(14, 12, 14, 12);
  outer->setSpacing(10);
  // The list column alone fills the chooser's body.
  receiver_list_column(outer, b, ListBox1);
  // The edits only carry the values between the window, the list and "선 택".
  for (QLineEdit* field : fields_) field->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* choose = make_button("AdvGlowButton5", "선 택", b);
  QPushButton* close = make_button("AdvGlowButton3", "닫 기", b);
  buttons->addWidget(choose);
  buttons->addWidget(close);
  outer->addLayout(buttons);
  connect(choose, &QPushButton::clicked, this, [this] { AdvGlowButton5Click(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The chooser is only a list: the keyboard starts in it.
  ListBox1->setFocus();
}

}  // namespace quorvi

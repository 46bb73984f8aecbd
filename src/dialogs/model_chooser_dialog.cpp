/*
 * A modal chooser with no owner that lists the receiver models. Both "선 택" and the list's choose
 * callback take the selected line, store its CP949 text and accept. choose_model_modally turns the
 * dialog's result into an optional text.
 */
#include "dialogs/model_chooser_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/choice_list.h"
#include "dialogs/form_support.h"
#include "dialogs/model_list.h"

namespace quorvi {

TFA::TFA() : DialogFrame(QString::fromUtf8("수신기/안테나 선택"), nullptr, Qt::WindowStaysOnTopHint) {
  QWidget* b = body();
  auto* column = new QVBoxLayout(b);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(10);
  auto* list = new ChoiceList(b);
  // Choosing from the list runs the same handler as the "선 택" button.
  list->on_choose = [this] { AdvGlowButton1Click(); };
  ListBox1 = list;
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows are added in the order of kReceiverModels, so row i maps back to model_text(i) on
  // choosing.
  for (std::size_t i = 0; i < kReceiverModels.size(); ++i) ListBox1->addItem(qt_text(model_text(i)));
  ListBox1->setMinimumWidth(260);
  // The height fits exactly four rows: four row heights, plus the frame on both sides, plus 4
  // pixels.
  ListBox1->setFixedHeight(ListBox1->sizeHintForRow(0) * 4 + 2 * ListBox1->frameWidth() + 4);
  column->addWidget(ListBox1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* choose = make_button("AdvGlowButton1", "선 택", b);
  QPushButton* cancel = make_button("AdvGlowButton2", "취 소", b);
  buttons->addWidget(choose);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  connect(choose, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFA::AdvGlowButton1Click() {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  // With nothing selected the dialog stays open and selected_ keeps its earlier value.
  if (selected.isEmpty()) return;
  selected_ = model_text(static_cast<std::size_t>(ListBox1->row(selected.front())));
  accept();
}

std::optional<std::string> choose_model_modally() {
  TFA chooser;
  // Any other result, such as "취 소" or "X", gives no text.
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.SelectedText();
}

}  // namespace quorvi

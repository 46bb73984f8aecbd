/*
 * Reports only the selection changes that come from the user's keys and mouse. It compares the
 * selected row before and after Qt's own handling, and it sends Enter or Return to on_choose
 * instead.
 */
#include "dialogs/choice_list.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quorvi {

int ChoiceList::SelectedRow() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.front());
}

// Reports only a new row that is not negative: moving from row 2 to row 5 reports 5, while
// pressing the line already selected or clearing the selection reports nothing.
template <class Handle>
void ChoiceList::ByUser(Handle&& handle) {
  const int before = SelectedRow();
  handle();
  const int after = SelectedRow();
  if (after >= 0 && after != before && on_user_select) on_user_select(after);
}

void ChoiceList::keyPressEvent(QKeyEvent* event) {
  // Without on_choose, Enter goes to the list's normal handling.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && on_choose) {
    event->accept();
    on_choose();
    return;
  }
  ByUser([&] { QListWidget::keyPressEvent(event); });
}

void ChoiceList::mousePressEvent(QMouseEvent* event) {
  ByUser([&] { QListWidget::mousePressEvent(event); });
}

void ChoiceList::mouseMoveEvent(QMouseEvent* event) {
  ByUser([&] { QListWidget::mouseMoveEvent(event); });
}

}  // namespace quorvi

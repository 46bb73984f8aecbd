// The list box of the dialogs that choose a line (the receiver editor and chooser, the model
// chooser). It tells the user's own choices apart from the program's: a line the user highlights
// with the keyboard, or by pressing or dragging the mouse onto it, is reported; a line the program
// selects is not. Enter or Return on the list is reported as the dialog's "선 택".
#pragma once

#include <QListWidget>
#include <functional>

class QKeyEvent;
class QMouseEvent;

namespace quorvi {

class ChoiceList final : public QListWidget {
 public:
  explicit ChoiceList(QWidget* parent) : QListWidget(parent) {}

  std::function<void(int row)> on_user_select;  // the user highlighted this line
  std::function<void()> on_choose;               // Enter or Return: choose as "선 택" does

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int SelectedRow() const;
  template <class Handle>
  void ByUser(Handle&& handle);
};

}  // namespace quorvi

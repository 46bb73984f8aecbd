// Driving the forms offscreen as a user would: controls found by their object names, buttons
// clicked, text typed, list lines clicked with the mouse. Never exec(): a test shows the dialog
// and reads its result() after the click that ends it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <string>

#include "dialogs/form_support.h"
#include "platform/codepage.h"

namespace quorvi::test {

// The control of that name and kind; fails the test when there is none.
template <class T>
T* control(const QWidget& dialog, const char* name) {
  T* found = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << "no control " << name;
  return found;
}

inline void click(const QWidget& dialog, const char* name) {
  if (auto* button = control<QAbstractButton>(dialog, name)) button->click();
}

// Types UTF-8 text into an edit, replacing what it held.
inline void type(const QWidget& dialog, const char* name, const char* utf8) {
  if (auto* edit = control<QLineEdit>(dialog, name)) edit->setText(QString::fromUtf8(utf8));
}

// An edit's text as CP949, and the same for a UTF-8 literal.
inline std::string text_of(const QWidget& dialog, const char* name) {
  auto* edit = control<QLineEdit>(dialog, name);
  return edit ? cp949_text(edit->text()) : std::string("<none>");
}

inline QDate date_of(const QWidget& dialog, const char* name) {
  auto* edit = control<QDateEdit>(dialog, name);
  return edit ? edit->date() : QDate();
}

// A mouse click on line `row` of a list box, as the user makes it (press and release).
inline void click_line(QListWidget* list, int row) {
  ASSERT_NE(list, nullptr);
  ASSERT_LT(row, list->count());
  QWidget* viewport = list->viewport();
  const QPointF at = list->visualItemRect(list->item(row)).center();
  const QPointF global = viewport->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
}

// A key pressed and released on a control, as the keyboard delivers it to the focused widget.
inline void press_key(QWidget* widget, Qt::Key key) {
  ASSERT_NE(widget, nullptr);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

inline std::vector<std::string> lines_of(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(cp949_text(list->item(i)->text()));
  return lines;
}

// True when the dialog was ended with that result and is no longer shown.
inline bool ended_with(const QDialog& dialog, QDialog::DialogCode code) {
  return !dialog.isVisible() && dialog.result() == code;
}

}  // namespace quorvi::test

// What the forms share to build their controls and to cross between widgets and the logic's plain
// values: CP949 text meets QString and day numbers meet QDate only here.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "platform/datetime.h"

class QDateEdit;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace quorvi {

// CP949 text for a widget, and a widget's text as CP949 (a character CP949 lacks becomes "?").
QString qt_text(std::string_view cp949_text);
std::string cp949_text(const QString& text);

// The day a picker shows for a day number, and the whole day number of a picked day.
QDate qt_date(TDateTime day);
TDateTime day_number(const QDate& date);

// Controls with their object names (the names the program and the tests find them by); captions
// are UTF-8 literals.
QDateEdit* make_date_edit(const char* name, QWidget* parent);
QLineEdit* make_edit(const char* name, QWidget* parent);
// The edit "Edit" + number.
QLineEdit* make_numbered_edit(int number, QWidget* parent);
QPushButton* make_button(const char* name, const char* caption, QWidget* parent);
QRadioButton* make_radio(const char* name, const char* caption, QWidget* parent);
QLabel* make_label(const char* caption, QWidget* parent);

// The header dialogs' closing row: "적 용" (AdvGlowButton2) runs apply, "취 소" (AdvGlowButton3)
// rejects the dialog; both at the right end.
QHBoxLayout* apply_cancel_row(QDialog* dialog, QWidget* parent, const std::function<void()>& apply);

}  // namespace quorvi

/*
 * Converts between the logic's CP949 strings and day numbers and Qt's QString and QDate, and
 * builds the forms' controls with the object names they are found by. Each make_ function creates
 * its widget under the given parent, which then owns it. apply_cancel_row builds its two buttons
 * the same way but returns a layout with no parent, which the caller must add to a layout of its
 * own.
 */
#include "dialogs/form_support.h"

#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/korean_calendar.h"
#include "platform/codepage.h"

namespace quorvi {

QString qt_text(std::string_view cp949_text) { return QString::fromStdU16String(to_utf16(cp949_text)); }

std::string cp949_text(const QString& text) { return from_utf16(text.toStdU16String()); }

QDate qt_date(TDateTime day) {
  // The year, month and day come from decode_date_time; a combination Qt rejects gives an invalid
  // QDate.
  const DateTimeParts parts = decode_date_time(day);
  return QDate(parts.year, parts.month, parts.day);
}

TDateTime day_number(const QDate& date) {
  // An invalid date, such as a cleared picker, becomes day 0, and so does a date encode_date
  // refuses.
  if (!date.isValid()) return 0;
  return encode_date(date.year(), date.month(), date.day()).value_or(0);
}

QDateEdit* make_date_edit(const char* name, QWidget* parent) {
  auto* edit = new QDateEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setCalendarPopup(true);
  edit->setCalendarWidget(new KoreanCalendar(edit));
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  // Limits picking to years 100 through 9999, so the four-digit "yyyy" field can show every year
  // that can be picked.
  edit->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
  edit->setMinimumWidth(130);
  return edit;
}

QLineEdit* make_edit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QLineEdit* make_numbered_edit(int number, QWidget* parent) {
  // For number 7 the name is "Edit7"; the temporary string lives until the call returns, so c_str
  // stays valid inside make_edit.
  return make_edit(("Edit" + std::to_string(number)).c_str(), parent);
}

QPushButton* make_button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  // An auto-default button in a dialog becomes the default when it has focus, so Enter would press
  // it; turning this off keeps Enter from clicking buttons.
  button->setAutoDefault(false);
  return button;
}

QRadioButton* make_radio(const char* name, const char* caption, QWidget* parent) {
  auto* radio = new QRadioButton(QString::fromUtf8(caption), parent);
  radio->setObjectName(QString::fromLatin1(name));
  return radio;
}

QLabel* make_label(const char* caption, QWidget* parent) { return new QLabel(QString::fromUtf8(caption), parent); }

QHBoxLayout* apply_cancel_row(QDialog* dialog, QWidget* parent, const std::function<void()>& apply) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QPushButton* apply_button = make_button("AdvGlowButton2", "적 용", parent);
  QPushButton* cancel = make_button("AdvGlowButton3", "취 소", parent);
  row->addWidget(apply_button);
  row->addWidget(cancel);
  // With the dialog as context, the connection ends when the dialog is destroyed; apply alone
  // decides whether the dialog closes.
  QObject::connect(apply_button, &QPushButton::clicked, dialog, apply);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

}  // namespace quorvi

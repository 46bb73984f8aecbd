/*
 * Runs each dialog modally as a local object: it is built with its record, data_modified and
 * owner, optionally given a preset date, executed, and its acceptance returned. CurrentDateTime
 * turns the local clock into a day number for the dialogs' date pickers. The receiver dialogs also
 * copy back the values left unsaved.
 */
#include "main/qt_dialog_runner.h"

#include <QDateTime>

#include "dialogs/dialogs.h"

namespace quorvi {

TDateTime CurrentDateTime() {
  const QDateTime now = QDateTime::currentDateTime();
  DateTimeParts parts;
  parts.year = now.date().year();
  parts.month = now.date().month();
  parts.day = now.date().day();
  parts.hour = now.time().hour();
  parts.minute = now.time().minute();
  parts.second = now.time().second();
  parts.millisecond = now.time().msec();
  // Every field of the local time down to milliseconds goes through encode_date_time; if encoding
  // fails, the dialogs get 0.0.
  return encode_date_time(parts).value_or(0.0);
}

bool QtDialogRunner::RunFi4(DiF4& record, int& data_modified, std::optional<TDateTime> preset) {
  TFi4 dialog(record, data_modified, CurrentDateTime(), owner_);
  // The preset is applied after construction and before exec, so it replaces the date the dialog
  // set up from now.
  if (preset) dialog.PresetSurveyDate(*preset);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialogRunner::RunFi6(DiF6& record, int& data_modified, std::optional<TDateTime> preset) {
  // choose_model_modally is handed on unchanged to the dialogs that pick models.
  TFi6 dialog(record, data_modified, CurrentDateTime(), choose_model_modally, owner_);
  if (preset) dialog.PresetDate(*preset);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialogRunner::RunFi7(DiF7& record, int& data_modified, std::optional<TDateTime> preset) {
  TFi7 dialog(record, data_modified, CurrentDateTime(), choose_model_modally, owner_);
  if (preset) dialog.PresetDate(*preset);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialogRunner::RunFi14(DiF14& record, int& data_modified) {
  TFi14 dialog(record, data_modified, owner_);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialogRunner::RunFivrs(const ReceiverFiles& files, const ShownReceiver& shown,
                              const std::function<void(const std::string&)>& set_antenna_height,
                              UnsavedReceiverValues& unsaved) {
  TFivrs dialog(ui_, files, shown, set_antenna_height, owner_);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The unsaved values are copied whether the dialog was accepted or cancelled.
  unsaved = dialog.Unsaved();
  return ok;
}

bool QtDialogRunner::RunFiRS(const ReceiverFiles& files, const ShownReceiver& shown, UnsavedReceiverValues& unsaved) {
  TFiRS dialog(ui_, files, shown, owner_);
  const bool ok = dialog.exec() == QDialog::Accepted;
  unsaved = dialog.Unsaved();
  return ok;
}

void QtDialogRunner::RunFAbout() {
  TFAbout dialog(ui_, program_dir_, owner_);
  // The about dialog has no result to report.
  dialog.exec();
}

}  // namespace quorvi

// The desktop implementation of the program's Ui: Qt message boxes and file dialogs, the print
// dialog on the program's one printer, and the desktop's opening of a document.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"

class QWidget;

namespace quorvi {

class TQPrinterDevice;

// The program's title: the caption of the plain message dialog and the application's name.
QString ProgramTitle();

// A filter of "description|pattern|description|pattern…" pairs as Qt name filters. Each pattern
// (several may be joined by ';') is also accepted in lower case, so "측정 파일(*.ELT)|*.ELT" gives
// "측정 파일(*.ELT) (*.ELT *.elt)". A description without its pattern is dropped.
QStringList QtNameFilters(std::string_view filter);

// The chosen path with ".ext" appended when its file name has no extension; unchanged when the
// extension is empty or the name already has one. Save dialogs only: an open dialog returns the
// chosen file as it is.
std::filesystem::path WithDefaultExtension(const std::filesystem::path& path, std::string_view extension);

class QtUi final : public Ui {
 public:
  // printer: the program's printer, shared with the prints (may be null: no printer setup). Its
  // QPrinter is asked for at each setup: the device may have replaced it after a failed job.
  explicit QtUi(TQPrinterDevice* printer = nullptr);

  // The window the dialogs belong to (the main window once it exists).
  void SetParent(QWidget* parent) { parent_ = parent; }

  void message_box(std::string_view caption, std::string_view text) override;
  bool ask_yes_no(std::string_view caption, std::string_view text) override;
  Answer ask_yes_no_cancel(std::string_view caption, std::string_view text) override;
  void show_message(std::string_view text) override;
  std::optional<std::filesystem::path> open_file_dialog(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> show_save_dialog(const FileDialogRequest& request) override;
  bool printer_setup_dialog() override;
  bool open_document(const std::filesystem::path& path) override;

 private:
  std::optional<std::filesystem::path> FileDialog(const FileDialogRequest& request, bool save);

  TQPrinterDevice* printer_;
  QWidget* parent_ = nullptr;
};

}  // namespace quorvi

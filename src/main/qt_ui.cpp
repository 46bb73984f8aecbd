/*
 * Implements the program's Ui with Qt. Each message method builds a QMessageBox on the stack,
 * parented to parent_, and runs it modally. Both file dialogs go through FileDialog, which turns
 * the program's '|'-separated filter into Qt name filters and, for saves only, adds the default
 * extension. Texts from the program pass through qt_text, and fixed captions are UTF-8 literals.
 */
#include "main/qt_ui.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>

#include "main/korean_file_list.h"
#include "main/qt_text.h"
#include "view/print_device.h"

namespace quorvi {

QString ProgramTitle() { return Utf8("Quorvi 성과관리"); }

QStringList QtNameFilters(std::string_view filter) {
  const QStringList parts = qt_text(filter).split(QLatin1Char('|'));
  QStringList out;
  // Parts alternate description and pattern, and i + 1 < size drops a trailing description.
  // Example: "A|*.X;*.y|B" uses only A, giving "A (*.X *.x *.y)", because the lower case of *.y is
  // already present.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& raw : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString pattern = raw.trimmed();
      if (pattern.isEmpty()) continue;
      if (!patterns.contains(pattern)) patterns << pattern;
      const QString lower = pattern.toLower();
      if (!patterns.contains(lower)) patterns << lower;
    }
    // A pair whose patterns are all blank yields no filter at all.
    if (patterns.isEmpty()) continue;
    out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

std::filesystem::path WithDefaultExtension(const std::filesystem::path& path, std::string_view extension) {
  // For example, "out" with "ELT" becomes "out.ELT", while "out.txt" and an empty path come back
  // unchanged.
  if (extension.empty() || path.empty() || path.has_extension()) return path;
  std::filesystem::path out = path;
  out += ".";
  out += std::string(extension);
  return out;
}

QtUi::QtUi(TQPrinterDevice* printer) : printer_(printer) {}

namespace {

void Topmost(QMessageBox& box) {
  box.setWindowModality(Qt::ApplicationModal);
  // The stay-on-top hint is OR-ed into the current flags, because setWindowFlags replaces them
  // all.
  box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
}

}  // namespace

void QtUi::message_box(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, qt_text(caption), qt_text(text), QMessageBox::Ok, parent_);
  Topmost(box);
  box.exec();
}

bool QtUi::ask_yes_no(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Question, qt_text(caption), qt_text(text), QMessageBox::Yes | QMessageBox::No, parent_);
  // No is the default, so Enter alone never confirms.
  box.setDefaultButton(QMessageBox::No);
  Topmost(box);
  return box.exec() == QMessageBox::Yes;
}

Ui::Answer QtUi::ask_yes_no_cancel(std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Question, qt_text(caption), qt_text(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  // The question names its buttons: they carry those names whatever translation is loaded.
  box.button(QMessageBox::Yes)->setText(Utf8("예(&Y)"));
  box.button(QMessageBox::No)->setText(Utf8("아니요(&N)"));
  box.button(QMessageBox::Cancel)->setText(Utf8("취소"));
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  Topmost(box);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any other result, including Escape or closing the box, counts as Cancel.
    default: return Answer::Cancel;
  }
}

void QtUi::show_message(std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), qt_text(text), QMessageBox::Ok, parent_);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

std::optional<std::filesystem::path> QtUi::FileDialog(const FileDialogRequest& request, bool save) {
  QFileDialog dialog(parent_);
  UseKoreanFileList(dialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = QtNameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filter_index is 1-based, and an index out of range selects the first filter. With 3 filters,
    // both 0 and 5 give filters[0].
    const qsizetype index = request.filter_index - 1;
    dialog.selectNameFilter(filters[index >= 0 && index < filters.size() ? index : 0]);
  }
  // Only a name to save under takes the default extension: an open dialog returns the file the
  // user chose, as it is called ("data" is not "data.ELT").
  if (save && !request.default_extension.empty()) dialog.setDefaultSuffix(qt_text(request.default_extension));
  if (!request.initial_dir.empty()) dialog.setDirectory(QString::fromStdString(request.initial_dir.string()));
  if (save && !request.initial_name.empty()) dialog.selectFile(QString::fromStdString(request.initial_name.string()));
  // The replace is confirmed by Ui::save_file_dialog, the same way for every save.
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  // An accepted dialog with no selection is treated as cancelled.
  if (chosen.isEmpty()) return std::nullopt;
  const std::filesystem::path path(chosen.front().toStdString());
  // WithDefaultExtension adds the extension only when the returned name still has none, so a name
  // Qt already suffixed stays as it is.
  return save ? WithDefaultExtension(path, request.default_extension) : path;
}

std::optional<std::filesystem::path> QtUi::open_file_dialog(const FileDialogRequest& request) {
  return FileDialog(request, false);
}

std::optional<std::filesystem::path> QtUi::show_save_dialog(const FileDialogRequest& request) {
  return FileDialog(request, true);
}

bool QtUi::printer_setup_dialog() {
  // Without a printer device there is nothing to set up, and this is reported as not accepted.
  if (printer_ == nullptr) return false;
  QPrintDialog dialog(&printer_->PrinterForSetup(), parent_);
  // A setup, not a print: the dialog only keeps the printer, paper and output the prints then use,
  // so it is named for that and its button says what it does. The pages are the print's own to
  // choose: no page range here.
  dialog.setWindowTitle(Utf8("프린터 설정"));
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  // Each button box of the dialog is searched, and any that has no Ok button is skipped.
  for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(Utf8("확인"));
  }
  // True only when the user accepted the dialog; the choices then stay in the device's QPrinter.
  return dialog.exec() == QDialog::Accepted;
}

bool QtUi::open_document(const std::filesystem::path& path) {
  // The path is handed to the desktop as a local-file URL. The result says whether the desktop
  // could open it.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

}  // namespace quorvi

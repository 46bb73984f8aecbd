/*
 * Each override first appends a Record of its kind and only then takes its answer from the front
 * of its own queue, so a call answered by default still shows in records. With its queue empty,
 * open_document answers true, while ask_yes_no, ask_yes_no_cancel, the two file dialogs and
 * printer_setup_dialog return false, Cancel, no path or false. message_box and show_message take
 * no answers. of_kind and last_text only read records and change nothing.
 */
#include "support/scripted_ui.h"

namespace quorvi {

void ScriptedUi::message_box(std::string_view caption, std::string_view text) {
  records.push_back({Kind::MessageBox, std::string(caption), std::string(text)});
  // The callback gets the record already stored, so records includes the call it is told about.
  if (on_message_box) on_message_box(records.back());
}

bool ScriptedUi::ask_yes_no(std::string_view caption, std::string_view text) {
  records.push_back({Kind::Question, std::string(caption), std::string(text)});
  if (yes_no_answers.empty()) return false;
  const bool yes = yes_no_answers.front();
  yes_no_answers.pop_front();
  return yes;
}

Ui::Answer ScriptedUi::ask_yes_no_cancel(std::string_view caption, std::string_view text) {
  records.push_back({Kind::Question, std::string(caption), std::string(text)});
  if (yes_no_cancel_answers.empty()) return Answer::Cancel;
  const Answer answer = yes_no_cancel_answers.front();
  yes_no_cancel_answers.pop_front();
  return answer;
}

void ScriptedUi::show_message(std::string_view text) {
  records.push_back({Kind::PlainMessage, std::string(), std::string(text)});
}

std::optional<std::filesystem::path> ScriptedUi::open_file_dialog(const FileDialogRequest& request) {
  records.push_back({Kind::OpenFile, std::string(), request.filter});
  // The whole request is kept as well, since the record holds only its filter.
  file_requests.push_back(request);
  if (open_file_answers.empty()) return std::nullopt;
  auto answer = open_file_answers.front();
  open_file_answers.pop_front();
  return answer;
}

std::optional<std::filesystem::path> ScriptedUi::show_save_dialog(const FileDialogRequest& request) {
  records.push_back({Kind::SaveFile, std::string(), request.filter});
  file_requests.push_back(request);
  if (save_file_answers.empty()) return std::nullopt;
  auto answer = save_file_answers.front();
  save_file_answers.pop_front();
  return answer;
}

bool ScriptedUi::printer_setup_dialog() {
  records.push_back({Kind::PrinterSetup, std::string(), std::string()});
  if (printer_setup_answers.empty()) return false;
  const bool ok = printer_setup_answers.front();
  printer_setup_answers.pop_front();
  return ok;
}

bool ScriptedUi::open_document(const std::filesystem::path& path) {
  records.push_back({Kind::OpenDocument, std::string(), path.string()});
  // Unlike the other queued calls, an empty queue here means success.
  if (open_document_answers.empty()) return true;
  const bool opened = open_document_answers.front();
  open_document_answers.pop_front();
  return opened;
}

std::vector<ScriptedUi::Record> ScriptedUi::of_kind(Kind kind) const {
  std::vector<Record> out;
  for (const Record& r : records) {
    // Matching records are copied in the order the calls were made.
    if (r.kind == kind) out.push_back(r);
  }
  return out;
}

// An empty string when no call has been recorded.
std::string ScriptedUi::last_text() const { return records.empty() ? std::string() : records.back().text; }

}  // namespace quorvi

// A scripted Ui for tests: answers come from queues filled beforehand, every call is recorded.
// With an empty queue a question is answered No, a file dialog is cancelled and the printer setup
// is cancelled, so a forgotten script never proceeds silently.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace quorvi {

class ScriptedUi final : public Ui {
 public:
  enum class Kind { MessageBox, Question, PlainMessage, OpenFile, SaveFile, PrinterSetup, OpenDocument };

  // One recorded call. caption is empty for the plain message and the dialogs; for file dialogs
  // text holds the request's filter, for an opened document its path.
  struct Record {
    Kind kind;
    std::string caption;
    std::string text;
  };

  // Scripted answers, taken front first.
  std::deque<bool> yes_no_answers;
  // For the questions with 취소; with an empty queue they are cancelled.
  std::deque<Answer> yes_no_cancel_answers;
  std::deque<std::optional<std::filesystem::path>> open_file_answers;
  std::deque<std::optional<std::filesystem::path>> save_file_answers;
  std::deque<bool> printer_setup_answers;
  // Whether the desktop opens a document; with an empty queue it does.
  std::deque<bool> open_document_answers;

  std::vector<Record> records;
  // Called as each message box comes up, for a test that looks at the window behind it.
  std::function<void(const Record&)> on_message_box;
  std::vector<FileDialogRequest> file_requests;

  void message_box(std::string_view caption, std::string_view text) override;
  bool ask_yes_no(std::string_view caption, std::string_view text) override;
  // Recorded as a Question too.
  Answer ask_yes_no_cancel(std::string_view caption, std::string_view text) override;
  void show_message(std::string_view text) override;
  std::optional<std::filesystem::path> open_file_dialog(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> show_save_dialog(const FileDialogRequest& request) override;
  bool printer_setup_dialog() override;
  bool open_document(const std::filesystem::path& path) override;

  // Records of one kind, in call order.
  std::vector<Record> of_kind(Kind kind) const;
  // The text of the last recorded call (empty when nothing was recorded).
  std::string last_text() const;
};

}  // namespace quorvi

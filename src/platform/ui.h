// What the program asks of the desktop: message boxes, Yes/No questions, the plain message dialog,
// file dialogs, the printer setup and opening a document. Whoever shows messages receives a Ui by reference; there is
// no process-wide instance. The desktop implementation lives with the windows; tests use
// ScriptedUi (tests/support/scripted_ui.h), which the program never links.
//
// Every text that crosses this interface (captions, messages, filters) is CP949 bytes, like all
// texts of the program; paths are filesystem paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvi {

// The two captions of the program's message boxes: "주의" for warnings and failures, "확인" for
// confirmations. Their CP949 bytes:
std::string caption_text(bool warning);
inline std::string warning_caption() { return caption_text(true); }
inline std::string confirmation_caption() { return caption_text(false); }

// A file dialog request. filter is "description|pattern" pairs joined by '|'
// ("지적 데이터 파일(*.ZQJ)|*.ZQJ"), filter_index 1-based; default_extension without the dot
// (empty: none) is appended to a name typed into a save dialog that has no extension (an open
// dialog returns the file chosen, as it is called).
struct FileDialogRequest {
  std::string filter;
  int filter_index = 1;
  std::string default_extension;
  std::filesystem::path initial_dir;   // empty: the dialog's own choice
  std::filesystem::path initial_name;  // save dialogs: the file name proposed (empty: none)
};

// Why a name chosen to save under cannot be used (CP949, naming the path): a folder, or anything
// else that is no file (a FIFO, a device); empty when a file may be saved there.
std::string save_target_refusal(const std::filesystem::path& path);

class Ui {
 public:
  // The answer to a question the user may step back from.
  enum class Answer { Yes, No, Cancel };

  virtual ~Ui() = default;

  // A topmost, task-modal message box with one OK button.
  virtual void message_box(std::string_view caption, std::string_view text) = 0;
  // A topmost, task-modal Yes/No question; true only when the answer is Yes.
  virtual bool ask_yes_no(std::string_view caption, std::string_view text) = 0;
  // A topmost, task-modal question with the buttons 예, 아니요 and 취소, where both Yes and No go on
  // with the command and Cancel steps back from it; closing the box is Cancel.
  virtual Answer ask_yes_no_cancel(std::string_view caption, std::string_view text) = 0;
  // The plain message dialog (program title as caption, OK button).
  virtual void show_message(std::string_view text) = 0;

  // The chosen path, or none when cancelled.
  virtual std::optional<std::filesystem::path> open_file_dialog(const FileDialogRequest& request) = 0;
  // The save dialog of every save, and the one place that confirms a replace: the desktop's dialog
  // (show_save_dialog) until the user cancels or chooses a name the save may use. A name that is no
  // file (save_target_refusal) is refused with its reason; a file that exists is replaced only on
  // Yes to "…이(가) 이미 존재합니다. 바꾸시겠습니까?": no save of the program replaces a file
  // unasked. Either way the dialog shows again where the user was. A link whose target is missing replaces nothing: the save
  // makes the file it points to, so nothing is asked.
  std::optional<std::filesystem::path> save_file_dialog(FileDialogRequest request);
  // The desktop's save dialog alone; it never asks before a replace itself.
  virtual std::optional<std::filesystem::path> show_save_dialog(const FileDialogRequest& request) = 0;
  // The printer setup dialog; true when confirmed.
  virtual bool printer_setup_dialog() = 0;
  // Hands a file to the desktop to open with its usual program (the user manual); false when the
  // desktop has no way to open it (the caller then says so). What the program it starts makes of
  // the file is that program's to report; the caller does not wait for it.
  virtual bool open_document(const std::filesystem::path& path) = 0;

  // Shortcuts for the two usual captions.
  void warn(std::string_view text) { message_box(warning_caption(), text); }
  void confirm(std::string_view text) { message_box(confirmation_caption(), text); }
};

}  // namespace quorvi

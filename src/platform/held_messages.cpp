/*
 * Message boxes and plain messages are queued in held_ while the hold count in holds_ is above
 * zero, and passed to desktop_ once release brings it back to zero. Questions, dialogs and opening
 * a document first flush the queue, then ask desktop_.
 */
#include "platform/held_messages.h"

#include <utility>

namespace quorvi {

void HeldMessages::release() {
  // A release without a matching hold is ignored, so the count never goes below zero.
  if (holds_ == 0) return;
  if (--holds_ == 0) show_held();
}

void HeldMessages::show_held() {
  // Taken out first: a message shown here may run a command that holds and shows again.
  std::vector<Held> held = std::exchange(held_, {});
  // Each held entry goes to the desktop call that matches its kind.
  for (const Held& m : held) {
    if (m.box) {
      desktop_.message_box(m.caption, m.text);
    } else {
      desktop_.show_message(m.text);
    }
  }
}

void HeldMessages::message_box(std::string_view caption, std::string_view text) {
  if (holds_ > 0) {
    held_.push_back({true, std::string(caption), std::string(text)});
    return;
  }
  desktop_.message_box(caption, text);
}

void HeldMessages::show_message(std::string_view text) {
  if (holds_ > 0) {
    held_.push_back({false, {}, std::string(text)});
    return;
  }
  desktop_.show_message(text);
}

bool HeldMessages::ask_yes_no(std::string_view caption, std::string_view text) {
  // The queue is flushed even while holds remain; messages arriving after the answer are still
  // held until the last release.
  show_held();
  return desktop_.ask_yes_no(caption, text);
}

Ui::Answer HeldMessages::ask_yes_no_cancel(std::string_view caption, std::string_view text) {
  show_held();
  return desktop_.ask_yes_no_cancel(caption, text);
}

std::optional<std::filesystem::path> HeldMessages::open_file_dialog(const FileDialogRequest& request) {
  show_held();
  return desktop_.open_file_dialog(request);
}

std::optional<std::filesystem::path> HeldMessages::show_save_dialog(const FileDialogRequest& request) {
  show_held();
  return desktop_.show_save_dialog(request);
}

bool HeldMessages::printer_setup_dialog() {
  show_held();
  return desktop_.printer_setup_dialog();
}

bool HeldMessages::open_document(const std::filesystem::path& path) {
  show_held();
  return desktop_.open_document(path);
}

}  // namespace quorvi

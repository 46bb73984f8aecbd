// The messages of a long command, held until its wait panel is gone. A command that shows
// "잠시 기다려 주세요!" hides its work behind the panel while it runs; a message box that came up
// then would stand over the panel, with the grid or drawing it speaks of hidden behind it, for as
// long as the user reads it. While held, message boxes and plain messages wait, in order, and are
// shown when the last hold is released. Questions, file dialogs and the printer setup need an
// answer at once: they first show the messages held before them, so the user meets everything in
// the order it came.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace quorvi {

class HeldMessages final : public Ui {
 public:
  // desktop: where the messages go in the end; not owned.
  explicit HeldMessages(Ui& desktop) : desktop_(desktop) {}

  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  // Holds from now on; holds nest.
  void hold() { ++holds_; }
  // Ends one hold; the last one shows what was held.
  void release();

  void message_box(std::string_view caption, std::string_view text) override;
  bool ask_yes_no(std::string_view caption, std::string_view text) override;
  Answer ask_yes_no_cancel(std::string_view caption, std::string_view text) override;
  void show_message(std::string_view text) override;
  std::optional<std::filesystem::path> open_file_dialog(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> show_save_dialog(const FileDialogRequest& request) override;
  bool printer_setup_dialog() override;
  bool open_document(const std::filesystem::path& path) override;

 private:
  struct Held {
    bool box;  // a message box with its caption, else a plain message
    std::string caption;
    std::string text;
  };
  // Shows the held messages in order.
  void show_held();

  Ui& desktop_;
  int holds_ = 0;
  std::vector<Held> held_;
};

// Holds the messages of ui for the lifetime of the guard; ends the hold on every way out.
class MessageHold {
 public:
  explicit MessageHold(HeldMessages& messages) : messages_(messages) { messages_.hold(); }
  ~MessageHold() { messages_.release(); }

  MessageHold(const MessageHold&) = delete;
  MessageHold& operator=(const MessageHold&) = delete;

 private:
  HeldMessages& messages_;
};

}  // namespace quorvi

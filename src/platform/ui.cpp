/*
 * Gives the CP949 captions of the message boxes and runs the save dialog as a loop. Each name the
 * desktop dialog returns is checked by save_target_refusal: a folder or other non-file is warned
 * about, a free name is returned, and an existing file is asked about. A refused or declined name
 * shows the dialog again; only a cancel or an accepted name ends the loop.
 */
#include "platform/ui.h"

#include <system_error>

#include "platform/codepage.h"

namespace quorvi {

namespace fs = std::filesystem;

std::string caption_text(bool warning) { return cp949(warning ? "주의" : "확인"); }

std::string save_target_refusal(const fs::path& path) {
  std::error_code ec;
  // Through links: a link to a folder is a folder to the save.
  const fs::file_status status = fs::status(path, ec);
  // An unreadable status, a missing target or a regular file refuses nothing; the empty text means
  // the save may go ahead.
  if (ec || status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) return {};
  const std::string shown = from_utf8(path.string());
  if (status.type() == fs::file_type::directory) {
    return shown + cp949("\n\n같은 이름의 폴더가 있어 파일로 저장할 수 없습니다.\n다른 파일 이름을 정해 주세요.");
  }
  return shown + cp949("\n\n파일이 아닌 것(장치, FIFO 등)이 있어 저장할 수 없습니다.\n다른 파일 이름을 정해 주세요.");
}

std::optional<fs::path> Ui::save_file_dialog(FileDialogRequest request) {
  for (;;) {
    const std::optional<fs::path> chosen = show_save_dialog(request);
    if (!chosen) return std::nullopt;
    const std::string refusal = save_target_refusal(*chosen);
    std::error_code ec;
    if (!refusal.empty()) {
      warn(refusal);
    } else if (!fs::exists(fs::status(*chosen, ec))) {
      // fs::exists is false for a status that failed or found nothing, a link to a missing target
      // included, so no replace is asked.
      return chosen;
    } else if (ask_yes_no(warning_caption(), from_utf8(chosen->filename().string()) +
                                                 cp949("이(가) 이미 존재합니다.\n바꾸시겠습니까?"))) {
      return chosen;
    }
    // Not used: the dialog again, where the user was.
    if (chosen->has_parent_path()) request.initial_dir = chosen->parent_path();
    request.initial_name = chosen->filename();
  }
}

}  // namespace quorvi

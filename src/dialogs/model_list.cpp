/*
 * Gives a model's CP949 text by index, the default model and the manual's path.
 */
#include "dialogs/model_list.h"

#include "platform/codepage.h"

namespace quorvi {

// An index past the list gives an empty string.
std::string model_text(std::size_t i) { return i < kReceiverModels.size() ? cp949(kReceiverModels[i]) : std::string(); }

std::string default_model_text() { return model_text(1); }

std::filesystem::path manual_path(const std::filesystem::path& program_dir) {
  return program_dir / std::string(kManualFileName);
}

}  // namespace quorvi

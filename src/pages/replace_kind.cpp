#include "pages/replace_kind.h"

#include "platform/codepage.h"

namespace quorvi {

std::string ReplaceQuestion(KindWork work) {
  if (work.data && work.unsaved) {
    return cp949(
        "자료가 있고, 자료 파일에 저장하지 않은 변경 내용도 있습니다. 계속하면 기존 자료와 변경 내용이 삭제 "
        "됩니다.\n\n계속하시겠습니까?");
  }
  if (work.data) return cp949("자료가 있습니다. 계속하면 기존 자료가 삭제 됩니다.\n\n계속하시겠습니까?");
  if (work.unsaved) {
    return cp949("자료 파일에 저장하지 않은 변경 내용이 있습니다. 계속하면 변경 내용이 삭제 됩니다.\n\n계속하시겠습니까?");
  }
  return {};
}

std::optional<std::filesystem::path> ReplaceKind(const KindReplacement& steps) {
  const std::optional<std::filesystem::path> file = steps.choose_file();
  if (!file) return std::nullopt;
  const std::string question = ReplaceQuestion(steps.work());
  if (!question.empty() && !steps.ask(question)) return std::nullopt;
  if (steps.wait) steps.wait();
  if (!steps.read(*file)) return std::nullopt;
  steps.clear();
  steps.move_in();
  steps.name(*file);
  steps.show();
  steps.mark_saved();
  return file;
}

}  // namespace quorvi

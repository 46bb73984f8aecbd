/*
 * Runs the replace steps in order; every early return comes before clear, so the kind stays
 * untouched.
 */
#include "pages/replace_kind.h"

namespace quorvi {

std::optional<std::filesystem::path> ReplaceKind(const KindReplacement& steps) {
  const std::optional<std::filesystem::path> file = steps.choose_file();
  if (!file) return std::nullopt;
  const KindWork work = steps.work();
  // No question when nothing would be lost; No ends the command.
  if ((work.data || work.lost != 0) && !steps.ask(work)) return std::nullopt;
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

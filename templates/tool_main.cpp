// Writes the seven template drawings into the program folder given as the only argument. Each
// file is written beside its target and renamed over it once complete, so a failed run never
// leaves a cut drawing behind. Exits non-zero, naming the cause, on any failure (a label that
// CP949 cannot hold names that label).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "forms.h"
#include "platform/file_save.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: quorvi_template_tool <program folder>\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const quorvi::templates::TemplateForm& form : quorvi::templates::AllForms()) {
      const std::vector<std::uint8_t> bytes = quorvi::templates::WriteR12(form.Drawing);
      const std::filesystem::path target = folder / form.FileName;
      const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      if (quorvi::save_atomically(target, content) != quorvi::SaveOutcome::Saved)
        throw std::runtime_error("cannot write " + target.string());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvi_template_tool: %s\n", e.what());
    return 1;
  }
  return 0;
}

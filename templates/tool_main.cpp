// Writes the seven template drawings into the program folder given as the only argument. Each
// file is written beside its target and renamed over it once complete, so a failed run never
// leaves a cut drawing behind. Exits non-zero, naming the cause, on any failure (a label that
// CP949 cannot hold names that label).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms.h"

namespace {

void WriteFile(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + temp.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      throw std::runtime_error("cannot write " + temp.string());
    }
  }
  std::filesystem::rename(temp, target);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: quorvi_template_tool <program folder>\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const quorvi::templates::TemplateForm& form : quorvi::templates::AllForms())
      WriteFile(folder / form.FileName, quorvi::templates::WriteR12(form.Drawing));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvi_template_tool: %s\n", e.what());
    return 1;
  }
  return 0;
}

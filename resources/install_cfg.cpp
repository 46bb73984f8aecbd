// Lays the shipped settings file into the program folder: the UTF-8 source converted to CP949,
// written only when the folder has no settings file yet, so a rebuild never replaces the limits
// a user has saved.
//
//   quorvi_install_cfg <source Quorvi.cfg (UTF-8)> <target Quorvi.cfg>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/codepage.h"
#include "platform/file_save.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quorvi_install_cfg <source> <target>\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path target = argv[2];
  std::error_code ec;
  if (std::filesystem::exists(target, ec)) return 0;
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << "quorvi_install_cfg: cannot read " << source << "\n";
    return 1;
  }
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Lines end in CR LF, as the program writes the file.
  std::string text;
  for (char c : utf8) {
    if (c == '\r') continue;
    if (c == '\n') text += '\r';
    text += c;
  }
  const std::string cp949 = quorvi::from_utf8(text, quorvi::CodePage::Cp949);
  if (quorvi::to_utf8(cp949, quorvi::CodePage::Cp949) != text) {
    std::cerr << "quorvi_install_cfg: " << source << " holds characters that CP949 lacks\n";
    return 1;
  }
  std::filesystem::create_directories(target.parent_path(), ec);
  if (quorvi::save_atomically(target, cp949) != quorvi::SaveOutcome::Saved) {
    std::cerr << "quorvi_install_cfg: cannot write " << target << "\n";
    return 1;
  }
  return 0;
}

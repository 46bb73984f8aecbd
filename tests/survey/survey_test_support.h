// Helpers shared by the survey tests: fixture paths, CP949 texts from UTF-8 literals, the lines of
// a written file, a scratch folder per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "tools/scratch_dir.h"

namespace quorvi::test {

inline std::filesystem::path survey_data(std::string_view name) {
  return std::filesystem::path(QUORVI_TEST_DATA) / "survey" / name;
}

// A stream over the CP949 bytes of a UTF-8 literal.
inline std::istringstream cp949_stream(std::string_view utf8) { return std::istringstream(cp949(utf8)); }

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The CR LF terminated lines of a written file, and lines joined back into one.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}


}  // namespace quorvi::test

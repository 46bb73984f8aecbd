// Texts of a file longer than the fixed field of the record that keeps them. The field keeps the
// text's start, cut between whole characters, and the read tells the user once, naming the first
// text it cut: the data loads as it always did, but nothing is cut without a word.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "survey/fixed_text.h"

namespace quorvi {

// The first text a read cut, and how many it cut in all.
struct TextCut {
  // The most bytes of the text kept here to name it: enough to tell which text it was, never the
  // megabytes of a damaged line.
  static constexpr std::size_t kShownBytes = 80;

  std::string shown;        // the text's start as the file has it, at most kShownBytes
  std::size_t length = 0;   // the text's whole length in bytes
  std::size_t kept = 0;     // the bytes its field kept
  int line = 0;             // the file's line that holds it (1-based)
  int count = 0;            // the texts the read cut, this one included

  bool operator==(const TextCut&) const = default;
};

// Stores the texts of one read into fixed fields, noting the first one cut and counting them all.
class TextCuts {
 public:
  template <std::size_t N>
  void store(char (&field)[N], std::string_view text, int line) {
    store(field, N, text, line);
  }
  void store(char* field, std::size_t size, std::string_view text, int line) {
    if (set_text(field, size, text)) return;
    if (!first_) {
      first_ = TextCut{cut_text(text, TextCut::kShownBytes), text.size(), cut_length(text, size - 1), line, 0};
    }
    ++first_->count;
  }
  const std::optional<TextCut>& first() const { return first_; }

 private:
  std::optional<TextCut> first_;
};

}  // namespace quorvi

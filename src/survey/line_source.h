// Line-by-line reading of the text files of the survey data, shared by the readers. Internal to
// src/survey.
#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regular_file.h"
#include "platform/text_encoding.h"
#include "survey/survey_status.h"

namespace quorvi::survey_detail {

// Lines end in LF; a CR right before the LF is dropped. A last line without a line end is a line
// like any other (dropping it would silently lose the last observation or point). Lines of any
// length are read whole: the only bound is the file itself.
//
// The lines of a UTF-8 input are given in CP949, as every reader works (the byte-order mark of
// the first line dropped). A line holding a character CP949 lacks ends the input there, and a
// damaged UTF-8 input (see TextJudgement) gives no line at all: the read must fail (see fault()),
// since a name or text would otherwise change without a word.
class LineSource {
 public:
  // judgement: what detect_text_encoding says of the input from its position on.
  explicit LineSource(std::istream& in, const TextJudgement& judgement = {});
  ~LineSource();
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // The next line (the one put back, when there is one), or false at the end of the input.
  bool next(std::string& line);
  // Why the input gives no more lines though it has some: the first character of a UTF-8 input
  // that CP949 lacks, or the damage of a UTF-8 input, with its line; none while every line read.
  const std::optional<EncodingFault>& fault() const { return fault_; }
  // Hands `line` back (its text moves out): the next call of next returns it again. For a reader
  // that learns where a block ends only from the first line after it.
  void put_back(std::string& line) {
    held_.swap(line);
    has_held_ = true;
  }
  // 1-based number of the line last read from the input (0 before the first); a line put back and
  // returned again does not count twice.
  int line_number() const { return line_number_; }
  // Whether the line last read from the input ended with its line end: an LF, or a CR that the
  // input ends with (a cut between CR and LF leaves the line itself whole). A last line without
  // one may have been cut anywhere.
  bool line_ended() const { return line_ended_; }
  // True when no line is left: none put back and nothing more in the input.
  bool at_end() {
    return !has_held_ &&
           (fault_ || std::istream::traits_type::eq_int_type(in_.peek(), std::istream::traits_type::eof()));
  }

 private:
  std::istream& in_;
  std::unique_ptr<Utf8ToCp949> utf8_;  // only for a UTF-8 input
  std::string raw_;
  std::optional<EncodingFault> fault_;
  int line_number_ = 0;
  bool line_ended_ = false;
  std::string held_;
  bool has_held_ = false;
};

// Opens a survey file for reading; false when it cannot be opened or is no regular file (refused
// at once, see platform/regular_file.h).
inline bool open_input(const std::filesystem::path& path, RegularFileStream& in) {
  return in.open(path) == RegularFileOpen::Opened;
}

// Tokens separated by runs of blanks (space or tab); none for a blank line.
void split_blanks(std::string_view line, std::vector<std::string_view>& tokens);
// Fields separated by every occurrence of sep: an empty field stays an empty field, so "a,,b"
// gives three fields and "" gives one empty field.
void split_every(std::string_view line, char sep, std::vector<std::string_view>& fields);

// Starts-with and contains on bytes.
inline bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
// The text from byte pos on; empty when the text is shorter.
inline std::string_view tail_from(std::string_view text, std::size_t pos) {
  return pos < text.size() ? text.substr(pos) : std::string_view{};
}

}  // namespace quorvi::survey_detail

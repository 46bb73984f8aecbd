/*
 * Reads lines from an input stream and, when the judgement says UTF-8, converts each one to CP949
 * on the way. Damage found before reading becomes fault_ at once, so next gives no line at all.
 * One line can be held back and is returned again before any new read. Blank and separator
 * splitting give views into the caller's line.
 */
#include "survey/line_source.h"

namespace quorvi::survey_detail {

LineSource::LineSource(std::istream& in, const TextJudgement& judgement) : in_(in) {
  if (judgement.damage) {
    const Utf8Damage& damage = *judgement.damage;
    // Damage at the very end of the input counts as a cut; damage anywhere else means the input is
    // not UTF-8.
    fault_ = EncodingFault{damage.line, damage.at_end ? ReadProblem::CutUtf8 : ReadProblem::NotUtf8,
                           bytes_text(damage.bytes)};
  } else if (judgement.encoding == TextEncoding::Utf8) {
    utf8_ = std::make_unique<Utf8ToCp949>();
  }
}

LineSource::~LineSource() = default;

bool LineSource::next(std::string& line) {
  if (has_held_) {
    line.swap(held_);
    has_held_ = false;
    return true;
  }
  if (fault_) return false;
  // A UTF-8 line is read into raw_ and converted into line; any other line is read straight into
  // line.
  std::string& read = utf8_ ? raw_ : line;
  if (!std::getline(in_, read)) return false;
  // getline stops at the end of the input without an LF only on the last line.
  line_ended_ = !in_.eof();
  if (!read.empty() && read.back() == '\r') {
    read.pop_back();
    line_ended_ = true;
  }
  ++line_number_;
  if (utf8_) {
    std::string_view text(raw_);
    if (line_number_ == 1 && starts_with_utf8_bom(text)) text.remove_prefix(3);
    char32_t code = 0;
    // After this fault, every later call stops at fault_.
    if (!utf8_->convert(text, line, &code)) {
      fault_ = EncodingFault{line_number_, ReadProblem::LacksCharacter, code_point_text(code)};
      line.clear();
      return false;
    }
  }
  return true;
}

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void split_blanks(std::string_view line, std::vector<std::string_view>& tokens) {
  tokens.clear();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && is_blank(line[i])) ++i;
    if (i == n) break;
    const std::size_t start = i;
    while (i < n && !is_blank(line[i])) ++i;
    tokens.push_back(line.substr(start, i - start));
  }
}

// A trailing separator adds an empty last field: "a," gives "a" and "".
void split_every(std::string_view line, char sep, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(sep, start);
    if (at == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return;
    }
    fields.push_back(line.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace quorvi::survey_detail

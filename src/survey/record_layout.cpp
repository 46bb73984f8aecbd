/*
 * Writes and reads the lines of a record by a layout of field definitions: each field's kind, byte
 * offset and width or decimals drive memcpy between the text and the raw record. Fields are joined
 * with '|' and each line ends with CR LF. A line of one text field is taken whole, so it may keep
 * bars. A double may have a held flag elsewhere in the record that marks it as present or empty.
 */
#include "survey/record_layout.h"

#include <cstring>

#include "platform/numbers.h"
#include "survey/fixed_text.h"
#include "survey/line_source.h"

namespace quorvi::survey_detail {
namespace {

// Line breaks become spaces so that no text can split a record line in two; bars become spaces
// only where they would split a field.
std::string replace_breaks(std::string_view text, bool also_bar) {
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || (also_bar && c == '|')) c = ' ';
  }
  return out;
}

bool whole_line(LineDef line) { return line.size() == 1 && line[0].kind == FieldKind::Text; }

// Whether every field of the line that shares the flag at offset held is empty.
bool all_empty(LineDef line, std::size_t held, const std::vector<std::string_view>& fields) {
  // fields must have at least line.size() entries; read_line checks this before it calls here.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i].held == held && !fields[i].empty()) return false;
  }
  return true;
}

bool lacks(const unsigned char* base, const FieldDef& field) {
  // The flag is an int32 at offset held in the record; kAlwaysHeld marks a field without a flag,
  // which is never empty.
  if (field.held == kAlwaysHeld) return false;
  std::int32_t flag;
  std::memcpy(&flag, base + field.held, sizeof flag);
  return flag == 0;
}

}  // namespace

std::string field_text(std::string_view text) { return replace_breaks(text, true); }
std::string line_text(std::string_view text) { return replace_breaks(text, false); }

void write_text_line(std::string& out, std::string_view text) {
  out += line_text(text);
  out += "\r\n";
}

void write_line(std::string& out, const void* record, LineDef line) {
  const auto* base = static_cast<const unsigned char*>(record);
  const bool whole = whole_line(line);
  bool first = true;
  for (const FieldDef& field : line) {
    if (!first) out += '|';
    first = false;
    const unsigned char* at = base + field.offset;
    switch (field.kind) {
      case FieldKind::Int32: {
        std::int32_t value;
        std::memcpy(&value, at, sizeof value);
        out += format_int(value);
        break;
      }
      case FieldKind::Double: {
        if (lacks(base, field)) break;  // an empty field
        double value;
        std::memcpy(&value, at, sizeof value);
        out += format_fixed(value, field.decimals);
        break;
      }
      case FieldKind::Text: {
        const std::string_view text = text_of(reinterpret_cast<const char*>(at), field.width);
        out += whole ? line_text(text) : field_text(text);
        break;
      }
    }
  }
  out += "\r\n";
}

bool read_line(std::string_view text, void* record, LineDef line, std::vector<std::string_view>& scratch,
               TextCuts& cuts, int line_number) {
  auto* base = static_cast<unsigned char*>(record);
  // Taken as it stands, bars included, matching write_line, which keeps a whole line's bars
  // through line_text.
  if (whole_line(line)) {
    cuts.store(reinterpret_cast<char*>(base + line[0].offset), line[0].width, text, line_number);
    return true;
  }
  split_every(text, '|', scratch);
  // Extra fields are ignored; too few make the line short, and the caller reports that.
  if (scratch.size() < line.size()) return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const FieldDef& field = line[i];
    unsigned char* at = base + field.offset;
    switch (field.kind) {
      case FieldKind::Int32: {
        const std::int32_t value = read_int(scratch[i]);
        std::memcpy(at, &value, sizeof value);
        break;
      }
      case FieldKind::Double: {
        const double value = read_double(scratch[i]);
        std::memcpy(at, &value, sizeof value);
        if (field.held != kAlwaysHeld) {
          // Fields that share one flag are judged together: for two doubles sharing a flag, "|5.0"
          // sets the flag to 1 and "|" sets it to 0. The value from read_double is stored either
          // way.
          const std::int32_t held = all_empty(line, field.held, scratch) ? 0 : 1;
          std::memcpy(base + field.held, &held, sizeof held);
        }
        break;
      }
      case FieldKind::Text:
        cuts.store(reinterpret_cast<char*>(at), field.width, scratch[i], line_number);
        break;
    }
  }
  return true;
}

}  // namespace quorvi::survey_detail

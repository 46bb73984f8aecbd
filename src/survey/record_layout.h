// The lines of the project files as tables: each line of a record is a list of fields (offset in
// the record, width, kind, decimals), and one reader and one writer walk the tables. Internal to
// src/survey.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "survey/text_cuts.h"

namespace quorvi::survey_detail {

enum class FieldKind : std::uint8_t { Int32, Double, Text };

// A value the record may lack: the offset of the record's int32 flag that is 0 when it does.
inline constexpr std::size_t kAlwaysHeld = static_cast<std::size_t>(-1);

struct FieldDef {
  std::size_t offset;  // of the member in its record
  std::size_t width;   // bytes of the member (4, 8, or the char array's size)
  FieldKind kind;
  int decimals;  // Double only
  // Double only: the flag that says whether the record holds the value (kAlwaysHeld: always). A
  // value the record lacks is written as an empty field, which a reader of numbers takes as 0. The
  // fields of one line that share a flag are lacking together only when every one of them is
  // empty: a line with some of them empty (a hand-edited or foreign file) holds its numbers, the
  // empty ones as 0, and keeps them through the next save.
  std::size_t held = kAlwaysHeld;
};

using LineDef = std::span<const FieldDef>;

#define QUORVI_INT_FIELD(Rec, member) \
  ::quorvi::survey_detail::FieldDef{offsetof(Rec, member), sizeof(Rec::member), ::quorvi::survey_detail::FieldKind::Int32, 0}
#define QUORVI_REAL_FIELD(Rec, member, decimals) \
  ::quorvi::survey_detail::FieldDef{offsetof(Rec, member), sizeof(Rec::member), ::quorvi::survey_detail::FieldKind::Double, decimals}
#define QUORVI_HELD_REAL_FIELD(Rec, member, decimals, flag)                                                   \
  ::quorvi::survey_detail::FieldDef{offsetof(Rec, member), sizeof(Rec::member), ::quorvi::survey_detail::FieldKind::Double, \
                                    decimals, offsetof(Rec, flag)}
#define QUORVI_TEXT_FIELD(Rec, member) \
  ::quorvi::survey_detail::FieldDef{offsetof(Rec, member), sizeof(Rec::member), ::quorvi::survey_detail::FieldKind::Text, 0}

// Decimals of the numbers in the project files: coordinates, precisions and DOPs keep four;
// latitudes and longitudes nine (four would move a point by up to 9 cm), date-times ten (four
// would move a time by up to 8.64 s) and the variances of control points ten (a variance of a
// few millimetres squared is of the order of 1e-5 m²: four decimals turn it into 0 or 0.0001 and
// the regulation check judges the reopened project differently).
inline constexpr int kPlainDecimals = 4;
inline constexpr int kAngleDecimals = 9;
inline constexpr int kDateTimeDecimals = 10;
inline constexpr int kVarianceDecimals = 10;

// A text as it may stand in a line of fields joined with '|': a '|' would split it and a CR or LF
// would end the line, so each becomes a blank. (None of these bytes is ever a CP949 trail byte.)
std::string field_text(std::string_view text);
// A text that fills a line by itself: only CR and LF become blanks.
std::string line_text(std::string_view text);

// Appends the fields of record described by line, joined with '|', and CR LF. A line of a single
// text field is written whole.
void write_line(std::string& out, const void* record, LineDef line);

// Fills the fields of record described by line from the text of one line split at every '|'.
// False when the line has fewer fields than the layout; extra fields are ignored. A layout of a
// single text field takes the whole line. Texts are cut to their field on a whole character, and
// cuts notes each text cut, as of the file's line line_number.
bool read_line(std::string_view text, void* record, LineDef line, std::vector<std::string_view>& scratch,
               TextCuts& cuts, int line_number);

// Appends text and CR LF.
void write_text_line(std::string& out, std::string_view text);

}  // namespace quorvi::survey_detail

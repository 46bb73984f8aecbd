// The rules the header dialogs share when they turn typed inputs into document texts.
#pragma once

#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace quorvi {

// An input counts as empty when it sorts before the one-blank text " " byte by byte (bytes
// compared as unsigned): the empty text is empty, " " itself is not, and neither is any text
// starting with a Hangul lead byte.
bool is_empty_input(std::string_view input);

// The input, or " " when it is empty.
std::string blank_if_empty(std::string_view input);

// The day a picker shows for a date-time: the whole day number (the time of day dropped; for a
// day before day 0 the integer part, as the day numbers count it).
TDateTime day_of(TDateTime value);

// "YYYY년 mm월  dd일": the creation date of the survey book and the RTK measurement dates.
std::string creation_date_text(TDateTime day);
// "YYYY년  mm월  dd일": the survey and inspection dates of the survey book.
std::string survey_date_text(TDateTime day);

// The land-type line of the RTK records: the three items "택지", "농경지", "임야" with "▣" before
// the chosen one and "□" before the others, joined by ", ". land_type 0, 1 or 2 (any other value
// checks none).
std::string land_type_text(int land_type);

// The district and block line of the RTK records:
// blank_if_empty(district) + " 지구 " + blank_if_empty(block) + " 블럭".
std::string district_block_text(std::string_view district, std::string_view block);

}  // namespace quorvi

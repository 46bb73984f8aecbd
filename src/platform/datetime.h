// Day-number date-times: a double counting days since 1899-12-30 (day 0), the time of day as the
// fraction. For a negative day number the integer part is the day and the fraction, whatever its
// sign, is the time of day after midnight: -1.25 is 1899-12-29 06:00 (not 1899-12-28 18:00).
// Calendar conversions use the proleptic Gregorian calendar, years 1 to 9999.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvi {

using TDateTime = double;

// A date-time split into calendar values.
struct DateTimeParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// ---- encoding with validation: no value for an impossible date or time --------------------

// Year 1..9999, month 1..12, day 1..days of that month.
std::optional<TDateTime> encode_date(int year, int month, int day);
// Hour 0..23, minute 0..59, second 0..59, millisecond 0..999 (a 60th second is rejected).
std::optional<TDateTime> encode_time(int hour, int minute, int second, int millisecond = 0);
// The date and the time joined as a day number (for days before day 0, the time is still the time
// after that day's midnight).
std::optional<TDateTime> encode_date_time(const DateTimeParts& parts);

bool is_leap_year(int year);
int days_in_month(int year, int month);  // 0 for a month outside 1..12

// ---- decoding ------------------------------------------------------------------------------

// Calendar values of a day number. The time is rounded to the nearest millisecond, and a time
// that rounds up to 24:00 becomes 00:00 of the next day. A value outside years 1..9999 (or NaN)
// gives the parts of day 0 (1899-12-30 00:00).
DateTimeParts decode_date_time(TDateTime value);

// ---- text ----------------------------------------------------------------------------------

// Text to date-time, in the forms the program accepts (it does not follow any desktop setting):
//   date: year of 4 digits, month and day of 1 or 2 digits, separated by '-', '/' or '.' (the
//         same separator twice): "2023-05-01", "2023/5/1", "2023.05.01";
//   time: hours and minutes of 1 or 2 digits, optional seconds of 1 or 2 digits, optional '.' and
//         a decimal fraction of the second (any number of digits, rounded to the millisecond):
//         "10:21", "10:21:07", "10:21:59.80";
//   both: a date, one or more blanks, a time.
// Blanks around the text are ignored; anything else (a 60th second, hour 24, month 13, a
// trailing letter) gives no value.
std::optional<TDateTime> parse_date(std::string_view text);
std::optional<TDateTime> parse_time(std::string_view text);
std::optional<TDateTime> parse_date_time(std::string_view text);

// Formats a date-time with the class library's format letters (case-insensitive):
//   yyyy year (4 digits), yy year (2 digits), m / mm month, d / dd day,
//   h / hh hour, n / nn minute, s / ss second, z / zzz millisecond,
//   'm' or 'mm' directly after h/hh means minutes; "..." and '...' quote literal text;
//   every other character is copied (so "HH:NN:SS" gives "10:21:07" and "YYYY-MM-DD" gives
//   "2023-05-01"); the format is CP949 text and its two-byte characters are always literal
//   ("YYYY년 mm월  dd일" gives "2019년 05월  03일"). Seconds are not rounded up by their
//   milliseconds: 10:21:59.8 gives "10:21:59".
std::string format_date_time(std::string_view format, TDateTime value);

}  // namespace quorvi

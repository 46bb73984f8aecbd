/*
 * Converts between calendar dates and times and a double whose whole part counts days from
 * 1899-12-30 and whose fraction is the time of day; it also parses date and time text and formats
 * values by pattern. Dates go through days_from_civil and civil_from_days, shifted by
 * kEpochOffset. The parsers yield a day number and milliseconds since midnight, which combine
 * joins into one value. For a negative day the fraction is subtracted, and decode_date_time reads
 * it back as an absolute fraction. Accepted days span years 1 to 9999.
 */
#include "platform/datetime.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/codepage.h"

namespace quorvi {
namespace {

// Milliseconds in one day, the scale between a value's fraction and a time of day.
constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // January and February count as the last months of the year before, so the shifted year runs
  // March to February and the leap day falls at its end.
  y -= m <= 2 ? 1 : 0;
  // Flooring division for negative years; an era is one 400-year cycle of 146,097 days.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (m + 9) % 12;
  // (153 * mp + 2) / 5 gives the days before shifted month mp: 0 for mp 0 (March), 31 for mp 1
  // (April).
  const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 moves the count from the era origin to 1970-01-01, which gives 0.
  return era * 146097 + doe - 719468;
}

// Inverse of days_from_civil: from days since 1970-01-01 it writes the proleptic Gregorian year,
// month and day.
void civil_from_days(std::int64_t z, int* year, int* month, int* day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Year within the era, correcting for the leap days of the 4-, 100- and 400-year cycles.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  // Back from the March-based month to 1..12; January and February belong to the next civil year,
  // hence the +1 on the year below.
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
}

// Day 0 of the day numbers, 1899-12-30, in days since 1970-01-01.
constexpr std::int64_t kEpochOffset = days_from_civil(1899, 12, 30);

// Day numbers of 0001-01-01 and 9999-12-31, the range decode_date_time accepts.
std::int64_t first_day() { return days_from_civil(1, 1, 1) - kEpochOffset; }
std::int64_t last_day() { return days_from_civil(9999, 12, 31) - kEpochOffset; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Reads min..max digits at s[*pos]; false when there are fewer than min or more than max.
bool take_number(std::string_view s, std::size_t* pos, int min, int max, int* value) {
  // Stops at the first non-digit; a run longer than max fails rather than being split, so "123" as
  // an hour is rejected, not read as 12.
  int count = 0;
  int v = 0;
  while (*pos < s.size() && is_digit(s[*pos])) {
    if (count == max) return false;
    v = v * 10 + (s[*pos] - '0');
    ++count;
    ++*pos;
  }
  if (count < min) return false;
  *value = v;
  return true;
}

// Milliseconds since midnight of a time text, or -1.
std::int64_t parse_time_ms(std::string_view s) {
  // Accepts h:m, h:m:s or h:m:s.fraction, one or two digits per field; any other trailing text
  // fails.
  std::size_t pos = 0;
  int h = 0, n = 0, sec = 0;
  if (!take_number(s, &pos, 1, 2, &h)) return -1;
  if (pos >= s.size() || s[pos] != ':') return -1;
  ++pos;
  if (!take_number(s, &pos, 1, 2, &n)) return -1;
  std::int64_t frac_ms = 0;
  if (pos < s.size()) {
    if (s[pos] != ':') return -1;
    ++pos;
    if (!take_number(s, &pos, 1, 2, &sec)) return -1;
    if (pos < s.size()) {
      if (s[pos] != '.') return -1;
      ++pos;
      if (pos >= s.size()) return -1;
      // The fraction of the second, rounded to the millisecond: the first four digits decide.
      std::int64_t tenths_of_ms = 0;
      int used = 0;
      for (; pos < s.size(); ++pos) {
        if (!is_digit(s[pos])) return -1;
        if (used < 4) {
          tenths_of_ms = tenths_of_ms * 10 + (s[pos] - '0');
          ++used;
        }
      }
      // Pads to four digits, then rounds: ".5" gives 5000 and 500 ms, ".12345" keeps 1234 and
      // gives 123 ms, ".9996" gives 1000 ms.
      for (; used < 4; ++used) tenths_of_ms *= 10;
      frac_ms = (tenths_of_ms + 5) / 10;
    }
  }
  // A fraction that rounds to 1000 ms carries into the next second through ms; only at the end of
  // the day is it held back.
  if (h > 23 || n > 59 || sec > 59) return -1;
  std::int64_t ms = ((static_cast<std::int64_t>(h) * 60 + n) * 60 + sec) * 1000 + frac_ms;
  if (ms >= kMsPerDay) ms = kMsPerDay - 1;  // 23:59:59.9996 stays on its day
  return ms;
}

// Year of exactly four digits, then month and day of one or two digits, joined twice by the same
// separator; mixed separators fail.
std::optional<std::int64_t> parse_date_day(std::string_view s) {
  std::size_t pos = 0;
  int y = 0, m = 0, d = 0;
  if (!take_number(s, &pos, 4, 4, &y)) return std::nullopt;
  if (pos >= s.size()) return std::nullopt;
  const char sep = s[pos];
  if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
  ++pos;
  if (!take_number(s, &pos, 1, 2, &m)) return std::nullopt;
  if (pos >= s.size() || s[pos] != sep) return std::nullopt;
  ++pos;
  if (!take_number(s, &pos, 1, 2, &d)) return std::nullopt;
  if (pos != s.size()) return std::nullopt;
  // Days past the month's end fail, so February 29 passes only in leap years.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m)) return std::nullopt;
  return days_from_civil(y, m, d) - kEpochOffset;
}

// For a negative day the fraction is subtracted: day -1 at 06:00 gives -1.25.
TDateTime combine(std::int64_t day, std::int64_t ms) {
  const double t = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  return day >= 0 ? static_cast<double>(day) + t : static_cast<double>(day) - t;
}

// Width is a minimum: 7 at width 2 gives "07", while 2024 at width 2 stays whole.
void append_padded(std::string& out, int value, int width) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (int i = static_cast<int>(end - digits); i < width; ++i) out.push_back('0');
  out.append(digits, static_cast<std::size_t>(end - digits));
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && is_leap_year(year)) return 29;
  return kDays[month - 1];
}

std::optional<TDateTime> encode_date(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) {
    return std::nullopt;
  }
  return static_cast<double>(days_from_civil(year, month, day) - kEpochOffset);
}

std::optional<TDateTime> encode_time(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  const std::int64_t ms = ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

// Both halves are checked first; the time is then rebuilt as whole milliseconds so combine applies
// the sign rule for negative days.
std::optional<TDateTime> encode_date_time(const DateTimeParts& p) {
  auto date = encode_date(p.year, p.month, p.day);
  auto time = encode_time(p.hour, p.minute, p.second, p.millisecond);
  if (!date || !time) return std::nullopt;
  const std::int64_t ms = ((static_cast<std::int64_t>(p.hour) * 60 + p.minute) * 60 + p.second) * 1000 + p.millisecond;
  return combine(static_cast<std::int64_t>(*date), ms);
}

DateTimeParts decode_date_time(TDateTime value) {
  DateTimeParts parts;
  // Non-finite values and days outside year 1..9999 return the parts as default-constructed.
  if (!std::isfinite(value)) return parts;
  const double whole = std::trunc(value);
  if (whole < static_cast<double>(first_day()) || whole > static_cast<double>(last_day())) return parts;
  std::int64_t day = static_cast<std::int64_t>(whole);
  // Rounds to the nearest millisecond; a fraction within half a millisecond of 1 becomes kMsPerDay
  // and is carried below.
  std::int64_t ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    ++day;  // rounding reached the next midnight
    // The last day has no next day, so the time stays at its final millisecond.
    if (day > last_day()) {
      day = last_day();
      ms = kMsPerDay - 1;
    }
  }
  civil_from_days(day + kEpochOffset, &parts.year, &parts.month, &parts.day);
  parts.hour = static_cast<int>(ms / 3'600'000);
  parts.minute = static_cast<int>(ms / 60'000 % 60);
  parts.second = static_cast<int>(ms / 1000 % 60);
  parts.millisecond = static_cast<int>(ms % 1000);
  return parts;
}

std::optional<TDateTime> parse_date(std::string_view text) {
  auto day = parse_date_day(trim(text));
  if (!day) return std::nullopt;
  return static_cast<double>(*day);
}

std::optional<TDateTime> parse_time(std::string_view text) {
  const std::int64_t ms = parse_time_ms(trim(text));
  if (ms < 0) return std::nullopt;
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

// The date is the text up to the first blank; a time, if anything follows, is the trimmed rest.
// Text with only a date gives a whole day.
std::optional<TDateTime> parse_date_time(std::string_view text) {
  text = trim(text);
  std::size_t blank = 0;
  while (blank < text.size() && !is_blank(text[blank])) ++blank;
  auto day = parse_date_day(text.substr(0, blank));
  if (!day) return std::nullopt;
  if (blank == text.size()) return static_cast<double>(*day);
  const std::int64_t ms = parse_time_ms(trim(text.substr(blank)));
  if (ms < 0) return std::nullopt;
  return combine(*day, ms);
}

// Letters are read case-blind in runs: y or yy gives a two-digit year, three or more give four
// digits; m is the month, or minutes right after an hour; a doubled d, h, n, s pads to two digits;
// zzz pads to three.
std::string format_date_time(std::string_view format, TDateTime value) {
  const DateTimeParts p = decode_date_time(value);
  std::string out;
  bool after_hour = false;  // an 'm' right after an hour means minutes
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Text between matching quotes is copied without them; an unclosed quote copies to the end.
    if (c == '"' || c == '\'') {
      std::size_t end = format.find(c, i + 1);
      if (end == std::string_view::npos) end = format.size();
      out.append(format.substr(i + 1, end - i - 1));
      i = end < format.size() ? end + 1 : end;
      continue;
    }
    if (is_lead_byte(static_cast<unsigned char>(c)) && i + 1 < format.size()) {
      // A two-byte character ("년", "월") is literal text, whatever its trail byte looks like.
      out.append(format.substr(i, 2));
      i += 2;
      continue;
    }
    const char u = upper(c);
    // A run counts repeats of one letter in either case, so "Yy" is a run of two.
    std::size_t run = 1;
    while (i + run < format.size() && upper(format[i + run]) == u) ++run;
    switch (u) {
      case 'Y':
        if (run <= 2) append_padded(out, p.year % 100, 2);
        else append_padded(out, p.year, 4);
        after_hour = false;
        break;
      case 'M':
        // after_hour survives separators but every other letter clears it, so "hh:mm" gives
        // minutes and "hh dd mm" gives the month.
        if (after_hour) append_padded(out, p.minute, run >= 2 ? 2 : 1);
        else append_padded(out, p.month, run >= 2 ? 2 : 1);
        after_hour = false;
        break;
      case 'D':
        append_padded(out, p.day, run >= 2 ? 2 : 1);
        after_hour = false;
        break;
      case 'H':
        append_padded(out, p.hour, run >= 2 ? 2 : 1);
        after_hour = true;
        break;
      case 'N':
        append_padded(out, p.minute, run >= 2 ? 2 : 1);
        after_hour = false;
        break;
      case 'S':
        append_padded(out, p.second, run >= 2 ? 2 : 1);
        after_hour = false;
        break;
      case 'Z':
        // Width 1 means no padding: 5 ms prints "5" with z and "005" with zzz.
        append_padded(out, p.millisecond, run >= 3 ? 3 : 1);
        after_hour = false;
        break;
      default:
        // Separators keep a pending hour ("hh:mm" is hours and minutes).
        out.append(format.substr(i, run));
        break;
    }
    i += run;
  }
  return out;
}

}  // namespace quorvi

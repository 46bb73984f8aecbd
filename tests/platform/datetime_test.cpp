/*
 * Tests date-times held as a double day count: day 0 is 1899-12-30, the whole part picks the day
 * and the fraction is the time after midnight. Dates and times are built with the encode
 * functions, split back with decode_date_time, read from text with the parse functions and written
 * with format_date_time. Results are checked by splitting them into parts and comparing all seven
 * fields, so equal moments stored as slightly different doubles still match.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {
namespace {

bool same_parts(const DateTimeParts& a, const DateTimeParts& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.millisecond == b.millisecond;
}

// Renders parts for failure messages only; it dereferences the encode result, so the parts must
// form a valid date-time.
std::string show(const DateTimeParts& p) {
  return format_date_time("yyyy-mm-dd hh:nn:ss.zzz", *encode_date_time(p));
}

// 1900-03-01 is day 61 because 1900 gets no February 29: day 2 is Jan 1, Feb 1 is day 33, and 28
// days later Mar 1 is day 61.
TEST(DateTime, DayNumbersOfKnownDates) {
  struct Case {
    int y, m, d;
    double day;
  } cases[] = {
      {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1900, 3, 1, 61}, {1899, 12, 29, -1},
      {2000, 1, 1, 36526}, {2023, 5, 1, 45047}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
      {2024, 2, 29, 45351},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    auto v = encode_date(c.y, c.m, c.d);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, c.day);
    // Decoding the whole day number must give back the same year, month and day, so each case
    // checks both directions.
    DateTimeParts p = decode_date_time(c.day);
    EXPECT_EQ(p.year, c.y);
    EXPECT_EQ(p.month, c.m);
    EXPECT_EQ(p.day, c.d);
  }
}

TEST(DateTime, EncodingRejectsImpossibleValues) {
  EXPECT_FALSE(encode_date(2023, 2, 29));
  EXPECT_FALSE(encode_date(1900, 2, 29));   // not a leap year
  EXPECT_TRUE(encode_date(2000, 2, 29));
  EXPECT_FALSE(encode_date(2023, 13, 1));
  EXPECT_FALSE(encode_date(2023, 0, 1));
  EXPECT_FALSE(encode_date(2023, 4, 31));
  EXPECT_FALSE(encode_date(0, 1, 1));
  EXPECT_FALSE(encode_date(10000, 1, 1));
  EXPECT_FALSE(encode_time(24, 0, 0));
  EXPECT_FALSE(encode_time(10, 60, 0));
  EXPECT_FALSE(encode_time(10, 21, 60));
  EXPECT_FALSE(encode_time(10, 21, 59, 1000));
  EXPECT_FALSE(encode_time(-1, 0, 0));
  EXPECT_EQ(encode_time(6, 0, 0), 0.25);
  EXPECT_EQ(encode_time(12, 0, 0), 0.5);
}

TEST(DateTime, NegativeDayNumbersKeepTheTimeAfterMidnight) {
  // Day -1 at 06:00 is -1.25, not -0.75.
  DateTimeParts p{1899, 12, 29, 6, 0, 0, 0};
  // Day -1 is 1899-12-29 and 06:00 is 0.25, and the time is subtracted as well, giving -1.25.
  EXPECT_EQ(*encode_date_time(p), -1.25);
  EXPECT_TRUE(same_parts(decode_date_time(-1.25), p));
  // -0.75 and 0.75 both decode to day 0 at 18:00: the fraction's size is the time, whatever the
  // sign.
  EXPECT_TRUE(same_parts(decode_date_time(-0.75), (DateTimeParts{1899, 12, 30, 18, 0, 0, 0})));
  EXPECT_TRUE(same_parts(decode_date_time(0.75), (DateTimeParts{1899, 12, 30, 18, 0, 0, 0})));
  EXPECT_TRUE(same_parts(decode_date_time(-2.5), (DateTimeParts{1899, 12, 28, 12, 0, 0, 0})));
}

TEST(DateTime, DecodingRoundsToTheMillisecond) {
  DateTimeParts p{2023, 5, 1, 10, 21, 7, 500};
  auto v = encode_date_time(p);
  ASSERT_TRUE(v);
  EXPECT_TRUE(same_parts(decode_date_time(*v), p)) << show(decode_date_time(*v));
  // Every millisecond of a day comes back (sampled).
  for (int ms = 0; ms < 86'400'000; ms += 86'399) {
    // For ms = 86'399 this gives 0 h, 1 min, 26 s and 399 ms.
    DateTimeParts q{2023, 5, 1, ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000};
    ASSERT_TRUE(same_parts(decode_date_time(*encode_date_time(q)), q)) << ms;
  }
  // Just before midnight rounds into the next day.
  EXPECT_TRUE(same_parts(decode_date_time(45047.9999999999), (DateTimeParts{2023, 5, 2, 0, 0, 0, 0})));
  // Out-of-range and NaN values decode as day 0.
  EXPECT_TRUE(same_parts(decode_date_time(1e12), DateTimeParts{}));
  EXPECT_TRUE(same_parts(decode_date_time(std::nan("")), DateTimeParts{}));
}

// Digits after the third decimal of a second are rounded, ".0005" giving 1 ms, but ".9996" stays
// at 999 ms rather than carrying into the next day.
TEST(DateTime, ParsesTheAcceptedForms) {
  struct Case {
    const char* text;
    DateTimeParts parts;
  } cases[] = {
      {"2023-05-01 10:21:07", {2023, 5, 1, 10, 21, 7, 0}},
      {"2023/5/1 10:21", {2023, 5, 1, 10, 21, 0, 0}},
      {"2023.05.01  9:05:03.5", {2023, 5, 1, 9, 5, 3, 500}},
      {"2023-05-01 10:21:59.80", {2023, 5, 1, 10, 21, 59, 800}},
      {"2023-05-01 10:21:59.8", {2023, 5, 1, 10, 21, 59, 800}},
      {"2023-05-01 10:21:59.12345", {2023, 5, 1, 10, 21, 59, 123}},
      {"2023-05-01 10:21:59.0005", {2023, 5, 1, 10, 21, 59, 1}},
      {"2023-05-01 23:59:59.9996", {2023, 5, 1, 23, 59, 59, 999}},
      {" 2023-05-01 ", {2023, 5, 1, 0, 0, 0, 0}},
      {"1899-12-29 06:00:00", {1899, 12, 29, 6, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = parse_date_time(c.text);
    ASSERT_TRUE(v);
    EXPECT_TRUE(same_parts(decode_date_time(*v), c.parts)) << show(decode_date_time(*v));
  }
  EXPECT_EQ(parse_date("2023-05-01"), 45047.0);
  EXPECT_EQ(parse_time("12:00"), 0.5);
}

// Each text breaks one rule: two-digit or padded fields, mixed separators, trailing text, a
// missing or extra time part, a 12-hour suffix, a sign or an out-of-range field.
TEST(DateTime, RejectsEveryOtherText) {
  const char* bad[] = {
      "", "2023-05-01 10:21:60", "2023-05-01 10:21:60.00", "2023-05-01 24:00:00", "2023-05-01 10:60",
      "2023-13-01", "2023-02-30", "23-05-01", "2023-05/01", "2023-05-01x", "2023-05-01 10:21:07x",
      "2023-05-01 10:21:07.", "2023-05-01 10", "2023-05-01 10:", "2023-05-01 1:2:3:4", "10:21:07",
      "2023-005-01", "2023-05-01 10:21:07 PM", "-2023-05-01", "2023-05-01 100:21",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_date_time(text));
  }
  EXPECT_FALSE(parse_time("10:21:60"));
  EXPECT_FALSE(parse_date("2023-05-01 10:21"));
}

TEST(DateTime, Formats) {
  // 59.800 seconds, so the cases show that formats cut the milliseconds off rather than rounding
  // the seconds up.
  const double v = *encode_date_time({2023, 5, 1, 9, 5, 59, 800});
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"HH:NN:SS", "09:05:59"},          // seconds are not rounded up by their milliseconds
      {"hh:nn:ss", "09:05:59"},
      {"YYYY-MM-DD", "2023-05-01"},
      {"yyyy-mm-dd hh:mm", "2023-05-01 09:05"},  // mm after an hour is minutes
      {"yy/m/d h:n:s.zzz", "23/5/1 9:5:59.800"},
      {"yyyy\"년\" m\"월\" d\"일\"", "2023년 5월 1일"},
      {"'hh' hh", "hh 09"},
      {"z", "800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(format_date_time(c.format, v), c.expected);
  }
  EXPECT_EQ(format_date_time("HH:NN:SS", 0.0), "00:00:00");
  // Document dates: CP949 formats whose Hangul stays literal, even a syllable with trail byte 'm'.
  const double may3 = *encode_date(2019, 5, 3);
  EXPECT_EQ(format_date_time(cp949("YYYY년 mm월  dd일"), may3), cp949("2019년 05월  03일"));
  EXPECT_EQ(format_date_time(cp949("YYYY년  mm월  dd일"), may3), cp949("2019년  05월  03일"));
  EXPECT_EQ(format_date_time("\x81m yyyy", may3), "\x81m 2019");
  EXPECT_EQ(format_date_time("YYYY-MM-DD", 0.0), "1899-12-30");
}

TEST(DateTime, FourDecimalDayCountKeepsATimeWithin864Seconds) {
  // Project files write date-times as day counts with four decimals.
  const double start = *parse_date_time("2023-05-01 10:21:07");
  // Writing with four decimals and reading back is the round trip that project files make; 0.0001
  // of a day is 8.64 seconds, the bound checked below.
  const double back = read_double(format_fixed(start, 4));
  EXPECT_LE(std::fabs(back - start) * 86400.0, 8.64);
}

TEST(DateTime, FormattedTextsParseBackToTheSameMillisecond) {
  std::mt19937_64 rng(7);
  // The range spans the day numbers of 0001-01-01 and 9999-12-31 from the known-date cases.
  std::uniform_real_distribution<double> day(-693593.0, 2958465.0);
  for (int i = 0; i < 20000; ++i) {
    const double v = day(rng);
    const std::string text = format_date_time("yyyy-mm-dd hh:nn:ss.zzz", v);
    auto back = parse_date_time(text);
    ASSERT_TRUE(back) << v << " " << text;
    // Parts are compared, not doubles, because the text keeps only whole milliseconds.
    ASSERT_TRUE(same_parts(decode_date_time(*back), decode_date_time(v))) << v << " " << text;
  }
}

}  // namespace
}  // namespace quorvi

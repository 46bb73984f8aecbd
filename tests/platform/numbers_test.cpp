/*
 * Tests the number reading and writing routines. The lenient readers take the number at the start
 * of a field and fall back to zero or clamp. The strict parsers return an empty optional unless
 * the whole text, with surrounding spaces allowed, is an in-range number. The writers produce
 * fixed, general and picture-formatted text with a decimal point whatever the process locale. A
 * seeded random round trip ties the writers back to the readers.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace quorvi {
namespace {

// A dangling exponent ("2e", "2e+") is dropped and the mantissa kept, and a comma ends the number.
// Text without leading digits, "nan", "inf" and hex give 0. Overflow clamps to the largest finite
// double with its sign, and underflow gives 0.
TEST(Numbers, ReadDoubleTakesTheNumberAtTheStartOfAField) {
  struct Case {
    const char* field;
    double expected;
  } cases[] = {
      {"123.456", 123.456}, {"  -7.5", -7.5}, {"+2", 2.0}, {"\t3.25abc", 3.25}, {".5", 0.5},
      {"5.", 5.0}, {"1e3", 1000.0}, {"1.5E-2x", 0.015}, {"2e", 2.0}, {"2e+", 2.0}, {"3.0.1", 3.0},
      {"12,5", 12.0}, {"", 0.0}, {"   ", 0.0}, {"abc", 0.0}, {".", 0.0}, {"-", 0.0}, {"-.", 0.0},
      {"+-1", 0.0}, {"nan", 0.0}, {"inf", 0.0}, {"0x10", 0.0}, {"1e400", std::numeric_limits<double>::max()},
      {"-1e400", -std::numeric_limits<double>::max()}, {"1e-400", 0.0}, {"0.0000", 0.0},
      {"123456.78915", 123456.78915},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(read_double(c.field), c.expected);
  }
}

// Reading stops at the first non-digit, so "1.75" gives 1. Values past the int32 range clamp to
// its ends; the minimum is written as -2147483647 - 1 because 2147483648 does not fit an int
// before negation.
TEST(Numbers, ReadIntTakesTheDigitsAtTheStartOfAField) {
  struct Case {
    const char* field;
    std::int32_t expected;
  } cases[] = {
      {"12", 12}, {" -1", -1}, {"+7", 7}, {"1.75", 1}, {"0.0000", 0}, {"12abc", 12}, {"", 0},
      {"abc", 0}, {"-", 0}, {" 0001", 1}, {"2147483647", 2147483647}, {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1}, {"-99999999999999999999", -2147483647 - 1},
      {"99999999999999999999", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(read_int(c.field), c.expected);
  }
}

// Unlike read_double and read_int, which take a leading number and clamp, these return an empty
// optional for trailing text, an empty field, a decimal comma, or a value out of range (1e999,
// 2147483648).
TEST(Numbers, StrictParsingWantsTheWholeText) {
  EXPECT_EQ(parse_double(" 1.25 "), 1.25);
  EXPECT_EQ(parse_double("-3e2"), -300.0);
  EXPECT_FALSE(parse_double("1.25x"));
  EXPECT_FALSE(parse_double(""));
  EXPECT_FALSE(parse_double("1,5"));
  EXPECT_FALSE(parse_double("1e999"));
  EXPECT_EQ(parse_int(" 42"), 42);
  EXPECT_EQ(parse_int("+5"), 5);
  EXPECT_FALSE(parse_int("4.0"));
  EXPECT_FALSE(parse_int("-"));
  EXPECT_FALSE(parse_int("2147483648"));
}

// Rounding follows the value's decimal text, so 2.675 and 1.005 round up although their binary
// values lie just below. Carries run through every digit (9.9995 to "10.000"), a result that
// rounds to zero drops its minus sign, and NaN and infinity are written as upper-case words.
TEST(Numbers, FixedFormatRoundsTheDecimalValueHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {0.0, 4, "0.0000"},
      {123456.78915, 4, "123456.7892"},   // 123456.789149999… in binary: rounded as written
      {0.00005, 4, "0.0001"},
      {2.675, 2, "2.68"},
      {1.005, 2, "1.01"},
      {-2.5, 0, "-3"},
      {2.5, 0, "3"},
      {0.5, 0, "1"},
      {0.4999, 0, "0"},
      {9.9995, 3, "10.000"},
      {999999.99995, 4, "1000000.0000"},
      {-0.00001, 4, "0.0000"},           // no negative zero
      {-0.0, 2, "0.00"},
      {-0.00005, 4, "-0.0001"},
      {-1.5, 3, "-1.500"},
      {1234.5, 3, "1234.500"},
      {67.25, 3, "67.250"},
      {37.123456789, 9, "37.123456789"},
      {127.000000001, 9, "127.000000001"},
      {1e20, 2, "100000000000000000000.00"},
      {1.5e-7, 4, "0.0000"},
      {0.001, 1, "0.0"},
      {0.05, 1, "0.1"},
      {12.0, 0, "12"},
      {0.1 + 0.2, 17, "0.30000000000000000"},
      {std::nan(""), 2, "NAN"},
      {-std::numeric_limits<double>::infinity(), 2, "-INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    EXPECT_EQ(format_fixed(c.value, c.decimals), c.expected);
  }
}

// The name returned by setlocale is copied because a later setlocale call may overwrite it. If
// neither decimal-comma locale exists, both calls fail and the locale stays as it was before the
// skip.
TEST(Numbers, FixedFormatIgnoresTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  EXPECT_EQ(format_fixed(1.5, 3), "1.500");
  EXPECT_EQ(format_general(1.5), "1.5");
  EXPECT_EQ(read_double("1.5"), 1.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// '0' forces a digit and '#' allows one, so "#.##" with 0.25 gives ".25" and "#" with 0 gives
// empty text. A comma in the integer part groups by threes, other characters are copied as they
// stand ("A000" with 12 gives "A012"), and extra decimals round half away from zero (2.25 to
// "2.3").
TEST(Numbers, PictureFormats) {
  struct Case {
    const char* picture;
    double value;
    const char* expected;
  } cases[] = {
      {"0.000", 1234.5678, "1234.568"}, {"0.000", -0.0004, "0.000"}, {"0.000", 0.0, "0.000"},
      {"0", 2.5, "3"}, {"0.0000000", 1.0 / 3.0, "0.3333333"}, {"000", 7, "007"}, {"000", 1234, "1234"},
      {"0.##", 1.5, "1.5"}, {"0.##", 2.0, "2"}, {"#.##", 0.25, ".25"}, {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"#,##0", 999, "999"}, {"#,##0", -1000, "-1,000"}, {"A000", 12, "A012"}, {"0.0 m", 2.25, "2.3 m"},
      {"text", 5, "text"}, {"0.", 2.5, "3"}, {"#", 0.0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + c.expected);
    EXPECT_EQ(format_float(c.picture, c.value), c.expected);
  }
}

// Counts outside the table give its nearest end: -1 gives "0" and 8 gives seven places. The loop
// checks that each table picture formats as format_fixed does with the same count.
TEST(Numbers, DecimalFormatTable) {
  EXPECT_EQ(decimal_format_text(0), "0");
  EXPECT_EQ(decimal_format_text(3), "0.000");
  EXPECT_EQ(decimal_format_text(7), "0.0000000");
  EXPECT_EQ(decimal_format_text(-1), "0");
  EXPECT_EQ(decimal_format_text(8), "0.0000000");
  for (int i = 0; i < kDecimalFormatCount; ++i) {
    EXPECT_EQ(format_float(decimal_format_text(i), 1.23456789), format_fixed(1.23456789, i));
  }
}

// The output holds at most 15 significant digits (1/3 gives fifteen threes) with no trailing zeros
// or negative zero. From 1e15 upward and below 1e-5 it switches to E notation, with no plus sign
// and no leading exponent zeros.
TEST(Numbers, GeneralFormat) {
  struct Case {
    double value;
    const char* expected;
  } cases[] = {
      {0.0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {-7.0, "-7"}, {100.0, "100"}, {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"}, {123456789012345.0, "123456789012345"}, {1e15, "1E15"},
      {1e20, "1E20"}, {0.00001, "0.00001"}, {0.000001, "1E-6"}, {1.5e-7, "1.5E-7"},
      {-2.25e-10, "-2.25E-10"}, {37.5, "37.5"}, {0.0000099999999999999999, "0.00001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(format_general(c.value), c.expected);
  }
  EXPECT_EQ(format_int(-1), "-1");
  EXPECT_EQ(format_int(12), "12");
}

// The fixed seed makes each run the same, and magnitudes span roughly 1e-12 to 1e14.
TEST(Numbers, FormattedTextsReadBackWithinTheirPrecision) {
  std::mt19937_64 rng(20231);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 14);
  std::uniform_int_distribution<int> decimals(0, 9);
  for (int i = 0; i < 20000; ++i) {
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    const int d = decimals(rng);
    const std::string fixed = format_fixed(v, d);
    // Half a unit of the last written decimal plus a relative 1e-14; for d = 2 and v = 3.14159
    // that is 0.005 plus about 3e-14.
    const double tolerance = 0.5 * std::pow(10.0, -d) + std::fabs(v) * 1e-14;
    ASSERT_LE(std::fabs(read_double(fixed) - v), tolerance) << v << " " << d << " " << fixed;
    ASSERT_EQ(parse_double(fixed).has_value(), true) << fixed;
    const std::size_t point = fixed.find('.');
    // Exactly d digits follow the point, and with d = 0 there must be no point at all.
    ASSERT_EQ(point == std::string::npos ? 0 : fixed.size() - point - 1, static_cast<std::size_t>(d)) << fixed;
    const std::string general = format_general(v);
    ASSERT_LE(std::fabs(read_double(general) - v), std::fabs(v) * 1e-14) << v << " " << general;
  }
}

}  // namespace
}  // namespace quorvi

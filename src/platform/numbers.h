// Locale-free reading and writing of numbers. Every function here uses '.' as the decimal point,
// whatever the process locale says, and none of them ever throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvi {

// ---- reading -------------------------------------------------------------------------------

// The number at the start of a field, the way the file readers take their fields: leading blanks
// (space, tab) are skipped, then the longest decimal number is taken (optional sign, digits with
// an optional '.', an optional exponent "e"/"E" when digits follow it); whatever comes after it
// is ignored. A field that does not start with a number (empty, blank, "abc", ".", "-") reads as
// 0. ".5" reads as 0.5 and "5." as 5. A magnitude beyond the double range never gives infinity: it
// saturates to the largest finite double of that sign; one below the smallest gives 0.
double read_double(std::string_view field);

// The integer at the start of a field: leading blanks skipped, an optional sign, then the longest
// run of digits; anything after it is ignored ("1.75" reads as 1, "12abc" as 12). No digits read
// as 0. Values beyond the int32 range saturate at its limits.
std::int32_t read_int(std::string_view field);

// Strict forms for input that must be a number as a whole: surrounding blanks are allowed, any
// other character (or an empty text) gives no value.
std::optional<double> parse_double(std::string_view text);
std::optional<std::int32_t> parse_int(std::string_view text);

// ---- writing -------------------------------------------------------------------------------

// Fixed notation with `decimals` digits after '.', 0 decimals giving no point (Format("%.Nf")).
// The value is first taken to 15 significant decimal digits, and that decimal value is rounded
// half away from zero: 0.00005 with 4 decimals is "0.0001", 123456.78915 is "123456.7892",
// 2.675 with 2 decimals is "2.68". A result that rounds to zero is written without a sign
// ("-0.00001" with 4 decimals is "0.0000"): a negative zero in a document or a project file would
// only confuse the reader. NaN is written "NAN", infinities "INF" / "-INF". decimals is clamped
// to 0..18.
std::string format_fixed(double value, int decimals);

// A picture-format number ("0", "0.000", "000", "#,##0.00"): digits '0' (always shown) and '#'
// (shown when significant) before and after one optional '.', ',' between integer placeholders
// for thousands separators. The number of placeholders after '.' gives the decimals, rounded as
// in format_fixed; the '0' placeholders before '.' give the minimum integer digits ("000" writes 7
// as "007"); trailing '#' decimals that are zero are left out ("0.##" writes 2 as "2"). Text
// before the first and after the last placeholder is copied as it stands; a minus sign goes in
// front of everything. A picture without placeholders is returned as it is.
std::string format_float(std::string_view picture, double value);

// General float-to-text: up to 15 significant digits, no trailing zeros, no point for whole
// values; scientific ("1.5E-7", "1E20") when the exponent is below -5 or at least 15.
std::string format_general(double value);

// Plain decimal integer text ("-1", "12").
std::string format_int(std::int64_t value);

// The decimal-format texts "0", "0.0", … "0.0000000": index = number of decimals (0..7). An index
// outside 0..7 is clamped.
std::string_view decimal_format_text(int decimals);
inline constexpr int kDecimalFormatCount = 8;

}  // namespace quorvi

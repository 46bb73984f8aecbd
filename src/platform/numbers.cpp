#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace quorvi {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The extent of the decimal number at the start of s (no blanks skipped): 0 when none.
// Grammar: [+-] (digits [. digits*] | . digits) [(e|E) [+-] digits]
std::size_t scan_decimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissa_digits = 0;
  while (i < s.size() && is_digit(s[i])) { ++i; ++mantissa_digits; }
  if (i < s.size() && s[i] == '.') {
    std::size_t j = i + 1;
    std::size_t frac = 0;
    while (j < s.size() && is_digit(s[j])) { ++j; ++frac; }
    if (mantissa_digits + frac > 0) {
      i = j;
      mantissa_digits += frac;
    }
  }
  if (mantissa_digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t exp_digits = 0;
    while (j < s.size() && is_digit(s[j])) { ++j; ++exp_digits; }
    if (exp_digits > 0) i = j;
  }
  return i;
}

// Converts a scanned decimal number. Out of range: overflow saturates, underflow gives 0.
double convert_decimal(std::string_view number, bool* out_of_range) {
  *out_of_range = false;
  bool negative = false;
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                   std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    *out_of_range = true;
    // Decide between overflow and underflow from the decimal exponent of the first significant
    // digit: its position relative to the point plus the written exponent.
    long long position = 0;  // exponent of the first nonzero digit
    bool found = false;
    long long int_digits = 0;
    std::size_t i = 0;
    for (; i < number.size() && is_digit(number[i]); ++i) {
      if (!found && number[i] != '0') { found = true; position = 0; int_digits = 0; }
      if (found) ++int_digits;
    }
    if (found) {
      position = int_digits - 1;
    } else if (i < number.size() && number[i] == '.') {
      long long k = 0;
      for (++i; i < number.size() && is_digit(number[i]); ++i) {
        --k;
        if (number[i] != '0') { found = true; position = k; break; }
      }
    }
    std::size_t e = number.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
      std::string_view ex = number.substr(e + 1);
      bool neg_exp = !ex.empty() && ex.front() == '-';
      if (!ex.empty() && (ex.front() == '+' || ex.front() == '-')) ex.remove_prefix(1);
      for (char c : ex) {
        if (exponent < 100000) exponent = exponent * 10 + (c - '0');
      }
      if (neg_exp) exponent = -exponent;
    }
    value = (found && position + exponent > 0) ? std::numeric_limits<double>::max() : 0.0;
  }
  return negative ? -value : value;
}

// |value| rounded to 15 significant decimal digits: value = digits * 10^(exp - 14), digits having
// exactly 15 decimal digits, the first of the weight 10^exp. value must be finite and not zero.
struct Decimal15 {
  std::uint64_t digits = 0;
  int exp = 0;
};

// 10^0 .. 10^19, every power of ten a 64-bit integer holds.
constexpr std::array<std::uint64_t, 20> kPow10 = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// "00" "01" … "99": two digits a step.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> p{};
  for (std::size_t i = 0; i < 100; ++i) {
    p[2 * i] = static_cast<char>('0' + i / 10);
    p[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return p;
}();

// The last `count` digits of v, leading zeros included, at out[0..count).
void write_digits(std::uint64_t v, int count, char* out) {
  while (count >= 2) {
    const auto pair = static_cast<std::size_t>(v % 100);
    v /= 100;
    count -= 2;
    out[count] = kDigitPairs[2 * pair];
    out[count + 1] = kDigitPairs[2 * pair + 1];
  }
  if (count == 1) out[0] = static_cast<char>('0' + v % 10);
}

// The exact rounding for magnitudes from 1e-5 to below 1e15, where nearly every value a survey
// holds lies: with a = m * 2^q (m the 53-bit significand), a * 10^k = m * 10^k * 2^q, and for
// k = 14 - exp in 0..19 the product m * 10^k fits in 128 bits, so the 15 digits and what is left
// below them are exact integers. Ties go to the even digit, as in the correctly rounded decimal.
// False outside that range, which the general conversion takes.
bool exact_decimal15(double magnitude, Decimal15* d) {
  if (!(magnitude >= 1e-5 && magnitude < 1e15)) return false;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);  // the sign bit is clear
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;  // magnitude = m / 2^shift; 2 < shift < 76 in this range
  // magnitude lies in [2^b, 2^(b+1)), so its decimal exponent is floor(b log10 2) or one more
  // (78913 / 2^18 is log10 2 to within the error that matters for |b| < 1650).
  const int b = biased - 1023;
  int exp = (b * 78913) >> 18;
  if (14 - exp > 19) ++exp;
  __extension__ typedef unsigned __int128 u128;  // GCC and Clang both have it
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int k = 14 - exp;
    if (k < 0 || k > 19) return false;
    const u128 scaled = static_cast<u128>(m) * kPow10[static_cast<std::size_t>(k)];
    std::uint64_t digits = static_cast<std::uint64_t>(scaled >> shift);
    if (digits >= kPow10[15]) {  // the exponent was one too small
      ++exp;
      continue;
    }
    if (digits < kPow10[14]) return false;  // below 10^-5
    const u128 rest = scaled & ((u128{1} << shift) - 1);
    const u128 half = u128{1} << (shift - 1);
    if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
    if (digits == kPow10[15]) {  // 999999999999999.5 became 1000000000000000
      digits = kPow10[14];
      ++exp;
    }
    d->digits = digits;
    d->exp = exp;
    return true;
  }
  return false;
}

Decimal15 to_decimal15(double value) {
  Decimal15 d;
  if (exact_decimal15(std::fabs(value), &d)) return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  int n = 0;
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (is_digit(*p) && n < 15) {
      d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
      ++n;
    }
  }
  int exp = 0;
  if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp);
  d.exp = exp;
  return d;
}

// |value| with `decimals` digits after the point, the 15-digit decimal value rounded half away
// from zero: the significant digits left, digits[0] of the weight 10^exp. Every digit lies on a
// position from exp down to -decimals, and digits[0] is not '0'; no digits means zero.
struct Rounded {
  std::array<char, 16> digits{};
  int count = 0;
  int exp = 0;
};

Rounded round_magnitude(double value, long long decimals) {
  Rounded r;
  if (value == 0.0) return r;
  const Decimal15 d = to_decimal15(value);
  r.exp = d.exp;
  const long long keep = static_cast<long long>(d.exp) + decimals + 1;  // digits to keep
  if (keep < 0) return r;
  std::uint64_t kept = d.digits;
  int count = 15;
  if (keep < 15) {
    // Half away from zero on the first digit dropped; a carry through nines (or a round up of
    // nothing kept) gives one digit more.
    count = static_cast<int>(keep);
    const std::uint64_t dropped = kPow10[static_cast<std::size_t>(15 - count)];
    kept = d.digits / dropped + (d.digits % dropped >= dropped / 2 ? 1 : 0);
    if (kept == kPow10[static_cast<std::size_t>(count)]) {
      ++count;
      ++r.exp;
    }
  }
  if (kept == 0) return r;
  r.count = count;
  write_digits(kept, count, r.digits.data());
  return r;
}

// What a number picture asks for. A fixed format is the picture "0.000…" with its decimals.
struct PictureShape {
  std::string_view prefix;
  std::string_view suffix;
  long long min_int = 0;    // integer digits always shown
  long long decimals = 0;   // decimals rounded to
  long long min_frac = 0;   // decimals always shown; the rest only up to the last nonzero one
  bool grouping = false;    // thousands separated by ','
};

// Lays a rounded value out as the shape says, in one string of the final length.
std::string lay_out(const PictureShape& shape, const Rounded& r, bool negative) {
  const long long int_digits = (r.count == 0 || r.exp < 0) ? 0 : static_cast<long long>(r.exp) + 1;
  const long long int_len = std::max(int_digits, shape.min_int);
  const long long separators = shape.grouping && int_len > 3 ? (int_len - 1) / 3 : 0;
  // The fraction ends at its last nonzero digit, or at the last decimal always shown.
  long long frac_len = shape.min_frac;
  for (int k = r.count - 1; k >= 0 && k > r.exp; --k) {
    if (r.digits[static_cast<std::size_t>(k)] != '0') {
      frac_len = std::max(frac_len, static_cast<long long>(k) - r.exp);
      break;
    }
  }
  const bool minus = negative && r.count > 0;  // a value rounded to zero has no sign
  const std::size_t size = (minus ? 1 : 0) + shape.prefix.size() + static_cast<std::size_t>(int_len + separators) +
                           (frac_len > 0 ? static_cast<std::size_t>(frac_len) + 1 : 0) + shape.suffix.size();
  std::string out(size, '0');
  char* p = out.data();
  if (minus) *p++ = '-';
  if (!shape.prefix.empty()) p = std::copy(shape.prefix.begin(), shape.prefix.end(), p);
  // The integer digits are zeros up to the minimum, then the significant digits of a weight of at
  // least 1, then zeros down to the point; the string is all zeros already.
  const long long lead = int_len - int_digits;
  const long long int_significant = std::min<long long>(r.count, int_digits);
  if (separators == 0) {
    std::copy_n(r.digits.data(), std::max<long long>(int_significant, 0), p + lead);
    p += int_len;
  } else {
    for (long long i = 0; i < int_len; ++i) {
      if (i != 0 && (int_len - i) % 3 == 0) *p++ = ',';
      const long long k = i - lead;
      if (k >= 0 && k < int_significant) *p = r.digits[static_cast<std::size_t>(k)];
      ++p;
    }
  }
  if (frac_len > 0) {
    *p++ = '.';
    // Decimal j (0 = first after the point) has the weight 10^-(j+1): significant digit exp+1+j.
    const long long first = std::max<long long>(0, static_cast<long long>(r.exp) + 1);
    const long long end = std::min<long long>(r.count, static_cast<long long>(r.exp) + 1 + frac_len);
    if (end > first) std::copy(r.digits.data() + first, r.digits.data() + end, p + (first - r.exp - 1));
    p += frac_len;
  }
  if (!shape.suffix.empty()) std::copy(shape.suffix.begin(), shape.suffix.end(), p);
  return out;
}

std::string format_shaped(const PictureShape& shape, double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  return lay_out(shape, round_magnitude(value, shape.decimals), std::signbit(value));
}

}  // namespace

double read_double(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && is_blank(field[i])) ++i;
  field.remove_prefix(i);
  std::size_t n = scan_decimal(field);
  if (n == 0) return 0.0;
  bool out_of_range = false;
  return convert_decimal(field.substr(0, n), &out_of_range);
}

std::int32_t read_int(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && is_blank(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  long long value = 0;
  constexpr long long kLimit = 2147483648LL;  // |INT32_MIN|
  for (; i < field.size() && is_digit(field[i]); ++i) {
    value = value * 10 + (field[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<std::int32_t>(-value);
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

std::optional<double> parse_double(std::string_view text) {
  text = trim_blanks(text);
  std::size_t n = scan_decimal(text);
  if (n == 0 || n != text.size()) return std::nullopt;
  bool out_of_range = false;
  double v = convert_decimal(text, &out_of_range);
  if (out_of_range && v != 0.0) return std::nullopt;
  return v;
}

std::optional<std::int32_t> parse_int(std::string_view text) {
  text = trim_blanks(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return std::nullopt;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (!is_digit(text[k])) return std::nullopt;
  }
  std::int32_t value = 0;
  const char* first = text.data() + (text.front() == '+' ? 1 : 0);
  auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string format_fixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  PictureShape shape;
  shape.min_int = 1;
  shape.decimals = decimals;
  shape.min_frac = decimals;
  return format_shaped(shape, value);
}

std::string format_float(std::string_view picture, double value) {
  std::size_t first = 0;
  while (first < picture.size() && picture[first] != '0' && picture[first] != '#') ++first;
  if (first == picture.size()) return std::string(picture);
  std::size_t last = picture.size() - 1;
  while (picture[last] != '0' && picture[last] != '#') --last;
  PictureShape shape;
  shape.prefix = picture.substr(0, first);
  shape.suffix = picture.substr(last + 1);
  // A '.' right after the last placeholder is a point without decimals ("0." is "0").
  if (!shape.suffix.empty() && shape.suffix.front() == '.') shape.suffix.remove_prefix(1);
  // Before the first '.': '0' counts the integer digits always shown, ',' asks for thousands
  // separators. After it every placeholder is a decimal, shown always up to the last '0'.
  std::size_t i = first;
  for (; i <= last && picture[i] != '.'; ++i) {
    if (picture[i] == '0') ++shape.min_int;
    else if (picture[i] == ',') shape.grouping = true;
  }
  for (++i; i <= last; ++i) {
    if (picture[i] == '0') shape.min_frac = ++shape.decimals;
    else if (picture[i] == '#') ++shape.decimals;
  }
  return format_shaped(shape, value);
}

std::string format_general(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";
  Decimal15 d = to_decimal15(value);
  std::string digits(15, '0');
  write_digits(d.digits, 15, digits.data());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  if (value < 0) out.push_back('-');
  if (d.exp < -5 || d.exp >= 15) {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('E');
    out.append(std::to_string(d.exp));
    return out;
  }
  if (d.exp < 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-d.exp - 1), '0');
    out.append(digits);
    return out;
  }
  const std::size_t int_len = static_cast<std::size_t>(d.exp) + 1;
  if (digits.size() <= int_len) {
    out.append(digits);
    out.append(int_len - digits.size(), '0');
  } else {
    out.append(digits, 0, int_len);
    out.push_back('.');
    out.append(digits, int_len);
  }
  return out;
}

std::string format_int(std::int64_t value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

namespace {

// The formats by their number of decimals.
constexpr std::array<std::string_view, kDecimalFormatCount> kDecimalFormatTexts = {
    "0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000", "0.0000000"};
// Entry i has i decimals: a format left out would leave an empty entry, one in the wrong place the
// wrong count.
static_assert([] {
  for (std::size_t i = 0; i < kDecimalFormatTexts.size(); ++i) {
    const std::string_view f = kDecimalFormatTexts[i];
    if (f.size() != (i == 0 ? 1 : i + 2) || f[0] != '0') return false;
    if (i > 0 && (f[1] != '.' || f.find_first_not_of('0', 2) != std::string_view::npos)) return false;
  }
  return true;
}());

}  // namespace

std::string_view decimal_format_text(int decimals) {
  const auto& kTexts = kDecimalFormatTexts;
  if (decimals < 0) decimals = 0;
  if (decimals >= kDecimalFormatCount) decimals = kDecimalFormatCount - 1;
  return kTexts[static_cast<std::size_t>(decimals)];
}

}  // namespace quorvi

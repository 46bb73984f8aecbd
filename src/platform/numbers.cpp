#include "platform/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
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

// Digits of |value| rounded to 15 significant decimal digits: value = 0.d1d2...d15 * 10^(exp+1),
// i.e. digit k has the weight 10^(exp - k). value must be finite and not zero.
struct Decimal15 {
  std::array<char, 15> digits{};
  int exp = 0;
};

Decimal15 to_decimal15(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  Decimal15 d;
  std::size_t n = 0;
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (is_digit(*p) && n < d.digits.size()) d.digits[n++] = *p;
  }
  int exp = 0;
  if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp);
  d.exp = exp;
  return d;
}

// The fixed text of |value| with `decimals` digits after the point (no sign), rounding the
// 15-digit decimal value half away from zero. *all_zero tells whether every digit is zero.
std::string fixed_magnitude(double value, int decimals, bool* all_zero) {
  std::string digits;  // significant digits after rounding
  int exp = 0;         // weight of digits[0] is 10^exp
  if (value != 0.0) {
    Decimal15 d = to_decimal15(value);
    exp = d.exp;
    const long long keep = static_cast<long long>(exp) + decimals + 1;  // digits to keep
    if (keep >= 15) {
      digits.assign(d.digits.begin(), d.digits.end());
    } else if (keep < 0) {
      digits.clear();
    } else {
      digits.assign(d.digits.begin(), d.digits.begin() + keep);
      if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
        // Carry upward through the kept digits.
        std::size_t i = digits.size();
        bool carry = true;
        while (carry && i > 0) {
          --i;
          if (digits[i] == '9') {
            digits[i] = '0';
          } else {
            ++digits[i];
            carry = false;
          }
        }
        if (carry) {
          digits.insert(digits.begin(), '1');
          ++exp;
        }
      }
    }
  }
  // Lay the digits out on the positions exp down to -decimals.
  std::string int_part;
  std::string frac_part(static_cast<std::size_t>(decimals), '0');
  for (std::size_t k = 0; k < digits.size(); ++k) {
    const long long weight = static_cast<long long>(exp) - static_cast<long long>(k);
    if (weight >= 0) {
      int_part.push_back(digits[k]);
    } else if (-weight <= decimals) {
      frac_part[static_cast<std::size_t>(-weight - 1)] = digits[k];
    }
  }
  // Integer positions below the last digit are zeros.
  if (!digits.empty() && exp >= 0) {
    const long long last_weight = static_cast<long long>(exp) - static_cast<long long>(digits.size()) + 1;
    for (long long w = last_weight; w > 0; --w) int_part.push_back('0');
  }
  if (int_part.empty()) int_part = "0";
  *all_zero = int_part.find_first_not_of('0') == std::string::npos &&
              frac_part.find_first_not_of('0') == std::string::npos;
  if (decimals > 0) return int_part + "." + frac_part;
  return int_part;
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
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  bool all_zero = true;
  std::string s = fixed_magnitude(value, decimals, &all_zero);
  if (std::signbit(value) && !all_zero) s.insert(s.begin(), '-');
  return s;
}

std::string format_float(std::string_view picture, double value) {
  const std::size_t first = picture.find_first_of("0#");
  if (first == std::string_view::npos) return std::string(picture);
  const std::size_t last = picture.find_last_of("0#");
  std::string_view prefix = picture.substr(0, first);
  std::string_view core = picture.substr(first, last - first + 1);
  std::string_view suffix = picture.substr(last + 1);
  // A '.' right after the last placeholder is a point without decimals ("0." is "0").
  if (!suffix.empty() && suffix.front() == '.') suffix.remove_prefix(1);
  std::size_t point = core.find('.');
  std::string_view int_pic = core.substr(0, point);
  std::string_view frac_pic = point == std::string_view::npos ? std::string_view{} : core.substr(point + 1);
  int min_int = 0;
  bool grouping = false;
  for (char c : int_pic) {
    if (c == '0') ++min_int;
    if (c == ',') grouping = true;
  }
  int decimals = 0;
  int min_frac = 0;
  for (char c : frac_pic) {
    if (c == '0' || c == '#') {
      ++decimals;
      if (c == '0') min_frac = decimals;  // every placeholder up to the last '0' is shown
    }
  }
  if (std::isnan(value) || std::isinf(value)) return format_fixed(value, decimals);
  bool all_zero = true;
  std::string s = fixed_magnitude(value, decimals, &all_zero);
  std::string int_digits = s.substr(0, s.find('.'));
  std::string frac_digits = decimals > 0 ? s.substr(s.find('.') + 1) : std::string();
  // Integer digits: drop leading zeros down to the minimum, then pad up to it.
  std::size_t nz = int_digits.find_first_not_of('0');
  int_digits = nz == std::string::npos ? std::string() : int_digits.substr(nz);
  while (static_cast<int>(int_digits.size()) < min_int) int_digits.insert(int_digits.begin(), '0');
  // Fraction digits: optional ones ('#') vanish when they are trailing zeros.
  while (static_cast<int>(frac_digits.size()) > min_frac && !frac_digits.empty() && frac_digits.back() == '0') {
    frac_digits.pop_back();
  }
  if (grouping && int_digits.size() > 3) {
    std::string grouped;
    for (std::size_t i = 0; i < int_digits.size(); ++i) {
      if (i != 0 && (int_digits.size() - i) % 3 == 0) grouped.push_back(',');
      grouped.push_back(int_digits[i]);
    }
    int_digits = grouped;
  }
  std::string out;
  if (std::signbit(value) && !all_zero) out.push_back('-');
  out.append(prefix);
  out.append(int_digits);
  if (!frac_digits.empty()) {
    out.push_back('.');
    out.append(frac_digits);
  }
  out.append(suffix);
  return out;
}

std::string format_general(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";
  Decimal15 d = to_decimal15(value);
  std::string digits(d.digits.begin(), d.digits.end());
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

#include "pages/angle_text.h"

#include <cmath>

#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {

std::string FormatDms(int mode, double value) {
  const std::string degree = cp949("°");
  if (!std::isfinite(value)) return format_fixed(value, 9);
  if (mode != 1) {
    // The stored packed value D.MMSSsssss shown digit for digit.
    const std::string text = format_fixed(value, 9);
    const std::size_t point = text.find('.');
    const std::string digits = point == std::string::npos ? std::string(9, '0') : text.substr(point + 1);
    return text.substr(0, point) + degree + digits.substr(0, 2) + "'" + digits.substr(2, 2) + "." +
           digits.substr(4, 5) + "\"";
  }
  // D.MMmmmm: degrees and decimal minutes. Rounded once to whole 0.0001 seconds, so a whole
  // minute never shows as 60 seconds of the minute before.
  const double magnitude = std::fabs(value);
  double degrees = std::trunc(magnitude);
  long long units = std::llround((magnitude - degrees) * 6e7);  // 60 minutes of 60 × 10^4 units
  if (units >= 60LL * 60 * 10000) {
    units -= 60LL * 60 * 10000;
    degrees += 1;
  }
  const long long minutes = units / 600000;
  const long long seconds = units % 600000 / 10000;
  const long long fraction = units % 10000;
  const bool negative = value < 0 && (degrees > 0 || units > 0);
  auto two = [](long long v) { return format_float("00", static_cast<double>(v)); };
  return (negative ? "-" : "") + format_fixed(degrees, 0) + degree + two(minutes) + "'" + two(seconds) + "." +
         format_float("0000", static_cast<double>(fraction)) + "\"";
}

}  // namespace quorvi

#include "pages/angle_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/codepage.h"

namespace quorvi {
namespace {

TEST(FormatDms, PackedAndDecimalMinuteAngles) {
  struct Case {
    int mode;
    double value;
    const char* expected;  // UTF-8
  };
  const Case cases[] = {
      {0, 127.304512346, "127°30'45.12346\""},
      {0, 37.5, "37°50'00.00000\""},
      {0, -37.304512346, "-37°30'45.12346\""},
      {0, 0, "0°00'00.00000\""},
      {0, 123456.7, "123456°70'00.00000\""},        // no angle, shown digit for digit
      {1, 37.3075200, "37°30'45.1200\""},
      {1, 3712.0 * 0.01, "37°12'00.0000\""},        // a whole minute is not 60 seconds of the one before
      {1, 3759.9999999 * 0.01, "38°00'00.0000\""},  // rounds up into the next degree
      {1, 37.300520, "37°30'03.1200\""},            // two-digit seconds
      {1, -37.3075200, "-37°30'45.1200\""},         // the sign once, in front
      {1, -0.0000000001, "0°00'00.0000\""},         // rounds to zero: no sign
      {1, 123456.7, "123457°10'00.0000\""},         // 70 minutes; no length limit
      {7, 37.5, "37°50'00.00000\""},                // any mode but 1 is the packed one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDms(c.mode, c.value), cp949(c.expected)) << c.mode << " " << c.value;
  }
}

TEST(FormatDms, ANonNumberIsShownAsItsNumberText) {
  for (int mode : {0, 1}) {
    EXPECT_EQ(FormatDms(mode, std::numeric_limits<double>::quiet_NaN()), "NAN") << mode;
    EXPECT_EQ(FormatDms(mode, -std::numeric_limits<double>::infinity()), "-INF") << mode;
  }
}

}  // namespace
}  // namespace quorvi

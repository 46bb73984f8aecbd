/*
 * Checks FormatDms against the shared dms_cases table, comparing with code-page bytes, and checks
 * that NaN and negative infinity come out as their number texts in both modes.
 */
#include "pages/angle_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pages/dms_cases.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

TEST(FormatDms, PackedAndDecimalMinuteAngles) {
  for (const test::DmsCase& c : test::kDmsCases) {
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

// The angle texts of the results table, case by case: one table for the Qt-free rule and for the
// window's own formatting, so the two cannot drift apart.
#pragma once

namespace quorvi::test {

struct DmsCase {
  int mode;
  double value;
  const char* expected;  // UTF-8
};

inline constexpr DmsCase kDmsCases[] = {
    {0, 127.304512346, "127°30'45.12346\""},
    {0, 37.5, "37°50'00.00000\""},
    {0, -37.304512346, "-37°30'45.12346\""},
    {0, 0, "0°00'00.00000\""},
    {0, 123456.7, "123456°70'00.00000\""},        // no angle, shown digit for digit
    {1, 37.3075200, "37°30'45.1200\""},
    {1, 3712.0 * 0.01, "37°12'00.0000\""},        // a whole minute is not 60 seconds of the one before
    {1, 3759.9999999 * 0.01, "38°00'00.0000\""},  // rounds up into the next degree
    {1, 37.12, "37°12'00.0000\""},
    {1, 37.300520, "37°30'03.1200\""},            // two-digit seconds
    {1, -37.3075200, "-37°30'45.1200\""},         // the sign once, in front
    {1, -0.0000000001, "0°00'00.0000\""},         // rounds to zero: no sign
    {1, 123456.7, "123457°10'00.0000\""},         // 70 minutes; no length limit
    {7, 37.5, "37°50'00.00000\""},                // any mode but 1 is the packed one
};

}  // namespace quorvi::test

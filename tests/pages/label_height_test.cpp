// The label height as the point drawings' height edits show it.
#include "pages/label_height.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/numbers.h"

namespace quorvi {
namespace {

TEST(LabelHeight, ThreeDecimalsAsASurveyorTypesAHeightAndNeverZero) {
  struct Case {
    double height;
    const char* text;
  };
  const Case cases[] = {
      {0.542746966006234, "0.543"},  // a computed height of the usual drawing
      {0.5425, "0.543"},             // rounded half away from zero
      {12.3456789, "12.346"},
      {2.5, "2.500"},
      {1234.0004, "1234.000"},
      {0.1, "0.100"},
      {0.099996, "0.1000"},  // below 0.1: three significant digits
      {0.0542746966, "0.0543"},
      {0.000123456, "0.000123"},
      {1.5e-17, "1.5E-17"},  // past what fixed decimals hold
      {0.0, "0"},            // no height at all stays as it is
      {-1.25, "-1.25"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(label_height_text(c.height), c.text) << c.height;
    // A height above 0 reads back above 0, so the labels it draws can be seen.
    if (c.height > 0) {
      EXPECT_GT(parse_double(label_height_text(c.height)).value_or(0), 0) << c.height;
    }
  }
  EXPECT_EQ(label_height_text(std::numeric_limits<double>::infinity()), format_general(INFINITY));
  EXPECT_EQ(label_height_text(std::nan("")), format_general(std::nan("")));
}

}  // namespace
}  // namespace quorvi

// The sample survey files shipped for users to try, read as the kind each is named for shows them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "pages/grid_fills.h"
#include "platform/codepage.h"
#include "survey/fixed_text.h"
#include "survey/measurement_reader.h"

namespace quorvi {
namespace {

TMeasurementSet read_sample(const char* name, MeasurementKind kind) {
  std::ifstream in(std::string(QUORVI_TEST_DATA) + "/survey/" + name, std::ios::binary);
  TMeasurementSet set;
  EXPECT_TRUE(in) << name;
  EXPECT_TRUE(read_measurement(in, set, kind).ok()) << name;
  return set;
}

// The status kind reads latitudes and longitudes as a receiver writes them, DDMM.mmmm: its sample
// holds them so, and its results table shows positions in Korea, each as its coordinates place it.
TEST(SurveySamples, TheStatusSampleHoldsWhatAReceiverWrites) {
  const TMeasurementSet set = read_sample("sample_status.ELT", MeasurementKind::Status);
  const std::vector<ResultsRow> rows = StatusResultsRows(set);
  struct Expected {
    const char* name;
    const char* latitude;
    const char* longitude;
  };
  const std::vector<Expected> expected = {
      {"현황1", "37°30'45.1200\"", "127°01'23.4567\""},
      {"현황2", "37°30'47.0051\"", "127°01'25.8012\""},
      {"담장3", "37°30'44.2000\"", "127°01'28.1500\""},
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, cp949(expected[i].name)) << i;
    EXPECT_EQ(rows[i].latitude, cp949(expected[i].latitude)) << i;
    EXPECT_EQ(rows[i].longitude, cp949(expected[i].longitude)) << i;
    EXPECT_TRUE(rows[i].n && rows[i].e) << i;
  }
  EXPECT_EQ(set.HeadCount, 2);
}

}  // namespace
}  // namespace quorvi

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "survey/record_array.h"
#include "survey/records.h"

namespace quorvi {
namespace {

struct Record {
  std::int64_t index = -1;
  char filler[40] = {};

  bool operator==(const Record&) const = default;
};

TEST(RecordArray, RecordsNeverMoveAndEveryIndexFindsItsOwn) {
  RecordArray<Record> array;
  // The blocks hold 16, 32, 64, … records: the first and last record of each block and their
  // neighbours are where an index could land in the wrong block.
  const std::size_t probes[] = {0, 1, 15, 16, 17, 47, 48, 111, 112, 239, 240, 4079, 4080, 65519, 65520, 99999};
  std::vector<const Record*> addresses;
  for (std::int64_t i = 0; i < 100000; ++i) {
    Record& r = array.emplace_back();
    EXPECT_EQ(r.index, -1);  // built as a default record
    r.index = i;
    if (std::find(std::begin(probes), std::end(probes), static_cast<std::size_t>(i)) != std::end(probes)) {
      addresses.push_back(&r);
    }
  }
  ASSERT_EQ(array.size(), 100000u);
  for (std::size_t k = 0; k < std::size(probes); ++k) {
    EXPECT_EQ(&array[probes[k]], addresses[k]) << probes[k];  // still where it was built
    EXPECT_EQ(array[probes[k]].index, static_cast<std::int64_t>(probes[k]));
  }
  std::int64_t expected = 0;
  for (const Record& r : array) EXPECT_EQ(r.index, expected++);
  EXPECT_EQ(expected, 100000);
  EXPECT_EQ(std::distance(array.begin(), array.end()), 100000);
  EXPECT_EQ((array.begin() + 65520)->index, 65520);
  EXPECT_EQ(array.back().index, 99999);

  // A removed last record leaves its place to the next one.
  const Record* last = &array.back();
  array.pop_back();
  EXPECT_EQ(array.size(), 99999u);
  EXPECT_EQ(&array.emplace_back(), last);

  array.clear();
  EXPECT_TRUE(array.empty());
  array.push_back(Record{7, {}});
  EXPECT_EQ(array.front().index, 7);
}

TEST(RecordArray, CopiesMovesAndComparesLikeAVector) {
  RecordArray<Record> a;
  a.assign(40, Record{3, {'x'}});
  a[39].index = 4;

  RecordArray<Record> copy = a;
  EXPECT_EQ(copy, a);
  EXPECT_NE(&copy[0], &a[0]);
  copy[20].index = 9;
  EXPECT_FALSE(copy == a);

  RecordArray<Record> moved = std::move(copy);
  EXPECT_TRUE(copy.empty());  // a moved-from array is empty
  EXPECT_EQ(moved[20].index, 9);
  EXPECT_EQ(moved[39].index, 4);

  moved = a;
  EXPECT_EQ(moved, a);
  moved = RecordArray<Record>{Record{1, {}}, Record{2, {}}};
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[1].index, 2);
  const RecordArray<Record>& same = moved;
  moved = same;  // self-assignment keeps the records
  EXPECT_EQ(moved.size(), 2u);

  // The data sets' observations: large records in blocks of several megabytes.
  RecordArray<TGPSData> observations;
  TGPSData d;
  d.Epochs = 180;
  observations.assign(20000, d);
  EXPECT_EQ(observations[19999].Epochs, 180);
  EXPECT_EQ(std::count_if(observations.begin(), observations.end(), [](const TGPSData& o) { return o.Epochs == 180; }),
            20000);
}

}  // namespace
}  // namespace quorvi

// The head lookup of a read: which head of a measurement set equals a given one under the head
// rule, found in time that does not grow with the number of heads. A measurement file may start a
// new head before every observation (";TH 1", ";TH 2", …), and searching all heads for each of
// 80,000 such heads costs about a minute.
#pragma once

#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <unordered_map>

#include "survey/data_sets.h"

namespace quorvi {

class HeadLookup {
 public:
  // Indexes the heads the set holds now. While the lookup is used, the set's heads change only
  // through it.
  explicit HeadLookup(TMeasurementSet& set);
  HeadLookup(const HeadLookup&) = delete;
  HeadLookup& operator=(const HeadLookup&) = delete;

  // What find_or_add_head(set, head) returns, with the same effect on the set: the index of the
  // first head in order equal to head, or of a copy of head appended when there is none.
  std::int32_t find_or_add(const TGPSHead& head);

 private:
  // The heads whose four texts are equal once ASCII letters are folded, by TH. A head whose TH is
  // not a finite number equals no head (the TH difference is never within the tolerance) and is
  // not indexed.
  using ThIndex = std::pmr::multimap<double, std::int32_t>;

  // The heads of head's folded texts (an empty index when there are none yet).
  ThIndex& heads_of_texts(const TGPSHead& head);

  TMeasurementSet& set_;
  // The nodes of the indexes, taken from large blocks and given back all at once with the lookup:
  // a node allocated by itself for each of 80,000 heads costs as much as the rest of the read.
  std::pmr::monotonic_buffer_resource nodes_;
  std::unordered_map<std::string, ThIndex> by_texts_;
  std::string key_;  // the folded texts of the last head; reused
};

}  // namespace quorvi

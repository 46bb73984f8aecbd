// What the pages read of the data sets and of texts: the records up to the stored count but never
// beyond the array (a count never makes a page read past its records), and the two text tests of
// the pages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "survey/data_sets.h"

namespace quorvi {

// The first records of an array (const or not), as many as the stored count says but never more
// than it holds.
template <class Container>
class Counted {
 public:
  using reference = decltype(std::declval<Container&>()[0]);

  Counted(Container& items, std::int32_t count)
      : items_(&items), size_(std::min(static_cast<std::size_t>(std::max(count, 0)), items.size())) {}

  class iterator {
   public:
    iterator(Container* items, std::size_t i) : items_(items), i_(i) {}
    reference operator*() const { return (*items_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& other) const { return i_ != other.i_; }

   private:
    Container* items_;
    std::size_t i_;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  reference operator[](std::size_t i) const { return (*items_)[i]; }
  reference front() const { return (*items_)[0]; }
  iterator begin() const { return iterator(items_, 0); }
  iterator end() const { return iterator(items_, size_); }

 private:
  Container* items_;
  std::size_t size_;
};

inline auto Observations(TMeasurementSet& set) { return Counted(set.Observations, set.ObservationCount); }
inline auto Observations(const TMeasurementSet& set) { return Counted(set.Observations, set.ObservationCount); }
inline auto Heads(TMeasurementSet& set) { return Counted(set.Heads, set.HeadCount); }
inline auto Heads(const TMeasurementSet& set) { return Counted(set.Heads, set.HeadCount); }
inline auto Points(TControlPointSet& set) { return Counted(set.Points, set.PointCount); }
inline auto Points(const TControlPointSet& set) { return Counted(set.Points, set.PointCount); }
inline auto Sessions(TControlPointSet& set) { return Counted(set.Sessions, set.SessionCount); }
inline auto Sessions(const TControlPointSet& set) { return Counted(set.Sessions, set.SessionCount); }

// A text is present when it sorts after a single blank in byte order, so "" and " " are both
// absent (the path members, the edits of page 5).
inline bool Present(std::string_view text) { return text > std::string_view(" "); }
// A cell is not empty when it does not sort before a single blank: "" is empty, " " is not.
inline bool NotEmpty(std::string_view text) { return !(text < std::string_view(" ")); }

}  // namespace quorvi

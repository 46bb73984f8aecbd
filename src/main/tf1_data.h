// What the main window's pages read of the data sets and of texts: the records up to the stored
// count but never beyond the array (a count never makes a page read past its records), and the
// two text tests of the pages.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "survey/data_sets.h"

namespace quorvi {

template <class T>
std::span<T> Counted(std::vector<T>& items, std::int32_t count) {
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  return std::span<T>(items.data(), std::min(n, items.size()));
}

inline std::span<TGPSData> Observations(TMeasurementSet& set) { return Counted(set.Observations, set.ObservationCount); }
inline std::span<TGPSHead> Heads(TMeasurementSet& set) { return Counted(set.Heads, set.HeadCount); }
inline std::span<TCPTail> Points(TControlPointSet& set) { return Counted(set.Points, set.PointCount); }
inline std::span<TCPData2> Sessions(TControlPointSet& set) { return Counted(set.Sessions, set.SessionCount); }

// A text is present when it sorts after a single blank in byte order, so "" and " " are both
// absent (the path members, the edits of page 5).
inline bool Present(std::string_view text) { return text > std::string_view(" "); }
// A cell is not empty when it does not sort before a single blank: "" is empty, " " is not.
inline bool NotEmpty(std::string_view text) { return !(text < std::string_view(" ")); }

// "자료가 있습니다. 계속하면 기존 자료가 삭제 됩니다.\n\n계속하시겠습니까?"
inline std::string DiscardQuestion() {
  return cp949("자료가 있습니다. 계속하면 기존 자료가 삭제 됩니다.\n\n계속하시겠습니까?");
}

}  // namespace quorvi

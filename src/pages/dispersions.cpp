/*
 * Relinks each counted session to a point by name, then recomputes the points' variances from
 * those links.
 */
#include "pages/dispersions.h"

#include <map>
#include <span>
#include <string>
#include <vector>

#include "pages/data_views.h"
#include "survey/fixed_text.h"
#include "survey/point_variances.h"

namespace quorvi {

void RecomputeDispersions(TControlPointSet& set) {
  const auto points = Points(set);
  const auto sessions = Sessions(set);
  std::map<std::string, std::int32_t, std::less<>> first_of_name;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // emplace keeps the first index of a repeated name, so later points of that name get no
    // sessions.
    first_of_name.emplace(std::string(text_of(points[i].PointName)), static_cast<std::int32_t>(i));
  }
  std::vector<std::int32_t> point_of(sessions.size(), -1);
  for (std::size_t k = 0; k < sessions.size(); ++k) {
    TCPData2& s = sessions[k];
    const auto it = first_of_name.find(text_of(s.PointName));
    // An unmatched session keeps its old PointIndex, but point_of stays -1.
    if (it == first_of_name.end()) continue;
    s.PointIndex = it->second;
    point_of[k] = it->second;
  }
  // Both spans stop at the counted sizes rather than at the arrays' ends.
  set_point_variances(std::span<TCPTail>(set.Points.data(), points.size()),
                      std::span<const TCPData2>(set.Sessions.data(), sessions.size()), point_of);
}

}  // namespace quorvi

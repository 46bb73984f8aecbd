#include "survey/point_variances.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace quorvi {

void set_point_variances(std::span<TCPTail> points, std::span<const TCPData2> sessions,
                         std::span<const std::int32_t> point_of) {
  struct Sums {
    int count = 0;
    double n = 0;
    double e = 0;
    double h = 0;
  };
  std::vector<Sums> sums(points.size());
  for (std::size_t k = 0; k < sessions.size() && k < point_of.size(); ++k) {
    const std::int32_t j = point_of[k];
    if (j < 0 || static_cast<std::size_t>(j) >= points.size()) continue;
    const TCPData2& s = sessions[k];
    const TCPTail& p = points[static_cast<std::size_t>(j)];
    Sums& sum = sums[static_cast<std::size_t>(j)];
    sum.n += (s.N - p.N) * (s.N - p.N);
    sum.e += (s.E - p.E) * (s.E - p.E);
    sum.h += (s.EllHeight - p.EllHeight) * (s.EllHeight - p.EllHeight);
    ++sum.count;
  }
  // Sessions far apart (values near the double range) square past it: such a variance is the
  // largest number, as every number read is kept within the range, so that it fails every limit
  // and a project file keeps it (infinity would be written as text that reads back as 0).
  const auto variance = [](double sum, int count) {
    return count > 1 ? std::min(sum / (count - 1), std::numeric_limits<double>::max()) : 0.0;
  };
  for (std::size_t j = 0; j < points.size(); ++j) {
    TCPTail& p = points[j];
    const Sums& sum = sums[j];
    p.VarN = variance(sum.n, sum.count);
    p.VarE = variance(sum.e, sum.count);
    p.VarH = variance(sum.h, sum.count);
  }
}

}  // namespace quorvi

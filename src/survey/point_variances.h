// The dispersions of the public control points: the sample variance of each point's position over
// its sessions, about the point's own values, without the square root.
#pragma once

#include <cstdint>
#include <span>

#include "survey/records.h"

namespace quorvi {

// For each point: the squared differences of N, E and ellipsoidal height of the sessions that
// belong to it, summed and divided by their number less one; 0 for a point with fewer than two.
// point_of[k] is the index of session k's point; an index outside the points (or a session without
// an index) belongs to none.
void set_point_variances(std::span<TCPTail> points, std::span<const TCPData2> sessions,
                         std::span<const std::int32_t> point_of);

}  // namespace quorvi

// The plain lists the drawing model and its readers share.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/geom/point.h"

namespace quorvi {

using TsgDoubleList = std::vector<double>;
using TsgInt64List = std::vector<std::uint64_t>;  // handles
using TFPointList = std::vector<TFPoint>;
using TF2DPointList = std::vector<TF2DPoint>;

}  // namespace quorvi

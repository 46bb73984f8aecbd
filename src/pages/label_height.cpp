#include "pages/label_height.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace quorvi {

std::string label_height_text(double height) {
  if (!std::isfinite(height) || height <= 0) return format_general(height);
  const int magnitude = static_cast<int>(std::floor(std::log10(height)));
  const int decimals = std::max(3, 2 - magnitude);
  // Past the decimals a fixed text can hold, only the general form keeps it above 0.
  return decimals <= 18 ? format_fixed(height, decimals) : format_general(height);
}

}  // namespace quorvi

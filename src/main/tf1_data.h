// What the main window's handlers share besides the page rules (pages/data_views.h holds what the
// pages read of the data sets and the two text tests): the grids' decimal format.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/tf1.h"
#include "pages/data_views.h"
#include "platform/codepage.h"

namespace quorvi {

// The decimal format of the grids: the entry of the form's table that its index names (the
// nearest entry for an index outside the table).
inline const std::string& GridDecimalFormat(const TF1& form) {
  const int last = static_cast<int>(form.DecimalFormats.size()) - 1;
  return form.DecimalFormats[static_cast<std::size_t>(std::clamp(form.DecimalIndex, 0, last))];
}

}  // namespace quorvi

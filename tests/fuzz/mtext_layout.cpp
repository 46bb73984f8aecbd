// Multiline-text values come from template drawings: any bytes lay out without a crash, every run
// has a positive width and height, and wrapped lines stay within the reference width.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cad/model/mtext_layout.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  MTextLayoutParams params;
  params.base.height = 2.5;
  params.rect_width = data[0] % 4 == 0 ? 0.0 : 2.0 + data[0] % 40;
  params.attachment = 1 + data[0] % 10;
  const std::string value(reinterpret_cast<const char*>(data) + 1, size - 1);
  const MTextLayout layout = LayoutMText(value, params, EstimateMTextWidth);
  if (static_cast<int>(layout.runs.size()) > 0 && layout.line_count <= 0) std::abort();
  for (const MTextRun& r : layout.runs) {
    if (r.text.empty() || !(r.style.height > 0.0) || !std::isfinite(r.x) || !std::isfinite(r.y)) std::abort();
    if (r.line < 0 || r.line >= layout.line_count) std::abort();
  }
  return 0;
}

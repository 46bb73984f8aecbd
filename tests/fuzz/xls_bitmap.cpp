// The bitmap reader of the workbook's pictures over random bytes: every input is either refused
// or read into a bitmap whose pixel rows lie inside the input; a bitmap that is read is also put
// into a drawing group, as a save would.
#include <cstddef>
#include <cstdint>
#include <span>

#include "xls/bitmap.h"
#include "xls/byte_sink.h"
#include "xls/drawing.h"

using namespace quorvi::xls;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bmp = parse_bitmap(std::span<const std::uint8_t>(data, size));
  if (!bmp) return 0;
  if (bmp->dib.size() > size) __builtin_trap();  // the packed bitmap never outgrows its file
  const Blip blips[] = {{bmp->dib, 1}};
  const std::uint32_t pictures[] = {1};
  ByteSink out;
  write_drawing_group(out, blips, pictures);
  return 0;
}

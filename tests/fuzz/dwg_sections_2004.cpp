// Drawings of 2004 and 2010 rebuilt from random bytes: an image whose locators lie inside it, or
// EdwgError; never a read outside the input or an allocation the input cannot justify.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/formats/dwg/sections_2004.h"

using namespace quorvi;

static void Check(const std::vector<std::uint8_t>& image, std::size_t input_size) {
  if (image.size() < kDwgImageHeaderSize) std::abort();
  if (image.size() > DwgRebuildBudget(input_size) + kDwgImageHeaderSize) std::abort();
  for (const TdwgSectionLocator& l : ReadDwgImageLocators(image)) {
    if (static_cast<std::uint64_t>(l.Offset) + l.Size > image.size()) std::abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    Check(RebuildDwg2004(data, size), size);
  } catch (const EdwgError&) {
  }
  try {
    Check(RebuildDwg2010(data, size), size);
  } catch (const EdwgError&) {
  }
  return 0;
}

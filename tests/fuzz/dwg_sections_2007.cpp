// Drawings of 2007 rebuilt from random bytes: an image whose locators lie inside it, EdwgError or
// EsgRSCoderError; never a read outside the input or an allocation the input cannot justify.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cad/formats/dwg/decompressor.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/formats/dwg/sections_2007.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const std::vector<std::uint8_t> image = RebuildDwg2007(data, size);
    if (image.size() < kDwgImageHeaderSize) std::abort();
    for (const TdwgSectionLocator& l : ReadDwgImageLocators(image)) {
      if (static_cast<std::uint64_t>(l.Offset) + l.Size > image.size()) std::abort();
    }
  } catch (const EdwgError&) {
  } catch (const EsgRSCoderError&) {
  }
  // The 2007 decompressor alone, on the raw bytes (the file is mostly coded, not compressed).
  if (size > 1) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(data[0]) * 64 + 1);
    TsgDWG2007Decompressor decompressor;
    try {
      if (decompressor.Decompress(data + 1, size - 1, out.size(), out.data()) > out.size()) std::abort();
    } catch (const EdwgError&) {
    }
  }
  return 0;
}

// Whole R13 to 2010 drawings loaded from random bytes through the DWG picture: a drawing, or one of
// the reader's exceptions; never a crash, a hang, a leak or a read outside the input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_image.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The old-version reader has its own target; here only the R13+ reader is driven.
  if (size >= 6) {
    const std::string head(reinterpret_cast<const char*>(data), 6);
    if (head < "AC1012") return 0;
  }
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  TsgDWGImage image;
  try {
    image.LoadFromStream(in);
  } catch (const EdwgError&) {
  } catch (const EsgRSCoderError&) {
  }
  return 0;
}

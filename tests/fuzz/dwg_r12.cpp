// The R12-and-older reader over random bytes: every input either loads (fully or in part) or ends
// in EdwgError; the model is then completed and freed as after a real load.
#include <cstddef>
#include <cstdint>

#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/model/converter.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  conv.SetLoading(true, nullptr);
  try {
    ReadDwg12(conv, data, size);
  } catch (const EdwgError&) {
  }
  conv.SetLoading(false, nullptr);
  conv.SortEntities();
  conv.DoExtents();
  return 0;
}

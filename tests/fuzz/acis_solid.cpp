// Modeller text comes from drawings: any records (bad references, cycles, missing or non-numeric
// fields, huge counts) decode into a wireframe or none, in bounded time and memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cad/model/acis.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 16) return 0;
  const std::string plain(reinterpret_cast<const char*>(data), size);
  TsgDXF3dSolid solid;
  solid.SetData(ACISEncodeText(plain));
  solid.Loaded(nullptr);
  // The raw bytes as stored, too (what the DWG reader hands over).
  TsgDXFRegion region;
  region.SetData(plain);
  region.Loaded(nullptr);
  return 0;
}

/*
 * Hands a 2004, 2007 or 2010 drawing to its version's rebuild, which turns the file into the image
 * with the 2000 layout.
 */
#include "cad/formats/dwg/section_rebuild.h"

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/sections_2004.h"
#include "cad/formats/dwg/sections_2007.h"

namespace quorvi {

std::vector<std::uint8_t> RebuildDwgImage(TsgDWGVersion version, const std::uint8_t* file, std::size_t size,
                                          TdwgDamagedPages* damaged) {
  switch (version) {
    case acR2004: return RebuildDwg2004(file, size, damaged);
    case acR2007: return RebuildDwg2007(file, size, damaged);
    case acR2010: return RebuildDwg2010(file, size, damaged);
    // Any other version raises the same header-corrupted error that a damaged 2004 or 2010 file
    // header raises.
    default: throw EdwgError(kDwgHeaderCorrupted);
  }
}

}  // namespace quorvi

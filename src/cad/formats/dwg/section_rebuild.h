// The rebuild of 2004 and later drawings into the 2000 layout, by version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/model/converter.h"

namespace quorvi {

// True for the versions whose files are rebuilt before they are read (2004, 2007 and 2010).
constexpr bool DwgNeedsRebuild(TsgDWGVersion version) { return version >= acR2004 && version <= acR2010; }

// The rebuilt image of a 2004, 2007 or 2010 drawing (the whole file from its first byte). Raises
// EdwgError (and, for 2007, EsgRSCoderError) as the version's rebuild does; any other version is
// refused with EdwgError. The objects section's pages that failed are added to `damaged` when given.
std::vector<std::uint8_t> RebuildDwgImage(TsgDWGVersion version, const std::uint8_t* file, std::size_t size,
                                          TdwgDamagedPages* damaged = nullptr);

}  // namespace quorvi

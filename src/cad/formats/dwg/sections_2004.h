// Drawings of 2004 and 2010: the encrypted file header, the page map, the section map and the
// compressed data pages, rebuilt in memory into the image of rebuilt_image.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cad/formats/dwg/rebuilt_image.h"

namespace quorvi {

// XORs n bytes with the format's pseudo-random sequence (the file header of 2004 and 2010).
void DecryptDwg2004Header(std::uint8_t* block, std::size_t n);

// 2004 drawings: reads what it can. A damaged file gives an image without the sections it could
// not read: all of them when its page map or section map is lost. A section with a page that is
// missing, cut off or fails its check value fails the load by the section's name (the summary, which
// is not read, is left out), except the objects, whose lost pages stay zero; the objects' pages that
// fail their check values are added to `damaged` when given. Raises EdwgError also for a file too
// short to hold its header, a damaged file header, page map or section map, or claims no file could
// hold.
std::vector<std::uint8_t> RebuildDwg2004(const std::uint8_t* file, std::size_t size,
                                         TdwgDamagedPages* damaged = nullptr);

// 2010 drawings: every structure is checked; a failed check raises EdwgError. A section with a page
// that fails to load or fails its check value fails the load by the section's name (the summary is
// left out); the objects section keeps its good pages, a page that cannot be decompressed staying
// zero, and its pages that fail are added to `damaged` when given.
std::vector<std::uint8_t> RebuildDwg2010(const std::uint8_t* file, std::size_t size,
                                         TdwgDamagedPages* damaged = nullptr);

}  // namespace quorvi

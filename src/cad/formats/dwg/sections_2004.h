// Drawings of 2004 and 2010: the encrypted file header, the page map, the section map and the
// compressed data pages, rebuilt in memory into the image of rebuilt_image.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvi {

// XORs n bytes with the format's pseudo-random sequence (the file header of 2004 and 2010).
void DecryptDwg2004Header(std::uint8_t* block, std::size_t n);

// 2004 drawings: reads what it can. A damaged file gives an image without the sections it could
// not read: all of them when its page map or section map is lost, one with a page missing or cut
// off, except the objects, whose lost pages stay zero (the reader then refuses a drawing without
// the sections it needs). Raises EdwgError only for a file too short to hold its header or claims
// no file could hold.
std::vector<std::uint8_t> RebuildDwg2004(const std::uint8_t* file, std::size_t size);

// 2010 drawings: every structure is checked; a failed check raises EdwgError. A section whose
// pages fail to load is left out and the others are still rebuilt; the objects section keeps its
// good pages, a bad page staying zero.
std::vector<std::uint8_t> RebuildDwg2010(const std::uint8_t* file, std::size_t size);

}  // namespace quorvi

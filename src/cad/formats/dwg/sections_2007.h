// Drawings of 2007: Reed-Solomon coded, 2007-compressed pages rebuilt in memory into the image of
// rebuilt_image.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/formats/dwg/rebuilt_image.h"

namespace quorvi {

// One section description of the 2007 section map.
struct TsgDWG2007SectionDescription {
  std::uint64_t DataSize = 0;
  std::uint64_t MaxSize = 0;
  std::uint64_t Encryption = 0;
  std::uint64_t HashCode = 0;
  std::uint64_t NameLength = 0;
  std::uint64_t Unknown = 0;
  std::uint64_t Encoding = 0;  // 4: the pages are Reed-Solomon coded
  std::uint64_t PageCount = 0;
};

// One page description of a 2007 section.
struct TsgDWG2007PageDescription {
  std::uint64_t DataOffset = 0;
  std::uint64_t PageSize = 0;
  std::int64_t PageId = 0;
  std::uint64_t UncompressedSize = 0;
  std::uint64_t CompressedSize = 0;
  std::uint64_t Checksum = 0;
  std::uint64_t Crc = 0;
};

// A section of the section map: its description, name and pages.
struct TsgDWG2007Section {
  TsgDWG2007SectionDescription Description;
  std::string Name;
  std::vector<TsgDWG2007PageDescription> Pages;
};

// The decoded and decompressed 0x110-byte file header of a 2007 drawing. Raises EsgRSCoderError
// when a header block cannot be corrected and EdwgError "Error in DWG 2007 header" for a bad length.
std::vector<std::uint8_t> ReadDwg2007FileHeader(const std::uint8_t* file, std::size_t size);

// Rebuilds a 2007 drawing. Raises EdwgError or EsgRSCoderError when the header, the page map or
// the section map cannot be read. A data page is damaged when its code cannot be corrected, when it
// decompresses to another size than the map states, or when its sum does not match; a section with
// a damaged page fails the load by the section's name, except the summary, which is not read, and
// the objects, which keep what the damaged page gave (zero where nothing could be read) for their
// own checks to sort out; their pages that fail are added to `damaged` when given.
std::vector<std::uint8_t> RebuildDwg2007(const std::uint8_t* file, std::size_t size,
                                         TdwgDamagedPages* damaged = nullptr);

}  // namespace quorvi

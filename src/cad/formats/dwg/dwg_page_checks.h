// The check values of the paged drawings of 2004 to 2010: the CRC-32 that closes the encrypted
// file header of 2004 and 2010, the running sum every section page header carries over its own
// fields and data, and the sum a 2007 section map gives each page over its decompressed data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvi {

// The CRC-32 (reflected polynomial 0xEDB88320, from all ones, inverted at the end) of `size` bytes.
std::uint32_t DwgCrc32(const std::uint8_t* data, std::size_t size);

// The page sum of `size` bytes carried on from `seed`: two sums modulo 0xFFF1, the low one of the
// bytes and the high one of the low one's running values, folded every 0x15B0 bytes.
std::uint32_t DwgPageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size);

// The sum a 2007 section map states for a page of `size` decompressed bytes: the page sum above,
// carried on from size * 0x343FD + 0x269EC3, over the bytes taken eight at a time as four 16-bit
// words from the last to the first; of the last bytes, four or more are taken as two words from the
// second to the first, and the rest in order.
std::uint32_t DwgPage2007Checksum(const std::uint8_t* data, std::size_t size);

}  // namespace quorvi

// The check values of the paged drawings of 2004 and 2010: the CRC-32 that closes the encrypted
// file header, and the running sum every section page header carries over its own fields and data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvi {

// The CRC-32 (reflected polynomial 0xEDB88320, from all ones, inverted at the end) of `size` bytes.
std::uint32_t DwgCrc32(const std::uint8_t* data, std::size_t size);

// The page sum of `size` bytes carried on from `seed`: two sums modulo 0xFFF1, the low one of the
// bytes and the high one of the low one's running values, folded every 0x15B0 bytes.
std::uint32_t DwgPageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size);

}  // namespace quorvi

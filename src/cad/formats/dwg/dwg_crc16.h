// The CRC-16 of DWG files (reflected polynomial 0xA001): it closes the header and every record of
// R11 and R12 drawings, and every object of R13 and later drawings, in each case started from
// kDwgCrcSeed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvi {

inline constexpr std::uint16_t kDwgCrcSeed = 0xC0C1;

// The CRC of `size` bytes, carried on from `seed` (the CRC of the bytes before them, if any).
std::uint16_t DwgCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed = kDwgCrcSeed);

}  // namespace quorvi

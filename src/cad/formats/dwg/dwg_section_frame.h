// The frame of the header-variables and classes sections of R13 to 2010 drawings: a start sentinel,
// the data's size in bytes (an RL; in 2010 a second RL, its high part, follows), the data, the
// CRC-16 of the size fields and the data, and an end sentinel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorvi {

using TdwgSentinel = std::array<std::uint8_t, 16>;

// The size of the data of a framed section of `size` bytes at `section` (the data starts after
// the size fields: 20 bytes in, 24 with `highSize`); none when a sentinel, the size or the CRC does
// not match. Bytes after the end sentinel (a page's padding) are not looked at.
std::optional<std::size_t> DwgFramedSectionSize(const std::uint8_t* section, std::size_t size, const TdwgSentinel& start,
                                                const TdwgSentinel& end, bool highSize);

}  // namespace quorvi

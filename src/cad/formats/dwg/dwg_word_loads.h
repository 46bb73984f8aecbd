// Eight bytes of a buffer as one number for the check values that take a word at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace quorvi {

// Eight bytes as a number whose lowest byte is the first, whatever the machine's byte order; the
// caller has checked the range. Inline, so that the loops of the check values keep it in a register.
inline std::uint64_t LoadBytes8(const std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  } else {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return v;
  }
}

}  // namespace quorvi

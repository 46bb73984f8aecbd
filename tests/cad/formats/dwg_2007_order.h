// The order in which the 2007 check values take a page's bytes, written out for the tests that
// hold the fast forms against one byte at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvi::dwgtest {

// The bytes in the order the 2007 checks take them: each group of eight as four 16-bit words from
// the last to the first; of the rest, four or more as two words from the second to the first.
inline std::vector<std::uint8_t> TakenIn2007Order(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> taken;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    for (const std::size_t k : {6, 7, 4, 5, 2, 3, 0, 1}) taken.push_back(data[i + k]);
  }
  if (size - i >= 4) {
    for (const std::size_t k : {2, 3, 0, 1}) taken.push_back(data[i + k]);
    i += 4;
  }
  for (; i < size; ++i) taken.push_back(data[i]);
  return taken;
}

}  // namespace quorvi::dwgtest

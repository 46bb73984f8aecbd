// Texts of the fixed-size records: a char array holding a NUL-terminated CP949 string whose
// usable length is the array size minus one.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/codepage.h"

namespace quorvi {

// The text held by a fixed field, up to its terminator (or the whole array when it has none).
template <std::size_t N>
std::string_view text_of(const char (&field)[N]) {
  const void* end = std::memchr(field, '\0', N);
  return std::string_view(field, end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : N);
}

// Stores a text in a fixed field of the given size. A text longer than the field holds is cut on a
// whole-character boundary, so a Hangul syllable is never split in half; the rest of the array is
// zeroed so that records compare and save the same whatever they held before. True when the whole
// text was kept.
inline bool set_text(char* field, std::size_t size, std::string_view text) {
  const std::size_t n = cut_length(text, size - 1);
  if (n > 0) std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
  return n == text.size();
}

template <std::size_t N>
bool set_text(char (&field)[N], std::string_view text) {
  static_assert(N > 0);
  return set_text(field, N, text);
}

inline std::string_view text_of(const char* field, std::size_t size) {
  const void* end = std::memchr(field, '\0', size);
  return std::string_view(field, end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : size);
}

}  // namespace quorvi

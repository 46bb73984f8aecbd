// The reader of Windows bitmap files that pictures are made from. A bitmap file comes from
// outside: every size in its headers is checked against the file before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvi::xls {

// Files above this size are not read as pictures.
inline constexpr std::size_t kMaxBitmapFileBytes = 64u << 20;

struct Bitmap {
  int width = 0;   // pixels
  int height = 0;  // pixels (a top-down bitmap is stored with a negative height in dib)
  // The bitmap without its 14-byte file header: a 40-byte information header, the colour table
  // (1, 4 and 8 bits a pixel) and the rows of pixels, each padded to four bytes.
  std::vector<std::uint8_t> dib;
};

// An uncompressed bitmap of 1, 4, 8, 24 or 32 bits a pixel, or none when the bytes are not one.
std::optional<Bitmap> parse_bitmap(std::span<const std::uint8_t> file);
// The same from a file; none when it is missing, unreadable, not a regular file or too large.
std::optional<Bitmap> read_bitmap_file(const std::string& path);

}  // namespace quorvi::xls

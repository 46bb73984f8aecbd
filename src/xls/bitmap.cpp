/*
 * Parses a Windows bitmap file held in memory and repacks it as a device-independent bitmap
 * without its 14-byte file header. Every offset and size read from the headers is checked against
 * the file length before it is used. A new 40-byte information header is then written, followed by
 * the colour table and the pixel rows copied from the file. read_bitmap_file reads a file under a
 * size cap and hands its bytes to parse_bitmap.
 */
#include "xls/bitmap.h"

#include <cstring>
#include <string>

#include "platform/regular_file.h"
#include "xls/byte_sink.h"

namespace quorvi::xls {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

// Little-endian reads with no bounds check. The 54-byte minimum that parse_bitmap demands covers
// every fixed field it reads, the last of which ends at byte 50.
std::uint16_t u16_at(std::span<const std::uint8_t> b, std::size_t pos) {
  return static_cast<std::uint16_t>(b[pos] | b[pos + 1] << 8);
}
std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t pos) {
  return static_cast<std::uint32_t>(b[pos]) | static_cast<std::uint32_t>(b[pos + 1]) << 8 |
         static_cast<std::uint32_t>(b[pos + 2]) << 16 | static_cast<std::uint32_t>(b[pos + 3]) << 24;
}
std::int32_t i32_at(std::span<const std::uint8_t> b, std::size_t pos) {
  return static_cast<std::int32_t>(u32_at(b, pos));
}

bool known_header_size(std::uint32_t size) {
  // BITMAPINFOHEADER and its later extensions (with masks, V4, V5).
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

}  // namespace

std::optional<Bitmap> parse_bitmap(std::span<const std::uint8_t> file) {
  const std::uint64_t n = file.size();
  if (n < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const std::uint32_t pixel_offset = u32_at(file, 10);
  const std::uint32_t header_size = u32_at(file, 14);
  // Besides naming a known layout, the header must fit inside the file, because the colour table
  // is taken to start right after it.
  if (!known_header_size(header_size) || kFileHeader + std::uint64_t{header_size} > n) return std::nullopt;

  const std::int32_t width = i32_at(file, 18);
  const std::int32_t height = i32_at(file, 22);
  const std::uint16_t planes = u16_at(file, 26);
  const std::uint16_t bits = u16_at(file, 28);
  const std::uint32_t compression = u32_at(file, 30);
  const std::uint32_t colours_used = u32_at(file, 46);
  // INT32_MIN is refused because its magnitude, 2^31, does not fit the int height of Bitmap.
  if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1 || compression != 0) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  // A negative height marks a top-down bitmap, so rows holds the magnitude.
  const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;

  // The colour table follows the information header; only indexed bitmaps keep theirs.
  std::uint64_t colours = 0;
  if (bits <= 8) {
    const std::uint64_t full = std::uint64_t{1} << bits;
    // A count of zero means the full table of 2^bits entries, for example 256 at 8 bits. A larger
    // count is refused.
    colours = colours_used == 0 ? full : colours_used;
    if (colours > full) return std::nullopt;
  }
  const std::uint64_t table = kFileHeader + header_size;
  // The colour table, four bytes per entry, must end at or before the pixel data.
  if (table + colours * 4 > pixel_offset) return std::nullopt;

  // Rows are padded to whole 32-bit words. Example: width 10 at 24 bits is 240 bits, which gives
  // (240 + 31) / 32 = 8 words, so a stride of 32 bytes.
  const std::uint64_t stride = (std::uint64_t{static_cast<std::uint32_t>(width)} * bits + 31) / 32 * 4;
  // Rows past what the file holds are refused before the product is formed, so it cannot wrap.
  if (rows > n / stride) return std::nullopt;
  const std::uint64_t image = stride * rows;
  // Testing pixel_offset against n first keeps n − pixel_offset from wrapping.
  if (pixel_offset > n || image > n - pixel_offset) return std::nullopt;

  Bitmap bmp;
  bmp.width = width;
  bmp.height = static_cast<int>(rows);
  ByteSink dib;
  dib.reserve(static_cast<std::size_t>(kInfoHeader + colours * 4 + image));
  dib.u32(kInfoHeader);
  dib.u32(static_cast<std::uint32_t>(width));
  // The height keeps its original sign, so a top-down bitmap stays top-down in dib.
  dib.u32(static_cast<std::uint32_t>(height));
  dib.u16(1);
  dib.u16(bits);
  dib.u32(0);  // uncompressed
  dib.u32(static_cast<std::uint32_t>(image));
  dib.u32(u32_at(file, 38));  // resolution, pixels a metre
  dib.u32(u32_at(file, 42));
  // The colours-used field gives the table actually copied: its entry count for indexed bitmaps
  // and 0 at 24 and 32 bits.
  dib.u32(static_cast<std::uint32_t>(colours));
  dib.u32(0);
  dib.bytes(file.subspan(static_cast<std::size_t>(table), static_cast<std::size_t>(colours * 4)));
  dib.bytes(file.subspan(pixel_offset, static_cast<std::size_t>(image)));
  bmp.dib = std::move(dib.data());
  return bmp;
}

std::optional<Bitmap> read_bitmap_file(const std::string& path) {
  const std::optional<std::string> file = read_regular_file(path, nullptr, kMaxBitmapFileBytes);
  if (!file) return std::nullopt;
  return parse_bitmap({reinterpret_cast<const std::uint8_t*>(file->data()), file->size()});
}

}  // namespace quorvi::xls

// Pictures in the Workbook stream: the drawing group (MSODRAWINGGROUP) holds every bitmap once in
// its BLIP store; each sheet with pictures holds one drawing (MSODRAWING) of a group shape and one
// picture-frame shape per picture, each followed by its OBJ record.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "xls/byte_sink.h"

namespace quorvi::xls {

inline constexpr int kMaxPicturesPerSheet = 1023;  // one cluster of shape ids per drawing

struct Blip {
  std::span<const std::uint8_t> dib;  // the bitmap without its file header
  std::uint32_t references = 0;       // placements of it
};

// Where a picture lies: its top-left and bottom-right cells, each with an offset inside the cell
// in 1/1024 of the cell's width and 1/256 of its height.
struct Anchor {
  std::uint16_t col_left = 0;
  std::uint16_t dx_left = 0;
  std::uint16_t row_top = 0;
  std::uint16_t dy_top = 0;
  std::uint16_t col_right = 0;
  std::uint16_t dx_right = 0;
  std::uint16_t row_bottom = 0;
  std::uint16_t dy_bottom = 0;
};

struct PlacedPicture {
  Anchor anchor;
  std::uint32_t blip = 0;  // 1-based index in the BLIP store
};

// A 16-byte identifier of a bitmap's bytes, the same for the same bytes.
std::array<std::uint8_t, 16> blip_uid(std::span<const std::uint8_t> dib);

// MSODRAWINGGROUP (continued in CONTINUE records past 8,224 bytes). pictures_per_drawing gives,
// for drawing ids 1, 2, …, the number of pictures of that drawing.
void write_drawing_group(ByteSink& out, std::span<const Blip> blips,
                         std::span<const std::uint32_t> pictures_per_drawing);
// The drawing of one sheet: MSODRAWING and OBJ records.
void write_sheet_drawing(ByteSink& out, std::uint32_t drawing_id, std::span<const PlacedPicture> pictures);

}  // namespace quorvi::xls

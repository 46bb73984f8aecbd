// The 256-entry colour-index palette of the drawing format.
#pragma once

#include <array>
#include <cstdint>

namespace quorvi {

// A colour value: an ordinary colour has red in the low byte, then green, then blue
// (0x00BBGGRR); the model's special values (by layer, by block, none) and negative indexes
// read from files share the same 32-bit type.
using TColor = std::int32_t;

constexpr TColor MakeRGBColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRed(TColor c) { return c & 0xFF; }
constexpr int ColorGreen(TColor c) { return (c >> 8) & 0xFF; }
constexpr int ColorBlue(TColor c) { return (c >> 16) & 0xFF; }

// Entry 0 black, 1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta, 7 white, 8 and 9 greys,
// 10..249 the hue wheel, 250..255 greys.
extern const std::array<TColor, 256> arrDXFtoRGBColors;

}  // namespace quorvi

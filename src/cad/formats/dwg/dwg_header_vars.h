// The header variables of DWG R13 to 2010 drawings: the drawing-wide settings the model keeps,
// read by TdwgReader::ReadHeadVars (dwg_reader.h); the helpers here are shared with the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quorvi {

inline constexpr std::array<std::uint8_t, 16> kDwgHeaderVarsSentinel = {
    0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9, 0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
inline constexpr std::array<std::uint8_t, 16> kDwgHeaderVarsEndSentinel = {
    0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56, 0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};

// The arrow kind of an arrow block name of R13 and R14 header variables: its index in the
// model's arrow names (ASCII case ignored, the leading underscore optional); `fallback` for an
// empty name or one not in the list (a user block).
std::uint8_t DwgArrowKindByName(const std::string& name, std::uint8_t fallback);

}  // namespace quorvi

/*
 * Takes a framed section apart in the order it is laid out: start sentinel, size fields, data,
 * stored CRC-16, end sentinel; any mismatch gives none.
 */
#include "cad/formats/dwg/dwg_section_frame.h"

#include <cstring>

#include "cad/formats/dwg/dwg_crc16.h"
#include "cad/formats/dwg/rebuilt_image.h"

namespace quorvi {

std::optional<std::size_t> DwgFramedSectionSize(const std::uint8_t* section, std::size_t size, const TdwgSentinel& start,
                                                const TdwgSentinel& end, bool highSize) {
  // The head is 20 or 24 bytes and the tail 18 (the CRC and the end sentinel), so a 100-byte
  // section without a high part holds at most 62 data bytes.
  const std::size_t head = start.size() + (highSize ? 8 : 4);
  const std::size_t tail = 2 + end.size();
  if (size < head + tail || std::memcmp(section, start.data(), start.size()) != 0) return std::nullopt;
  const std::size_t data = LoadLE32(section + start.size());
  // A high part would make the section larger than any locator can place.
  if (highSize && LoadLE32(section + start.size() + 4) != 0) return std::nullopt;
  if (data > size - head - tail) return std::nullopt;
  const std::uint8_t* check = section + head + data;
  const std::uint16_t stored = static_cast<std::uint16_t>(check[0] | check[1] << 8);
  // The CRC covers the size fields and the data, not the start sentinel.
  if (DwgCrc16(section + start.size(), head - start.size() + data) != stored) return std::nullopt;
  if (std::memcmp(check + 2, end.data(), end.size()) != 0) return std::nullopt;
  return data;
}

}  // namespace quorvi

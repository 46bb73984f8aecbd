/*
 * Splits data into a first record of up to 8,224 bytes and CONTINUE records for the rest: 20,000
 * bytes give 8,224, 8,224 and 3,552; empty data gives one header of length 0.
 */
#include "xls/record.h"

#include <algorithm>

namespace quorvi::xls {

void write_record(ByteSink& out, std::uint16_t id, std::span<const std::uint8_t> data) {
  std::size_t first = std::min(data.size(), kMaxRecordData);
  record_header(out, id, first);
  out.bytes(data.subspan(0, first));
  for (std::size_t pos = first; pos < data.size();) {
    const std::size_t n = std::min(data.size() - pos, kMaxRecordData);
    record_header(out, rec::kContinue, n);
    out.bytes(data.subspan(pos, n));
    pos += n;
  }
}

}  // namespace quorvi::xls

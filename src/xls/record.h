// Record framing of the Workbook stream: a two-byte id, a two-byte length, then at most 8,224
// bytes of data; longer data goes on in CONTINUE records. Every record writer goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "xls/byte_sink.h"

namespace quorvi::xls {

inline constexpr std::size_t kMaxRecordData = 8224;

// Record ids.
namespace rec {
inline constexpr std::uint16_t kBof = 0x0809;
inline constexpr std::uint16_t kEof = 0x000A;
inline constexpr std::uint16_t kContinue = 0x003C;
inline constexpr std::uint16_t kCodePage = 0x0042;
inline constexpr std::uint16_t kWindow1 = 0x003D;
inline constexpr std::uint16_t kFont = 0x0031;
inline constexpr std::uint16_t kFormat = 0x041E;
inline constexpr std::uint16_t kXf = 0x00E0;
inline constexpr std::uint16_t kStyle = 0x0293;
inline constexpr std::uint16_t kBoundSheet = 0x0085;
inline constexpr std::uint16_t kSupBook = 0x01AE;
inline constexpr std::uint16_t kExternSheet = 0x0017;
inline constexpr std::uint16_t kName = 0x0018;
inline constexpr std::uint16_t kMsoDrawingGroup = 0x00EB;
inline constexpr std::uint16_t kMsoDrawing = 0x00EC;
inline constexpr std::uint16_t kObj = 0x005D;
inline constexpr std::uint16_t kSst = 0x00FC;
inline constexpr std::uint16_t kExtSst = 0x00FF;
inline constexpr std::uint16_t kDimensions = 0x0200;
inline constexpr std::uint16_t kRow = 0x0208;
inline constexpr std::uint16_t kLabelSst = 0x00FD;
inline constexpr std::uint16_t kBlank = 0x0201;
inline constexpr std::uint16_t kColInfo = 0x007D;
inline constexpr std::uint16_t kDefColWidth = 0x0055;
inline constexpr std::uint16_t kMergedCells = 0x00E5;
inline constexpr std::uint16_t kWindow2 = 0x023E;
inline constexpr std::uint16_t kHeader = 0x0014;
inline constexpr std::uint16_t kFooter = 0x0015;
inline constexpr std::uint16_t kLeftMargin = 0x0026;
inline constexpr std::uint16_t kRightMargin = 0x0027;
inline constexpr std::uint16_t kTopMargin = 0x0028;
inline constexpr std::uint16_t kBottomMargin = 0x0029;
inline constexpr std::uint16_t kSetup = 0x00A1;
}  // namespace rec

// The header of a record whose data the caller writes next (length at most kMaxRecordData).
inline void record_header(ByteSink& out, std::uint16_t id, std::size_t length) {
  out.u16(id);
  out.u16(static_cast<std::uint16_t>(length));
}

// One record with its data; data past 8,224 bytes continues in CONTINUE records of at most
// 8,224 bytes each.
void write_record(ByteSink& out, std::uint16_t id, std::span<const std::uint8_t> data);

inline void write_record(ByteSink& out, std::uint16_t id, const ByteSink& data) {
  write_record(out, id, std::span<const std::uint8_t>(data.data()));
}

}  // namespace quorvi::xls

// The check values of the paged drawings of 2004 to 2010: the CRC-32 that closes the encrypted
// file header of 2004 and 2010, the running sum every section page header carries over its own
// fields and data, and the sums and 64-bit CRCs 2007 gives its pages, maps and file header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cad/formats/dwg/dwg_crc16.h"
#include "platform/loop_form.h"

namespace quorvi {

// The CRC-32 (reflected polynomial 0xEDB88320, from all ones, inverted at the end) of `size` bytes.
std::uint32_t DwgCrc32(const std::uint8_t* data, std::size_t size);

// The page sum of `size` bytes carried on from `seed`: two sums modulo 0xFFF1, the low one of the
// bytes and the high one of the low one's running values, folded every 0x15B0 bytes (no bytes leave
// the seed as it is). Sixteen bytes are added at a time in the vector form, eight in the plain one.
std::uint32_t DwgPageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size,
                              LoopForm form = FastestLoopForm());

// The check values of 2007 take their bytes in one order: eight at a time as four 16-bit words
// from the last to the first; of the last bytes, four or more as two words from the second to the
// first, and the rest as they are. Each starts from a value worked out from the number of bytes
// (n * 0x343FD + 0x269EC3, the step of a common 32-bit random number generator).

// The sum a 2007 section map states for a page over its `size` decompressed bytes: the page sum
// above, carried on from that start. Sixteen bytes are added at a time in the vector form, eight in
// the plain one.
std::uint32_t DwgPage2007Checksum(const std::uint8_t* data, std::size_t size, LoopForm form = FastestLoopForm());

// The 64-bit CRC a 2007 drawing states for a page over its compressed bytes, and for the page map
// and the section map over their compressed and their decompressed bytes: polynomial
// 0xAD93D23594C935A9 taken least significant bit first, no final inversion. Eight bytes are taken
// at a time by tables, or a page of 64 bytes and more is folded sixteen at a time (DwgCrcForm).
std::uint64_t DwgPage2007Crc(const std::uint8_t* data, std::size_t size, DwgCrcForm form = DwgCrcForm::Folded);

// The 64-bit CRC of the 2007 file header, over its compressed bytes and over the decompressed
// header with the CRC's own eight bytes zero: polynomial 0x42F0E1EBA9EA3693 taken most significant
// bit first, inverted at the end.
std::uint64_t DwgHeader2007Crc(const std::uint8_t* data, std::size_t size);

}  // namespace quorvi

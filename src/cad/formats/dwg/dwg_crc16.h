// The CRC-16 of DWG files (reflected polynomial 0xA001): it closes the header and every record of
// R11 and R12 drawings, and every object of R13 and later drawings, in each case started from
// kDwgCrcSeed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvi {

inline constexpr std::uint16_t kDwgCrcSeed = 0xC0C1;

// The two forms of the CRCs of DWG drawings (this one and the 64-bit CRC of 2007 pages), which give
// the same values: tables that take many bytes at a time, on every processor; and, for long runs,
// sixteen bytes at a time folded by carry-less multiplication where the processor has it (x86-64
// with PCLMUL and AVX), the rest taken by the tables. The program runs the folded form; the tests
// run each.
enum class DwgCrcForm { Tables, Folded };

// Whether this build and processor run `form` as it is (else the folded form is the tables').
bool HasDwgCrcForm(DwgCrcForm form);

// The CRC of `size` bytes, carried on from `seed` (the CRC of the bytes before them, if any).
std::uint16_t DwgCrc16(const std::uint8_t* data, std::size_t size, std::uint16_t seed = kDwgCrcSeed,
                       DwgCrcForm form = DwgCrcForm::Folded);

}  // namespace quorvi

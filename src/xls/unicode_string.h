// The format's Unicode string forms. Characters are written in the compressed form (one byte
// each, the low byte of the UTF-16 unit) only when every character is below U+0100, so the
// compressed form never holds anything but Latin-1; otherwise as UTF-16LE. The flags byte says
// which (bit 0 set: UTF-16).
#pragma once

#include <string_view>

#include "xls/byte_sink.h"

namespace quorvi::xls {

bool fits_compressed(std::u16string_view text);

// The flags byte and the characters, without a count.
void put_flags_and_chars(ByteSink& out, std::u16string_view text);
// The characters alone, in the given form.
void put_chars(ByteSink& out, std::u16string_view text, bool compressed);
// A one-byte count, the flags and the characters (at most 255 characters).
void put_short_string(ByteSink& out, std::u16string_view text);
// A two-byte count, the flags and the characters.
void put_long_string(ByteSink& out, std::u16string_view text);

}  // namespace quorvi::xls

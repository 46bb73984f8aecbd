#include "platform/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/cp949_map.h"

namespace quorvi {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

bool is_continuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

bool is_cp949_trail(unsigned char b) {
  return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

}  // namespace

void TextEncodingScan::feed(std::string_view bytes) {
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    if (!utf8_valid_) return;
    if (seen_ >= kUtf8Bom.size() && due_ == 0 && !trail_due_) {
      // Runs of ASCII, most of any survey file, change nothing: passed over eight bytes at a time.
      std::uint64_t word;
      while (i + sizeof word <= n) {
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word & 0x8080808080808080u) break;
        i += sizeof word;
      }
      while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
      if (i == n) return;
    }
    const char c = bytes[i++];
    const auto b = static_cast<unsigned char>(c);
    if (seen_ < kUtf8Bom.size()) {
      bom_ = (seen_ == 0 || bom_) && c == kUtf8Bom[seen_];
      ++seen_;
    }

    if (trail_due_) {
      cp949_valid_ = cp949_valid_ && is_cp949_trail(b);
      trail_due_ = false;
    } else if (b >= 0x81 && b <= 0xFE) {
      trail_due_ = true;
    } else if (b >= 0x80) {
      cp949_valid_ = false;
    }

    if (due_ > 0) {
      if (b < low_ || b > high_) {
        utf8_valid_ = false;
        return;
      }
      --due_;
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (b < 0x80) continue;
    non_ascii_ = true;
    if (b >= 0xC2 && b <= 0xDF) {
      due_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      due_ = 2;
      wide_ = true;
      if (b == 0xE0) low_ = 0xA0;   // no overlong form
      if (b == 0xED) high_ = 0x9F;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
      due_ = 3;
      wide_ = true;
      if (b == 0xF0) low_ = 0x90;   // no overlong form
      if (b == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
    } else {
      utf8_valid_ = false;
      return;
    }
  }
}

TextEncoding TextEncodingScan::result() const {
  const bool bom = bom_ && seen_ >= kUtf8Bom.size();
  if (!utf8_valid_ || due_ > 0 || !non_ascii_) return TextEncoding::Cp949;
  if (bom || wide_ || !cp949_valid_ || trail_due_) return TextEncoding::Utf8;
  return TextEncoding::Cp949;
}

TextEncoding detect_text_encoding(std::string_view bytes) {
  TextEncodingScan scan;
  scan.feed(bytes);
  return scan.result();
}

TextEncoding detect_text_encoding(std::istream& in) {
  const std::istream::pos_type start = in.tellg();
  if (start == std::istream::pos_type(-1)) return TextEncoding::Cp949;
  TextEncodingScan scan;
  std::array<char, 64 * 1024> chunk;
  // A CP949 file settles at its first bytes that are no UTF-8, most often its first Hangul; only
  // ASCII and UTF-8 files are read through.
  while (!scan.settled()) {
    in.read(chunk.data(), chunk.size());
    scan.feed({chunk.data(), static_cast<std::size_t>(in.gcount())});
    if (!in) break;
  }
  if (in.bad()) return TextEncoding::Cp949;
  in.clear();
  in.seekg(start);
  return in ? scan.result() : TextEncoding::Cp949;
}

bool starts_with_utf8_bom(std::string_view text) { return text.substr(0, kUtf8Bom.size()) == kUtf8Bom; }

Utf8ToCp949::Utf8ToCp949() : map_(Cp949Map::get()) {}

bool Utf8ToCp949::convert(std::string_view utf8, std::string& out, char32_t* lacking) const {
  // CP949 is never longer than the UTF-8 of the same text: one byte for one, two for two or more.
  out.resize(utf8.size());
  char* to = out.data();
  const char* const from = utf8.data();
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    // ASCII as it stands, eight bytes at a time where it runs on.
    std::uint64_t word;
    while (i + sizeof word <= n) {
      std::memcpy(&word, from + i, sizeof word);
      if (word & kHighBits) break;
      std::memcpy(to, &word, sizeof word);
      to += sizeof word;
      i += sizeof word;
    }
    while (i < n && static_cast<unsigned char>(from[i]) < 0x80) *to++ = from[i++];
    if (i == n) break;
    // One character, decoded in place.
    const auto b = static_cast<unsigned char>(from[i]);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      code = b & 0x1F;
      least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      code = b & 0x0F;
      least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      code = b & 0x07;
      least = 0x10000;
    }
    bool formed = length != 0 && i + length <= n;
    for (std::size_t k = 1; formed && k < length; ++k) {
      const auto c = static_cast<unsigned char>(from[i + k]);
      formed = is_continuation(c);
      code = code << 6 | (c & 0x3F);
    }
    if (!formed || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      *lacking = 0xFFFD;
      out.clear();
      return false;
    }
    // CP949 holds nothing beyond the first plane.
    const std::uint16_t cp949 = code <= 0xFFFF ? map_.code_of(static_cast<char16_t>(code)) : 0;
    if (cp949 == 0) {
      *lacking = code;
      out.clear();
      return false;
    }
    *to++ = static_cast<char>(cp949 >> 8);
    *to++ = static_cast<char>(cp949 & 0xFF);
    i += length;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return true;
}

std::string code_point_text(char32_t code) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (char32_t rest = code; rest != 0 || hex.size() < 4; rest >>= 4) {
    hex.insert(hex.begin(), kDigits[rest & 0xF]);
  }
  return "U+" + hex;
}

}  // namespace quorvi

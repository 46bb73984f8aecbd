#include "platform/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/codepage.h"

namespace quorvi {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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

Utf8ToCp949::Utf8ToCp949() : encoder_(std::make_unique<CharEncoder>(CodePage::Cp949)) {}

Utf8ToCp949::~Utf8ToCp949() = default;

bool Utf8ToCp949::convert(std::string_view utf8, std::string& out, char32_t* lacking) {
  out.clear();
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // One character: decoded through the UTF-16 of its bytes alone.
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    const std::u16string units = utf8_to_utf16(utf8.substr(i, length));
    char32_t code = units.empty() ? 0xFFFD : units[0];
    if (units.size() == 2 && code >= 0xD800 && code <= 0xDBFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (units[1] - 0xDC00);
    }
    // CP949 holds nothing beyond the first plane; a sequence that is no UTF-8 decodes to U+FFFD
    // (and to more than one unit), which CP949 lacks as well.
    if (units.size() != 1 || !encoder_->Append(units[0], out)) {
      if (units.size() > 2) code = 0xFFFD;
      *lacking = code;
      return false;
    }
    i += length;
  }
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

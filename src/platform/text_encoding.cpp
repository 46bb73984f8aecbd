#include "platform/text_encoding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "platform/cp949_map.h"

namespace quorvi {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

bool is_continuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// The index of the first byte from i on that is not ASCII, or n. Runs of ASCII, most of any
// survey file, are passed over eight bytes at a time.
std::size_t skip_ascii(const char* bytes, std::size_t i, std::size_t n) {
  std::uint64_t word;
  while (i + sizeof word <= n) {
    std::memcpy(&word, bytes + i, sizeof word);
    if (word & kHighBits) break;
    i += sizeof word;
  }
  while (i < n && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

}  // namespace

void TextEncodingScan::feed(std::string_view bytes) {
  if (needs_full_scan_) return;
  std::size_t i = 0;
  if (checking_ == Checking::Both) feed_both(bytes, i);
  if (checking_ == Checking::Cp949Only) feed_cp949_only(bytes, i);
  if (checking_ == Checking::Utf8Only) feed_utf8_only(bytes, i);
}

void TextEncodingScan::feed_both(std::string_view bytes, std::size_t& i) {
  const std::size_t n = bytes.size();
  while (i < n) {
    if (due_ == 0 && lead_ == 0 && !swallowing_ && seen_ >= kUtf8Bom.size()) {
      const std::size_t start = i;
      i = skip_ascii(bytes.data(), i, n);
      if (!damage_) line_ += std::count(bytes.data() + start, bytes.data() + i, '\n');
      seen_ += i - start;
      if (i == n) return;
    }
    const auto b = static_cast<unsigned char>(bytes[i++]);
    if (seen_ < kUtf8Bom.size()) bom_ = (seen_ == 0 || bom_) && b == static_cast<unsigned char>(kUtf8Bom[seen_]);
    ++seen_;
    if (b >= 0x80) {
      non_ascii_ = true;
      if (!map_) map_ = &Cp949Map::get();
    }
    utf8_byte(b);
    cp949_byte(b);
    // After the byte is judged: a character cut short by the line end is of the line it ends.
    if (b == '\n' && !damage_) ++line_;
    if (count_to_end_ || utf8_.valid == cp949_.valid) continue;
    // One code failed: the text is the other one if that holds to the end.
    checking_ = utf8_.valid ? Checking::Utf8Only : Checking::Cp949Only;
    return;
  }
}

void TextEncodingScan::feed_cp949_only(std::string_view bytes, std::size_t i) {
  const std::size_t n = bytes.size();
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  if (lead_ != 0 && i < n) {
    // The trail of a lead byte that ended the piece before.
    if (!map_->is_character(lead_, byte(i++))) {
      needs_full_scan_ = true;
      return;
    }
    lead_ = 0;
  }
  // Pairs are taken whole, runs of ASCII eight bytes at a time.
  while (i < n) {
    const unsigned char b = byte(i);
    if (b < 0x80) {
      i = skip_ascii(bytes.data(), i, n);
      continue;
    }
    if (i + 1 == n) {
      if (b < 0x81 || b > 0xFE) break;
      lead_ = b;
      return;
    }
    if (!map_->is_character(b, byte(i + 1))) break;
    i += 2;
  }
  if (i < n) needs_full_scan_ = true;
}

void TextEncodingScan::feed_utf8_only(std::string_view bytes, std::size_t i) {
  const std::size_t n = bytes.size();
  while (i < n) {
    if (due_ == 0) {
      i = skip_ascii(bytes.data(), i, n);
      if (i == n) return;
      if (!utf8_start(static_cast<unsigned char>(bytes[i++]))) {
        needs_full_scan_ = true;
        return;
      }
      continue;
    }
    const auto b = static_cast<unsigned char>(bytes[i++]);
    if (b < low_ || b > high_) {
      needs_full_scan_ = true;
      return;
    }
    low_ = 0x80;
    high_ = 0xBF;
    --due_;
  }
}

bool TextEncodingScan::utf8_start(unsigned char b) {
  sequence_[0] = static_cast<char>(b);
  sequence_size_ = 1;
  if (b >= 0xC2 && b <= 0xDF) {
    due_ = 1;
    code_ = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    due_ = 2;
    code_ = b & 0x0F;
    if (b == 0xE0) low_ = 0xA0;   // no overlong form
    if (b == 0xED) high_ = 0x9F;  // no surrogate
  } else if (b >= 0xF0 && b <= 0xF4) {
    due_ = 3;
    code_ = b & 0x07;
    if (b == 0xF0) low_ = 0x90;   // no overlong form
    if (b == 0xF4) high_ = 0x8F;  // nothing past U+10FFFF
  } else {
    return false;
  }
  return true;
}

void TextEncodingScan::utf8_byte(unsigned char b) {
  if (swallowing_) {
    if (is_continuation(b) && sequence_size_ < 4) {
      sequence_[sequence_size_++] = static_cast<char>(b);
      if (recording_) damage_->bytes += static_cast<char>(b);
      return;
    }
    swallowing_ = false;
    recording_ = false;
  }
  if (due_ > 0) {
    if (b >= low_ && b <= high_) {
      sequence_[sequence_size_++] = static_cast<char>(b);
      code_ = code_ << 6 | (b & 0x3F);
      low_ = 0x80;
      high_ = 0xBF;
      if (--due_ == 0) utf8_character(code_);
      return;
    }
    due_ = 0;
    low_ = 0x80;
    high_ = 0xBF;
    if (is_continuation(b)) {
      // A continuation byte out of the range its lead allows (an overlong form, a surrogate,
      // past U+10FFFF): the sequence is no character, this byte and those that follow with it.
      sequence_[sequence_size_++] = static_cast<char>(b);
      utf8_fault(true);
      return;
    }
    // Cut short by a byte that starts something else, which is judged on its own.
    utf8_fault(false);
  }
  if (b < 0x80) return;
  // A byte that starts no character (a lone continuation byte, C0, C1, F5 to FF).
  if (!utf8_start(b)) utf8_fault(true);
}

void TextEncodingScan::utf8_character(char32_t code) {
  // The byte-order mark says nothing of the text.
  if (code == 0xFEFF && bom_ && seen_ == kUtf8Bom.size()) return;
  if (code >= 0xAC00 && code <= 0xD7A3) {
    const std::uint16_t cp949 = map_->code_of(static_cast<char16_t>(code));
    if (Cp949Map::is_common_hangul(static_cast<unsigned char>(cp949 >> 8), static_cast<unsigned char>(cp949))) {
      ++utf8_.common;
      return;
    }
  }
  ++utf8_.other;
}

void TextEncodingScan::utf8_fault(bool swallow) {
  utf8_.valid = false;
  ++utf8_.other;
  swallowing_ = swallow;
  if (damage_) return;
  damage_ = Utf8Damage{static_cast<int>(std::min<std::int64_t>(line_, INT_MAX)),
                       std::string(sequence_, static_cast<std::size_t>(sequence_size_)), false};
  recording_ = swallow;
}

void TextEncodingScan::cp949_byte(unsigned char b) {
  if (lead_ != 0) {
    const unsigned char lead = lead_;
    lead_ = 0;
    if (map_->is_character(lead, b)) {
      ++(Cp949Map::is_common_hangul(lead, b) ? cp949_.common : cp949_.other);
      return;
    }
    // A lead byte without its trail; this byte is judged on its own.
    cp949_.valid = false;
    ++cp949_.other;
  }
  if (b < 0x80) return;
  if (b >= 0x81 && b <= 0xFE) {
    lead_ = b;
    return;
  }
  cp949_.valid = false;
  ++cp949_.other;
}

void TextEncodingScan::final_readings(Reading& utf8, Reading& cp949) const {
  utf8 = utf8_;
  cp949 = cp949_;
  if (due_ > 0) {
    utf8.valid = false;
    ++utf8.other;
  }
  if (lead_ != 0) {
    cp949.valid = false;
    ++cp949.other;
  }
}

std::int64_t TextEncodingScan::utf8_margin() const {
  Reading utf8, cp949;
  final_readings(utf8, cp949);
  return utf8.says() - cp949.says();
}

TextJudgement TextEncodingScan::result() const {
  TextJudgement judgement;
  switch (checking_) {
    case Checking::Both:
      break;
    case Checking::Cp949Only:
      return judgement;
    case Checking::Utf8Only:
      judgement.encoding = TextEncoding::Utf8;
      return judgement;
  }
  if (!non_ascii_) return judgement;
  Reading utf8, cp949;
  final_readings(utf8, cp949);
  const bool utf8_says_more = utf8.common > 0 && utf8.says() > cp949.says();
  if (utf8.valid) {
    const bool bom = bom_ && seen_ >= kUtf8Bom.size();
    if (!cp949.valid || bom || utf8_says_more) judgement.encoding = TextEncoding::Utf8;
    return judgement;
  }
  if (cp949.valid || !utf8_says_more) return judgement;
  judgement.encoding = TextEncoding::Utf8;
  if (damage_) {
    judgement.damage = damage_;
  } else {
    // The only fault is the last character, cut short by the end of the text.
    judgement.damage = Utf8Damage{static_cast<int>(std::min<std::int64_t>(line_, INT_MAX)),
                                  std::string(sequence_, static_cast<std::size_t>(sequence_size_)), true};
  }
  return judgement;
}

TextJudgement detect_text_encoding(std::string_view bytes) {
  TextEncodingScan scan;
  scan.feed(bytes);
  if (!scan.needs_full_scan()) return scan.result();
  TextEncodingScan full(true);
  full.feed(bytes);
  return full.result();
}

namespace {

// Feeds the stream from start to its end into scan and puts it back at start; false when the
// stream fails.
bool scan_stream(std::istream& in, std::istream::pos_type start, TextEncodingScan& scan) {
  std::array<char, 64 * 1024> chunk;
  // Read through to the end: a damaged byte, or the Korean that tells the code, may come last.
  while (in) {
    in.read(chunk.data(), chunk.size());
    scan.feed({chunk.data(), static_cast<std::size_t>(in.gcount())});
  }
  if (in.bad()) return false;
  in.clear();
  in.seekg(start);
  return static_cast<bool>(in);
}

}  // namespace

TextJudgement detect_text_encoding(std::istream& in) {
  const std::istream::pos_type start = in.tellg();
  if (start == std::istream::pos_type(-1)) return {};
  TextEncodingScan scan;
  if (!scan_stream(in, start, scan)) return {};
  if (!scan.needs_full_scan()) return scan.result();
  TextEncodingScan full(true);
  if (!scan_stream(in, start, full)) return {};
  return full.result();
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

std::string bytes_text(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

}  // namespace quorvi

#include "platform/codepage.h"

#include <iconv.h>

#include "platform/cp949_map.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>

namespace quorvi {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

const char* iconv_name(CodePage cp) {
  switch (cp) {
    case CodePage::Cp949: return "CP949";
    case CodePage::Cp874: return "WINDOWS-874";
    case CodePage::Cp932: return "CP932";
    case CodePage::Cp936: return "CP936";
    case CodePage::Cp950: return "CP950";
    case CodePage::Cp1250: return "CP1250";
    case CodePage::Cp1251: return "CP1251";
    case CodePage::Cp1252: return "CP1252";
    case CodePage::Cp1253: return "CP1253";
    case CodePage::Cp1254: return "CP1254";
    case CodePage::Cp1255: return "CP1255";
    case CodePage::Cp1256: return "CP1256";
    case CodePage::Cp1257: return "CP1257";
    case CodePage::Cp1258: return "CP1258";
    case CodePage::Utf16Le: return "UTF-16LE";
  }
  return "CP949";
}

bool is_ascii(std::string_view bytes) {
  for (unsigned char c : bytes) {
    if (c >= 0x80) return false;
  }
  return true;
}

bool is_ascii(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Owns one conversion descriptor. Every run starts from the initial state, so a run that stopped
// at a bad sequence leaves nothing behind for the next.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can. Returns the number of input bytes used; the output is appended.
  // Stops at the first sequence that does not convert (errno EILSEQ or EINVAL in *error).
  std::size_t run(const char* in, std::size_t in_len, std::string& out, int* error) {
    *error = 0;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    std::size_t src_left = in_len;
    char buffer[1024];
    while (src_left > 0) {
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      std::size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        *error = errno;
        break;
      }
    }
    {
      // Flush what the converter still holds: the Hebrew and Vietnamese pages keep a letter back
      // until they see whether a mark follows it. A run stopped by a bad byte flushes too, or the
      // letter before that byte would be lost.
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      iconv(cd_, nullptr, nullptr, &dst, &dst_left);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
    }
    return in_len - src_left;
  }

 private:
  iconv_t cd_;
};

// The code pages iconv converts, in the order of the converters a thread keeps.
constexpr CodePage kIconvPages[] = {CodePage::Cp949,  CodePage::Cp874,  CodePage::Cp932,  CodePage::Cp936,
                                    CodePage::Cp950,  CodePage::Cp1250, CodePage::Cp1251, CodePage::Cp1252,
                                    CodePage::Cp1253, CodePage::Cp1254, CodePage::Cp1255, CodePage::Cp1256,
                                    CodePage::Cp1257, CodePage::Cp1258};
constexpr std::size_t kIconvPageCount = sizeof kIconvPages / sizeof kIconvPages[0];

std::size_t page_slot(CodePage cp) {
  for (std::size_t i = 0; i < kIconvPageCount; ++i) {
    if (kIconvPages[i] == cp) return i;
  }
  return 0;  // not reached: every page but UTF-16LE is in the list, and that one needs no converter
}

// The converters of one thread, each opened at its first use and closed when the thread ends.
// Opening a converter costs many times what converting a label does, and every text shown or
// measured is converted; a converter of its own per thread needs no lock. A page whose converter
// the system lacks stays without one.
class ThreadConverters {
 public:
  static Converter& decoder(CodePage cp) { return slot(mine().decoders_, cp, "UTF-16LE", iconv_name(cp)); }
  static Converter& encoder(CodePage cp) { return slot(mine().encoders_, cp, iconv_name(cp), "UTF-16LE"); }

 private:
  using Slots = std::array<std::unique_ptr<Converter>, kIconvPageCount>;

  static ThreadConverters& mine() {
    thread_local ThreadConverters converters;
    return converters;
  }

  static Converter& slot(Slots& slots, CodePage cp, const char* to, const char* from) {
    std::unique_ptr<Converter>& c = slots[page_slot(cp)];
    if (!c) c = std::make_unique<Converter>(to, from);
    return *c;
  }

  Slots decoders_;
  Slots encoders_;
};

std::u16string from_le_bytes(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size() / 2 + 1);
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    auto lo = static_cast<unsigned char>(bytes[i]);
    auto hi = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(static_cast<char16_t>(lo | (hi << 8)));
  }
  if (i < bytes.size()) out.push_back(kReplacement);  // an odd last byte
  return out;
}

std::string to_le_bytes(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return out;
}

// CP949 through the table of its characters, which holds what the converter decodes each pair
// into: the program's own text is decoded wherever it is shown or measured, and a call of the
// converter costs many times the table. Like the converter, a byte from 0x80 up that does not
// make a character with the next one becomes one U+FFFD and decoding resumes at the next byte.
// Decodes the n bytes at in into units at out (room for n); returns the units written.
std::size_t decode_cp949_into(const Cp949Map& map, const unsigned char* in, std::size_t n, char16_t* out) {
  char16_t* o = out;
  std::size_t i = 0;
  while (i < n) {
    if (in[i] < 0x80) {
      *o++ = in[i++];
      continue;
    }
    const char16_t unit = i + 1 < n ? map.unit_of(in[i], in[i + 1]) : 0;
    *o++ = unit != 0 ? unit : kReplacement;
    i += unit != 0 ? 2 : 1;
  }
  return static_cast<std::size_t>(o - out);
}

std::u16string decode_cp949(std::string_view bytes) {
  const Cp949Map& map = Cp949Map::get();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  // A label decodes on the stack and is stored at its own length (a short one inside the string
  // itself); a long text decodes into room for as many units as bytes.
  constexpr std::size_t kShort = 256;
  if (bytes.size() <= kShort) {
    char16_t units[kShort];
    return std::u16string(units, decode_cp949_into(map, in, bytes.size(), units));
  }
  std::u16string out(bytes.size(), u'\0');
  out.resize(decode_cp949_into(map, in, bytes.size(), out.data()));
  return out;
}

// Decodes bytes of a multi-byte code page into UTF-16. A byte that starts no valid character
// becomes one U+FFFD and decoding resumes at the next byte.
std::u16string decode(std::string_view bytes, CodePage cp) {
  if (cp == CodePage::Utf16Le) return from_le_bytes(bytes);
  std::u16string result;
  if (is_ascii(bytes)) {
    result.assign(bytes.begin(), bytes.end());
    return result;
  }
  if (cp == CodePage::Cp949) return decode_cp949(bytes);
  Converter& conv = ThreadConverters::decoder(cp);
  std::string le;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (!conv.ok()) {
      // No converter on this system: keep ASCII, mark everything else.
      auto c = static_cast<unsigned char>(bytes[pos]);
      if (c < 0x80) {
        le.push_back(static_cast<char>(c));
        le.push_back('\0');
      } else {
        le.append("\xFD\xFF", 2);
      }
      ++pos;
      continue;
    }
    int error = 0;
    pos += conv.run(bytes.data() + pos, bytes.size() - pos, le, &error);
    if (error != 0 && pos < bytes.size()) {
      le.append("\xFD\xFF", 2);
      ++pos;
    }
  }
  return from_le_bytes(le);
}

// Encodes UTF-16 into a code page. A character the code page lacks (or an unpaired surrogate)
// becomes '?'.
std::string encode(std::u16string_view text, CodePage cp) {
  if (cp == CodePage::Utf16Le) return to_le_bytes(text);
  std::string out;
  if (is_ascii(text)) {
    out.assign(text.begin(), text.end());
    return out;
  }
  const std::string le = to_le_bytes(text);
  Converter& conv = ThreadConverters::encoder(cp);
  std::size_t pos = 0;
  while (pos < le.size()) {
    if (!conv.ok()) {
      char16_t c = static_cast<char16_t>(static_cast<unsigned char>(le[pos]) |
                                         (static_cast<unsigned char>(le[pos + 1]) << 8));
      out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
      pos += 2;
      continue;
    }
    int error = 0;
    pos += conv.run(le.data() + pos, le.size() - pos, out, &error);
    if (error != 0 && pos < le.size()) {
      out.push_back('?');
      // Skip the whole character: a surrogate pair takes four bytes.
      std::size_t unit = pos / 2;
      char16_t c = text[unit];
      if (c >= 0xD800 && c <= 0xDBFF && unit + 1 < text.size() && text[unit + 1] >= 0xDC00 &&
          text[unit + 1] <= 0xDFFF) {
        pos += 4;
      } else {
        pos += 2;
      }
    }
  }
  return out;
}

char ascii_upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower_char(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Maps each single-byte character with f; two-byte characters are copied whole.
template <typename F>
std::string map_single_bytes(std::string_view bytes, F f) {
  std::string out(bytes);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (is_lead_byte(static_cast<unsigned char>(out[i]))) {
      ++i;  // skip the trail byte, whatever it is
    } else {
      out[i] = f(out[i]);
    }
  }
  return out;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
  auto is_cont = [&](std::size_t k) { return k < n && (byte(k) & 0xC0) == 0x80; };
  while (i < n) {
    unsigned char b = byte(i);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2; cp = b & 0x1F; min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3; cp = b & 0x0F; min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4; cp = b & 0x07; min = 0x10000;
    }
    bool ok = len != 0;
    for (std::size_t k = 1; ok && k < len; ++k) {
      if (!is_cont(i + k)) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // unpaired surrogate
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

CharEncoder::CharEncoder(CodePage cp) : cp_(cp) {}

CharEncoder::~CharEncoder() = default;

bool CharEncoder::Append(char16_t c, std::string& out) {
  if (cp_ == CodePage::Utf16Le) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
    return true;
  }
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return true;
  }
  // A lone surrogate is no character of any code page.
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  // The converters of the thread that appends: an encoder may be handed from one thread to another.
  Converter& to = ThreadConverters::encoder(cp_);
  Converter& back = ThreadConverters::decoder(cp_);
  if (!to.ok() || !back.ok()) return false;
  const char unit[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  std::string bytes;
  int error = 0;
  if (to.run(unit, 2, bytes, &error) != 2 || error != 0 || bytes.empty()) return false;
  std::string again;
  if (back.run(bytes.data(), bytes.size(), again, &error) != bytes.size() || error != 0) return false;
  if (again.size() != 2 || again[0] != unit[0] || again[1] != unit[1]) return false;
  out += bytes;
  return true;
}

std::u16string to_utf16(std::string_view bytes, CodePage cp) { return decode(bytes, cp); }

std::string from_utf16(std::u16string_view text, CodePage cp) { return encode(text, cp); }

std::string to_utf8(std::string_view bytes, CodePage cp) {
  if (cp != CodePage::Utf16Le && is_ascii(bytes)) return std::string(bytes);
  return utf16_to_utf8(decode(bytes, cp));
}

std::string from_utf8(std::string_view utf8, CodePage cp) {
  if (cp != CodePage::Utf16Le && is_ascii(utf8)) return std::string(utf8);
  return encode(utf8_to_utf16(utf8), cp);
}

std::string cp949(std::string_view utf8) { return from_utf8(utf8, CodePage::Cp949); }

std::size_t cut_length(std::string_view bytes, std::size_t max_bytes) {
  if (bytes.size() <= max_bytes) {
    // Even a text that fits may end in a lone lead byte; it is kept as it is (nothing to cut).
    return bytes.size();
  }
  std::size_t i = 0;
  while (i < max_bytes) {
    std::size_t step = is_lead_byte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i + step > max_bytes) break;
    i += step;
  }
  return i;
}

std::string cut_text(std::string_view bytes, std::size_t max_bytes) {
  return std::string(bytes.substr(0, cut_length(bytes, max_bytes)));
}

std::string ascii_upper(std::string_view bytes) { return map_single_bytes(bytes, ascii_upper_char); }

std::string ascii_lower(std::string_view bytes) { return map_single_bytes(bytes, ascii_lower_char); }

int ascii_icompare(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  bool in_trail_a = false;
  bool in_trail_b = false;
  for (; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    // Fold only bytes that are single-byte characters in their own text.
    unsigned char fa = in_trail_a ? ca : static_cast<unsigned char>(ascii_lower_char(static_cast<char>(ca)));
    unsigned char fb = in_trail_b ? cb : static_cast<unsigned char>(ascii_lower_char(static_cast<char>(cb)));
    if (fa != fb) return fa < fb ? -1 : 1;
    in_trail_a = !in_trail_a && is_lead_byte(ca);
    in_trail_b = !in_trail_b && is_lead_byte(cb);
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace quorvi

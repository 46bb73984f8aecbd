// Text in the system is CP949 bytes in std::string; wide text is UTF-16 in std::u16string.
// Every conversion is lenient: a byte sequence that does not decode becomes one U+FFFD (or '?'
// when encoding a character the code page lacks); a conversion never returns an empty text for a
// non-empty input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvi {

// Windows code-page numbers of the code pages the drawings may carry.
enum class CodePage : int {
  Cp949 = 949,   // Korean (the system's own)
  Cp874 = 874,   // Thai
  Cp932 = 932,   // Japanese
  Cp936 = 936,   // Simplified Chinese
  Cp950 = 950,   // Traditional Chinese
  Cp1250 = 1250, // Central European
  Cp1251 = 1251, // Cyrillic
  Cp1252 = 1252, // Western
  Cp1253 = 1253, // Greek
  Cp1254 = 1254, // Turkish
  Cp1255 = 1255, // Hebrew
  Cp1256 = 1256, // Arabic
  Cp1257 = 1257, // Baltic
  Cp1258 = 1258, // Vietnamese
  Utf16Le = 1200,
};

// A Korean (or any) UTF-8 literal of the source code, as CP949 bytes for a file or a drawing.
std::string cp949(std::string_view utf8);

std::u16string to_utf16(std::string_view bytes, CodePage cp = CodePage::Cp949);
std::string from_utf16(std::u16string_view text, CodePage cp = CodePage::Cp949);
std::string to_utf8(std::string_view bytes, CodePage cp = CodePage::Cp949);
std::string from_utf8(std::string_view utf8, CodePage cp = CodePage::Cp949);
std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view utf8);

// Encodes UTF-16 units one at a time into a code page and tells which the page holds: a unit
// counts as held only when its bytes decode back to exactly it, so no look-alike stands in for it.
// The conversions of a thread share one converter per code page and direction, opened at the
// thread's first use of it, so an encoder costs nothing to make.
class CharEncoder {
 public:
  explicit CharEncoder(CodePage cp);
  ~CharEncoder();
  CharEncoder(const CharEncoder&) = delete;
  CharEncoder& operator=(const CharEncoder&) = delete;
  // Appends the unit's bytes and returns true, or appends nothing and returns false.
  bool Append(char16_t c, std::string& out);

 private:
  CodePage cp_;
};

// True when byte b starts a two-byte CP949 character (0x81..0xFE takes the next byte).
constexpr bool is_lead_byte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// The largest length n <= max_bytes at which the text can be cut without splitting a character.
std::size_t cut_length(std::string_view bytes, std::size_t max_bytes);
// The text cut to at most max_bytes on a whole-character boundary.
std::string cut_text(std::string_view bytes, std::size_t max_bytes);

// ASCII-only case handling that never touches a trail byte of a two-byte character.
std::string ascii_upper(std::string_view bytes);
std::string ascii_lower(std::string_view bytes);
// Negative, zero or positive like strcmp, with single-byte ASCII letters folded.
int ascii_icompare(std::string_view a, std::string_view b);
inline bool ascii_iequal(std::string_view a, std::string_view b) { return ascii_icompare(a, b) == 0; }

}  // namespace quorvi

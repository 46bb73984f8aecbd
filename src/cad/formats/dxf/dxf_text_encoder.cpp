#include "cad/formats/dxf/dxf_text_encoder.h"

#include "cad/model/text_conversions.h"
#include "platform/numbers.h"

namespace quorvi {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return c - u'a' + 10;
}

// "\U+XXXX" at i, not itself escaped by a backslash before it.
bool IsUEscapeAt(std::u16string_view text, std::size_t i) {
  if (text.size() - i < 7 || text[i] != u'\\' || (text[i + 1] != u'U' && text[i + 1] != u'u') || text[i + 2] != u'+')
    return false;
  for (std::size_t k = 3; k < 7; ++k)
    if (!IsHex(text[i + k])) return false;
  std::size_t backslashes = 0;
  while (backslashes < i && text[i - 1 - backslashes] == u'\\') ++backslashes;
  return backslashes % 2 == 0;
}

// The model's "\U+XXXX" notation turned into the characters it stands for (surrogates stay
// escaped: they are no character of any code page).
std::u16string DecodeUEscapes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsUEscapeAt(text, i)) {
      char16_t c = 0;
      for (std::size_t k = 3; k < 7; ++k) c = static_cast<char16_t>(c << 4 | HexValue(text[i + k]));
      if (c != 0 && (c < 0xD800 || c > 0xDFFF)) {
        out.push_back(c);
        i += 6;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool NeedsWork(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\n' || c == '\r') return true;
  return false;
}

std::string EscapeLineBreaks(std::string text) {
  if (text.find_first_of("\r\n") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') {
      out += "^J";
    } else if (c == '\r') {
      out += "^M";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

TsgDXFTextEncoder::TsgDXFTextEncoder(int codePageNumber) {
  // Only a code page this program converts to is named in the file; the model's own CP949 bytes
  // stand for every other.
  const CodePage page = CodePageFromNumber(codePageNumber);
  if (codePageNumber != 0 && page != CodePage::Utf16Le && static_cast<int>(page) == codePageNumber) {
    number_ = codePageNumber;
    page_ = page;
  }
}

std::string TsgDXFTextEncoder::GetDwgCodePageName() const { return "ANSI_" + format_int(number_); }

bool TsgDXFTextEncoder::IsPlain(std::string_view text) {
  return !NeedsWork(text) && text.find("\\U+") == std::string_view::npos && text.find("\\u+") == std::string_view::npos;
}

std::string TsgDXFTextEncoder::Encode(std::string_view text) const {
  const bool escapes = text.find("\\U+") != std::string_view::npos || text.find("\\u+") != std::string_view::npos;
  if (!NeedsWork(text) && !escapes) return std::string(text);
  std::u16string wide = to_utf16(text, CodePage::Cp949);
  if (page_ == CodePage::Cp949 && !escapes && wide.find(kReplacement) == std::u16string::npos)
    return EscapeLineBreaks(std::string(text));  // already the file's bytes
  if (escapes) wide = DecodeUEscapes(wide);
  // The whole text in one conversion when the code page holds every character of it ...
  std::string bytes = from_utf16(wide, page_);
  if (to_utf16(bytes, page_) != wide) {
    // ... else character by character, with "\U+XXXX" for those it lacks.
    bytes = StringToACADPresentation(wide, number_);
  }
  return EscapeLineBreaks(std::move(bytes));
}

bool TsgDXFTextEncoder::IsLeadByte(unsigned char b) const {
  switch (page_) {
    case CodePage::Cp932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case CodePage::Cp936:
    case CodePage::Cp949:
    case CodePage::Cp950: return b >= 0x81 && b <= 0xFE;
    default: return false;
  }
}

std::size_t TsgDXFTextEncoder::UnitLength(std::string_view encoded, std::size_t at) const {
  const std::size_t left = encoded.size() - at;
  const char c = encoded[at];
  if (IsLeadByte(static_cast<unsigned char>(c)) && left >= 2) return 2;
  if (c == '^' && left >= 2) return 2;
  if (c == '\\' && left >= 7 && (encoded[at + 1] == 'U' || encoded[at + 1] == 'u') && encoded[at + 2] == '+') {
    bool hex = true;
    for (std::size_t k = 3; k < 7; ++k) hex = hex && IsHex(static_cast<char16_t>(static_cast<unsigned char>(encoded[at + k])));
    if (hex) return 7;
  }
  return 1;
}

std::size_t TsgDXFTextEncoder::CutLength(std::string_view encoded, std::size_t maxBytes) const {
  std::size_t at = 0;
  while (at < encoded.size()) {
    const std::size_t next = at + UnitLength(encoded, at);
    if (next > maxBytes) break;
    at = next;
  }
  return at;
}

}  // namespace quorvi

/*
 * Converts between the model's text forms and file forms: arrow kinds and their block names, hex
 * handles, code-page numbers and character-set digits, and wide text to 8-bit text with "\U+"
 * escapes for characters the code page cannot hold. Every replacement runs through ReplaceEach,
 * which walks 8-bit text one whole character at a time, so ReplaceAllNoCase, ReplaceToggleCodes
 * and ConvertSpecialCodes never start a match on a trail byte. ConvertSpecialCodes reads the
 * process-wide MacroStrings list, so macros must be filled in before texts are converted. Pictures
 * are loaded from disk, and bitmaps are shrunk by block averaging.
 */
#include "cad/model/text_conversions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace quorvi {

// Indexed by arrow kind, so the position of each name is its kind number and the order must not
// change.
const char* const sgDimensionArrowTypeNames[cnstArrowTypeCount] = {
    "_CLOSEDFILLED", "_CLOSEDBLANK", "_CLOSED",    "_DOT",         "_ARCHTICK",  "_OBLIQUE",   "_OPEN",
    "_ORIGIN",       "_ORIGIN2",     "_OPEN90",    "_OPEN30",      "_DOTSMALL",  "_DOTBLANK",  "_SMALL",
    "_BOXBLANK",     "_BOXFILLED",   "_DATUMBLANK", "_DATUMFILLED", "_INTEGRAL", "_USERARROW", "_NONE"};

int GetArrowTypeByName(std::string_view name, int def) {
  if (name.empty()) return def;
  std::string key = ascii_upper(name);
  // A name given without its leading underscore gets one, so "dot" becomes "_DOT" and matches kind
  // 3; the empty case was already returned, so front() is safe here.
  if (key.front() != '_') key.insert(key.begin(), '_');
  for (int i = 0; i < cnstArrowTypeCount; ++i)
    if (key == sgDimensionArrowTypeNames[i]) return i;
  return def;
}

std::string GetNameByArrowType(int kind, std::string_view def) {
  // Negative kinds and kinds of 21 or more never index the table; the default is returned instead.
  if (kind < 0 || kind >= cnstArrowTypeCount) return std::string(def);
  return sgDimensionArrowTypeNames[kind];
}

std::int64_t StringHexToIntDef(std::string_view text, std::int64_t def) {
  // Every character must be a hex digit: a blank, a sign or a "0x" makes the text no number.
  if (text.empty()) return def;
  // Accumulates unsigned so all 16 hex digits can be used; "FFFFFFFFFFFFFFFF" comes back as -1
  // after the final cast.
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return def;
    // A value above UINT64_MAX >> 4 would lose its top bits on the next shift, so a 17th
    // significant digit makes the text no number.
    if (value > (UINT64_MAX >> 4)) return def;
    value = (value << 4) | static_cast<std::uint64_t>(d);
  }
  return static_cast<std::int64_t>(value);
}

CodePage CodePageFromNumber(int number) {
  switch (number) {
    case 874: return CodePage::Cp874;
    case 932: return CodePage::Cp932;
    case 936: return CodePage::Cp936;
    case 949: return CodePage::Cp949;
    case 950: return CodePage::Cp950;
    case 1250: return CodePage::Cp1250;
    case 1251: return CodePage::Cp1251;
    case 1252: return CodePage::Cp1252;
    case 1253: return CodePage::Cp1253;
    case 1254: return CodePage::Cp1254;
    case 1255: return CodePage::Cp1255;
    case 1256: return CodePage::Cp1256;
    case 1257: return CodePage::Cp1257;
    case 1258: return CodePage::Cp1258;
    case 1200: return CodePage::Utf16Le;
    // Any unlisted number, 0 included, falls back to CP949.
    default: return CodePage::Cp949;
  }
}

CodePage CodePageFromCharSet(int charset) {
  switch (charset) {
    case 1: return CodePage::Cp932;
    case 2: return CodePage::Cp950;
    case 3: return CodePage::Cp949;
    case 5: return CodePage::Cp936;
    // Digits other than 1, 2, 3 and 5 fall back to CP949.
    default: return CodePage::Cp949;
  }
}

std::u16string ConvertToWideString(std::string_view text, int codepage) {
  if (text.empty()) return {};
  return to_utf16(text, CodePageFromNumber(codepage));
}

void AppendUEscape(std::string& out, char16_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Each code unit becomes exactly seven characters; 0x00B0 gives "\U+00B0".
  out += "\\U+";
  out += kHex[(c >> 12) & 0xF];
  out += kHex[(c >> 8) & 0xF];
  out += kHex[(c >> 4) & 0xF];
  out += kHex[c & 0xF];
}

namespace {

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True when the pattern stands at position i of the text, ASCII case ignored.
bool MatchesAt(std::string_view text, std::size_t i, std::string_view pattern) {
  // Callers pass i below text.size(), so the subtraction cannot wrap; it also avoids overflow that
  // i + pattern.size() could cause.
  if (text.size() - i < pattern.size()) return false;
  for (std::size_t k = 0; k < pattern.size(); ++k)
    if (AsciiUpper(text[i + k]) != AsciiUpper(pattern[k])) return false;
  return true;
}

// Walks the text by whole characters and replaces each occurrence of the pattern by the text the
// callback gives for it.
template <class Next>
std::string ReplaceEach(std::string_view text, std::string_view pattern, Next next) {
  // An empty pattern would match everywhere without advancing, so the text is returned unchanged.
  if (pattern.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (MatchesAt(text, i, pattern)) {
      out += next();
      // Scanning resumes after the matched source bytes, and output is built separately, so
      // replacement text is never searched again.
      i += pattern.size();
      continue;
    }
    // When is_lead_byte reports a lead byte and a trail byte follows, both are copied together, so
    // the next match test starts at a character boundary; a lead byte at the very end is copied
    // alone.
    const std::size_t step = (is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    out.append(text.substr(i, step));
    i += step;
  }
  return out;
}

}  // namespace

std::string StringToACADPresentation(std::u16string_view text, int codepage) {
  std::string out;
  if (text.empty()) return out;
  out.reserve(text.size() * 2);
  // The code page holds a character only when it converts back to exactly it; a substitute ('?'
  // or a look-alike) does not count.
  CharEncoder encoder(CodePageFromNumber(codepage));
  // Each code unit is handled on its own; ASCII goes straight through without touching the
  // encoder.
  for (const char16_t c : text) {
    if (c <= 127) {
      out += static_cast<char>(c);
    } else if (!encoder.Append(c, out)) {
      AppendUEscape(out, c);
    }
  }
  return out;
}

char16_t GetMultibyteSymbol(std::uint8_t lead, std::uint8_t trail, int charset) {
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  const std::u16string w = to_utf16(std::string_view(bytes, 2), CodePageFromCharSet(charset));
  // The pair must decode to exactly one unit that is not U+FFFD, the replacement character;
  // anything else gives 0.
  if (w.size() != 1 || w[0] == u'\uFFFD') return 0;
  return w[0];
}

int StrIndex(std::string_view text, std::span<const char* const> items, int high) {
  // The search is clamped to the span's size, but a miss still reports high + 1 as given: with 3
  // items and high 10, a miss returns 11.
  const int last = std::min<int>(high, static_cast<int>(items.size()) - 1);
  for (int i = 0; i <= last; ++i)
    if (items[static_cast<std::size_t>(i)] != nullptr && text == items[static_cast<std::size_t>(i)]) return i;
  return high + 1;
}

float ConvertDoubleToSingle(double value) {
  constexpr double kMax = 3.4e38;
  // Clamps values before the cast so that large doubles give a finite single; NaN fails both tests
  // and is cast as it is.
  if (value >= kMax) return static_cast<float>(kMax);
  if (value <= -kMax) return static_cast<float>(-kMax);
  return static_cast<float>(value);
}

std::vector<std::string>& MacroStrings() {
  // Created on first use and shared by all callers for the life of the process.
  static std::vector<std::string> lines;
  return lines;
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view pattern, std::string_view replacement) {
  return ReplaceEach(text, pattern, [&] { return std::string(replacement); });
}

std::string ConvertSpecialCodes(std::string_view text) {
  std::string s(text);
  for (const std::string& line : MacroStrings()) {
    // The name ends at the first '=', so the value may itself contain '='; a line without '=' is
    // skipped.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Macros are applied in list order, each on the result of the previous one, so an earlier
    // macro's output can be matched by a later one, and by the "%%" codes below.
    s = ReplaceAllNoCase(s, std::string_view(line).substr(0, eq), std::string_view(line).substr(eq + 1));
  }
  // The signs go in as "\U+" notation, which the text turns into wide characters; single bytes
  // 0xB0/0xB1 would be read as the lead byte of a two-byte character with the next byte.
  s = ReplaceAllNoCase(s, "%%d", "\\U+00B0");
  s = ReplaceAllNoCase(s, "%%p", "\\U+00B1");
  s = ReplaceAllNoCase(s, "%%c", "\\U+2205");
  return s;
}

std::string ReplaceToggleCodes(std::string_view text, std::string_view code, std::string_view first,
                               std::string_view second) {
  // Starts with `first`: code "%%u", first "<", second ">" turns "%%uA%%uB%%u" into "<A>B<".
  bool odd = true;
  return ReplaceEach(text, code, [&] {
    std::string r(odd ? first : second);
    odd = !odd;
    return r;
  });
}

int WideCharPos(std::u16string_view text, char16_t c) {
  const std::size_t p = text.find(c);
  // The +1 makes the position 1-based, so 0 can mean absent; a character at index 0 gives 1.
  return p == std::u16string_view::npos ? 0 : static_cast<int>(p) + 1;
}

bool IsFileOnWeb(std::string_view name) { return name.starts_with("http://") || name.starts_with("www."); }

bool IsLocalExistingFile(const std::string& name) {
  // Paths starting with two slashes or two backslashes are rejected before any file system call.
  if (name.starts_with("//") || name.starts_with("\\\\")) return false;
  if (name.empty()) return false;
  std::error_code ec;
  // The error_code overload reports failures as false instead of throwing.
  return std::filesystem::is_regular_file(std::filesystem::path(name), ec);
}

bool LoadPictureFromDisk(TsgPicture& picture, const std::string& file_name) {
  std::string path = file_name;
  std::error_code ec;
  // With nothing to load, the result only reflects whatever graphic the picture already holds.
  if (path.empty()) return picture.HasGraphic();
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
    // Drawings keep the path of the machine they were made on (often with backslashes): try the
    // file name alone in the current folder.
    const std::size_t slash = path.find_last_of("/\\:");
    // Everything after the last '/', '\' or ':' is kept, so "C:\dwg\img.png" is retried as
    // "img.png"; a trailing separator leaves an empty name.
    path = slash == std::string::npos ? path : path.substr(slash + 1);
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), ec))
      return picture.HasGraphic();
  }
  try {
    picture.LoadFromFile(path);
  } catch (...) {
    // A throwing loader leaves the picture cleared, so a half-loaded graphic is never reported.
    picture.Clear();
  }
  return picture.HasGraphic();
}

bool LoadPictureFromWEB(TsgPicture&, const std::string&) { return false; }

namespace {

std::unique_ptr<TsgBitmap> Reduce(const TsgBitmap& src, int divisor) {
  // A pixel vector that does not match Width × Height is refused, which keeps every index below in
  // range.
  if (src.Empty() ||
      src.Pixels.size() != static_cast<std::size_t>(src.Width) * static_cast<std::size_t>(src.Height))
    return nullptr;
  // Each side is divided and floored, but never below 1: a 3-pixel side at divisor 4 becomes 1.
  std::int64_t w = std::max(1, src.Width / divisor);
  std::int64_t h = std::max(1, src.Height / divisor);
  const std::int64_t larger = std::max(w, h);
  // The longer side is capped at 4096 with the aspect kept: 8000 × 2000 becomes 4096 × 1024.
  if (larger > 4096) {
    w = std::max<std::int64_t>(1, w * 4096 / larger);
    h = std::max<std::int64_t>(1, h * 4096 / larger);
  }
  auto out = std::make_unique<TsgBitmap>();
  out->Width = static_cast<std::int32_t>(w);
  out->Height = static_cast<std::int32_t>(h);
  out->BitsPerPixel = src.BitsPerPixel;
  out->Pixels.resize(static_cast<std::size_t>(w * h));
  for (std::int64_t y = 0; y < h; ++y) {
    const std::int64_t y0 = y * src.Height / h;
    // The max keeps every source band at least one row wide, even when the output is larger than
    // the source along this axis; bands tile the source, e.g. width 10 into 2 gives columns 0–4
    // and 5–9.
    const std::int64_t y1 = std::max(y0 + 1, (y + 1) * src.Height / h);
    for (std::int64_t x = 0; x < w; ++x) {
      const std::int64_t x0 = x * src.Width / w;
      const std::int64_t x1 = std::max(x0 + 1, (x + 1) * src.Width / w);
      std::uint64_t sum[4] = {0, 0, 0, 0};
      for (std::int64_t sy = y0; sy < y1; ++sy)
        for (std::int64_t sx = x0; sx < x1; ++sx) {
          const std::uint32_t p = src.Pixels[static_cast<std::size_t>(sy * src.Width + sx)];
          // The four bytes of each pixel are summed as separate channels, each in its own 64-bit
          // total.
          for (int k = 0; k < 4; ++k) sum[k] += (p >> (8 * k)) & 0xFF;
        }
      const std::uint64_t n = static_cast<std::uint64_t>((y1 - y0) * (x1 - x0));
      std::uint32_t p = 0;
      // Adding n / 2 before dividing rounds each channel average to the nearest integer instead of
      // down.
      for (int k = 0; k < 4; ++k) p |= static_cast<std::uint32_t>((sum[k] + n / 2) / n) << (8 * k);
      out->Pixels[static_cast<std::size_t>(y * w + x)] = p;
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<TsgBitmap> MakeQuarterBitmap(const TsgBitmap& graphic) { return Reduce(graphic, 4); }
std::unique_ptr<TsgBitmap> MakeEighthBitmap(const TsgBitmap& graphic) { return Reduce(graphic, 8); }

}  // namespace quorvi

// Small conversions shared by the drawing model, the DWG reader and the DXF writer: arrow kinds and
// their block names, hexadecimal handles, texts between code pages and wide characters (with the
// "\U+" notation), the "%%" codes of text entities, and the loading of image pictures.
// Free functions; the only state is the macro list.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/geom/picture.h"
#include "platform/codepage.h"

namespace quorvi {

// The arrow block names by arrow kind 0..20.
inline constexpr int cnstArrowTypeCount = 21;
extern const char* const sgDimensionArrowTypeNames[cnstArrowTypeCount];

// The arrow kind of a block name ("dot", "_DOT" …; ASCII case ignored); `def` for an empty or
// unknown name.
int GetArrowTypeByName(std::string_view name, int def);
// The block name of arrow kind 0..20; `def` for any other kind.
std::string GetNameByArrowType(int kind, std::string_view def);

// The text read as a hexadecimal number (handles); `def` when it is empty, holds anything but hex
// digits (blanks and signs included) or does not fit in 64 bits.
std::int64_t StringHexToIntDef(std::string_view text, std::int64_t def);

// The code page of every text the model holds (the system's own): texts of a drawing in another
// code page are converted to it where they enter the model.
inline constexpr int cnstModelCodePage = 949;

// The code page of a code-page number (874, 932, 936, 949, 950, 1250 to 1258, 1200 for UTF-16);
// numbers the model does not know (0 included) are the system's own code page, CP949.
CodePage CodePageFromNumber(int number);
// The code page of a "\M+" character-set digit: 1 → 932, 2 → 950, 3 → 949, 5 → 936, else CP949.
CodePage CodePageFromCharSet(int charset);

// 8-bit text → wide text in the given code page (empty for an empty text).
std::u16string ConvertToWideString(std::string_view text, int codepage);
// Wide text → 8-bit text for a drawing file: ASCII stays, any other character is converted alone
// and, when the code page cannot hold it, written as "\U+" and four upper-case hex digits.
std::string StringToACADPresentation(std::u16string_view text, int codepage);
// Appends the model's escape of one UTF-16 code unit: "\U+" and four upper-case hex digits.
void AppendUEscape(std::string& out, char16_t c);
// The wide character of a two-byte sequence in the code page of a "\M+" character set; 0 when the
// bytes are no character there.
char16_t GetMultibyteSymbol(std::uint8_t lead, std::uint8_t trail, int charset);

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Index of the first of items[0..high] equal to the text (case-sensitive); high + 1 when none.
int StrIndex(std::string_view text, std::span<const char* const> items, int high);

// The low byte cleared, then the four bytes reversed: BSwap(colour << 8) is 0x00RRGGBB.
constexpr std::uint32_t BSwap(std::uint32_t v) {
  v &= 0xFFFFFF00u;
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

// The value as a single; magnitudes of 3.4e38 and more become ±3.4e38.
float ConvertDoubleToSingle(double value);

// The process-wide "name=value" lines applied by ConvertSpecialCodes (empty unless filled).
std::vector<std::string>& MacroStrings();

// The value of a text entity with its special codes replaced: the macro lines, then "%%d", "%%p"
// and "%%c" by the "\U+" notation of the degree, plus-minus and diameter signs. Matching ignores
// ASCII case, never starts inside a two-byte character and does not rescan inserted text.
std::string ConvertSpecialCodes(std::string_view text);
// Every occurrence of `code` (ASCII case ignored) replaced alternately by `first` and `second`.
std::string ReplaceToggleCodes(std::string_view text, std::string_view code, std::string_view first,
                               std::string_view second);
// Every occurrence of `pattern` (ASCII case ignored, at character boundaries) replaced.
std::string ReplaceAllNoCase(std::string_view text, std::string_view pattern, std::string_view replacement);
inline std::string ReplaceAnsi(std::string_view text, std::string_view pattern, std::string_view replacement) {
  return ReplaceAllNoCase(text, pattern, replacement);
}

// 1-based position of the first occurrence of the character, 0 when absent.
int WideCharPos(std::u16string_view text, char16_t c);

// True when the name begins with "http://" or "www." (exact case).
bool IsFileOnWeb(std::string_view name);
// False for a network path ("//…" or two backslashes); otherwise whether the file exists.
bool IsLocalExistingFile(const std::string& name);

// Loads the file, or, when it does not exist, its file name alone from the current folder, into
// the picture; a failing loader is ignored. True when the picture then holds a graphic.
bool LoadPictureFromDisk(TsgPicture& picture, const std::string& file_name);
// Always false: pictures are never fetched from a network.
bool LoadPictureFromWEB(TsgPicture& picture, const std::string& address);

// Reduced copies of a picture (a quarter or an eighth of each side, at least 1 pixel, the longer
// side at most 4096), each pixel the average of the source pixels it covers. None for an empty
// graphic. The caller owns the result.
std::unique_ptr<TsgBitmap> MakeQuarterBitmap(const TsgBitmap& graphic);
std::unique_ptr<TsgBitmap> MakeEighthBitmap(const TsgBitmap& graphic);

}  // namespace quorvi

// Font-file name helpers: the kind of a font file by its extension, style words in face names,
// and the table that maps the faces the documents name to the faces installed here.
//
// Names handed in and out are CP949 bytes, as the drawing model stores them, unless a function
// says UTF-8 (the names fontconfig speaks).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvi {

// The style set of a display font (bold, italic, underline, strike-out). Only bold and italic
// change the glyphs; underline and strike-out are drawn by the caller.
using TFontStyles = std::uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

// What a font name names, by its extension (ASCII case ignored).
enum TFontFileKind : int {
  fkNone = 0,        // no extension: a face name, or a file name without extension
  fkTrueType = 1,    // ".ttf"
  fkCollection = 2,  // ".ttc" or ".otf": TrueType collections and OpenType files
  fkSHX = 3,         // ".shx": shape fonts, which this program does not draw
  fkOtherFile = 4,   // any other three-letter extension (".pfb", ".shp", ...)
};

TFontFileKind FontFileKind(std::string_view name);

// A face name split into the family and the style its last words name: "Arial Bold Italic" gives
// ("Arial", fsBold | fsItalic). Recognised words (ASCII case ignored): Bold, Italic, Oblique, and
// Regular/Normal/Book, which name no style and are dropped. Words inside the name stay.
struct TFaceAndStyle {
  std::string Face;
  TFontStyles Style = 0;
};
TFaceAndStyle SplitFaceStyle(std::string_view face_name);

// The face name under which a well-known Windows font file registers ("arial.ttf" -> "Arial",
// "arialbd.ttf" -> "Arial Bold", "gulim.ttc" -> "Gulim"); empty when the file is not one of them.
// Only the file's base name counts; folders and ASCII case are ignored.
std::string KnownFaceNameOfFile(std::string_view font_file);

// What kind of face a document names, for choosing an installed stand-in.
enum class TFaceClass {
  Unknown,      // not in the table: fontconfig chooses
  KoreanSans,   // 굴림, 돋움, 맑은 고딕, ... -> Nanum Gothic
  KoreanMono,   // 굴림체, 돋움체 -> Nanum Gothic Coding
  KoreanSerif,  // 바탕, 궁서, ... -> Nanum Myeongjo
  LatinSans,    // Arial, Helvetica, Tahoma, ... -> Liberation Sans
  LatinSerif,   // Times New Roman, Times -> Liberation Serif
  LatinMono,    // Courier New, Courier -> Liberation Mono
};

// The class of a face name given in UTF-8. Comparison ignores ASCII case and blanks, so
// "Malgun Gothic", "malgungothic" and "맑은 고딕" / "맑은고딕" all match. A face the table does not
// list is still Korean when its name is written in Hangul or carries the name of a usual Korean
// face: serif when it names a Myeongjo, Batang or Gungsuh kind ("휴먼명조"), sans otherwise.
TFaceClass ClassifyFace(std::string_view face_utf8);

// The installed families (UTF-8) that stand in for a face name given in UTF-8, best first; empty
// for a face the table does not know. The face itself, when installed, is preferred by the caller.
std::vector<std::string> SubstituteFamilies(std::string_view face_utf8);

// The Korean families (UTF-8) that supply Hangul for a face of the given class, best first.
std::vector<std::string> KoreanFallbackFamilies(TFaceClass cls);

// Family comparison as fontconfig does it: ASCII case and blanks ignored.
bool SameFamily(std::string_view a_utf8, std::string_view b_utf8);

}  // namespace quorvi

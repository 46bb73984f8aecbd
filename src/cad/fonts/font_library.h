// Inside the glyph engine: the FreeType library, the faces it has opened, fontconfig look-ups and
// the glyph sets' data. Only glyphs.cpp and the tests of this folder include it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/fonts/font_names.h"
#include "cad/fonts/glyphs.h"
#include "cad/geom/point.h"

namespace quorvi::fonts_detail {

// One opened face. Scale turns font units into glyph units (cap height 1000).
struct Face {
  void* ft_face = nullptr;  // FT_Face, owned: released by the library
  std::string path;
  int index = 0;
  std::string family;  // UTF-8
  double scale = 1.0;
  int units_per_em = 1000;
  bool native_bold = false;
  bool native_italic = false;
  bool has_kerning = false;
  double ascent = 0.0, descent = 0.0, line_gap = 0.0;  // glyph units, descent positive
};

// A face as a glyph set uses it, with the styles it has to fake.
struct FaceRef {
  const Face* face = nullptr;
  bool synth_bold = false;
  bool synth_italic = false;
  bool operator==(const FaceRef&) const = default;
};

// One glyph in glyph units, placed at pen position 0.
struct Glyph {
  FaceRef face;
  unsigned index = 0;  // glyph index in its face; 0 for a glyph no face has
  double advance = 0.0;
  TGlyphOutline outline;
};

struct InstalledFont;

struct GlyphSetData {
  std::string name;       // as asked, CP949
  std::string name_utf8;  // trimmed
  TFontStyles style = 0;
  TFaceClass cls = TFaceClass::Unknown;
  FaceRef primary;
  std::unordered_map<char32_t, Glyph> glyphs;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool usable() const { return ft_ != nullptr; }

  // The face that draws a font name (UTF-8) in a style: the face itself when installed, a stand-in
  // from the substitution table, or fontconfig's match. Empty ref when no font is usable at all.
  FaceRef ResolveFace(std::string_view name_utf8, TFontStyles style);

  // True when an installed scalable font carries this family name (any of its names).
  bool FamilyInstalled(std::string_view family_utf8);

  // The installed face of a family (exact family), or an empty ref.
  FaceRef FaceOfFamily(std::string_view family_utf8, TFontStyles style);

  // The face name (UTF-8, with style words unless regular) of an installed font file with this
  // base name (ASCII case ignored); empty when none.
  std::string FaceNameOfInstalledFile(std::string_view base_name_utf8);

  // The glyph of a character for a glyph set: from its own face, else from a fallback face that
  // has it, else the own face's missing-glyph shape.
  const Glyph& GlyphOf(GlyphSetData& set, char32_t ch);

  bool FaceHasChar(const Face* face, char32_t ch) const;
  // Kerning between two glyphs of one face in glyph units (0 when the face has none).
  double Kerning(const FaceRef& face, unsigned left, unsigned right) const;

 private:
  const Face* OpenFace(const std::string& path, int index, std::string_view family);
  const std::vector<InstalledFont>& Installed();
  FaceRef MakeRef(const Face* face, TFontStyles style) const;
  FaceRef FallbackFor(const GlyphSetData& set, char32_t ch);
  void* SortedFonts(const GlyphSetData& set);
  Glyph LoadGlyph(const FaceRef& ref, char32_t ch);

  void* ft_ = nullptr;  // FT_Library
  bool fc_ok_ = false;
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;
  std::unordered_map<std::string, bool> installed_;  // FamilyInstalled by family key
  std::unordered_map<std::string, std::string> file_faces_;  // FaceNameOfInstalledFile by lower-case name
  std::map<std::pair<std::string, TFontStyles>, FaceRef> resolved_;
  std::map<std::tuple<char32_t, int, std::string>, FaceRef> fallback_;  // (char, style, set name)
  std::map<std::pair<std::string, int>, void*> sorted_;  // FcFontSet* by (set name, style), owned
  bool catalog_read_ = false;
  std::vector<InstalledFont> catalog_;  // the installed scalable fonts, read once
};

}  // namespace quorvi::fonts_detail

// The TrueType glyph engine of the drawing model, on FreeType and fontconfig.
//
// A glyph set (TsgTextGlyphs) is one font name in one style (bold, italic). It measures texts and
// hands out their outlines; measuring and drawing use the same flattened outlines, so a text's box
// always holds exactly what is drawn.
//
// Glyph units. Every face is scaled so that its cap height (the height of "H", from the font's
// OS/2 table or measured) is kCapHeightUnits = 1000 glyph units; the baseline is y = 0, y points
// up and the pen starts at x = 0. The size measure g of every glyph set is 5472 / 1000 = 5.472, so
// the drawing model's glyph scale s = height * g / 5472 = height / 1000 makes a text's cap height
// equal to its height. Hangul syllables stand taller than capitals (Nanum Gothic: about 1.12 x
// height above the baseline and 0.2 x below), lower-case descenders go below the baseline.
//
// Font names. A glyph set is asked for by the font name the model holds (CP949 bytes): a face
// name ("Arial", "굴림", "Malgun Gothic"). The face itself is used when it is installed; otherwise a
// stand-in from the substitution table (Korean faces -> Nanum, Arial -> Liberation Sans, ...), and
// otherwise fontconfig's best match for the name. A character the chosen face lacks is taken from
// another installed face that has it (Hangul from a Nanum face first), so Hangul never shows as an
// empty box. Bold or italic missing from a face is synthesised (emboldened / slanted outlines).
//
// Nothing here fails loudly: without any usable font, every text measures the empty box.
//
// Thread safety: one container may be used from several threads; glyph sets share its lock.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/fonts/font_names.h"
#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "platform/codepage.h"

namespace quorvi {

// Cap height of every face in glyph units.
inline constexpr double kCapHeightUnits = 1000.0;
// The divisor of the model's glyph scale (s = height * g / 5472).
inline constexpr double kGlyphSizeDivisor = 5472.0;

// One closed outline in drawing coordinates; the last point repeats the first. A glyph's contours
// are filled with the non-zero winding rule (holes run the other way round).
using TGlyphContour = std::vector<TFPoint>;

// A glyph's shape: its closed outlines in glyph units with the pen at x = 0 (the last point of
// each repeats the first; filled with the non-zero rule) and the box of their points (meaningful
// only when there are outlines).
struct TGlyphOutline {
  std::vector<std::vector<TF2DPoint>> Contours;
  double MinX = 0.0, MinY = 0.0, MaxX = 0.0, MaxY = 0.0;
};

// One glyph of a text where the text's measuring puts it: its outline moved along the baseline by
// Pen. The outline is the glyph set's own and lives as long as its container; its address stands
// for the glyph's shape.
struct TPlacedGlyph {
  const TGlyphOutline* Outline = nullptr;
  double Pen = 0.0;
};

// Vertical metrics of a glyph set's main face, in glyph units (cap height = 1000).
struct TGlyphMetrics {
  double CapHeight = kCapHeightUnits;
  double Ascent = 0.0;   // above the baseline, positive
  double Descent = 0.0;  // below the baseline, positive
  double LineGap = 0.0;
};

namespace fonts_detail {
class FontLibrary;
struct GlyphSetData;
}  // namespace fonts_detail

// The glyphs of one font name and style. Owned by its container; valid as long as it.
class TsgTextGlyphs {
 public:
  ~TsgTextGlyphs();
  TsgTextGlyphs(const TsgTextGlyphs&) = delete;
  TsgTextGlyphs& operator=(const TsgTextGlyphs&) = delete;

  // The font name as asked for, and the style drawn: as asked, plus the style words of the
  // file's registered face or of the face name ("Arial Bold" draws Arial in bold).
  const std::string& FontName() const;
  TFontStyles Style() const;
  // The family (UTF-8) of the installed face that draws this set; empty when there is none.
  std::string FaceFamily() const;

  // The size measure g: 5472 / cap height in glyph units = 5.472 for every set (see above).
  double SizeMeasure() const;
  TGlyphMetrics Metrics() const;

  // True when the set's own face has a glyph for the character (no fallback face counts).
  bool HasGlyph(char32_t ch) const;

  // The pen advance of the text in glyph units: advance widths with kerning where the face has a
  // kerning table. Control characters (U+0000 to U+001F, U+007F to U+009F) advance nothing.
  double TextAdvance(std::u16string_view text) const;

  // The glyph box of a text under a matrix that maps glyph units to drawing coordinates: the box
  // of the mapped outline points and of the pen line from (0, 0) to (advance, 0). A text without
  // any outline (empty, blanks, control characters) gives the empty box BadRect.
  TFRect GetBox(std::u16string_view text, const TFMatrix& m) const;
  // The same for a model text: the wide text when it is not empty, else the value (bytes in the
  // code page).
  TFRect GetBox(std::string_view value, std::u16string_view wide, const TFMatrix& m,
                CodePage cp = CodePage::Cp949) const;

  // The glyphs of the text that have outlines, appended to `out` in the order drawn, each where
  // GetBox and GetOutlines put it: a renderer maps them to the device itself.
  void PlaceGlyphs(std::u16string_view text, std::vector<TPlacedGlyph>& out) const;

  // The text's outlines under the matrix, glyph by glyph: the polylines a renderer fills.
  std::vector<TGlyphContour> GetOutlines(std::u16string_view text, const TFMatrix& m) const;
  std::vector<TGlyphContour> GetOutlines(std::string_view value, std::u16string_view wide,
                                         const TFMatrix& m, CodePage cp = CodePage::Cp949) const;

 private:
  friend class TsgContainerOfTextGlyphs;
  TsgTextGlyphs(fonts_detail::FontLibrary* lib, std::mutex* lock, std::string name,
                TFontStyles style);

  fonts_detail::FontLibrary* lib_;  // not owned: the container's
  std::mutex* lock_;                // not owned: the container's
  std::unique_ptr<fonts_detail::GlyphSetData> data_;
};

// The container of glyph sets, the faces they use and the font look-ups of the model. Owns
// everything it hands out. Create one and keep it for the program's life (SharedTextGlyphs() is
// the one the drawing model shares); creating more is allowed and only costs memory.
class TsgContainerOfTextGlyphs {
 public:
  TsgContainerOfTextGlyphs();
  ~TsgContainerOfTextGlyphs();
  TsgContainerOfTextGlyphs(const TsgContainerOfTextGlyphs&) = delete;
  TsgContainerOfTextGlyphs& operator=(const TsgContainerOfTextGlyphs&) = delete;

  // The glyph set of a font name (CP949) and style, found or added. Only fsBold and fsItalic of
  // the style count. An empty name gives the set of "Arial".
  TsgTextGlyphs& GlyphSet(std::string_view font_name, TFontStyles style = 0);
  std::size_t Count() const;

  // The face name registered for a font file (CP949 in and out), with its style words
  // ("arialbd.ttf" -> "Arial Bold"; split them with SplitFaceStyle): a well-known Windows file,
  // else an installed file of that base name; empty when none is known.
  std::string FaceNameOfFile(std::string_view font_file);

  // True when a TrueType face of that name (CP949) can be drawn here: installed under that family
  // name, or one the substitution table stands in for with an installed face.
  bool IsTrueTypeInstalled(std::string_view face_name);

  // True when the face that draws the font name and style has its own glyph for the character
  // (the fallback faces do not count).
  bool HasGlyph(std::string_view font_name, TFontStyles style, char32_t ch);

 private:
  mutable std::mutex lock_;
  std::unique_ptr<fonts_detail::FontLibrary> lib_;
  std::vector<std::unique_ptr<TsgTextGlyphs>> sets_;
  std::unordered_map<std::string, TsgTextGlyphs*> index_;  // by folded name and style
  std::unordered_map<std::string, bool> installed_;        // IsTrueTypeInstalled by name as asked
};

// The process-wide container that every text of the drawing model shares. Created on first use.
TsgContainerOfTextGlyphs& SharedTextGlyphs();

}  // namespace quorvi

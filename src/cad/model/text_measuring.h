// Text measuring on the font engine: the measurer that every text of the drawing model uses once
// it is installed (UseFontTextMeasurer). It chooses the face a text is drawn in and measures the
// text's glyph box with the same glyph sets the renderer draws, so measuring and drawing agree.
//
// Size: the glyph sets scale every face to a cap height of 1000 glyph units and report the size
// measure g = 5.472, so the text's glyph scale height * g / 5472 makes its cap height equal its
// height (see cad/fonts/glyphs.h).
#pragma once

#include <string>
#include <string_view>

#include "cad/fonts/glyphs.h"
#include "cad/model/text.h"

namespace quorvi {

class TsgFontTextMeasurer final : public TsgTextMeasurer {
 public:
  explicit TsgFontTextMeasurer(TsgContainerOfTextGlyphs& glyphs) : glyphs_(glyphs) {}

  // The display font of a text from its font or its style's font file: a TrueType file becomes
  // the face registered for it (with the style its name carries), a shape font or a face that is
  // not installed becomes "Arial" (drawn by its stand-in), a style with a big font file and a wide
  // text gives "Arial Unicode MS", and a diameter sign the face lacks becomes "Ø".
  void ResolveFont(TsgDXFText& text, TsgDXFConverter* converter) override;
  // The glyph box of the characters in the text's display font, in glyph units.
  bool GlyphBox(const TsgDXFText& text, std::string_view value, std::u16string_view wide,
                TsgTextGlyphBox& out) override;
  // The outline points under the matrix when it turns or slants the text.
  TFRect MappedGlyphBox(const TsgDXFText& text, std::string_view value, std::u16string_view wide,
                        const TFRect& glyphBox, const TFMatrix& m) override;

  TsgContainerOfTextGlyphs& Glyphs() { return glyphs_; }

 private:
  TsgContainerOfTextGlyphs& glyphs_;  // not owned
};

// The glyph set and the characters of a text as the font engine measures and draws it: the set
// of the text's display font (name and style as they stand) in the shared glyph container, and the
// wide text when there is one, else the value read as CP949; a caret stored as "^ " counts as
// the caret alone. The measurer and the renderer both take a text's glyphs from here, so a text is
// never drawn with another font or string than it was measured with.
struct TsgTextGlyphRun {
  TsgTextGlyphs* Glyphs = nullptr;  // owned by the shared container
  std::u16string Chars;
};
TsgTextGlyphRun TextGlyphRun(const TsgDXFText& text, std::string_view value, std::u16string_view wide);
// The same for a text as its announcement left it.
TsgTextGlyphRun TextGlyphRun(const TsgDXFText& text);

// The process-wide measurer on the shared glyph container.
TsgFontTextMeasurer& FontTextMeasurer();
// Makes every text of the drawing model measure with the font engine.
void UseFontTextMeasurer();

// The pen advance of a wide text set in a text's display font (name and style as they stand),
// at a height and width factor, in drawing units: for callers that place runs side by side.
double MeasureTextAdvance(const TsgDXFText& text, std::u16string_view wide, double height, double width_factor);

}  // namespace quorvi

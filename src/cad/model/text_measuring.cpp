/*
 * Chooses the font a text entity is drawn with and measures it through the glyph sets of a shared
 * container. ResolveFont writes the face name and bold/italic bits into the text's font, and
 * GlyphBox, MappedGlyphBox and MeasureTextAdvance later look up glyph sets by exactly those
 * values, so fonts must be resolved before measuring. A single function-local measurer is built
 * over SharedTextGlyphs, and UseFontTextMeasurer installs it as the current measurer.
 * MeasureTextAdvance works with any installed measurer, using glyph advances when it is this one
 * and box edges otherwise.
 */
#include "cad/model/text_measuring.h"

#include <algorithm>

#include "cad/fonts/font_names.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

// Only these style bits select a glyph set; all other bits of a font style are masked off before
// lookup.
constexpr TFontStyles kGlyphStyles = fsBold | fsItalic;

// The font file's name without its folder and its extension.
std::string FileBaseName(std::string_view file) {
  std::size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::size_t dot = file.rfind('.');
  if (dot != std::string_view::npos) file = file.substr(0, dot);
  return std::string(file);
}

// The glyph set and characters of a text in a container (see TextGlyphRun).
TsgTextGlyphRun GlyphRunIn(TsgContainerOfTextGlyphs& glyphs, const TsgDXFText& text, std::string_view value,
                           std::u16string_view wide) {
  TsgTextGlyphRun run;
  run.Glyphs = &glyphs.GlyphSet(text.Font().Name, static_cast<TFontStyles>(text.Font().Style & kGlyphStyles));
  // The wide text wins; the 8-bit value is decoded as CP949 only when no wide text is given.
  run.Chars = !wide.empty() ? std::u16string(wide) : to_utf16(value, CodePage::Cp949);
  // Every "^ " loses its space, so "A^ B" is measured as "A^B"; the search restarts each time, so
  // "^  " collapses fully.
  for (std::size_t p; (p = run.Chars.find(u"^ ")) != std::u16string::npos;) run.Chars.erase(p + 1, 1);
  return run;
}

}  // namespace

void TsgFontTextMeasurer::ResolveFont(TsgDXFText& text, TsgDXFConverter* /*converter*/) {
  TsgDXFStyle* style = text.GetStyle();
  const bool piece = text.GetLayoutPiece();
  const std::string face = style != nullptr ? style->GetFontName() : std::string();
  TmvExtFont& font = text.Font();

  // Only layout pieces and styles without a face name get a new font name; otherwise the existing
  // name is kept.
  if (piece || face.empty()) {
    const std::string candidate =
        piece || style == nullptr ? font.Name : style->GetPrimaryFont();
    std::string name;
    if (candidate.empty()) {
      name = "Arial";
    } else {
      switch (FontFileKind(candidate)) {
        case fkTrueType:
        case fkCollection: {
          const std::string registered = glyphs_.FaceNameOfFile(candidate);
          if (!registered.empty()) {
            const TFaceAndStyle split = SplitFaceStyle(registered);
            // Bold and italic come from the registered face's style; the text's other style bits
            // are kept.
            font.Style = static_cast<TFontStyles>((font.Style & ~kGlyphStyles) | (split.Style & kGlyphStyles));
            name = piece && !face.empty() ? face : split.Face;
          } else {
            name = face;
          }
          // A file nobody registered is asked for by its own name, never by an empty one.
          if (name.empty()) name = FileBaseName(candidate);
          break;
        }
        case fkSHX:
          name = "Arial";
          break;
        default:
          if (piece) {
            name = candidate;
          } else {
            name = candidate;
            // For an unrecognised file kind, the last four characters are dropped before asking
            // whether the face is installed.
            if (FontFileKind(name) == fkOtherFile && name.size() >= 4) name.resize(name.size() - 4);
            if (!glyphs_.IsTrueTypeInstalled(name)) name = "Arial";
          }
          break;
      }
    }
    font.Name = name;
  }

  // This runs after the choice above and overrides it whenever the style has a big font and the
  // text has wide characters.
  if (style != nullptr && !style->GetBigFont().empty() && !text.GetUnicodeText().empty()) {
    font.Name = "Arial Unicode MS";
  }

  // A diameter sign the face cannot draw is shown as the letter that looks like it.
  const std::u16string& wide = text.GetUnicodeText();
  // U+2205 is swapped for U+00D8 only when the chosen face and style have no glyph for it, and the
  // text is changed in place.
  if (wide.find(u'\u2205') != std::u16string::npos &&
      !glyphs_.HasGlyph(font.Name, static_cast<TFontStyles>(font.Style & kGlyphStyles), U'\u2205')) {
    std::u16string replaced = wide;
    std::replace(replaced.begin(), replaced.end(), u'\u2205', u'\u00D8');
    text.SetUnicodeText(replaced);
  }
}

bool TsgFontTextMeasurer::GlyphBox(const TsgDXFText& text, std::string_view value, std::u16string_view wide,
                                   TsgTextGlyphBox& out) {
  const TsgTextGlyphRun run = GlyphRunIn(glyphs_, text, value, wide);
  out.Box = run.Glyphs->GetBox(run.Chars, IdentityMat());
  out.SizeMeasure = run.Glyphs->SizeMeasure();
  return !IsBadRect(out.Box);
}

TFRect TsgFontTextMeasurer::MappedGlyphBox(const TsgDXFText& text, std::string_view value, std::u16string_view wide,
                                           const TFRect& glyphBox, const TFMatrix& m) {
  // With these off-diagonal entries zero, the matrix has no rotation or shear, so mapping the
  // unmapped box's corners gives the same box without laying out the glyphs again.
  const bool straight = m.M[0][1] == 0.0 && m.M[0][2] == 0.0 && m.M[1][0] == 0.0 && m.M[1][2] == 0.0;
  if (straight) return TransRectCorners(glyphBox, m);
  const TsgTextGlyphRun run = GlyphRunIn(glyphs_, text, value, wide);
  const TFRect box = run.Glyphs->GetBox(run.Chars, m);
  // If the glyph set cannot give a valid mapped box, the mapped corners of the given box are used
  // instead.
  return IsBadRect(box) ? TransRectCorners(glyphBox, m) : box;
}

TsgTextGlyphRun TextGlyphRun(const TsgDXFText& text, std::string_view value, std::u16string_view wide) {
  return GlyphRunIn(SharedTextGlyphs(), text, value, wide);
}

TsgTextGlyphRun TextGlyphRun(const TsgDXFText& text) {
  return TextGlyphRun(text, text.GetText(), text.GetUnicodeText());
}

TsgFontTextMeasurer& FontTextMeasurer() {
  // Built once on first call over the shared container and reused, so UseFontTextMeasurer always
  // installs the same object.
  static TsgFontTextMeasurer measurer(SharedTextGlyphs());
  return measurer;
}

void UseFontTextMeasurer() { SetTextMeasurer(&FontTextMeasurer()); }

double MeasureTextAdvance(const TsgDXFText& text, std::u16string_view wide, double height, double width_factor) {
  TsgTextMeasurer* measurer = GetTextMeasurer();
  if (auto* fonts = dynamic_cast<TsgFontTextMeasurer*>(measurer)) {
    TsgTextGlyphs& set =
        fonts->Glyphs().GlyphSet(text.Font().Name, static_cast<TFontStyles>(text.Font().Style & kGlyphStyles));
    // The glyph advance is scaled linearly by height and width factor, and by the set's size
    // measure over kGlyphSizeDivisor, matching the units of GlyphBox.
    return set.TextAdvance(wide) * height * set.SizeMeasure() / kGlyphSizeDivisor * width_factor;
  }
  // Another measurer knows only boxes: the box's right edge stands for the advance.
  TsgTextGlyphBox box;
  // A failed or invalid box measures 0, and a right edge left of the origin is clamped to 0 on the
  // next line.
  if (!measurer->GlyphBox(text, std::string_view(), wide, box) || IsBadRect(box.Box)) return 0.0;
  return std::max(0.0, box.Box.Right()) * height * box.SizeMeasure / kGlyphSizeDivisor * width_factor;
}

}  // namespace quorvi

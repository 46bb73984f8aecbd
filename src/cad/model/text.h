// TsgDXFText: the single-line text of the drawing model. It keeps its value as typed (CP949 bytes),
// a wide display form, its two points, justification, style, height, rotation, width factor and
// oblique angle. Announcing it (Loaded) normalises the value, picks the display font from the style
// and computes the drawing matrix, the alignment offset and the box.
//
// Glyph measures come from the font engine through one seam, TsgTextMeasurer (below): without one
// installed, texts are measured with a fixed estimate so that boxes and alignment still exist.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/fonts/ext_font.h"
#include "cad/model/entity.h"
#include "cad/model/lines_points.h"

namespace quorvi {

// The record the multiline-text layout attaches to the pieces it makes: font measures written
// during measuring and the number of placeholder characters the piece stands for.
struct TsgTextParse {
  std::int32_t PlaceholderCount = 0;
  TFRect FontMeasures = BadRect;  // glyph-unit box of the piece's font (ascent to descent)
};
// The template every new layout record copies (CreateTextParse).
TsgTextParse& TextParseTemplate();

// ---------------------------------------------------------------------------------------------
// The measuring seam.
//
// Announcing a text calls the installed measurer twice:
//   1. ResolveFont(text, converter) once the value and wide text are final: it sets the display
//      font's name and style (text.Font()) for a font the engine can measure: a TrueType file name
//      becomes the face registered for it, an unknown or non-TrueType name becomes "Arial", a style
//      with a big font file and a non-empty wide text gives "Arial Unicode MS", and a wide text
//      with U+2205 in a font without that glyph gets U+00D8 instead (text.SetUnicodeText).
//   2. GlyphBox(text, value, wide, out): the box of the characters (`wide` when not empty, else
//      `value` in the drawing's code page) set in the display font, in glyph units: X along the
//      baseline from the start of the first character, Y up from the baseline. out.SizeMeasure is
//      the glyph set's size measure g: the text is scaled by height × g / 5472, so a measurer that
//      gives boxes in units of the text height sets g = 5472. False when there is nothing to draw.
// Everything else (signs, oblique shear, width factor, justification, rotation, extrusion) is done
// by the text. The measurer is not owned; SetTextMeasurer(nullptr) returns to the estimate.
struct TsgTextGlyphBox {
  TFRect Box = BadRect;
  double SizeMeasure = 5472.0;
};

class TsgTextMeasurer {
 public:
  virtual ~TsgTextMeasurer() = default;
  virtual void ResolveFont(TsgDXFText& text, TsgDXFConverter* converter) = 0;
  virtual bool GlyphBox(const TsgDXFText& text, std::string_view value, std::u16string_view wide,
                        TsgTextGlyphBox& out) = 0;
  // The box of the same characters under the text's matrix (glyph units to drawing): the corners
  // of the glyph box mapped, unless the measurer knows the outlines, which it then maps point by
  // point (a turned or slanted text then gets the box of what is drawn, not of its turned box).
  virtual TFRect MappedGlyphBox(const TsgDXFText& text, std::string_view value, std::u16string_view wide,
                                const TFRect& glyphBox, const TFMatrix& m) {
    (void)text;
    (void)value;
    (void)wide;
    return TransRectCorners(glyphBox, m);
  }
};

void SetTextMeasurer(TsgTextMeasurer* measurer);
TsgTextMeasurer* GetTextMeasurer();  // never none: the estimate when nothing is installed

// ---------------------------------------------------------------------------------------------

class TsgDXFText : public TsgDXFCustomVertex {
  SG_CLASS(TsgDXFText, TsgDXFCustomVertex)
 public:
  // Horizontal justification (DXF 72) and vertical justification (DXF 73).
  enum : std::uint8_t { hjLeft = 0, hjCenter = 1, hjRight = 2, hjAligned = 3, hjMiddle = 4, hjFit = 5 };
  enum : std::uint8_t { vjBaseline = 0, vjBottom = 1, vjMiddle = 2, vjTop = 3 };

  TsgDXFText();
  ~TsgDXFText() override;

  // --- entity operations
  TFRect GetBox() override { return box_; }
  TColor GetColor() override { return font_.Color; }
  void SetColor(TColor value) override { font_.Color = value; }
  TsgCADEnities GetEntType() override { return ceText; }
  TFPoint GetExtrusion() override { return extrusion_; }
  void SetExtrusion(const TFPoint& value) override { extrusion_ = value; }
  double GetLineWeight() override { return lineWeight_; }
  void SetLineWeight(double value) override { lineWeight_ = value; }
  double GetThickness() override { return lineWeight_; }
  // A weight in hundredths of a millimetre, taken only while the weight is still 0.
  void SetLWeight(std::int32_t hundredthsOfMm) override;
  // Through the display multiline text when there is one, else the text itself.
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // "TEXT", a blank and the value.
  std::string EntName() override;

  // --- added virtual operations
  virtual std::string GetAnsiText(const std::string& text, int codepage) { (void)codepage; return text; }
  // True when the value and the wide text hold nothing but blanks and control characters.
  virtual bool GetIsEmpty();
  // Placement for callers that lay the text out themselves: the base point, and the offset from it
  // to the top-left of a text of height a and width b (offset.X is left as given unless centred or
  // right-justified). Aligned and fit texts take their height, width factor and rotation from the
  // two points.
  virtual void GetBase(double a, double b, TFPoint& base, TFPoint& offset);

  // --- value
  // Stores the text with its special codes converted; does not announce the text.
  void SetTextValue(const std::string& text);
  // Stores the text exactly as given and announces the text again, when it has a converter and
  // the text differs from the value.
  void DoNewText(const std::string& text);
  const std::string& GetText() const { return value_; }
  // The display form of the value (empty when the value needs none).
  const std::u16string& GetUnicodeText() const { return wide_; }
  bool GetIsUnicodeText() const { return !wide_.empty(); }
  void SetUnicodeText(const std::u16string& wide) { wide_ = wide; }

  // --- geometry and look
  double GetHeight() const { return height_; }
  void SetHeight(double h) { height_ = h; }
  const TFPoint& GetPoint1() const { return point1_; }
  void SetPoint1(const TFPoint& p) { point1_ = p; }
  // False when the second alignment point carries the unset marker.
  bool HasSecond() const;
  // True when the text is placed by its second alignment point: either justification byte is set.
  bool IsJustified() const { return hJust_ != 0 || vJust_ != 0; }
  // The point the text is drawn from, in the text's own coordinates: the start of its baseline.
  // That is the insertion point of a left-baseline, aligned or fit text; for any other
  // justification it is where measuring put the start of the baseline, so that a reader that
  // places the text by this point alone draws it where the view does. A justified text that was
  // not measured (blank, or shown through a multiline text) gives the point it is drawn from
  // without a width: its alignment point, or the insertion point the multiline text takes; one
  // whose alignment point is unset gives its insertion point.
  TFPoint GetStartPoint() const;
  float GetRotation() const { return rotation_; }
  void SetRotation(double degrees);
  float GetXScale() const { return xScale_; }
  void SetXScale(double value);
  float GetOblique() const { return oblique_; }
  // Stored in [0, 180); ±90 (a degenerate shear) becomes 0.
  void SetOblique(double degrees);
  std::uint8_t GetHJustification() const { return hJust_; }
  void SetHJustification(std::uint8_t v) { hJust_ = v; }
  std::uint8_t GetVJustification() const { return vJust_; }
  void SetVJustification(std::uint8_t v) { vJust_ = v; }

  TsgDXFStyle* GetStyle() const { return style_; }
  // A nil style is ignored.
  void SetStyle(TsgDXFStyle* style);
  // The style, its oblique angle and its width factor.
  void ApplyStyle(TsgDXFStyle* style);
  // The display font's name and style and the TrueType flag from the text's style.
  void ChangeByStyle(TsgDXFStyle* style);

  std::uint8_t GetGeneration();
  void SetGeneration(std::uint8_t v) { generation_ = v; }
  bool GetBackward() const { return (generation_ & 2) != 0; }
  void SetBackward(bool v);
  // The text's own upside-down bit or its style's.
  bool GetUpsideDown() const;

  // The font's name without a style or for a layout piece, else the style's primary font file.
  std::string GetFontName() const;
  TmvExtFont& Font() { return font_; }
  const TmvExtFont& Font() const { return font_; }
  bool GetTrueType() const { return trueType_; }
  void SetTrueType(bool v) { trueType_ = v; }
  bool GetLayoutPiece() const { return layoutPiece_; }
  void SetLayoutPiece(bool v) { layoutPiece_ = v; }
  const std::string& GetSHXFontName() const { return shxFontName_; }
  void SetSHXFontName(const std::string& n) { shxFontName_ = n; }

  // --- derived by Loaded
  bool GetIsSHXBox() const { return matrixComputed_; }
  const TFMatrix& GetMatrix() const { return matrix_; }
  const TFMatrix& SHXMatrix() const { return matrix_; }
  const TFPoint& GetAlignOffset() const { return alignOffset_; }
  // The multiline text that displays the value instead of the text (underline, overline or a
  // diameter sign), none otherwise.
  TsgDXFMText* GetDisplayMText() const { return mtext_.get(); }
  const std::string& GetSHXText() const { return shxText_; }
  const std::u16string& GetSHXUnicodeText() const { return shxWide_; }

  // Turns the rotation by 180° when the matrix is not computed yet and the text is both backward
  // and upside down.
  void ApplyRotation();
  // Sets the alignment offset from the signed measured width, the signed and plain heights and
  // the signs of the current measuring (see MeasureText).
  void Expand(double signedWidth, double signedHeight, double height);

  // The wide character of a two-byte sequence: the code itself for "\U+" (or while SHX fonts
  // draw a non-TrueType text), else the bytes in the numbered code page.
  char16_t GetSymbolFromMultibyte(TsgDXFConverter* converter, std::uint8_t hi, std::uint8_t lo, int charset,
                                  bool unicode) const;

  // The layout record (made on first use from the template).
  TsgTextParse* CreateTextParse();
  TsgTextParse* GetTextParse() const { return parse_.get(); }

 protected:
  // For classes that measure and place themselves (shapes): the results an announcement leaves,
  // with the matrix marked as computed.
  void SetPlacement(const TFRect& box, const TFMatrix& matrix, const TFPoint& alignOffset,
                    const std::string& measuringText) {
    box_ = box;
    matrix_ = matrix;
    alignOffset_ = alignOffset;
    matrixComputed_ = true;
    shxText_ = measuringText;
  }

 private:
  // The value's "\U+", "\M+" and "%%nnn" escapes turned into the wide text.
  void ConvertEscapes(TsgDXFConverter* converter);
  // Shows the value through a new multiline text (Loaded's underline/overline/diameter branch).
  void MakeDisplayMText(TsgDXFConverter* converter);
  // The measuring at the end of Loaded.
  void MeasureText(TsgDXFConverter* converter);
  void MeasureGlyphs(TsgDXFConverter* converter);
  // Drawing matrix before rotation and placement: shear, then (s·width factor, s, 1).
  TFMatrix BaseMatrix(TsgDXFConverter* converter, double s) const;
  // The rotation the 180° rule of ApplyRotation gives, without storing it.
  float RotationApplied() const;

  TFRect box_ = BadRect;
  TmvExtFont font_;
  std::uint8_t hJust_ = 0;
  double height_ = 0.0;
  bool matrixComputed_ = false;
  std::unique_ptr<TsgDXFMText> mtext_;
  float oblique_ = 0.0f;
  std::unique_ptr<TsgTextParse> parse_;
  TFPoint point1_;
  float rotation_ = 0.0f;
  float xScale_ = 1.0f;
  TFPoint extrusion_ = cnstExtrusion;
  TFPoint alignOffset_;
  std::string shxText_;
  TFMatrix matrix_{};
  std::u16string shxWide_;
  TsgDXFStyle* style_ = nullptr;  // not owned (the STYLE table owns styles)
  std::string value_;
  std::uint8_t generation_ = 0;
  double lineWeight_ = 0.0;
  std::u16string wide_;
  std::uint8_t vJust_ = 0;
  bool trueType_ = false;
  bool layoutPiece_ = false;
  std::string shxFontName_;
  // Signs of the current measuring (x, y, shift).
  double xSign_ = 1.0;
  double ySign_ = 1.0;
  double shiftSign_ = -1.0;
};

}  // namespace quorvi

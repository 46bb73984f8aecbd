/*
 * Turns a shape entity into a one-character text of a shape font. Announcing it looks the shape up
 * in the converter's font list and sets the character from the shape number. It then measures that
 * character in the font to build the placement matrix and box that SetPlacement receives.
 */
#include "cad/model/shapes.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "cad/fonts/shx_font_list.h"
#include "cad/model/converter.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFShape);

void TsgDXFShape::AssignEntity(TsgDXFEntity* source) {
  TsgDXFText::AssignEntity(source);
  auto* o = As<TsgDXFShape>(source);
  if (o == nullptr || o == this) return;
  shapeName_ = o->shapeName_;
  shapeNumber_ = o->shapeNumber_;
}

void TsgDXFShape::Loaded(TsgDXFConverter* converter) {
  ChangeHandle(converter);
  const TFPoint align = GetPoint();

  TFMatrix matrix = IdentityMat();
  const double oblique = GetOblique();
  if (oblique != 0.0) {
    // The shear comes from the oblique angle and is divided by the X scale, since the scaling is
    // applied after it: 45 degrees with X scale 2 gives tan 45 / 2 = 0.5. A zero X scale gives a
    // value that is not finite, and the shear is then left out.
    const double shear = std::tan(oblique * std::numbers::pi / 180.0) / static_cast<double>(GetXScale());
    if (std::isfinite(shear)) matrix.M[1][0] = shear;
  }

  std::string fontFile;
  TsgSHXFontList* fonts = converter != nullptr ? converter->GetSHXFontList() : nullptr;
  if (fonts != nullptr && fonts->FindShape(shapeNumber_, shapeName_, fontFile)) SetSHXFontName(fontFile);

  // Only the low byte becomes the character: number 321 gives character code 65. Number 0 keeps
  // the text already held.
  if (shapeNumber_ != 0) SetTextValue(std::string(1, static_cast<char>(shapeNumber_ & 0xFF)));
  const std::string measuring = GetText();

  TFRect box = BadRect;
  std::vector<TsgSHXStroke> strokes;
  TFRect measures = BadRect;
  double fontHeight = 0.0;
  if (fonts != nullptr && !fontFile.empty() &&
      fonts->GetTextLines(fontFile, measuring, strokes, measures, fontHeight) && !strokes.empty()) {
    const double h = GetHeight();
    // Applied in order: height (times the X scale for X), then extrusion and rotation, then the
    // move to the alignment point.
    matrix = MatXMat(matrix, StdMat({h * GetXScale(), h, 1.0}, cnstFPointZero));
    matrix = MatXMat(matrix, MatFromExtr(GetExtrusion(), GetRotation()));
    matrix = MatXMat(matrix, TranslateMat(align));
    box = TransRectCorners(measures, matrix);
  }
  SetPlacement(box, matrix, align, measuring);
}

}  // namespace quorvi

/*
 * Implements the STYLE table entry. Its setters narrow heights, angles and the width factor to
 * single precision, and the backward and upside-down setters each set or clear one bit of the
 * generation flags. Loaded must run once the fields are read: it repairs the width factor, clears
 * the name of shape-file entries, derives a missing face name and copies the final values into a
 * style registered with the drawing's SHX font list. AssignEntity copies the fields but not that
 * registration, so a copy has no SHX style until its own Loaded runs.
 */
#include "cad/model/text_style.h"

#include <cmath>

#include "cad/model/converter.h"
#include "cad/model/text_conversions.h"
#include "platform/codepage.h"

namespace quorvi {

std::string sDefaultSHXFont = "TXT.SHX";
std::string sDefaultSHXPath;

SG_REGISTER_CLASS(TsgDXFStyle);

TsgDXFStyle::TsgDXFStyle() { name_ = "STANDARD"; }

void TsgDXFStyle::SetFixedHeight(double v) { fixedHeight_ = ConvertDoubleToSingle(v); }
void TsgDXFStyle::SetLastHeightUsed(double v) { lastHeight_ = ConvertDoubleToSingle(v); }
void TsgDXFStyle::SetObliqueAngle(double v) { obliqueAngle_ = ConvertDoubleToSingle(v); }
void TsgDXFStyle::SetWidthFactor(double v) { widthFactor_ = ConvertDoubleToSingle(v); }

void TsgDXFStyle::SetBackward(bool v) {
  textGenFlags_ = static_cast<std::uint8_t>(v ? (textGenFlags_ | kBackwardBit) : (textGenFlags_ & ~kBackwardBit));
}

void TsgDXFStyle::SetUpsideDown(bool v) {
  textGenFlags_ =
      static_cast<std::uint8_t>(v ? (textGenFlags_ | kUpsideDownBit) : (textGenFlags_ & ~kUpsideDownBit));
}

// Example: "arial.ttf" is searched as "ARIAL.TTF", giving p = 5; with no registered face the name
// becomes "arial". A file without ".TTF" leaves the face name empty; only an empty primary font
// gets the default shape font.
void TsgDXFStyle::DeriveFaceName() {
  // ASCII-only upper-casing: the position found is a byte position of the original text.
  const std::size_t p = ascii_upper(primaryFont_).find(".TTF");
  if (p == std::string::npos) {
    if (primaryFont_.empty()) primaryFont_ = sDefaultSHXFont;
    return;
  }
  // A registered face wins, and the style part of its name goes into the font style.
  const std::string registered = KnownFaceNameOfFile(primaryFont_);
  if (!registered.empty()) {
    const TFaceAndStyle split = SplitFaceStyle(registered);
    fontStyle_ = split.Style;
    fontName_ = split.Face;
  }
  if (fontName_.empty()) fontName_ = primaryFont_.substr(0, p);
}

void TsgDXFStyle::Loaded(TsgDXFConverter* converter) {
  TsgDXFPenTableItem::Loaded(converter);
  // Tiny positive values below 1e-6 are reset as well.
  if (!(widthFactor_ >= 1e-6f)) widthFactor_ = 1.0f;  // zero, negative or not a number
  if ((itemFlags_ & kNoNameBit) != 0) name_.clear();
  if (fontName_.empty()) DeriveFaceName();
  // Without a converter or an SHX font list the style is not registered and keeps its current SHX
  // style pointer.
  if (converter != nullptr) {
    if (TsgSHXFontList* list = converter->GetSHXFontList()) {
      // Filled after the repairs above, so the registered style carries the corrected width
      // factor.
      TsgSHXStyle s;
      s.Name = name_;
      s.PrimaryFont = primaryFont_;
      s.BigFont = bigFont_;
      s.Vertical = GetVertical();
      s.UpsideDown = GetUpsideDown();
      s.Backward = GetBackward();
      s.ObliqueAngle = obliqueAngle_;
      s.WidthFactor = widthFactor_;
      shxStyle_ = list->AddStyle(s);
    }
  }
}

void TsgDXFStyle::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenTableItem::AssignEntity(source);
  const auto* src = As<TsgDXFStyle>(source);
  if (src == nullptr) return;
  bigFont_ = src->bigFont_;
  itemFlags_ = src->itemFlags_;
  fixedHeight_ = src->fixedHeight_;
  fontName_ = src->fontName_;
  fontStyle_ = src->fontStyle_;
  lastHeight_ = src->lastHeight_;
  obliqueAngle_ = src->obliqueAngle_;
  primaryFont_ = src->primaryFont_;
  textGenFlags_ = src->textGenFlags_;
  widthFactor_ = src->widthFactor_;
  // The source's registration is not shared; the copy gets its own when it is loaded.
  shxStyle_ = nullptr;
}

}  // namespace quorvi

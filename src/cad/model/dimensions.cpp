/*
 * Resolves each dimension variable from the shared style unless that variable's bit is on in the
 * 32-bit override set, in which case it is read from a private override style. The override style
 * is made lazily, as a copy of the shared style at that moment. Every setter marks its bit and
 * writes only into that private copy. SetStyle discards all overrides, AssignEntity rebuilds them
 * from the source, and Loaded supplies a default style and regenerates internal blocks outside
 * loading.
 */
#include "cad/model/dimensions.h"

#include "cad/model/blocks.h"
#include "cad/model/converter.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFDimension);

TsgDXFDimension::~TsgDXFDimension() = default;

void TsgDXFDimension::SetStyle(TsgDXFDimensionStyle* style) {
  style_ = style;
  overrideStyle_.reset();
  overrideSet_ = 0;
}

bool TsgDXFDimension::GetPropertyInit(int name) const {
  // Only bits 0..31 fit the set, and shifting by a negative or 32+ count is undefined. For
  // example, vnDIMTIH (21) tests mask 0x200000.
  if (name < 0 || name > 31) return false;
  return (overrideSet_ & (std::uint32_t{1} << name)) != 0;
}

void TsgDXFDimension::SetPropertyInit(int name, bool on) {
  if (name < 0 || name > 31) return;
  const std::uint32_t bit = std::uint32_t{1} << name;
  overrideSet_ = on ? (overrideSet_ | bit) : (overrideSet_ & ~bit);
}

// Needs both parts, so calling GetProperties without setting any bit still answers false.
bool TsgDXFDimension::GetPropertiesInit() const { return overrideStyle_ != nullptr && overrideSet_ != 0; }

TsgDXFDimensionStyle* TsgDXFDimension::GetProperties() {
  if (overrideStyle_ == nullptr) {
    overrideStyle_ = std::make_unique<TsgDXFDimensionStyle>();
    // Variables that are not overridden keep reading style_, so only overridden ones depend on
    // this snapshot.
    if (style_ != nullptr) overrideStyle_->AssignEntity(style_);
  }
  return overrideStyle_.get();
}

TsgDXFDimensionStyle* TsgDXFDimension::GetDimStyleCurrent(int name) {
  // Without a style, every variable is read from the override style, which then starts as a new
  // default style.
  if (style_ != nullptr && !GetPropertyInit(name)) return style_;
  return GetProperties();
}

TsgDXFDimensionStyle* TsgDXFDimension::Override(int name) {
  SetPropertyInit(name, true);
  return GetProperties();
}

// Each setter marks the variable and writes into the override copy. SetArrowSize(2.5) sets bit 0,
// so GetArrowSize returns 2.5 even if the shared style changes later.
void TsgDXFDimension::SetArrowSize(double v) { Override(vnDIMASZ)->SetArrowSize(v); }
void TsgDXFDimension::SetArrowType1(int v) { Override(vnDIMBLK1)->SetArrowType1(v); }
void TsgDXFDimension::SetArrowType2(int v) { Override(vnDIMBLK2)->SetArrowType2(v); }
void TsgDXFDimension::SetDIMSD1(bool v) { Override(vnDIMSD1)->SetDIMSD1(v); }
void TsgDXFDimension::SetDIMSD2(bool v) { Override(vnDIMSD2)->SetDIMSD2(v); }
void TsgDXFDimension::SetDIMSE1(bool v) { Override(vnDIMSE1)->SetDIMSE1(v); }
void TsgDXFDimension::SetDIMSE2(bool v) { Override(vnDIMSE2)->SetDIMSE2(v); }
void TsgDXFDimension::SetDIMCLRD(TColor v) { Override(vnDIMCLRD)->SetCLRD(v); }
void TsgDXFDimension::SetDIMCLRE(TColor v) { Override(vnDIMCLRE)->SetCLRE(v); }
void TsgDXFDimension::SetDIMCLRT(TColor v) { Override(vnDIMCLRT)->SetCLRT(v); }
void TsgDXFDimension::SetDIMLWD(double v) { Override(vnDIMLWD)->SetLWD(v); }
void TsgDXFDimension::SetDIMLWE(double v) { Override(vnDIMLWE)->SetLWE(v); }
void TsgDXFDimension::SetForceText(std::int32_t v) { Override(vnDIMTIX)->SetTIX(v); }
void TsgDXFDimension::SetMeasurementsScale(double v) { Override(vnDIMLFAC)->SetLFAC(v); }
void TsgDXFDimension::SetPrecision(std::int32_t v) { Override(vnDIMDEC)->SetDEC(v); }
void TsgDXFDimension::SetTextHeight(double v) { Override(vnDIMTXT)->SetTextHeight(v); }
void TsgDXFDimension::SetTextPosVert(TsgDimTextPosVert v) { Override(vnDIMTAD)->SetTextPosVert(v); }
void TsgDXFDimension::SetTextStyle(TsgDXFStyle* v) { Override(vnDIMTXSTY)->SetTextStyle(v); }
void TsgDXFDimension::SetTextOffset(double v) { Override(vnDIMGAP)->SetTextOffset(v); }
void TsgDXFDimension::SetExtLineExt(double v) { Override(vnDIMEXE)->SetExtLineExt(v); }
void TsgDXFDimension::SetExtLineOffset(double v) { Override(vnDIMEXO)->SetExtLineOffset(v); }
void TsgDXFDimension::SetDIMTIH(bool v) { Override(vnDIMTIH)->SetDIMTIH(v); }
void TsgDXFDimension::SetDIMTOH(bool v) { Override(vnDIMTOH)->SetDIMTOH(v); }

// DIMTIH is checked first, so with both flags on the result is 0.
int TsgDXFDimension::GetTextAlign() {
  if (GetDIMTIH()) return 0;
  if (GetDIMTOH()) return 2;
  return 1;
}

bool TsgDXFDimension::IsInternalDimension() const {
  // The prefix may appear anywhere in the name, not only at its start.
  return block_ == nullptr || block_->GetName().find(cnstGeneratedDimBlockPrefix) != std::string::npos;
}

void TsgDXFDimension::AssignEntity(TsgDXFEntity* source) {
  TsgDXFInsert::AssignEntity(source);
  auto* src = As<TsgDXFDimension>(source);
  // A source that is not a dimension, or this object itself, leaves only the insert-level state
  // copied.
  if (src == nullptr || src == this) return;
  // Read after the insert copy, so this remembers the block that copy left here, and only when the
  // source is internal.
  copiedBlock_ = src->IsInternalDimension() ? block_ : nullptr;
  auxValue_ = src->auxValue_;
  defPoint_ = src->defPoint_;
  // SetStyle first clears this object's overrides, so only the source's overrides survive; a
  // source with none leaves none.
  SetStyle(src->style_);
  dimType_ = src->dimType_;
  linDefPoint1_ = src->linDefPoint1_;
  linDefPoint2_ = src->linDefPoint2_;
  textMidPoint_ = src->textMidPoint_;
  textOverride_ = src->textOverride_;
  textRotation_ = src->textRotation_;
  if (src->GetPropertiesInit()) {
    overrideSet_ = src->overrideSet_;
    // A fresh object filled by AssignEntity, so later changes to either dimension's overrides do
    // not affect the other.
    overrideStyle_ = std::make_unique<TsgDXFDimensionStyle>();
    overrideStyle_->AssignEntity(src->overrideStyle_.get());
  }
}

void TsgDXFDimension::Loaded(TsgDXFConverter* converter) {
  if (converter != nullptr) {
    // Assigned directly: the dimension's own overrides stay.
    if (style_ == nullptr) style_ = converter->DimensionStyleByName("STANDARD");
    // During stLoading the block stays as read. This runs after the style fallback, so generation
    // sees a style.
    if (converter->GetStatus() != stLoading && IsInternalDimension()) GenerateBlock(converter);
  }
  TsgDXFInsert::Loaded(converter);
}

}  // namespace quorvi

#include "cad/model/tolerances.h"

#include <cmath>

#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFTolerance);

double TsgDXFTolerance::GetGap() const {
  if (gap_) return *gap_;
  if (dimStyle_ != nullptr) return dimStyle_->GetTextOffset();
  return 0.0;
}

void TsgDXFTolerance::SetGap(double value) {
  if (std::fabs(value) <= fAccuracy)
    gap_.reset();
  else
    gap_ = value;
}

void TsgDXFTolerance::SetDimScaleOverall(double v) { scaleOverall_ = ConvertDoubleToSingle(v); }

void TsgDXFTolerance::AssignEntity(TsgDXFEntity* source) {
  TsgDXFMText::AssignEntity(source);
  auto* o = As<TsgDXFTolerance>(source);
  if (o == nullptr || o == this) return;
  dimlineColor_ = o->dimlineColor_;
  scaleOverall_ = o->scaleOverall_;
  dimStyle_ = o->dimStyle_;
  gap_ = o->gap_;
}

void TsgDXFTolerance::Loaded(TsgDXFConverter* converter) {
  if (dimStyle_ == nullptr && converter != nullptr) dimStyle_ = converter->DimensionStyleByName("STANDARD");
  if (GetStyle() == nullptr) {
    TsgDXFStyle* style = dimStyle_ != nullptr ? dimStyle_->GetTextStyle() : nullptr;
    if (style == nullptr && converter != nullptr) style = converter->StyleByName("STANDARD");
    SetStyle(style);
  }
  const double storedHeight = GetHeight();
  const TFPoint storedPoint = GetPoint();
  double height = storedHeight;
  if (height == 0.0 && dimStyle_ != nullptr) height = dimStyle_->GetTextHeight();
  const double scaled = static_cast<double>(scaleOverall_) * height;

  SetHeight(scaled);
  point_.Y += scaled;
  TsgDXFMText::Loaded(converter);
  point_ = storedPoint;
  SetHeight(storedHeight);
}

bool TsgDXFTolerance::Parsing(TsgDXFConverter* converter, std::vector<TsgDXFEntity*>* list, TColor color,
                              std::int32_t number) {
  if (list != nullptr) return TsgDXFMText::Parsing(converter, list, color, number);

  // The frames are twice the text height high.
  const double frame = 2.0 * GetHeight();
  const std::int32_t frameNumber =
      std::isfinite(frame) && std::fabs(frame) < 2e9 ? static_cast<std::int32_t>(std::lround(frame)) : 0;
  std::vector<TsgDXFEntity*> own;
  bool result = false;
  {
    // Tolerances are laid out by the rules of 2000 drawings, also in R14 drawings.
    TsgDWGVersion* version = converter != nullptr ? &converter->HeadVar().Version : nullptr;
    const TsgDWGVersion saved = version != nullptr ? *version : acR2000;
    if (version != nullptr && *version == acR14) *version = acR2000;
    result = TsgDXFMText::Parsing(converter, &own, dimlineColor_, frameNumber);
    if (version != nullptr) *version = saved;
  }
  TsgDXFBlock* block = OwnBlock();
  for (TsgDXFEntity* e : own)
    if (block == nullptr || !block->AddEntity(e)) delete e;
  return result;
}

}  // namespace quorvi

/*
 * Creates dimension style entries named STANDARD with default variables, and copies another
 * style's name, variables and text style.
 */
#include "cad/model/dimension_style.h"

#include "cad/model/converter.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFDimensionStyle);

TsgDXFDimensionStyle::TsgDXFDimensionStyle() {
  name_ = "STANDARD";
  InitProps(nullptr);
}

void TsgDXFDimensionStyle::InitProps(const TsgHeadVarStruct* vars) {
  props_ = vars != nullptr ? vars->DimProps : TsgDimStyle{};
  textStyle_ = nullptr;
}

void TsgDXFDimensionStyle::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenTableItem::AssignEntity(source);
  const auto* src = As<TsgDXFDimensionStyle>(source);
  // A source of another class gets only the table-item copy.
  if (src == nullptr) return;
  name_ = src->name_;
  props_ = src->props_;
  // Both styles then point at the same text style.
  textStyle_ = src->textStyle_;
}

}  // namespace quorvi

/*
 * Resolves the current layout: CurrentLayout if set, else the converter's, else none.
 */
#include "cad/formats/dxf/dxf_picture.h"

#include "cad/model/converter.h"

namespace quorvi {

TsgDXFLayout* TsgDXFPictureData::GetCurrentLayout() {
  if (CurrentLayout != nullptr) return CurrentLayout;
  return converter_ != nullptr ? converter_->GetCurrentLayout() : nullptr;
}

}  // namespace quorvi

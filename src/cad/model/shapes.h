// Shapes: a text whose single character is a glyph of a shape font, named by number or by name.
#pragma once

#include <cstdint>
#include <string>

#include "cad/model/text.h"

namespace quorvi {

class TsgDXFShape : public TsgDXFText {
  SG_CLASS(TsgDXFShape, TsgDXFText)
 public:
  TsgCADEnities GetEntType() override { return ceShape; }
  // The shape is resolved in the drawing's shape fonts and measured there; a shape whose font
  // cannot be found keeps the empty box.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // True when the value is empty (a blank is a shape character like any other).
  bool GetIsEmpty() override { return GetText().empty(); }

  const std::string& GetShapeName() const { return shapeName_; }
  void SetShapeName(const std::string& name) { shapeName_ = name; }
  std::uint16_t GetShapeNumber() const { return shapeNumber_; }
  void SetShapeNumber(std::uint16_t n) { shapeNumber_ = n; }

 private:
  std::string shapeName_;
  std::uint16_t shapeNumber_ = 0;
};

}  // namespace quorvi

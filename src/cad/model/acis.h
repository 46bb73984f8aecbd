// Solids, regions and bodies of a solid modeller: the modeller's text is kept as stored and decoded
// at announcement into a wireframe of lines, ellipses and splines along the edges of the solid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cad/model/lines_points.h"
#include "cad/model/table_items.h"

namespace quorvi {

// The one-byte mask under which modeller text is kept in the model (each byte exclusive-or'ed
// with it): a blank is kept as 0x7F. The DWG reader stores the text under the same mask.
inline constexpr std::uint8_t cnstACISMask = 0x5F;

// Plain modeller text (fields separated by blanks) in the form the model keeps: blanks stay
// blanks, which decode as the field separator 0x7F; every other byte goes under the mask.
std::string ACISEncodeText(std::string_view plain);
// The kept form back to plain modeller text.
std::string ACISDecodeText(std::string_view stored);

class TsgDXFACISEntity : public TsgDXFGroup {
  SG_CLASS(TsgDXFACISEntity, TsgDXFGroup)
 public:
  TsgDXFACISEntity();
  ~TsgDXFACISEntity() override;

  // Colour, line type, its scale and the extrusion are those of the style pen.
  TColor GetColor() override { return pen_->GetColor(); }
  void SetColor(TColor value) override { pen_->SetColor(value); }
  TFPoint GetExtrusion() override { return pen_->GetExtrusion(); }
  TsgDXFLineType* GetLineType() override { return pen_->GetLineType(); }
  void SetLineType(TsgDXFLineType* value) override { pen_->SetLineType(value); }
  double GetLineTypeScale() override { return pen_->GetLineTypeScale(); }
  void SetLineTypeScale(double value) override { pen_->SetLineTypeScale(value); }
  // The wireframe, as a group hands over its children.
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  // Decodes the modeller text into the wireframe; a text that cannot be walked leaves the
  // wireframe empty rather than partial.
  void Loaded(TsgDXFConverter* converter) override;
  // The object-entity copy; the wireframe is emptied; data, style pen and version are copied.
  void AssignEntity(TsgDXFEntity* source) override;
  TsgLines* GetLines() { return pen_->GetLines(); }

  TsgDXFPenLine* StylePen() const { return pen_.get(); }
  // The modeller text as stored (under cnstACISMask).
  const std::string& GetData() const { return data_; }
  void SetData(const std::string& data) { data_ = data; }
  void AddData(const std::string& data) { data_ += data; }
  std::uint8_t GetModelerVersion() const { return version_; }
  void SetModelerVersion(std::uint8_t v) { version_ = v; }

 private:
  std::uint8_t version_ = 1;
  std::unique_ptr<TsgDXFPenLine> pen_;
  std::string data_;
};

class TsgDXFRegion : public TsgDXFACISEntity {
  SG_CLASS(TsgDXFRegion, TsgDXFACISEntity)
 public:
  TsgCADEnities GetEntType() override { return ceRegion; }
};

class TsgDXF3dSolid : public TsgDXFACISEntity {
  SG_CLASS(TsgDXF3dSolid, TsgDXFACISEntity)
 public:
  TsgCADEnities GetEntType() override { return ce3DSolid; }
};

class TsgDXFBody : public TsgDXFACISEntity {
  SG_CLASS(TsgDXFBody, TsgDXFACISEntity)
 public:
  TsgCADEnities GetEntType() override { return ceBody; }
};

}  // namespace quorvi

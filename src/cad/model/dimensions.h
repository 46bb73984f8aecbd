// Dimensions: an insert of a block that shows a measurement. A dimension read from a file brings
// its own block; an internal one (no block, or a block the model made itself) gets its block built
// from its definition points and dimension variables whenever it is announced outside loading.
// The variables come from the dimension's style unless the dimension overrides them in a private
// copy of the style.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cad/geom/point.h"
#include "cad/model/dimension_style.h"
#include "cad/model/inserts.h"

namespace quorvi {

// The variables a dimension can override (bit numbers of its override set).
enum TsgDimNameVal : std::uint8_t {
  vnDIMASZ = 0,
  vnDIMBLK1 = 1,
  vnDIMBLK2 = 2,
  vnDIMSD1 = 3,
  vnDIMSD2 = 4,
  vnDIMSE1 = 5,
  vnDIMSE2 = 6,
  vnDIMCLRD = 7,
  vnDIMCLRE = 8,
  vnDIMCLRT = 9,
  vnDIMLWD = 10,
  vnDIMLWE = 11,
  vnDIMTIX = 12,
  vnDIMLFAC = 13,
  vnDIMDEC = 14,
  vnDIMTXT = 15,
  vnDIMTAD = 16,
  vnDIMTXSTY = 17,
  vnDIMGAP = 18,
  vnDIMEXE = 19,
  vnDIMEXO = 20,
  vnDIMTIH = 21,
  vnDIMTOH = 22,
};

// Dimension-type bit: the text has a position of its own.
inline constexpr std::uint8_t cnstDimTextOwnPosition = 128;
// The one-line tick block every drawing with generated dimensions carries.
inline constexpr const char* cnstDimExtEndBlockName = "sgCLOSEDFILEDLINE";
// Names of generated dimension blocks start with this.
inline constexpr const char* cnstGeneratedDimBlockPrefix = "sgDim";

// A measured value as a dimension shows it: fixed notation with `decimals` places (0..18) and at
// most 7 significant digits, with the dimension style's decimal separator (DIMDSEP: "." unless the
// style asks for ","); exponent notation when the integer part has more than 7 digits.
std::string DimensionValueText(double value, int decimals, char separator = '.');

class TsgDXFDimension : public TsgDXFInsert {
  SG_CLASS(TsgDXFDimension, TsgDXFInsert)
 public:
  TsgDXFDimension() = default;
  ~TsgDXFDimension() override;

  TsgCADEnities GetEntType() override { return ceDimension; }
  // Style "STANDARD" when it has none; outside loading an internal dimension rebuilds its block;
  // then the insert's announcement.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // A dimension's block holds drawing coordinates.
  TFPoint GetBlockOffset() override { return TFPoint{0.0, 0.0, 0.0}; }

  // --- points and plain values
  const TFPoint& GetDefPoint() const { return defPoint_; }
  void SetDefPoint(const TFPoint& p) { defPoint_ = p; }
  const TFPoint& GetLinDefPoint1() const { return linDefPoint1_; }
  void SetLinDefPoint1(const TFPoint& p) { linDefPoint1_ = p; }
  const TFPoint& GetLinDefPoint2() const { return linDefPoint2_; }
  void SetLinDefPoint2(const TFPoint& p) { linDefPoint2_ = p; }
  const TFPoint& GetArcDefPoint() const { return arcDefPoint_; }
  void SetArcDefPoint(const TFPoint& p) { arcDefPoint_ = p; }
  const TFPoint& GetRadDefPoint() const { return radDefPoint_; }
  void SetRadDefPoint(const TFPoint& p) { radDefPoint_ = p; }
  const TFPoint& GetTextMidPoint() const { return textMidPoint_; }
  void SetTextMidPoint(const TFPoint& p) { textMidPoint_ = p; }
  std::uint8_t GetDimType() const { return dimType_; }
  void SetDimType(std::uint8_t v) { dimType_ = v; }
  const std::string& GetTextOverride() const { return textOverride_; }
  void SetTextOverride(const std::string& text) { textOverride_ = text; }
  double GetTextRotation() const { return textRotation_; }
  void SetTextRotation(double degrees) { textRotation_ = degrees; }
  std::int32_t GetAuxValue() const { return auxValue_; }
  void SetAuxValue(std::int32_t v) { auxValue_ = v; }

  // --- style and overrides
  TsgDXFDimensionStyle* GetStyle() const { return style_; }
  // Stores the style and drops every override.
  void SetStyle(TsgDXFDimensionStyle* style);
  // Whether the variable is overridden (false for numbers above 31).
  bool GetPropertyInit(int name) const;
  void SetPropertyInit(int name, bool on);
  // An override style exists and at least one variable is overridden.
  bool GetPropertiesInit() const;
  // The override style, made on first use as a copy of the style (a new style without one).
  TsgDXFDimensionStyle* GetProperties();
  // The style the variable is read from: the style unless the variable is overridden.
  TsgDXFDimensionStyle* GetDimStyleCurrent(int name);
  std::uint32_t GetOverrideSet() const { return overrideSet_; }

  double GetArrowSize() { return GetDimStyleCurrent(vnDIMASZ)->GetArrowSize(); }
  void SetArrowSize(double v);
  std::uint8_t GetArrowType1() { return GetDimStyleCurrent(vnDIMBLK1)->GetArrowType1(); }
  void SetArrowType1(int v);
  std::uint8_t GetArrowType2() { return GetDimStyleCurrent(vnDIMBLK2)->GetArrowType2(); }
  void SetArrowType2(int v);
  bool GetDIMSD1() { return GetDimStyleCurrent(vnDIMSD1)->GetDIMSD1(); }
  void SetDIMSD1(bool v);
  bool GetDIMSD2() { return GetDimStyleCurrent(vnDIMSD2)->GetDIMSD2(); }
  void SetDIMSD2(bool v);
  bool GetDIMSE1() { return GetDimStyleCurrent(vnDIMSE1)->GetDIMSE1(); }
  void SetDIMSE1(bool v);
  bool GetDIMSE2() { return GetDimStyleCurrent(vnDIMSE2)->GetDIMSE2(); }
  void SetDIMSE2(bool v);
  TColor GetDIMCLRD() { return GetDimStyleCurrent(vnDIMCLRD)->GetCLRD(); }
  void SetDIMCLRD(TColor v);
  TColor GetDIMCLRE() { return GetDimStyleCurrent(vnDIMCLRE)->GetCLRE(); }
  void SetDIMCLRE(TColor v);
  TColor GetDIMCLRT() { return GetDimStyleCurrent(vnDIMCLRT)->GetCLRT(); }
  void SetDIMCLRT(TColor v);
  double GetDIMLWD() { return GetDimStyleCurrent(vnDIMLWD)->GetLWD(); }
  void SetDIMLWD(double v);
  double GetDIMLWE() { return GetDimStyleCurrent(vnDIMLWE)->GetLWE(); }
  void SetDIMLWE(double v);
  std::int32_t GetForceText() { return GetDimStyleCurrent(vnDIMTIX)->GetTIX(); }
  void SetForceText(std::int32_t v);
  double GetMeasurementsScale() { return GetDimStyleCurrent(vnDIMLFAC)->GetLFAC(); }
  void SetMeasurementsScale(double v);
  std::int32_t GetPrecision() { return GetDimStyleCurrent(vnDIMDEC)->GetDEC(); }
  // DIMDSEP: the style's (a dimension does not override it); "." without a style.
  char GetDecimalSeparator() const { return style_ != nullptr ? style_->GetDimProps().DSep : '.'; }
  void SetPrecision(std::int32_t v);
  double GetTextHeight() { return GetDimStyleCurrent(vnDIMTXT)->GetTextHeight(); }
  void SetTextHeight(double v);
  TsgDimTextPosVert GetTextPosVert() { return GetDimStyleCurrent(vnDIMTAD)->GetTextPosVert(); }
  void SetTextPosVert(TsgDimTextPosVert v);
  TsgDXFStyle* GetTextStyle() { return GetDimStyleCurrent(vnDIMTXSTY)->GetTextStyle(); }
  void SetTextStyle(TsgDXFStyle* v);
  double GetTextOffset() { return GetDimStyleCurrent(vnDIMGAP)->GetTextOffset(); }
  void SetTextOffset(double v);
  double GetExtLineExt() { return GetDimStyleCurrent(vnDIMEXE)->GetExtLineExt(); }
  void SetExtLineExt(double v);
  double GetExtLineOffset() { return GetDimStyleCurrent(vnDIMEXO)->GetExtLineOffset(); }
  void SetExtLineOffset(double v);
  bool GetDIMTIH() { return GetDimStyleCurrent(vnDIMTIH)->GetDIMTIH(); }
  void SetDIMTIH(bool v);
  bool GetDIMTOH() { return GetDimStyleCurrent(vnDIMTOH)->GetDIMTOH(); }
  void SetDIMTOH(bool v);

  // 0 when text inside is horizontal (DIMTIH), else 2 when text outside is (DIMTOH), else 1.
  int GetTextAlign();
  // No block, or a block whose name contains "sgDim" (letter case counts).
  bool IsInternalDimension() const;

  // Builds (or rebuilds) the block from the definition points and the variables (dimension_blocks.cpp).
  void GenerateBlock(TsgDXFConverter* converter);

 private:
  // The override style, with the name added to the override set.
  TsgDXFDimensionStyle* Override(int name);

  TFPoint arcDefPoint_;
  std::int32_t auxValue_ = 0;
  TFPoint defPoint_;
  TsgDXFDimensionStyle* style_ = nullptr;  // not owned (the DIMSTYLE table owns styles)
  std::uint8_t dimType_ = 0;
  TFPoint linDefPoint1_;
  TFPoint linDefPoint2_;
  TFPoint textMidPoint_;
  TFPoint radDefPoint_;
  std::string textOverride_;
  double textRotation_ = 0.0;
  std::unique_ptr<TsgDXFDimensionStyle> overrideStyle_;
  std::uint32_t overrideSet_ = 0;
  // A generated block taken over from the source of a copy: the copy builds a block of its own
  // rather than refill the one the source still shows.
  TsgDXFBlock* copiedBlock_ = nullptr;  // not owned
};

}  // namespace quorvi

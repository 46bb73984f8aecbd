// Dimension styles: the record of dimension variables (also the drawing-wide defaults of the
// header variables) and the DIMSTYLE table entry that carries one.
#pragma once

#include <cstdint>
#include <string>

#include "cad/model/entity.h"
#include "cad/model/table_items.h"

namespace quorvi {

// Vertical text position (DIMTAD).
enum TsgDimTextPosVert : std::uint8_t { pvCenter = 0, pvAbove = 1, pvOutSide = 2, pvJIS = 3 };

// Arrow kind 255: "not set", the common kind (DIMBLK) applies.
inline constexpr std::uint8_t cnstArrowNotSet = 255;

// The dimension variables, with the defaults of a new drawing.
struct TsgDimStyle {
  bool Alt = false;                     // DIMALT
  double AltF = 1.0;                    // DIMALTF
  std::string APost;                    // DIMAPOST
  double Asz = 0.18;                    // DIMASZ arrow size
  std::uint8_t Blk = 0;                 // DIMBLK common arrow kind, 0..20
  std::uint8_t Blk1 = cnstArrowNotSet;  // DIMBLK1
  std::uint8_t Blk2 = cnstArrowNotSet;  // DIMBLK2
  std::uint8_t LdrBlk = cnstArrowNotSet;  // DIMLDRBLK
  double Cen = 0.0;                     // DIMCEN centre mark size
  TColor ClrD = clByBlock;              // DIMCLRD dimension line colour
  TColor ClrE = clByBlock;              // DIMCLRE extension line colour
  TColor ClrT = clByBlock;              // DIMCLRT text colour
  bool SD1 = false;                     // DIMSD1
  bool SD2 = false;                     // DIMSD2
  bool SE1 = false;                     // DIMSE1
  bool SE2 = false;                     // DIMSE2
  std::int32_t Dec = 4;                 // DIMDEC
  char DSep = '.';                      // DIMDSEP decimal separator of measured values
  double Exe = 0.18;                    // DIMEXE
  double Exo = 0.0625;                  // DIMEXO
  double Gap = 0.0625;                  // DIMGAP
  double LFac = 1.0;                    // DIMLFAC
  double LwD = -1.0;                    // DIMLWD (by layer)
  double LwE = -1.0;                    // DIMLWE
  std::string Post;                     // DIMPOST
  double Scale = 1.0;                   // DIMSCALE
  std::int32_t Tad = pvCenter;          // DIMTAD, a TsgDimTextPosVert widened
  bool Tih = true;                      // DIMTIH
  std::int32_t Tix = 0;                 // DIMTIX
  bool Toh = true;                      // DIMTOH
  double Txt = 0.18;                    // DIMTXT
};

struct TsgHeadVarStruct;

class TsgDXFDimensionStyle : public TsgDXFPenTableItem {
  SG_CLASS(TsgDXFDimensionStyle, TsgDXFPenTableItem)
 public:
  // Name "STANDARD" and the default variables.
  TsgDXFDimensionStyle();

  // The variables of the given header variables, or the defaults of a new drawing for none; the
  // text style becomes none.
  void InitProps(const TsgHeadVarStruct* vars);
  // The table-item copy, then, from a dimension style, its name, variables and text style.
  void AssignEntity(TsgDXFEntity* source) override;

  const TsgDimStyle& GetDimProps() const { return props_; }
  TsgDimStyle& DimProps() { return props_; }

  double GetArrowSize() const { return props_.Asz; }
  void SetArrowSize(double v) { props_.Asz = v; }
  std::uint8_t GetArrowType() const { return props_.Blk; }
  void SetArrowType(std::uint8_t v) { props_.Blk = v; }
  // The first, second and leader arrow kinds; the common kind while one is not set (255).
  std::uint8_t GetArrowType1() const { return Effective(props_.Blk1); }
  std::uint8_t GetArrowType2() const { return Effective(props_.Blk2); }
  std::uint8_t GetArrowTypeL() const { return Effective(props_.LdrBlk); }
  // A kind above 20 is stored as "not set".
  void SetArrowType1(int v) { props_.Blk1 = Checked(v); }
  void SetArrowType2(int v) { props_.Blk2 = Checked(v); }
  void SetArrowTypeL(int v) { props_.LdrBlk = Checked(v); }
  double GetSizeCenterMark() const { return props_.Cen; }
  void SetSizeCenterMark(double v) { props_.Cen = v; }
  TColor GetCLRD() const { return props_.ClrD; }
  void SetCLRD(TColor v) { props_.ClrD = v; }
  TColor GetCLRE() const { return props_.ClrE; }
  void SetCLRE(TColor v) { props_.ClrE = v; }
  TColor GetCLRT() const { return props_.ClrT; }
  void SetCLRT(TColor v) { props_.ClrT = v; }
  bool GetDIMSD1() const { return props_.SD1; }
  void SetDIMSD1(bool v) { props_.SD1 = v; }
  bool GetDIMSD2() const { return props_.SD2; }
  void SetDIMSD2(bool v) { props_.SD2 = v; }
  bool GetDIMSE1() const { return props_.SE1; }
  void SetDIMSE1(bool v) { props_.SE1 = v; }
  bool GetDIMSE2() const { return props_.SE2; }
  void SetDIMSE2(bool v) { props_.SE2 = v; }
  std::int32_t GetDEC() const { return props_.Dec; }
  void SetDEC(std::int32_t v) { props_.Dec = v; }
  double GetExtLineExt() const { return props_.Exe; }
  void SetExtLineExt(double v) { props_.Exe = v; }
  double GetExtLineOffset() const { return props_.Exo; }
  void SetExtLineOffset(double v) { props_.Exo = v; }
  double GetTextOffset() const { return props_.Gap; }
  void SetTextOffset(double v) { props_.Gap = v; }
  double GetLFAC() const { return props_.LFac; }
  void SetLFAC(double v) { props_.LFac = v; }
  double GetLWD() const { return props_.LwD; }
  void SetLWD(double v) { props_.LwD = v; }
  double GetLWE() const { return props_.LwE; }
  void SetLWE(double v) { props_.LwE = v; }
  double GetScale() const { return props_.Scale; }
  void SetScale(double v) { props_.Scale = v; }
  TsgDimTextPosVert GetTextPosVert() const { return static_cast<TsgDimTextPosVert>(props_.Tad & 0xFF); }
  void SetTextPosVert(TsgDimTextPosVert v) { props_.Tad = static_cast<std::int32_t>(v); }
  bool GetDIMTIH() const { return props_.Tih; }
  void SetDIMTIH(bool v) { props_.Tih = v; }
  std::int32_t GetTIX() const { return props_.Tix; }
  void SetTIX(std::int32_t v) { props_.Tix = v; }
  bool GetDIMTOH() const { return props_.Toh; }
  void SetDIMTOH(bool v) { props_.Toh = v; }
  double GetTextHeight() const { return props_.Txt; }
  void SetTextHeight(double v) { props_.Txt = v; }
  TsgDXFStyle* GetTextStyle() const { return textStyle_; }
  void SetTextStyle(TsgDXFStyle* v) { textStyle_ = v; }

 private:
  std::uint8_t Effective(std::uint8_t kind) const { return kind == cnstArrowNotSet ? props_.Blk : kind; }
  static std::uint8_t Checked(int v) {
    return (v < 0 || v > 20) ? cnstArrowNotSet : static_cast<std::uint8_t>(v);
  }

  TsgDimStyle props_;
  TsgDXFStyle* textStyle_ = nullptr;  // not owned (the STYLE table owns styles)
};

}  // namespace quorvi

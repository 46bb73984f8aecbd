// TsgDXFStyle: an entry of the STYLE table, the font and default geometry of texts.
#pragma once

#include <cstdint>
#include <string>

#include "cad/fonts/font_names.h"
#include "cad/fonts/shx_font_list.h"
#include "cad/model/table_items.h"

namespace quorvi {

// The shape font a style without font file gets; the program sets it at start ("TXT.SHX").
extern std::string sDefaultSHXFont;
// Where shape fonts would be looked for; the program sets it to its own folder at start (shape
// fonts are switched off, so it is only kept).
extern std::string sDefaultSHXPath;

class TsgDXFStyle : public TsgDXFPenTableItem {
  SG_CLASS(TsgDXFStyle, TsgDXFPenTableItem)
 public:
  // Bits of the item flags.
  static constexpr std::uint8_t kNoNameBit = 0x01;    // a shape-file entry: no name
  static constexpr std::uint8_t kVerticalBit = 0x04;  // vertical text
  // Bits of the generation flags.
  static constexpr std::uint8_t kBackwardBit = 0x02;
  static constexpr std::uint8_t kUpsideDownBit = 0x04;

  // Name "STANDARD", width factor 1, last height 2.5, primary font file "txt".
  TsgDXFStyle();

  // Handle; a width factor that is not positive becomes 1; a shape-file entry loses its name; the
  // face name is derived from a TrueType font file when it is empty; the style registers with the
  // drawing's SHX font list.
  void Loaded(TsgDXFConverter* converter) override;
  // The table-item copy, then every style field except the SHX style (the copy registers itself
  // again when it is announced).
  void AssignEntity(TsgDXFEntity* source) override;

  const std::string& GetBigFont() const { return bigFont_; }
  void SetBigFont(const std::string& v) { bigFont_ = v; }
  double GetFixedHeight() const { return fixedHeight_; }
  void SetFixedHeight(double v);
  // The TrueType face name (DXF extended data 1000 of application "ACAD").
  const std::string& GetFontName() const { return fontName_; }
  void SetFontName(const std::string& v) { fontName_ = v; }
  TFontStyles GetFontStyle() const { return fontStyle_; }
  void SetFontStyle(TFontStyles v) { fontStyle_ = v; }
  double GetLastHeightUsed() const { return lastHeight_; }
  void SetLastHeightUsed(double v);
  double GetObliqueAngle() const { return obliqueAngle_; }
  void SetObliqueAngle(double v);
  const std::string& GetPrimaryFont() const { return primaryFont_; }
  void SetPrimaryFont(const std::string& v) { primaryFont_ = v; }
  const TsgSHXStyle* GetSHXStyle() const { return shxStyle_; }
  std::uint8_t GetTextGenFlags() const { return textGenFlags_; }
  void SetTextGenFlags(std::uint8_t v) { textGenFlags_ = v; }
  double GetWidthFactor() const { return widthFactor_; }
  void SetWidthFactor(double v);

  bool GetBackward() const { return (textGenFlags_ & kBackwardBit) != 0; }
  void SetBackward(bool v);
  bool GetUpsideDown() const { return (textGenFlags_ & kUpsideDownBit) != 0; }
  void SetUpsideDown(bool v);
  bool GetVertical() const { return (itemFlags_ & kVerticalBit) != 0; }

 private:
  // The face name (and style) of a TrueType primary font file, for a style that names none.
  void DeriveFaceName();

  std::string bigFont_;
  float fixedHeight_ = 0.0f;
  std::string fontName_;
  TFontStyles fontStyle_ = 0;
  float lastHeight_ = 2.5f;
  float obliqueAngle_ = 0.0f;
  std::string primaryFont_ = "txt";
  const TsgSHXStyle* shxStyle_ = nullptr;  // not owned (the SHX font list keeps it)
  std::uint8_t textGenFlags_ = 0;
  float widthFactor_ = 1.0f;
};

}  // namespace quorvi

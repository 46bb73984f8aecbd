// Multiline text, attribute definitions and attributes.
//
// TsgDXFMText keeps a value with inline format codes; announcing it lays the value out into
// single-line text pieces held in a block of its own (see mtext_layout.h), which it then places
// like an insert. TsgDXFAttdef and TsgDXFAttrib are single-line texts with a tag and a value:
// definitions live in blocks and display their tag, attributes belong to inserts and display
// their value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/model/blocks.h"
#include "cad/model/inserts.h"
#include "cad/model/text.h"

namespace quorvi {

class TsgDXFMText : public TsgDXFInsert {
  SG_CLASS(TsgDXFMText, TsgDXFInsert)
 public:
  TsgDXFMText();
  ~TsgDXFMText() override;

  TsgCADEnities GetEntType() override { return ceMText; }
  // Lays the value out into the own block and places the block (see mtext.cpp).
  void Loaded(TsgDXFConverter* converter) override;
  // The insert's copy with the own block kept (and emptied); the multiline-text fields.
  void AssignEntity(TsgDXFEntity* source) override;
  // The class's display name, a blank and the value.
  std::string EntName() override;
  double GetThickness() override { return lineWeight_; }
  // A weight in hundredths of a millimetre, taken only while the weight is exactly 0.
  void SetLWeight(std::int32_t hundredthsOfMm) override;
  // The insert's rotation; the direction point becomes unset again.
  void SetAngle(float degrees) override;

  // Lays this multiline text out into its block, or, when a list is given, into that list (the
  // caller then owns the entities; tolerances lay out that way). The colour is the pieces' colour
  // unless it is clByLayer, which leaves them by block so that they take the multiline text's
  // colour. The number is handed through for layouts that draw frames (tolerances). True when
  // something was laid out.
  virtual bool Parsing(TsgDXFConverter* converter, std::vector<TsgDXFEntity*>* list, TColor color,
                       std::int32_t number);

  // True when the direction point is set (neither X nor Y carries the unset marker).
  bool HasSecond() const;

  // The attachment point (1..9, 10 for a single-line text shown through this one); the DWG
  // reader's name for it is SetAlign.
  std::uint8_t GetAttachment() const { return attachment_; }
  void SetAttachment(std::uint8_t v) { attachment_ = v; }
  std::uint8_t GetAlign() const { return attachment_; }
  void SetAlign(std::uint8_t v) { attachment_ = v; }
  double GetHeight() const { return height_; }
  void SetHeight(double h) { height_ = h; }
  float GetLineSpacingFactor() const { return lineSpacingFactor_; }
  void SetLineSpacingFactor(double v) { lineSpacingFactor_ = static_cast<float>(v); }
  std::uint8_t GetLineSpacingStyle() const { return lineSpacingStyle_; }
  void SetLineSpacingStyle(std::uint8_t v) { lineSpacingStyle_ = v; }
  const TFPoint& GetPoint1() const { return direction_; }
  void SetPoint1(const TFPoint& p) { direction_ = p; }
  float GetRectWidth() const { return rectWidth_; }
  void SetRectWidth(double v) { rectWidth_ = static_cast<float>(v); }
  TsgDXFStyle* GetStyle() const { return style_; }
  void SetStyle(TsgDXFStyle* style) { style_ = style; }
  const std::string& GetText() const { return value_; }
  // Stored as given: the format codes are read by the layout.
  void SetTextValue(const std::string& value) { value_ = value; }
  // The multiline text's own block (owned).
  TsgDXFBlock* OwnBlock() const { return ownBlock_.get(); }

 private:
  std::uint8_t attachment_ = 0;
  double height_ = 0.0;
  float lineSpacingFactor_ = 1.0f;
  std::uint8_t lineSpacingStyle_ = 1;
  TFPoint direction_ = cnstFPointIllegal;
  float rectWidth_ = 0.0f;
  TsgDXFStyle* style_ = nullptr;  // not owned
  std::string value_;
  std::unique_ptr<TsgDXFBlock> ownBlock_;
};

class TsgDXFAttdef : public TsgDXFText {
  SG_CLASS(TsgDXFAttdef, TsgDXFText)
 public:
  // Attribute flag bits (DXF 70).
  static constexpr std::uint8_t kInvisible = 1;
  static constexpr std::uint8_t kConstant = 2;
  static constexpr std::uint8_t kVerify = 4;
  static constexpr std::uint8_t kPreset = 8;

  TsgCADEnities GetEntType() override { return ceAttdef; }
  // Skips definitions that an insert does not show; constant ones show their value there.
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  // The text's copy, then flags, tag and value through this object's own SetTag and SetValue.
  void AssignEntity(TsgDXFEntity* source) override;
  // The text's display name with the tag and " = " after its first blank.
  std::string EntName() override;

  // A definition displays its tag: the text's value becomes the converted tag.
  virtual void SetTag(const std::string& tag);
  // The default value, stored as given.
  virtual void SetValue(const std::string& value);

  const std::string& GetTag() const { return tag_; }
  const std::string& GetValue() const { return attValue_; }
  std::uint8_t GetAttFlags() const { return attFlags_; }
  void SetAttFlags(std::uint8_t v) { attFlags_ = v; }
  bool GetConstant() const { return (attFlags_ & kConstant) != 0; }
  void SetConstant(bool v) { attFlags_ = v ? (attFlags_ | kConstant) : (attFlags_ & ~kConstant); }
  bool GetNotAppear() const { return (attFlags_ & kInvisible) != 0; }
  void SetNotAppear(bool v) { attFlags_ = v ? (attFlags_ | kInvisible) : (attFlags_ & ~kInvisible); }
  bool GetSkipOnce() const { return skipOnce_ != 0; }
  void SetSkipOnce(bool v) { skipOnce_ = v ? 1 : 0; }

 protected:
  std::uint8_t skipOnce_ = 0;
  std::string tag_;
  std::string attValue_;
  std::uint8_t attFlags_ = 0;
};

class TsgDXFAttrib : public TsgDXFAttdef {
  SG_CLASS(TsgDXFAttrib, TsgDXFAttdef)
 public:
  TsgCADEnities GetEntType() override { return ceAttrib; }
  // Stored as given.
  void SetTag(const std::string& tag) override;
  // An attribute displays its value: the text's value and the value become the converted value.
  void SetValue(const std::string& value) override;
};

}  // namespace quorvi

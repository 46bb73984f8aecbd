// Multilines: parallel polylines drawn along a run of vertices by a multiline style, whose
// elements give each line's offset, colour and line type; the style may fill between them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/geom/point.h"
#include "cad/model/inserts.h"
#include "cad/model/table_items.h"

namespace quorvi {

// One element of a multiline style.
class TsgMLineEntry : public TsgDXFEntity {
  SG_CLASS(TsgMLineEntry, TsgDXFEntity)
 public:
  TColor GetColor() override { return color_; }
  void SetColor(TColor value) override { color_ = value; }
  TsgDXFLineType* GetLineType() override { return lineType_; }
  void SetLineType(TsgDXFLineType* value) override { lineType_ = value; }
  void AssignEntity(TsgDXFEntity* source) override;

  double GetOffset() const { return offset_; }
  void SetOffset(double v) { offset_ = v; }

 private:
  double offset_ = 0.0;
  TColor color_ = clByLayer;
  TsgDXFLineType* lineType_ = nullptr;  // not owned
};

// The MLINESTYLE table item; the pen colour is the fill colour.
class TsgMLineStyle : public TsgDXFPenTableItem {
  SG_CLASS(TsgMLineStyle, TsgDXFPenTableItem)
 public:
  static constexpr std::uint16_t kFillOn = 1;

  std::int32_t GetCount() override { return static_cast<std::int32_t>(entries_.size()); }
  // Only elements are taken.
  bool AddEntity(TsgDXFEntity* entity) override;
  // The table item, the flags and a copy of every element.
  void AssignEntity(TsgDXFEntity* source) override;

  // None outside the list.
  TsgMLineEntry* GetEntry(std::int32_t index) const;
  TsgMLineEntry* NewEntry(double offset, TColor color, TsgDXFLineType* lineType);
  // Reverses the order of the elements.
  void Invert();
  std::uint16_t GetStyleFlags() const { return styleFlags_; }
  void SetStyleFlags(std::uint16_t v) { styleFlags_ = v; }
  bool GetFill() const { return (styleFlags_ & kFillOn) != 0; }

 private:
  std::vector<std::unique_ptr<TsgMLineEntry>> entries_;
  std::uint16_t styleFlags_ = 0;
};

// One vertex of a multiline: per style element a list of parameters (the first the distance
// along the miter, then pairs of distances along the segment where the element is drawn).
class TsgMVertex : public TsgDXFEntity {
  SG_CLASS(TsgMVertex, TsgDXFEntity)
 public:
  std::int32_t GetCount() override { return static_cast<std::int32_t>(params_.size()); }
  void AssignEntity(TsgDXFEntity* source) override;

  // Values of list i; 0 (or nothing) outside the lists.
  std::int32_t GetPCount(std::int32_t i) const;
  float GetParam(std::int32_t i, std::int32_t j) const;
  void SetParam(std::int32_t i, std::int32_t j, double value);
  // Completes the last list and starts a new one.
  void NewList();
  // Appends to the last list (starting one when there is none).
  void Add(double value);
  // Pads the last list with zeros to at least two values.
  void Complete();

  const TFPoint& GetPoint() const { return point_; }
  void SetPoint(const TFPoint& p) { point_ = p; }
  const TFPoint& GetDirection() const { return direction_; }
  void SetDirection(const TFPoint& p) { direction_ = p; }
  const TFPoint& GetMiter() const { return miter_; }
  void SetMiter(const TFPoint& p) { miter_ = p; }

 private:
  TFPoint point_;      // DXF 11
  TFPoint direction_;  // DXF 12: segment direction
  TFPoint miter_;      // DXF 13: miter direction
  std::vector<std::vector<float>> params_;
};

class TsgCADMLine : public TsgDXFInsert {
  SG_CLASS(TsgCADMLine, TsgDXFInsert)
 public:
  static constexpr std::uint16_t kClosed = 2;

  TsgCADMLine();
  ~TsgCADMLine() override;

  TsgCADEnities GetEntType() override { return ceMLine; }
  double GetLineTypeScale() override { return lineTypeScale_; }
  void SetLineTypeScale(double value) override { lineTypeScale_ = value; }
  // Draws the elements into the own block (nothing, not even an announcement, without a style),
  // then places the block.
  void Loaded(TsgDXFConverter* converter) override;
  // The own block is kept; insert part, scale, style, flags, justification and the vertices.
  void AssignEntity(TsgDXFEntity* source) override;
  // Only multiline vertices are taken.
  bool AddEntity(TsgDXFEntity* entity) override;
  // The vertices carry the positions: the insertion point is not moved.
  void SetPoint(const TFPoint&) override {}

  std::int32_t GetItemsCount() const { return static_cast<std::int32_t>(vertices_.size()); }
  TsgMVertex* GetItem(std::int32_t i) const;
  TsgMLineStyle* GetStyle() const { return style_; }
  void SetStyle(TsgMLineStyle* style) { style_ = style; }
  std::uint8_t GetJustify() const { return justify_; }
  void SetJustify(std::uint8_t v) { justify_ = v; }
  double GetScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(double v) { scaleFactor_ = v; }
  std::uint16_t GetMLineFlags() const { return mlineFlags_; }
  void SetMLineFlags(std::uint16_t v) { mlineFlags_ = v; }
  bool GetClosed() const { return (mlineFlags_ & kClosed) != 0; }
  const TFPoint& GetStartPoint() const { return startPoint_; }
  void SetStartPoint(const TFPoint& p) { startPoint_ = p; }
  TsgDXFBlock* OwnBlock() const { return ownBlock_.get(); }

 private:
  std::uint16_t mlineFlags_ = 0;
  std::uint8_t justify_ = 0;
  std::vector<std::unique_ptr<TsgMVertex>> vertices_;
  TsgMLineStyle* style_ = nullptr;  // not owned (the MLINESTYLE table owns styles)
  double lineTypeScale_ = 1.0;
  double scaleFactor_ = 1.0;
  TFPoint startPoint_{0.0, 0.0, 0.0};
  std::unique_ptr<TsgDXFBlock> ownBlock_;
};

}  // namespace quorvi

// Entities that carry a pen, the named items of the drawing's tables (line types, layers, block
// records and the common base of text, dimension and multiline styles) and TsgDXFGroup, the
// entity that owns an ordered list of children (base of tables, sections and blocks).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/geom/lines.h"
#include "cad/model/entity.h"

namespace quorvi {

// The pen of an entity: its colour value and the pen settings copied with it.
struct TsgPen {
  TColor Color = clByLayer;
  std::int32_t Width = 1;
};

// ---------------------------------------------------------------------------------------------

class TsgDXFPenEntity : public TsgDXFObjectEntity {
  SG_CLASS(TsgDXFPenEntity, TsgDXFObjectEntity)
 public:
  TColor GetColor() override { return pen_.Color; }
  void SetColor(TColor value) override { pen_.Color = value; }
  double GetLineTypeScale() override { return lineTypeScale_; }
  void SetLineTypeScale(double value) override { lineTypeScale_ = value; }
  // The object-entity copy, then the source's pen when it is a pen entity.
  void AssignEntity(TsgDXFEntity* source) override;
  // The dash pattern that applies to the entity; none at this level.
  virtual TsgLines* GetLines() { return nullptr; }

  const TsgPen& Pen() const { return pen_; }
  TsgPen& Pen() { return pen_; }

 protected:
  TsgPen pen_;
  // 1.0, not 0.0: a zero scale shrinks every dash to nothing and is written out as such.
  double lineTypeScale_ = 1.0;
};

// ---------------------------------------------------------------------------------------------

class TsgDXFPenTableItem : public TsgDXFPenEntity {
  SG_CLASS(TsgDXFPenTableItem, TsgDXFPenEntity)
 public:
  const std::string& GetName() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  // The name; the class's display name when the name is empty.
  std::string EntName() override;
  // The pen-entity copy, then the source's name and flags when it is a table item.
  void AssignEntity(TsgDXFEntity* source) override;

  // The item's flags as read from a drawing file.
  std::uint8_t GetFlags() const { return itemFlags_; }
  void SetFlags(std::uint8_t value) { itemFlags_ = value; }

 protected:
  std::uint8_t itemFlags_ = 0;
  std::string name_;
};

// ---------------------------------------------------------------------------------------------

class TsgDXFLineType : public TsgDXFPenTableItem {
  SG_CLASS(TsgDXFLineType, TsgDXFPenTableItem)
 public:
  TsgDXFLineType();
  ~TsgDXFLineType() override;

  TsgLines* GetLines() override { return lines_.get(); }
  void SetLineTypeScale(double value) override;
  // Handle, then the dash pattern is prepared; "CONTINUOUS" (any case) is always a solid line.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;

 private:
  std::unique_ptr<TsgLines> lines_;
};

// ---------------------------------------------------------------------------------------------

class TsgDXFLayer : public TsgDXFPenTableItem {
  SG_CLASS(TsgDXFLayer, TsgDXFPenTableItem)
 public:
  // Bits of the item flags.
  static constexpr std::uint8_t kFrozenBit = 0x01;
  static constexpr std::uint8_t kLockedBit = 0x04;
  static constexpr std::uint8_t kXrefBits = 0x30;

  TsgDXFLineType* GetLineType() override { return lineType_; }
  void SetLineType(TsgDXFLineType* value) override { lineType_ = value; }
  // The line type's dash pattern, or a shared empty one (a solid line).
  TsgLines* GetLines() override;
  double GetLineWeight() override { return lineWeight_; }
  void SetLineWeight(double value) override { lineWeight_ = value; }
  bool GetVisible() override { return visible_ != 0; }
  void SetVisible(bool value) override { visible_ = value ? 1 : 0; }
  // Renames through the drawing's LAYER table once the layer is announced: a name held by another
  // layer (ignoring case) is refused.
  void SetName(const std::string& name) override;
  // Handle; a negative colour (a layer switched off in the file) becomes the colour of the
  // positive index and the layer is hidden.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;

  bool GetFrozen() const { return (itemFlags_ & kFrozenBit) != 0; }
  void SetFrozen(bool value);
  bool GetLocked() const { return (itemFlags_ & kLockedBit) != 0; }
  void SetLocked(bool value);
  bool GetXrefLink() const { return (itemFlags_ & 0x10) != 0; }
  void SetXrefLink(bool value);
  // False for the layer DEFPOINTS (any case), else the plotting flag.
  bool GetIsPlotting() const;
  void SetIsPlotting(bool value) { plotting_ = value ? 1 : 0; }
  // The two state bytes; the renderer hides the entities of a layer whose first one is set.
  std::uint8_t GetState1() const { return state1_; }
  void SetState1(std::uint8_t v) { state1_ = v; }
  std::uint8_t GetState2() const { return state2_; }
  void SetState2(std::uint8_t v) { state2_ = v; }
  // The layer of the outermost drawing that stands for this one when this layer's drawing is
  // shown as an external reference; none otherwise.
  TsgDXFLayer* GetContainerLayer();

 private:
  TsgDXFLineType* lineType_ = nullptr;  // not owned
  double lineWeight_ = fLineWeightDefault;
  std::uint8_t plotting_ = 1;
  std::uint8_t state1_ = 0;
  std::uint8_t state2_ = 0;
  std::uint8_t visible_ = 1;
};

// ---------------------------------------------------------------------------------------------

class TsgDXFBlockRecord : public TsgDXFPenTableItem {
  SG_CLASS(TsgDXFBlockRecord, TsgDXFPenTableItem)
};

// ---------------------------------------------------------------------------------------------

class TsgDXFGroup : public TsgDXFObjectEntity {
  SG_CLASS(TsgDXFGroup, TsgDXFObjectEntity)
 public:
  TsgDXFGroup() = default;
  ~TsgDXFGroup() override;

  std::int32_t GetCount() override { return static_cast<std::int32_t>(children_.size()); }
  // The child at index; none outside the list.
  TsgDXFEntity* GetEntity(std::int32_t index) override;
  TFRect GetBox() override { return box_; }
  // Handle, then ApplyBox; the children are not announced again.
  void Loaded(TsgDXFConverter* converter) override;

  // The box becomes the union of the boxes of the visible children.
  virtual void ApplyBox();
  // False when the entity is not a child; otherwise removes it (freeing it when asked).
  virtual bool DeleteEntity(TsgDXFEntity* entity, bool free);
  // Invoke on every child in order.
  virtual void Iterate(TsgDXFConverter* converter, const TsgInvokeProcs& procs);

  // Children by ascending handle.
  void SortEntByHandle();
  // Position of a child, -1 when it is not one.
  std::int32_t IndexOf(const TsgDXFEntity* entity) const;

  // The owned children in order. Code that edits the list directly keeps ownership in mind.
  std::vector<TsgDXFEntity*>& Children() { return children_; }
  const std::vector<TsgDXFEntity*>& Children() const { return children_; }
  void SetBox(const TFRect& box) { box_ = box; }

  // Viewport numbering of tables and blocks.
  std::int32_t GetViewportCounter() const { return viewportCounter_; }
  TsgDXFViewport* GetFirstViewport() const { return firstViewport_; }

 protected:
  // Frees every child and empties the list.
  void FreeChildren();
  // Gives a viewport the next number; number 0 goes to the viewport with the lowest handle.
  void NumberViewport(TsgDXFViewport* viewport);

  TFRect box_ = BadRect;
  std::vector<TsgDXFEntity*> children_;  // owned
  std::int32_t viewportCounter_ = -1;
  TsgDXFViewport* firstViewport_ = nullptr;  // not owned (a child)
};

}  // namespace quorvi

// Readers of the DWG text-like entities: TEXT, ATTRIB, ATTDEF, SHAPE, MTEXT and TOLERANCE. They are
// how the texts of template drawings reach the model, where the drawing frame finds and replaces
// them by layer.
#pragma once

#include <cstdint>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"

namespace quorvi {

class TdwgKindTable;

// TEXT. Also the base of SHAPE, ATTDEF and ATTRIB, which share its style handle.
class TdwgText : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  // The common entity data, then the text-style handle.
  void ReadData(TdwgBitCursor& cursor) override;
  // The text style (a handle naming anything else is ignored), then the common references.
  void References(TdwgReader& reader) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;

  std::uint64_t StyleHandle = 0;

 protected:
  // The fields every single-line text has; the text read goes to SetTextValue and is returned.
  std::string ReadTextFields(TdwgBitCursor& cursor);
  // The attribute fields after the text fields: the value, the tag and the attribute flags.
  void ReadAttributeFields(TdwgBitCursor& cursor, const std::string& value);
};

class TdwgShape : public TdwgText {
 public:
  using TdwgText::TdwgText;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgAttdef : public TdwgText {
 public:
  using TdwgText::TdwgText;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgAttrib : public TdwgText {
 public:
  using TdwgText::TdwgText;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgMText : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;

  std::uint64_t StyleHandle = 0;
};

// TOLERANCE. Besides its dimension style, its text style, gap, scale, height and frame colour
// come from the dimension-style overrides kept in its extended data.
class TdwgTolerance : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;
  void ReadExtendedData(const TdwgBitCursor& data, std::uint64_t start, std::uint64_t end) override;

  std::uint64_t DimStyleHandle = 0;
  std::uint64_t StyleHandle = 0;      // from extended data
  double Gap = 0.0;                   // from extended data
  std::int32_t DimlineColor = 0;      // colour number from extended data; 0 = none
};

}  // namespace quorvi

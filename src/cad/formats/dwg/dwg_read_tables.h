// Readers of the DWG table entries that fill the drawing's tables: layers, line types, text
// styles, dimension styles, VPORTs and multiline styles, and of the LTYPE_CONTROL object whose
// list of line types multiline styles refer to by position.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"
#include "cad/formats/dwg/dwg_object.h"

namespace quorvi {

class TdwgKindTable;

// True while at least one more handle can be read for `object`: from its handle stream (2007 on)
// or `cursor`, before the object's end when that is known, else before the buffer's end.
bool HandlesRemain(const TdwgObject& object, const TdwgBitCursor& cursor);
// Reads handles until one with reference code `code` has been read and returns it (0 with
// `found` false when the object's handles run out first). Handle lists of table entries have no
// count of their own, so the object's end is what bounds the walk.
std::uint64_t ReadHandlesThroughCode(TdwgObject& object, TdwgBitCursor& cursor, int code,
                                     bool* found = nullptr);

class TdwgLayer : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;

  std::uint64_t LTypeHandle = 0;
};

class TdwgLType : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;
};

// Text styles carry their TrueType face name and font style in extended data, hence the entity
// base; the common entity data itself is not part of a style.
class TdwgStyle : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;
  void ReadExtendedData(const TdwgBitCursor& data, std::uint64_t start, std::uint64_t end) override;
};

class TdwgDimStyle : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;

  std::uint64_t TextStyleHandle = 0;
};

class TdwgVPort : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;
};

class TdwgMLStyle : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;

 private:
  // The line-type index of each element, in the style's element order.
  std::vector<int> lineTypeIndexes_;
};

// The LTYPE_CONTROL object: only its list of line types is kept; it makes no model object.
class TdwgLTControl : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;

  std::vector<std::uint32_t> LineTypes;  // low 32 bits of each listed handle
};

void RegisterDwgTableReaders(TdwgKindTable& table);

}  // namespace quorvi

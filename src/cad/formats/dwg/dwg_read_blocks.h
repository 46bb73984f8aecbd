// Readers of block definitions and inserts: the BLOCK_HEADER object becomes a model block in the
// BLOCKS section, the BLOCK entity a block record in the BLOCK_RECORD table, and INSERT and MINSERT
// entities inserts bound to their block. A block's entities reach it through their owner handles.
#pragma once

#include <cstdint>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"
#include "cad/formats/dwg/dwg_object.h"

namespace quorvi {

class TdwgKindTable;

// BLOCK_HEADER.
class TdwgBlock : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;
  // The BLOCKS section.
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  // Pairs the block with its BLOCK entity's record: the block takes the record's (whole) name, and
  // the two exchange handles.
  void References(TdwgReader& reader) override;

  std::uint64_t BlockEntityHandle = 0;
};

// BLOCK entity.
class TdwgBlockRecord : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  // The BLOCK_RECORD table (the entity chain is still followed); none when the block header that
  // owns the BLOCK entity failed its check value.
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgInsert : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  // The common entity data, the block header handle and, with attributes, their handles.
  void ReadData(TdwgBitCursor& cursor) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;
  // The block (a handle naming anything but a block leaves the insert without one), then the
  // common references.
  void References(TdwgReader& reader) override;

  std::uint8_t HasAttribs = 0;
  std::uint64_t BlockHeaderHandle = 0;
};

class TdwgMInsert : public TdwgInsert {
 public:
  using TdwgInsert::TdwgInsert;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

}  // namespace quorvi

/*
 * Turns DWG block header objects, BLOCK entities and INSERT and MINSERT entities into model
 * blocks, block records and inserts, and registers these readers by kind number. Reading runs in
 * two passes. ReadData and ReadEntityData consume the bit stream in its stored order and keep raw
 * handles in fields, and References later turns those handles into model links through the reader.
 * A block header finds its BLOCK entity's record only in that second pass, and an insert finds its
 * block the same way. A field the model does not use must still be read, or every later field is
 * read from the wrong bits.
 */
#include "cad/formats/dwg/dwg_read_blocks.h"

#include <cstdint>
#include <string>

#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_read_helpers.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/inserts.h"
#include "cad/model/table_items.h"

namespace quorvi {

// ---------------------------------------------------------------------------------------------
// BLOCK_HEADER

TsgDXFEntity* TdwgBlock::GetOwner(TdwgReader& reader) { return reader.Converter().GetSection(csBlocks); }

// The order is the table header, the four type bits, the offset and the xref path, then, for a
// block that is not an xref, the insert bytes, the description and the preview, and last the
// handles. An xref block returns before any handle is read, so its BlockEntityHandle stays 0.
void TdwgBlock::ReadData(TdwgBitCursor& cursor) {
  TsgDXFBlock& block = DwgTarget<TsgDXFBlock>(Entity);
  int flags = 0;
  std::string name;
  ReadTableEntryHeader(*this, cursor, flags, name);
  block.SetName(name);
  if (ReadBit(cursor) != 0) flags |= 1;  // anonymous
  if (ReadBit(cursor) != 0) flags |= 2;  // has attributes
  if (ReadBit(cursor) != 0) flags |= 4;  // external reference
  if (ReadBit(cursor) != 0) flags |= 8;  // overlaid
  block.SetFlags(static_cast<std::uint8_t>(flags & 0xFF));
  // The loaded bit is read only to step past it.
  if (Version >= acR2000) ReadBit(cursor);  // loaded
  const bool xref = (flags & (4 | 8)) != 0;
  // For an xref OwnedCount is left as it was, and before R2004 no count is read here.
  if (!xref && Version >= acR2004) OwnedCount = ReadBitLong(cursor);
  block.SetOffset(Read3BitDouble(cursor));
  block.SetXrefPath(ReadVariableText(this, cursor));
  // An external reference keeps its entities in the other drawing.
  if (xref) return;
  if (Version >= acR2000) {
    while (ReadRawChar(cursor) != 0) {
    }  // one byte per insert of the block
    ReadVariableText(this, cursor);  // description
    // The preview length is checked against the bits left, at eight bits per byte, before the
    // skip; a length of 100 skips 800 bits.
    const std::int64_t preview = DwgCheckedCount(cursor, ReadBitLong(cursor), 8);
    SkipBits(cursor, static_cast<std::uint64_t>(preview) * 8);
  }
  int code = 0;
  // The control object, the reactors and the extension dictionary come first; the block entity
  // follows the first hard pointer.
  do {
    // Every handle up to and including the first one with code 5 is read and dropped, and the loop
    // always reads at least one handle.
    ReadHandle(cursor, code, this, Handle);
  } while (code != 5);
  // The handle right after the code-5 one is taken as the BLOCK entity's, and ReadOwnedHandles
  // then reads the handles of the block's owned entities.
  BlockEntityHandle = ReadHandle(cursor, code, this, Handle);
  ReadOwnedHandles(cursor, *this);
}

void TdwgBlock::References(TdwgReader& reader) {
  // Xref blocks, whose handles were never read, keep their table name and handle.
  if (BlockEntityHandle == 0) return;
  auto* record = reader.ObjByHandle<TsgDXFBlockRecord>(BlockEntityHandle);
  auto* block = As<TsgDXFBlock>(Entity);
  // A missing record, a target that is not a block or an empty record name leaves the block
  // unchanged.
  if (record == nullptr || block == nullptr || record->GetName().empty()) return;
  // The table entry keeps only the prefix of an anonymous name ("*D", "*Paper_Space"); the BLOCK
  // entity holds the whole name ("*D3", "*Paper_Space0") that inserts, dimensions and layouts use.
  block->SetName(record->GetName());
  // A block with handle 0x1A paired with a record with handle 0x1B ends with 0x1B, and the record
  // ends with 0x1A.
  const std::uint64_t own = block->GetHandle();
  block->SetHandle(record->GetHandle());
  record->SetHandle(own);
}

// ---------------------------------------------------------------------------------------------
// BLOCK

TsgDXFEntity* TdwgBlockRecord::GetOwner(TdwgReader& reader) {
  // The next handle is passed to the reader before the damage check, so the reader still has it
  // even when this record gets no owner.
  reader.SetNextHandle(NextHandle);
  // The BLOCK entity of a block header left out for damage belongs to no block: it goes too.
  if (OwnerHandle != 0 && reader.FailedCheck(OwnerHandle)) return nullptr;
  return reader.Converter().GetSection(csBlockRecords);
}

void TdwgBlockRecord::ReadEntityData(TdwgBitCursor& cursor) {
  // The BLOCK entity keeps only its name, which the block header's References later copies onto
  // the block.
  DwgTarget<TsgDXFBlockRecord>(Entity).SetName(ReadVariableText(this, cursor));
}

// ---------------------------------------------------------------------------------------------
// INSERT and MINSERT

void TdwgInsert::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFInsert& insert = DwgTarget<TsgDXFInsert>(Entity);
  insert.SetPoint(Read3BitDouble(cursor));
  TFPoint scale;
  // Before R2000 the scale is three full bit doubles; from R2000 on, a two-bit code picks a
  // shorter form.
  if (Version < acR2000) {
    scale = Read3BitDouble(cursor);
  } else {
    switch (ReadBitPair(cursor)) {
      // Code 0 reads a raw X and gives Y and Z X as their default. Code 1 fixes X at 1 with Y and
      // Z defaulting to 1. Code 2 reads one raw value for all three, so 2.5 gives (2.5, 2.5, 2.5).
      // Code 3 reads nothing and gives a unit scale.
      case 0:
        scale.X = ReadRawDouble(cursor);
        scale.Y = ReadDefaultDouble(cursor, scale.X);
        scale.Z = ReadDefaultDouble(cursor, scale.X);
        break;
      case 1:
        scale.X = 1.0;
        scale.Y = ReadDefaultDouble(cursor, 1.0);
        scale.Z = ReadDefaultDouble(cursor, 1.0);
        break;
      case 2:
        scale.X = ReadRawDouble(cursor);
        scale.Y = scale.X;
        scale.Z = scale.X;
        break;
      default:
        scale = TFPoint{1.0, 1.0, 1.0};
        break;
    }
  }
  insert.SetScale(scale);
  // The stored rotation goes through DwgDegrees and is narrowed to float for the model.
  insert.SetAngle(static_cast<float>(DwgDegrees(ReadBitDouble(cursor))));
  insert.SetExtrusion(Read3BitDouble(cursor));
  HasAttribs = static_cast<std::uint8_t>(ReadBit(cursor));
  // The attribute count is read only from R2004 on and only when the insert has attributes.
  if (HasAttribs != 0 && Version >= acR2004) OwnedCount = ReadBitLong(cursor);
}

void TdwgMInsert::ReadEntityData(TdwgBitCursor& cursor) {
  // A MINSERT stores an INSERT's data followed by the grid, so the base read must run first to
  // leave the cursor at the column count.
  TdwgInsert::ReadEntityData(cursor);
  TsgCADMInsert& minsert = DwgTarget<TsgCADMInsert>(Entity);
  minsert.SetNumCols(ReadBitShort(cursor));
  minsert.SetNumRows(ReadBitShort(cursor));
  minsert.SetColSpacing(ReadBitDouble(cursor));
  minsert.SetRowSpacing(ReadBitDouble(cursor));
}

void TdwgInsert::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  int code = 0;
  BlockHeaderHandle = ReadHandle(cursor, code, this, Handle);
  // HasAttribs, set when the entity data was read, decides whether attribute handles follow the
  // block header handle.
  if (HasAttribs != 0) ReadOwnedHandles(cursor, *this);
}

void TdwgInsert::References(TdwgReader& reader) {
  if (BlockHeaderHandle != 0) {
    // The handle resolves to the model block made by TdwgBlock, because BLOCK_HEADER objects are
    // registered with TsgDXFBlock.
    if (auto* insert = As<TsgDXFInsert>(Entity)) insert->SetBlock(reader.ObjByHandle<TsgDXFBlock>(BlockHeaderHandle));
  }
  TdwgEntity::References(reader);
}

void RegisterDwgBlockReaders(TdwgKindTable& table) {
  // Each call binds a DWG kind number to its reader class and to the model type that reader fills.
  table.Register<TdwgBlockRecord, TsgDXFBlockRecord>(4);
  table.Register<TdwgInsert, TsgDXFInsert>(7);
  table.Register<TdwgMInsert, TsgCADMInsert>(8);
  table.Register<TdwgBlock, TsgDXFBlock>(49);
}

}  // namespace quorvi

// Readers of the remaining graphical DWG objects: raster images and wipeouts, OLE frames, solids,
// regions and bodies of the solid modeller, multilines, table entities and proxy entities of
// classes the reader does not know. Tables and proxies keep only their common data (proxies also
// their graphics); their own data is stepped over by the object's size.
#pragma once

#include <cstdint>
#include <string>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"

namespace quorvi {

class TdwgKindTable;

// WIPEOUT; the base of IMAGE, which shares its data.
class TdwgWipeOut : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgImageEnt : public TdwgWipeOut {
 public:
  using TdwgWipeOut::TdwgWipeOut;
  // The common entity data, then the image-definition handle.
  void ReadData(TdwgBitCursor& cursor) override;
  // The common references, then the image definition.
  void References(TdwgReader& reader) override;

  std::uint64_t ImageDefHandle = 0;
};

class TdwgOLE2Frame : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

// An entity whose own data is not read: the reader keeps the object's size and data start and
// steps over the data to where the handles begin.
class TdwgUndefinedEntity : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  std::uint64_t GetBitSize() override { return BitSize; }
  void SetBitSize(std::uint64_t bits) override { BitSize = bits; }
  std::uint64_t GetObjectBeginning() override { return ObjectBeginning; }
  void SetObjectBeginning(std::uint64_t bit_position) override { ObjectBeginning = bit_position; }
  // Moves the cursor to the start of the handle data.
  void ReadEntityData(TdwgBitCursor& cursor) override;

  std::uint64_t BitSize = 0;
  std::uint64_t ObjectBeginning = 0;

 protected:
  // Where the object's own data ends: the start of its handle data when the size is known, else
  // the end of the object's data (2007 and later) or of the buffer.
  std::uint64_t DataLimit(const TdwgBitCursor& cursor) const;
  void SkipRest(TdwgBitCursor& cursor) const;
};

// REGION, 3DSOLID and BODY: the modeller text, kept in the model's masked form.
class TdwgACISEntity : public TdwgUndefinedEntity {
 public:
  using TdwgUndefinedEntity::TdwgUndefinedEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;

  bool SatBlocks = false;
};

class TdwgRegion : public TdwgACISEntity {
 public:
  using TdwgACISEntity::TdwgACISEntity;
};

class Tdwg3dSolid : public TdwgACISEntity {
 public:
  using TdwgACISEntity::TdwgACISEntity;
};

class TdwgBody : public TdwgACISEntity {
 public:
  using TdwgACISEntity::TdwgACISEntity;
};

// ACAD_TABLE: its insertion point and its block; the rest of its data is stepped over.
class TdwgAcadTable : public TdwgUndefinedEntity {
 public:
  using TdwgUndefinedEntity::TdwgUndefinedEntity;
  void ReadData(TdwgBitCursor& cursor) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;
  // The block, then the common references.
  void References(TdwgReader& reader) override;

  std::uint64_t BlockHandle = 0;
};

// An entity of a class outside the kinds table: its graphics become the proxy's children.
class TdwgProxy : public TdwgUndefinedEntity {
 public:
  using TdwgUndefinedEntity::TdwgUndefinedEntity;
  // Decodes the graphics (ReadProxyData) and leaves the cursor after them.
  void SkipGraphics(TdwgBitCursor& cursor) override;
};

class TdwgMLine : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  // The common entity data, then the multiline-style handle.
  void ReadData(TdwgBitCursor& cursor) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;
  // The style, then the common references.
  void References(TdwgReader& reader) override;

  std::uint64_t MLineStyleHandle = 0;
};

// Binary modeller data (SAB) as modeller text, fields separated by `separator`. The walk stops at
// the first value the data cannot hold.
std::string DwgSabToSat(const std::string& sab, char separator);

void RegisterDwgSpecialReaders(TdwgKindTable& table);

}  // namespace quorvi

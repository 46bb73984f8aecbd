// Readers of the DWG objects that arrange a drawing's sheets and what is shown on them: layouts,
// paper-space viewports, draw-order (sort) tables, raster image definitions and the wipeout
// frame setting.
#pragma once

#include <cstdint>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"
#include "cad/formats/dwg/dwg_object.h"
#include "cad/model/layouts.h"

namespace quorvi {

class TdwgKindTable;

class TdwgLayout : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  // None: a layout is filed with the drawing's layouts, not in a group.
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;

  TsgPlotSettings PlotSettings{0, 0, 0, 0.0, 0.0};  // only the paper units are kept
  std::uint64_t SpaceBlockHandle = 0;
  // The viewport the sheet was last shown through (none when the object does not name one).
  std::uint64_t ViewportHandle = 0;
  // Filed with the drawing's layouts by References; a layout that names no block as its space
  // block record is not.
  bool Filed = false;
};

class TdwgViewport : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadData(TdwgBitCursor& cursor) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;
  void ReadExtendedData(const TdwgBitCursor& data, std::uint64_t start, std::uint64_t end) override;
  void References(TdwgReader& reader) override;

  std::uint64_t VpEntHeaderHandle = 0;  // R13, R14: kept, not used
  std::int32_t FrozenLayerCount = 0;
  std::uint64_t ClipBoundaryHandle = 0;
  std::int32_t XDataPoints = 0;  // extended-data points seen
  std::int32_t XDataReals = 0;   // extended-data reals seen
};

class TdwgSortEntsTable : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;
  void ReadData(TdwgBitCursor& cursor) override;
};

class TdwgImageDef : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  // None: the definition is filed in the image-definition table by References.
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;
};

// WIPEOUTVARIABLES only sets the drawing's wipeout-frame flag; it makes no model object.
class TdwgWipeoutVar : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;
  void ReadData(TdwgBitCursor& cursor) override;
  void References(TdwgReader& reader) override;

  std::uint8_t FrameHidden = 0;
};

void RegisterDwgLayoutReaders(TdwgKindTable& table);

}  // namespace quorvi

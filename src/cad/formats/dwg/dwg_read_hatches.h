// Reader of the DWG HATCH object: boundary paths of two-dimensional edges, gradient settings,
// elevation and extrusion and, for a patterned hatch, its pattern lines. A solid or gradient fill
// leaves the reader as a plain curve polygon; only patterned hatches stay hatches.
#pragma once

#include <memory>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"

namespace quorvi {

class TdwgKindTable;

class TdwgHatch : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  // May replace Entity: a solid fill makes a TsgCADCurvePolygon with the hatch's data and handle,
  // so the caller must take Entity again after ReadData.
  void ReadEntityData(TdwgBitCursor& cursor) override;

 private:
  // The hatch a solid fill replaced. It lives as long as this reader: until the object loop has
  // recorded the replacement, a lookup of this object's handle still finds the hatch.
  std::unique_ptr<TsgDXFEntity> replaced_;
};

void RegisterDwgHatchReaders(TdwgKindTable& table);

}  // namespace quorvi

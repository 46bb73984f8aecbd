// Readers of DWG polylines and their vertices. A POLYLINE owns its VERTEX objects: it reads their
// handles, the object loop reads them and each vertex reaches the polyline through its owner
// handle. An LWPOLYLINE carries its vertices inline and makes the model vertices itself.
#pragma once

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"

namespace quorvi {

class TdwgKindTable;

// 2D POLYLINE; the base of the other polyline kinds, which share its handles.
class TdwgPolyline : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  // The common entity data, then the handles of the owned vertices.
  void ReadData(TdwgBitCursor& cursor) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgPolyline3D : public TdwgPolyline {
 public:
  using TdwgPolyline::TdwgPolyline;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

// Polyface mesh.
class TdwgPFace : public TdwgPolyline {
 public:
  using TdwgPolyline::TdwgPolyline;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

// Polygon mesh.
class TdwgMesh : public TdwgPolyline {
 public:
  using TdwgPolyline::TdwgPolyline;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

// 3D, mesh and polyface vertices.
class TdwgVertex : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgVertex2D : public TdwgVertex {
 public:
  using TdwgVertex::TdwgVertex;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

// Polyface face record.
class TdwgVertexFace : public TdwgVertex {
 public:
  using TdwgVertex::TdwgVertex;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgLWPline : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

}  // namespace quorvi

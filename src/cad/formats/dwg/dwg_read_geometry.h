// Readers of the simple geometric DWG entities: LINE, POINT, CIRCLE, ARC, ELLIPSE, SOLID, TRACE,
// 3DFACE, RAY, XLINE and SPLINE. Each reads only its own data; none has handles of its own.
#pragma once

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"

namespace quorvi {

class TdwgKindTable;

class TdwgLine : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgPoint : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgCircle : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgArc : public TdwgCircle {
 public:
  using TdwgCircle::TdwgCircle;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgEllipse : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

// SOLID; TRACE shares its fields.
class TdwgSolid : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgTrace : public TdwgSolid {
 public:
  using TdwgSolid::TdwgSolid;
};

class Tdwg3DFace : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

// RAY and XLINE: a base point and a direction.
class TdwgRay : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgSpline : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

}  // namespace quorvi

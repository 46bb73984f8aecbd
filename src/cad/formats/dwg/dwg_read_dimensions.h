// Readers of the DWG DIMENSION objects (seven kinds) and of LEADER. A dimension is an insert of
// its anonymous block: the readers set its definition points, its kind and flags, its text
// override and its dimension style. A leader takes its vertices, its arrow head, its dimension
// style and the overrides kept in its extended data, and gets its hook line when it is resolved.
#pragma once

#include <cstdint>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"
#include "cad/formats/dwg/dwg_read_blocks.h"

namespace quorvi {

class TdwgKindTable;

// Flag bits of a dimension's type byte (besides the kind in its low bits).
inline constexpr std::uint8_t kDwgDimBlockOwned = 32;      // the block serves this dimension only
inline constexpr std::uint8_t kDwgDimOrdinateX = 64;       // an ordinate dimension of X type
inline constexpr std::uint8_t kDwgDimUserTextPos = 128;    // the text is where the user put it

class TdwgDimension : public TdwgInsert {
 public:
  using TdwgInsert::TdwgInsert;
  // The common entity data, then the dimension style and the anonymous block, in that order.
  void ReadData(TdwgBitCursor& cursor) override;
  // The data every dimension kind has; each kind reads its points after it.
  void ReadEntityData(TdwgBitCursor& cursor) override;
  // The dimension style, then the block and the common references.
  void References(TdwgReader& reader) override;

  std::uint64_t DimStyleHandle = 0;

 protected:
  // ORs the kind bits into the dimension's type byte.
  void OrDimType(std::uint8_t bits);
};

class TdwgDimOrdinate : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgDimLinear : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgDimAligned : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgDimAngular3P : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgDimAngular2L : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntityData(TdwgBitCursor& cursor) override;
};

class TdwgDimRadius : public TdwgDimension {
 public:
  using TdwgDimension::TdwgDimension;
  void ReadEntityData(TdwgBitCursor& cursor) override;
  // Radius: kind 4.
  virtual void SetDimensionKind();
};

class TdwgDimDiameter : public TdwgDimRadius {
 public:
  using TdwgDimRadius::TdwgDimRadius;
  // Diameter: kind 3.
  void SetDimensionKind() override;
};

class TdwgLeader : public TdwgEntity {
 public:
  using TdwgEntity::TdwgEntity;
  // The common entity data, then the associated annotation (dropped) and the dimension style.
  void ReadData(TdwgBitCursor& cursor) override;
  void ReadEntityData(TdwgBitCursor& cursor) override;
  // The dimension-style overrides: arrow kind and block, overall scale, arrow size, gap and the
  // vertical text position.
  void ReadExtendedData(const TdwgBitCursor& data, std::uint64_t start, std::uint64_t end) override;
  // The common references, the dimension style ("STANDARD" without one), the arrow block, and
  // the hook line unless the leader has no annotation.
  void References(TdwgReader& reader) override;

  std::int32_t AnnotationType = 0;  // 3: no annotation
  double BoxWidth = 0.0;
  double Gap = 0.0;
  std::uint8_t HookLineFlag = 0;    // the hook line runs along the X direction
  std::uint64_t DimStyleHandle = 0;
  std::uint64_t ArrowBlockHandle = 0;
  std::int32_t VertTextPos = 0;     // negative: the dimension style's
};

void RegisterDwgDimensionReaders(TdwgKindTable& table);

}  // namespace quorvi

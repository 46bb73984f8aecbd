// Small helpers shared by the entity kind readers (texts, geometry, polylines, blocks).
#pragma once

#include <cstdint>
#include <numbers>
#include <stdexcept>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/model/entity.h"

namespace quorvi {

// Angles are radians in a drawing file and degrees in the model.
inline double DwgDegrees(double radians) { return radians * (180.0 / std::numbers::pi); }

// The model entity a kind reader fills. The kind table pairs each reader with its model class, so
// a mismatch is a fault of the program, not of the file.
template <class T>
T& DwgTarget(TsgDXFEntity* entity) {
  T* target = As<T>(entity);
  if (target == nullptr) throw std::logic_error("DWG kind reader given a model object of another class");
  return *target;
}

// A count read from the file, checked against what the stream can still hold: each item takes at
// least `min_bits`. A negative count or one that cannot fit means the object is corrupt.
inline std::int64_t DwgCheckedCount(const TdwgBitCursor& cursor, std::int64_t count, std::uint64_t min_bits) {
  if (count < 0 || static_cast<std::uint64_t>(count) > cursor.BitsLeft() / min_bits) {
    throw EdwgError(kDwgHeaderCorrupted);
  }
  return count;
}

}  // namespace quorvi

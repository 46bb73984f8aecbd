// The bit string writer of the entity kind readers' tests, and their common checks.
#pragma once

#include <gtest/gtest.h>

#include "cad/geom/point.h"
#include "dwg_test_bits.h"

namespace quorvi::dwgtest {

// The writer of the entity kind tests; every field type it needs is a shared one.
class EntityBits final : public BitWriter<EntityBits> {};

inline void ExpectPoint(const TFPoint& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.X, x);
  EXPECT_DOUBLE_EQ(p.Y, y);
  EXPECT_DOUBLE_EQ(p.Z, z);
}

// Reads `bits` with reader R into a new model object M and checks that the reader consumed exactly
// the data before the marker.
template <class R, class M>
void ReadEntity(TsgDWGVersion version, const EntityBits& bits, M& model) {
  R reader(version);
  reader.Entity = &model;
  BitSource src(bits);
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
}

}  // namespace quorvi::dwgtest

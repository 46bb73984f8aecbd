// The bit string writer of the entity kind readers' tests.
#pragma once

#include "cad/geom/point.h"
#include "dwg_test_bits.h"

namespace quorvi::dwgtest {

// The writer of the entity kind tests; every field type it needs is a shared one.
class EntityBits final : public BitWriter<EntityBits> {};

}  // namespace quorvi::dwgtest

/*
 * Checks how an entity's effective colour, layer and line weight are worked out from its own
 * value, its layer and a two-level chain of inserts. The fixture makes three layers through the
 * converter and gives `inner` the owner `outer`. Each table case sets the entity and both inserts
 * before calling EntColor, EntLayer or EntLineWeight. A null insert stands for model space.
 */
#include "cad/model/property_resolution.h"

#include <gtest/gtest.h>

#include "cad/model/converter.h"
#include "cad/model/inserts.h"
#include "cad/model/lines_points.h"
#include "cad/model/table_items.h"

namespace quorvi {
namespace {

// A drawing with layer "0" (colour 7, no weight), WALLS (colour 5, 0.50 mm) and DOORS (colour 3,
// 0.18 mm), and two inserts: `inner`, shown inside `outer`.
class PropertyResolution : public ::testing::Test {
 protected:
  // LayerByName returns the layer of that name, creating it on first use, so these pointers stay
  // valid for the converter's lifetime.
  void SetUp() override {
    zero = conv.LayerByName("0");
    zero->SetColor(IntToColor(7));
    walls = conv.LayerByName("WALLS");
    walls->SetColor(IntToColor(5));
    walls->SetLineWeight(0.50);
    doors = conv.LayerByName("DOORS");
    doors->SetColor(IntToColor(3));
    doors->SetLineWeight(0.18);
    // With `outer` as owner, resolution that finds nothing definite on `inner` continues to
    // `outer`, which the three-step cases below depend on.
    inner.SetOwnerInsert(&outer);
  }

  TsgDXFConverter conv;
  TsgDXFLayer* zero = nullptr;
  TsgDXFLayer* walls = nullptr;
  TsgDXFLayer* doors = nullptr;
  TsgDXFInsert outer;
  TsgDXFInsert inner;
};

TEST_F(PropertyResolution, ColourThroughLayersAndInserts) {
  struct Case {
    const char* what;
    TsgDXFLayer* entityLayer;
    TColor entityColor;
    TsgDXFLayer* innerLayer;
    TColor innerColor;
    TsgDXFLayer* outerLayer;
    TColor outerColor;
    bool inBlock;  // shown through `inner` (else directly in model space)
    TColor expected;
  };
  const TColor c1 = IntToColor(1), c2 = IntToColor(2), c5 = IntToColor(5), c3 = IntToColor(3);
  const TColor c7 = IntToColor(7);
  // Example, first case: a by-layer point on layer 0 inside `inner` on WALLS takes colour 5,
  // because layer 0 defers to the insert's layer. In the eighth case `inner` is also on 0, so the
  // search goes on to `outer` on WALLS and again gives 5.
  const Case cases[] = {
      {"layer 0 by layer in an insert on WALLS", zero, clByLayer, walls, clByLayer, nullptr, clByLayer, true, c5},
      {"layer 0 by layer in model space", zero, clByLayer, nullptr, clByLayer, nullptr, clByLayer, false, c7},
      {"own layer by layer in a block", doors, clByLayer, walls, c1, nullptr, clByLayer, true, c3},
      {"by block in model space", doors, clByBlock, nullptr, clByLayer, nullptr, clByLayer, false, clNone},
      {"by block in a coloured insert", doors, clByBlock, walls, c2, nullptr, clByLayer, true, c2},
      {"by block through a by-block insert", zero, clByBlock, zero, clByBlock, zero, c1, true, c1},
      {"by block into an insert by layer on WALLS", zero, clByBlock, walls, clByLayer, nullptr, clByLayer, true, c5},
      {"layer 0 by layer, inner on 0, outer on WALLS", zero, clByLayer, zero, clByLayer, walls, c1, true, c5},
      {"explicit colour wins", walls, c2, doors, c1, nullptr, clByLayer, true, c2},
      {"by block nowhere definite", zero, clByBlock, zero, clByBlock, zero, clByBlock, true, clNone},
      {"negative colour is the default", doors, -4, nullptr, clByLayer, nullptr, clByLayer, false, clNone},
  };
  // The two inserts are shared fixture members, so every case sets all of their layers and colours
  // to keep the previous case from leaking in.
  for (const Case& c : cases) {
    TsgDXFPoint p;
    p.SetLayer(c.entityLayer);
    p.SetColor(c.entityColor);
    inner.SetLayer(c.innerLayer);
    inner.SetColor(c.innerColor);
    outer.SetLayer(c.outerLayer);
    outer.SetColor(c.outerColor);
    EXPECT_EQ(EntColor(&p, c.inBlock ? &inner : nullptr), c.expected) << c.what;
  }
}

TEST_F(PropertyResolution, EffectiveLayer) {
  TsgDXFPoint p;
  // With no layer and no insert there is nothing to resolve, so the result is null.
  EXPECT_EQ(EntLayer(&p, nullptr), nullptr);
  inner.SetLayer(zero);
  outer.SetLayer(walls);
  EXPECT_EQ(EntLayer(&p, &inner), walls);  // no layer: the insert chain's real layer
  p.SetLayer(zero);
  EXPECT_EQ(EntLayer(&p, nullptr), zero);
  // Layer 0 is not final inside a block: `inner` is also on 0, so the answer comes from `outer` on
  // WALLS.
  EXPECT_EQ(EntLayer(&p, &inner), walls);
  p.SetLayer(doors);
  EXPECT_EQ(EntLayer(&p, &inner), doors);
}

TEST_F(PropertyResolution, EntityWithoutLayerKeepsItsRule) {
  TsgDXFPoint p;
  // Without a layer or an insert, clByBlock has nothing to resolve against and is returned
  // unchanged, unlike the clNone expected when the entity has a layer.
  p.SetColor(clByBlock);
  EXPECT_EQ(EntColor(&p, nullptr), clByBlock);
}

TEST_F(PropertyResolution, LineWeightThroughLayersAndInserts) {
  struct Case {
    const char* what;
    TsgDXFLayer* entityLayer;
    double weight;
    TsgDXFLayer* innerLayer;
    double innerWeight;
    TsgDXFLayer* outerLayer;
    double outerWeight;
    bool inBlock;
    double expected;
  };
  // The three named weights are markers, not widths; `def` resolves to 0.0, as does any chain that
  // never reaches a definite weight.
  const double byLayer = fLineWeightByLayer, byBlock = fLineWeightByBlock, def = fLineWeightDefault;
  // Example: a by-layer line on layer 0, with `inner` on 0 and `outer` on DOORS, passes through
  // both inserts and takes DOORS' 0.18.
  const Case cases[] = {
      {"default weight", walls, def, nullptr, 0, nullptr, 0, false, 0.0},
      {"explicit weight whatever the layer", walls, 0.35, doors, 1.0, nullptr, 0, true, 0.35},
      {"by layer on WALLS", walls, byLayer, nullptr, 0, nullptr, 0, false, 0.50},
      {"by layer on its own layer inside a block", doors, byLayer, walls, 1.0, nullptr, 0, true, 0.18},
      {"layer 0 by layer inside an insert on WALLS", zero, byLayer, walls, byLayer, nullptr, 0, true, 0.50},
      {"layer 0 by layer, inner on 0, outer on DOORS", zero, byLayer, zero, byLayer, doors, byLayer, true, 0.18},
      {"by block in an insert of 0.30", zero, byBlock, walls, 0.30, nullptr, 0, true, 0.30},
      {"by block through a by-block insert", zero, byBlock, zero, byBlock, zero, 0.70, true, 0.70},
      {"by block in model space", walls, byBlock, nullptr, 0, nullptr, 0, false, 0.0},
      {"layer 0 by layer, layer 0 has no weight", zero, byLayer, nullptr, 0, nullptr, 0, false, 0.0},
      {"by block, chain never definite", zero, byBlock, zero, byBlock, zero, byBlock, true, 0.0},
  };
  for (const Case& c : cases) {
    TsgDXFLine l;
    l.SetLayer(c.entityLayer);
    l.SetLineWeight(c.weight);
    inner.SetLayer(c.innerLayer);
    inner.SetLineWeight(c.innerWeight);
    outer.SetLayer(c.outerLayer);
    outer.SetLineWeight(c.outerWeight);
    EXPECT_DOUBLE_EQ(EntLineWeight(&l, c.inBlock ? &inner : nullptr), c.expected) << c.what;
  }
}

TEST_F(PropertyResolution, LineWeightWithoutLayer) {
  TsgDXFLine l;
  l.SetLineWeight(fLineWeightDefault);
  EXPECT_EQ(EntLineWeight(&l, nullptr), 0.0);
  l.SetLineWeight(fLineWeightByBlock);
  EXPECT_EQ(EntLineWeight(&l, nullptr), fLineWeightByBlock);  // nothing to resolve it against
}

}  // namespace
}  // namespace quorvi

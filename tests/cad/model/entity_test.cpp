/*
 * Checks the entity base and object-entity classes through what they report: neutral defaults,
 * type names and ids, the DXF colour-index mapping, class lookup by name, the packed flags byte,
 * visibility that follows the layer, copying, box corner enumeration and clip classification. The
 * last test puts two points into a converter and walks them with Iterate, so the clip rectangle,
 * clip flag and clip test mode are seen acting together. Each test builds its own objects and no
 * state is shared between tests.
 */
#include "cad/model/entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/extended_data.h"
#include "cad/model/lines_points.h"
#include "cad/model/polylines.h"
#include "cad/model/table_items.h"
#include "cad/model/tables.h"

namespace quorvi {
namespace {

// A fresh base entity reports a bad box, no colour, by-layer weight, a line-type scale of 1 and
// the default extrusion, and its extended type id is -1.
TEST(EntityBase, NeutralDefaults) {
  TsgDXFEntity e;
  EXPECT_TRUE(IsBadRect(e.GetBox()));
  EXPECT_EQ(e.GetColor(), clNone);
  EXPECT_EQ(e.GetEntType(), ceEntity);
  EXPECT_EQ(e.GetEntTypeEx(), -1);
  EXPECT_EQ(e.GetHandle(), 0u);
  EXPECT_EQ(e.GetLineTypeScale(), 1.0);
  EXPECT_EQ(e.GetLineWeight(), fLineWeightByLayer);
  EXPECT_TRUE(e.GetVisible());
  EXPECT_EQ(e.GetExtrusion(), cnstExtrusion);
  // The base keeps no handle even when asked to.
  e.SetHandle(42);
  EXPECT_EQ(e.GetHandle(), 0u);
}

// In all three cases the name is the class name without its TsgDXF prefix, in upper case.
TEST(EntityBase, EntNameFromClassName) {
  TsgDXFEntity e;
  TsgDXFLWPolyline lw;
  TsgDXFLine line;
  EXPECT_EQ(e.EntName(), "ENTITY");
  EXPECT_EQ(lw.EntName(), "LWPOLYLINE");
  EXPECT_EQ(line.EntName(), "LINE");
}

TEST(EntityBase, GetEntClassExIsKindShifted) {
  TsgDXFLine line;
  // The extended class id puts the entity kind in the high byte: ceLine shifted left by eight,
  // with a zero low byte.
  EXPECT_EQ(line.GetEntClassEx(), static_cast<std::uint16_t>(ceLine << 8));
}

// Indexes 1..255 map through the RGB table and index 7 yields clNone. 0 means by block, 256 and
// anything above mean by layer, and negative values pass through unchanged.
TEST(EntityBase, IntToColor) {
  EXPECT_EQ(IntToColor(7), clNone);
  EXPECT_EQ(IntToColor(0), clByBlock);
  EXPECT_EQ(IntToColor(256), clByLayer);
  EXPECT_EQ(IntToColor(300), clByLayer);
  EXPECT_EQ(IntToColor(-5), -5);
  EXPECT_EQ(IntToColor(1), arrDXFtoRGBColors[1]);
  EXPECT_EQ(IntToColor(255), arrDXFtoRGBColors[255]);
  // The converter's static IntToColor gives the same table entry as the free function.
  EXPECT_EQ(TsgDXFConverter::IntToColor(3), arrDXFtoRGBColors[3]);
}

// IsA accepts any base class, while IsExactly accepts only the dynamic class itself, and As gives
// null for an unrelated class. NewInstance makes a new object of the same dynamic class, which the
// caller owns.
TEST(EntityBase, ClassIdentity) {
  TsgDXFLWPolyline lw;
  EXPECT_TRUE(IsA<TsgDXFPolyline>(&lw));
  EXPECT_TRUE(IsA<TsgDXFEntity>(&lw));
  EXPECT_FALSE(IsExactly<TsgDXFPolyline>(&lw));
  EXPECT_TRUE(IsExactly<TsgDXFLWPolyline>(&lw));
  EXPECT_EQ(As<TsgDXFLine>(&lw), nullptr);
  std::unique_ptr<TsgDXFEntity> copy(lw.NewInstance());
  EXPECT_TRUE(IsExactly<TsgDXFLWPolyline>(copy.get()));
  // Registered classes are found by name, case ignored.
  EXPECT_EQ(FindModelClass("tsgdxflayer"), &TsgDXFLayer::StaticClass());
  // CreateModelObject builds an instance from a registered class name and returns null for an
  // unknown name.
  std::unique_ptr<TsgDXFEntity> made(CreateModelObject("TsgDXFTable"));
  EXPECT_TRUE(IsExactly<TsgDXFTable>(made.get()));
  EXPECT_EQ(CreateModelObject("TsgNoSuchClass"), nullptr);
}

// Line cap, visibility and the line-weight-scaled flag share one flags byte. Each setter must
// change only its own bits, so setting one leaves the others as they were.
TEST(ObjectEntity, FlagsByteKeepsOtherBits) {
  TsgDXFObjectEntity o;
  o.SetLineCap(3);
  o.SetVisibility(false);
  EXPECT_EQ(o.GetLineCap(), 3);
  EXPECT_FALSE(o.GetVisibility());
  // GetVisible follows the visibility bit as well as the layer.
  EXPECT_FALSE(o.GetVisible());
  o.SetLineWeightScaled(true);
  o.SetVisibility(true);
  EXPECT_EQ(o.GetLineCap(), 3);
  EXPECT_TRUE(o.GetLineWeightScaled());
  o.SetLineCap(0x1F);  // only the low four bits are stored
  EXPECT_EQ(o.GetLineCap(), 0x0F);
  EXPECT_TRUE(o.GetLineWeightScaled());
}

// Changes made to the layer after SetLayer show up in the entity at once. The entity is shown only
// while its layer is neither frozen nor hidden.
TEST(ObjectEntity, VisibleFollowsFrozenOrHiddenLayer) {
  TsgDXFLayer layer;
  TsgDXFObjectEntity o;
  o.SetLayer(&layer);
  EXPECT_TRUE(o.GetVisible());
  layer.SetFrozen(true);
  EXPECT_FALSE(o.GetVisible());
  layer.SetFrozen(false);
  layer.SetVisible(false);
  EXPECT_FALSE(o.GetVisible());
}

// AssignEntity copies the converter, the layer and the flags but leaves the handle at zero. Clone
// also copies the handle, 0x77 here.
TEST(ObjectEntity, AssignCopiesStateButNotHandle) {
  TsgDXFConverter conv;
  TsgDXFLayer layer;
  TsgDXFObjectEntity a, b;
  a.SetConverter(&conv);
  a.SetLayer(&layer);
  a.SetHandle(0x77);
  a.SetLineCap(2);
  b.AssignEntity(&a);
  EXPECT_EQ(b.GetConverter(), &conv);
  EXPECT_EQ(b.GetLayer(), &layer);
  EXPECT_EQ(b.GetLineCap(), 2);
  EXPECT_EQ(b.GetHandle(), 0u);
  b.Clone(&a);
  EXPECT_EQ(b.GetHandle(), 0x77u);
}

// SetExtData takes the pointer out of the unique_ptr, which ends up null, yet the base stores
// nothing, so GetExtData stays null.
TEST(ObjectEntity, SetExtDataOnBaseFreesAndClears) {
  TsgDXFEntity e;
  auto data = std::make_unique<TsgCADExtendedData>();
  e.SetExtData(data);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(e.GetExtData(), nullptr);
}

// GetBoxPoints calls the callback once per point: the two stored corners when the last argument is
// false, all eight box corners when it is true, and never for a bad box.
TEST(EntityBase, BoxPoints) {
  TsgDXFEntity e;
  int calls = 0;
  e.GetBoxPoints([&](const TFPoint&) { ++calls; }, true);
  EXPECT_EQ(calls, 0);  // the empty box gives no calls

  TsgDXFGroup g;  // a group's box is what it stores
  g.SetBox(TFRect{{0, 2, 0}, {1, 0, 3}});
  std::vector<TFPoint> pts;
  g.GetBoxPoints([&](const TFPoint& p) { pts.push_back(p); }, false);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0], (TFPoint{0, 2, 0}));
  EXPECT_EQ(pts[1], (TFPoint{1, 0, 3}));
  pts.clear();
  g.GetBoxPoints([&](const TFPoint& p) { pts.push_back(p); }, true);
  ASSERT_EQ(pts.size(), 8u);
  // Eight pairwise distinct points show that each corner is reported once and none is a repeat of
  // the two stored ones.
  for (std::size_t i = 0; i < pts.size(); ++i)
    for (std::size_t j = i + 1; j < pts.size(); ++j) EXPECT_FALSE(pts[i] == pts[j]) << i << " " << j;
}

// Results are 1 for a box inside the clip, with touching edges counted as inside, 0 for a box that
// crosses its border, and -1 for a box wholly outside or a bad box.
TEST(EntityBase, ClipClassification) {
  const TFRect clip{{0, 10, 0}, {10, 0, 0}};
  const TFMatrix id = IdentityMat();
  EXPECT_EQ(ClassifyBoxInClip(BadRect, id, clip), -1);
  EXPECT_EQ(ClassifyBoxInClip(TFRect{{1, 9, 0}, {9, 1, 0}}, id, clip), 1);
  EXPECT_EQ(ClassifyBoxInClip(TFRect{{0, 10, 0}, {10, 0, 0}}, id, clip), 1);  // edges touch
  EXPECT_EQ(ClassifyBoxInClip(TFRect{{5, 12, 0}, {15, 5, 0}}, id, clip), 0);
  EXPECT_EQ(ClassifyBoxInClip(TFRect{{11, 9, 0}, {12, 1, 0}}, id, clip), -1);
  // A matrix moves the box before it is classified.
  EXPECT_EQ(ClassifyBoxInClip(TFRect{{11, 9, 0}, {12, 1, 0}}, TranslateMat({-10, 0, 0}), clip), 1);
}

}  // namespace
}  // namespace quorvi

namespace quorvi {
namespace {

// Point (5,5) lies in the 0..10 clip square and (50,50) does not. Iterate drops the outside point
// only while the clip flag and the clip test mode are both set.
TEST(EntityBase, ClipTestSkipsEntitiesOutsideTheClipRectangle) {
  TsgDXFConverter conv;
  auto* inside = new TsgDXFPoint();
  inside->SetPoint({5, 5, 0});
  auto* outside = new TsgDXFPoint();
  outside->SetPoint({50, 50, 0});
  for (TsgDXFPoint* p : {inside, outside}) {
    conv.FEntities()->AddEntity(p);
    conv.Loads(p);
  }
  // Walks the converter once with a fresh iterate record and returns the entities in the order the
  // first callback received them.
  auto shown = [&] {
    std::vector<TsgDXFEntity*> seen;
    TsgCADIterate record;
    conv.Iterate(&record, TsgInvokeProcs{[&](TsgDXFEntity* e) {
                                           seen.push_back(e);
                                           return 0;
                                         },
                                         {}});
    return seen;
  };
  conv.SetClipRect(TFRect{{0, 10, 0}, {10, 0, 0}});
  conv.SetClipFlag(1);
  EXPECT_EQ(shown().size(), 2u);  // the clip test is off
  conv.SetClipTestMode(1);
  EXPECT_EQ(shown(), std::vector<TsgDXFEntity*>{inside});
  // Clearing the clip flag turns clipping off again, although the test mode stays 1.
  conv.SetClipFlag(0);
  EXPECT_EQ(shown().size(), 2u);
}

}  // namespace
}  // namespace quorvi

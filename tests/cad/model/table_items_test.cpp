/*
 * Checks table items: layers, line types, block records and groups. For layers it covers colour
 * and visibility on load, flag bits, the DEFPOINTS plotting rule, renaming through the drawing's
 * name index and copying. It also resolves a referenced drawing's layer to its container layer in
 * the parent drawing. For groups it covers the box, deletion, sorting by handle and iteration.
 */
#include "cad/model/table_items.h"

#include <gtest/gtest.h>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"
#include "cad/model/xrefs.h"

namespace quorvi {
namespace {

TEST(Layer, NewLayerDefaults) {
  TsgDXFLayer layer;
  EXPECT_EQ(layer.GetColor(), clByLayer);
  EXPECT_EQ(layer.GetLineType(), nullptr);
  EXPECT_EQ(layer.GetLineWeight(), -3.0);
  EXPECT_TRUE(layer.GetVisible());
  EXPECT_TRUE(layer.GetIsPlotting());
  // A new layer points at the shared solid pattern object rather than owning one.
  EXPECT_EQ(layer.GetLines(), sgSolidLines());
  EXPECT_TRUE(layer.GetLines()->IsSolid());
  // A new pen entity draws its dashes at full size.
  EXPECT_EQ(layer.GetLineTypeScale(), 1.0);
}

TEST(Layer, NegativeColourMeansSwitchedOff) {
  TsgDXFConverter conv;
  TsgDXFLayer off;
  // A negative index marks the layer as off: Loaded turns -3 into colour index 3 and clears
  // visibility.
  off.SetColor(IntToColor(-3));
  off.Loaded(&conv);
  EXPECT_EQ(off.GetColor(), arrDXFtoRGBColors[3]);
  EXPECT_FALSE(off.GetVisible());
  // A colour that is already a colour is left alone, and announcing again changes nothing.
  TsgDXFLayer on;
  on.SetColor(IntToColor(5));
  on.Loaded(&conv);
  on.Loaded(&conv);
  EXPECT_EQ(on.GetColor(), arrDXFtoRGBColors[5]);
  EXPECT_TRUE(on.GetVisible());
}

TEST(Layer, FlagBits) {
  TsgDXFLayer layer;
  layer.SetFrozen(true);
  layer.SetLocked(true);
  // Frozen adds 1 and locked adds 4, giving 5.
  EXPECT_EQ(layer.GetFlags(), 5);
  layer.SetXrefLink(true);
  // The reference-link flag adds 48 on top, giving 53.
  EXPECT_EQ(layer.GetFlags(), 5 + 48);
  EXPECT_TRUE(layer.GetXrefLink());
  layer.SetFrozen(false);
  // Clearing frozen removes only its 1 and leaves the other bits as they were.
  EXPECT_EQ(layer.GetFlags(), 4 + 48);
  EXPECT_FALSE(layer.GetFrozen());
  EXPECT_TRUE(layer.GetLocked());
}

TEST(Layer, DefpointsNeverPlots) {
  // The name DEFPOINTS, in any letter case, refuses plotting even when plotting is set explicitly.
  for (const char* name : {"DEFPOINTS", "defpoints", "DefPoints"}) {
    TsgDXFLayer layer;
    layer.SetName(name);
    layer.SetIsPlotting(true);
    EXPECT_FALSE(layer.GetIsPlotting()) << name;
  }
  TsgDXFLayer other;
  other.SetName("DEFPOINTS2");
  // A longer name that only starts with DEFPOINTS still plots.
  EXPECT_TRUE(other.GetIsPlotting());
}

TEST(Layer, RenameThroughTheDrawingsIndex) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  // LayerByName returns a usable layer for names not yet in the drawing.
  TsgDXFLayer* walls = conv.LayerByName("WALLS");
  TsgDXFLayer* doors = conv.LayerByName("DOORS");
  auto* table = As<TsgDXFTable>(conv.GetSection(csLayers));
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->HasNameIndex());

  walls->SetName("doors");  // taken by another layer
  EXPECT_EQ(walls->GetName(), "WALLS");
  walls->SetName("walls");  // its own name in another case
  EXPECT_EQ(walls->GetName(), "WALLS");

  // A free name is accepted, and the index moves with it: the new name is found in any case and
  // the old one is gone.
  walls->SetName("FENCE");
  EXPECT_EQ(walls->GetName(), "FENCE");
  EXPECT_EQ(table->FindEntByName("fence"), walls);
  EXPECT_EQ(table->FindEntByName("WALLS"), nullptr);
  EXPECT_EQ(table->FindEntByName("DOORS"), doors);
}

TEST(Layer, AssignCopiesStateAndPlotting) {
  TsgDXFLayer a;
  a.SetName("DEFPOINTS");
  a.SetVisible(false);
  a.SetState1(1);
  a.SetState2(2);
  a.SetColor(IntToColor(1));
  TsgDXFLayer b;
  b.AssignEntity(&a);
  EXPECT_EQ(b.GetName(), "DEFPOINTS");
  EXPECT_FALSE(b.GetVisible());
  EXPECT_EQ(b.GetState1(), 1);
  EXPECT_EQ(b.GetState2(), 2);
  EXPECT_EQ(b.GetColor(), IntToColor(1));
  // Plotting was copied as off from the DEFPOINTS source, so moving to another name does not turn
  // it back on.
  b.SetName("OTHER");
  EXPECT_FALSE(b.GetIsPlotting());  // the source did not plot
}

TEST(Layer, ContainerLayerOfADrawingShownAsAReference) {
  TsgDXFConverter outer;
  TsgDXFLayer* outerWall = outer.LayerByName("XR|WALL");
  TsgDXFLayer* outerZero = outer.LayerByName("0");
  TsgDXFBlock xrefBlock;
  xrefBlock.SetName("xr");
  TsgDXFXref xref;
  xref.SetBlock(&xrefBlock);
  TsgDXFConverter inner;
  inner.SetParentConverter(&outer);
  inner.SetOwnerXref(&xref);
  TsgDXFLayer* wall = inner.LayerByName("wall");
  TsgDXFLayer* zero = inner.LayerByName("0");
  TsgDXFLayer* other = inner.LayerByName("ROOF");
  // Not shown as a reference: no container.
  EXPECT_EQ(wall->GetContainerLayer(), nullptr);
  // Only with this flag set does the inner drawing look up its layers in the parent. The lookup
  // name is the owner reference's block name, a bar and the layer name, matched without case.
  inner.SetXRefFlag(1);
  EXPECT_EQ(wall->GetContainerLayer(), outerWall);  // "xr" + "|" + "wall", case ignored
  EXPECT_EQ(zero->GetContainerLayer(), outerZero);  // layer "0" stands for itself
  // No "xr|ROOF" layer exists in the parent, so there is no container.
  EXPECT_EQ(other->GetContainerLayer(), nullptr);
  TsgDXFLayer loose;
  // A layer that belongs to no drawing has nowhere to look.
  EXPECT_EQ(loose.GetContainerLayer(), nullptr);
  // Parents that lead back into each other end the search.
  outer.SetParentConverter(&inner);
  (void)wall->GetContainerLayer();
  // Removes the loop again before both converters go out of scope.
  outer.SetParentConverter(nullptr);
}

TEST(LineType, ContinuousIsSolidAfterLoaded) {
  TsgDXFConverter conv;
  for (const char* name : {"CONTINUOUS", "Continuous"}) {
    TsgDXFLineType lt;
    lt.SetName(name);
    lt.GetLines()->AddTick(1.0);
    lt.GetLines()->AddTick(-0.5);
    // Loaded empties the tick list of a line type named CONTINUOUS, in any case, which leaves it
    // solid.
    lt.Loaded(&conv);
    EXPECT_EQ(lt.GetLines()->Count(), 0u) << name;
  }
  TsgDXFLineType dashed;
  dashed.SetName("DASHED");
  dashed.GetLines()->AddTick(1.0);
  dashed.GetLines()->AddTick(-0.5);
  dashed.Loaded(&conv);
  EXPECT_EQ(dashed.GetLines()->Count(), 2u);
  // The line type's scale is passed on to its pattern.
  dashed.SetLineTypeScale(2.0);
  EXPECT_EQ(dashed.GetLines()->GetScale(), 2.0);

  TsgDXFLineType copy;
  // AssignEntity copies the pattern's ticks along with the name.
  copy.AssignEntity(&dashed);
  EXPECT_EQ(copy.GetName(), "DASHED");
  EXPECT_EQ(copy.GetLines()->Count(), 2u);
}

TEST(TableItem, EntNameIsNameOrClassName) {
  TsgDXFBlockRecord r;
  // Without a name, EntName falls back to the class name.
  EXPECT_EQ(r.EntName(), "BLOCKRECORD");
  r.SetName("*Model_Space");
  EXPECT_EQ(r.EntName(), "*Model_Space");
}

TEST(Group, DeleteAndBox) {
  TsgDXFGroup g;
  auto* a = new TsgDXFPoint();
  a->SetPoint({1, 2, 0});
  auto* b = new TsgDXFPoint();
  b->SetPoint({5, 7, 0});
  g.Children().push_back(a);
  g.Children().push_back(b);
  // The box spans the children's points: left 1 comes from the first, top 7 from the second.
  g.ApplyBox();
  EXPECT_EQ(g.GetBox().Left(), 1.0);
  EXPECT_EQ(g.GetBox().Top(), 7.0);

  TsgDXFPoint stranger;
  EXPECT_FALSE(g.DeleteEntity(&stranger, true));  // not a child: nothing freed
  EXPECT_EQ(g.GetCount(), 2);

  // Only invisible children: the box stays empty.
  a->SetVisibility(false);
  b->SetVisibility(false);
  g.ApplyBox();
  // With every child hidden, the box keeps the empty-rectangle marker.
  EXPECT_TRUE(IsBadRect(g.GetBox()));

  EXPECT_TRUE(g.DeleteEntity(a, true));
  EXPECT_EQ(g.GetCount(), 1);
  EXPECT_EQ(g.GetEntity(0), b);
  // Indexes past the end or below zero give null instead of failing.
  EXPECT_EQ(g.GetEntity(1), nullptr);
  EXPECT_EQ(g.GetEntity(-1), nullptr);
}

TEST(Group, SortByHandleAndIterate) {
  TsgDXFGroup g;
  for (std::uint64_t h : {30u, 10u, 20u}) {
    auto* p = new TsgDXFPoint();
    p->SetHandle(h);
    g.Children().push_back(p);
  }
  // Orders the children by ascending handle, so Iterate visits 10, 20, 30 even though they were
  // added as 30, 10, 20.
  g.SortEntByHandle();
  std::vector<std::uint64_t> seen;
  // Called with no converter; the callback only records each handle it is given.
  g.Iterate(nullptr, TsgInvokeProcs{[&](TsgDXFEntity* e) {
                                      seen.push_back(e->GetHandle());
                                      return 0;
                                    },
                                    {}});
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{10, 20, 30}));
}

}  // namespace
}  // namespace quorvi

/*
 * Checks the paper-space viewport TsgDXFViewport and the view record TsgDXFVport. It covers how
 * scale relates paper height to view height, and how Loaded builds a view matrix that maps the
 * model centre or view target onto the paper centre. Other tests cover when the model is drawn and
 * the box counts, how a boundary is found by handle, and what AssignEntity and Offset carry over.
 * The last viewport test draws the model layout through a viewport with Invoke. It checks that
 * frozen layers and clipping apply during drawing, that the viewport is not drawn again inside
 * itself, and that the converter's state is put back afterwards.
 */
#include "cad/model/viewports.h"

#include <gtest/gtest.h>

#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/lines_points.h"

namespace quorvi {
namespace {

TEST(Viewport, ScaleFollowsTheViewHeight) {
  TsgDXFViewport v;
  v.SetPSpaceHeight(10.0);
  v.SetViewHeight(100.0);
  // Scale is the paper height over the view height: 10 / 100 = 0.1.
  EXPECT_DOUBLE_EQ(v.GetScale(), 0.1);
  v.SetScale(0.0);  // refused
  EXPECT_DOUBLE_EQ(v.GetViewHeight(), 100.0);
  v.SetScale(-1.0);
  EXPECT_DOUBLE_EQ(v.GetViewHeight(), 100.0);
  // A scale of 2 sets the view height to 10 / 2 = 5.
  v.SetScale(2.0);
  EXPECT_DOUBLE_EQ(v.GetViewHeight(), 5.0);
  EXPECT_DOUBLE_EQ(v.GetScale(), 2.0);
  v.SetViewHeight(0.0);
  // A view height of 0 reads back as scale 0.
  EXPECT_DOUBLE_EQ(v.GetScale(), 0.0);
}

TEST(Viewport, LoadedMapsTheModelCentreOntoThePaperCentre) {
  struct Case {
    double paper_h, view_h, scale;
  };
  // A view height of 0 maps 1:1; a paper height of 0 counts as 1.
  const Case cases[] = {{10.0, 100.0, 0.1}, {10.0, 0.0, 1.0}, {0.0, 4.0, 0.25}, {20.0, 10.0, 2.0}};
  for (const auto& c : cases) {
    TsgDXFConverter conv;
    TsgDXFViewport v;
    v.SetPSpaceCenter({100.0, 50.0, 0.0});
    v.SetPSpaceWidth(40.0);
    v.SetPSpaceHeight(c.paper_h);
    v.SetViewHeight(c.view_h);
    v.SetMSpaceCenter({7.0, -3.0, 0.0});
    // Loaded builds the view matrix so that the model centre (7, -3) lands on the paper centre
    // (100, 50). One model unit then spans the scale in paper units; for example, paper 0 with
    // view 4 gives 1 / 4.
    v.Loaded(&conv);
    TFPoint centre = PtXMat({7.0, -3.0, 0.0}, v.GetViewMatrix());
    EXPECT_NEAR(centre.X, 100.0, 1e-9) << c.paper_h << "/" << c.view_h;
    EXPECT_NEAR(centre.Y, 50.0, 1e-9);
    TFPoint right = PtXMat({8.0, -3.0, 0.0}, v.GetViewMatrix());
    EXPECT_NEAR(right.X - centre.X, c.scale, 1e-12);
    EXPECT_NE(v.GetHandle(), 0u);
    // The paper box spans the paper width around the centre: 100 ± 20.
    EXPECT_EQ(v.GetPaperBox().Left(), 80.0);
    EXPECT_EQ(v.GetPaperBox().Right(), 120.0);
    // With no boundary set, the clip box is the paper box.
    EXPECT_EQ(v.GetClipBox(), v.GetPaperBox());
  }
}

TEST(Viewport, ViewTargetAndTwistMoveTheView) {
  TsgDXFConverter conv;
  TsgDXFViewport v;
  v.SetPSpaceHeight(10.0);
  v.SetViewHeight(10.0);
  v.SetViewTarget({5.0, 5.0, 0.0});
  v.SetViewTwistAngle(90.0f);
  v.SetViewDirection({0.0, 0.0, 0.0});  // a zero direction looks down Z
  v.Loaded(&conv);
  // Loaded stores the zero direction as cnstExtrusion.
  EXPECT_EQ(v.GetViewDirection(), cnstExtrusion);
  // The target lands on the paper centre (0, 0); one unit along X turns to Y.
  TFPoint t = PtXMat({5.0, 5.0, 0.0}, v.GetViewMatrix());
  EXPECT_NEAR(t.X, 0.0, 1e-9);
  EXPECT_NEAR(t.Y, 0.0, 1e-9);
  TFPoint x = PtXMat({6.0, 5.0, 0.0}, v.GetViewMatrix());
  EXPECT_NEAR(x.X, 0.0, 1e-9);
  EXPECT_NEAR(x.Y, 1.0, 1e-9);
}

TEST(Viewport, DrawModelAndBox) {
  struct Case {
    std::uint32_t flags;
    std::int32_t status, kind, number;
    bool draw_model, has_box;
  };
  const Case cases[] = {
      {0, 1, 1, -1, false, false},  // new: kind 1 with no number shows the paper
      {0, 1, 1, 1, true, true},
      {0, 1, 0, -1, true, true},
      {0, 0, 1, 2, false, true},    // off: no model, but its box counts
      {TsgDXFViewport::kViewportOff, 1, 1, 2, false, false},
  };
  for (const auto& c : cases) {
    TsgDXFViewport v;
    v.SetStatusFlags(c.flags);
    v.SetStatus(c.status);
    v.SetKindWord(c.kind);
    v.SetViewportNumber(c.number);
    v.SetPSpaceWidth(2.0);
    v.SetPSpaceHeight(2.0);
    v.Loaded(nullptr);
    // Status, kind word and number together decide whether the model is drawn, and kViewportOff in
    // the flags leaves neither the model nor a box.
    EXPECT_EQ(v.GetDrawModel(), c.draw_model) << c.status << c.kind << c.number;
    EXPECT_EQ(!IsBadRect(v.GetBox()), c.has_box) << c.status << c.kind << c.number;
  }
}

TEST(Viewport, BoundaryIsResolvedByHandle) {
  TsgDXFConverter conv;
  TsgDXFBlock* space = conv.FEntities();
  ASSERT_NE(space, nullptr);
  auto* line = new TsgDXFLine();
  line->SetHandle(0x2A);
  ASSERT_TRUE(space->AddEntity(line));

  // Without an owner block the space is searched every time and nothing is kept.
  TsgDXFViewport loose;
  loose.SetBoundaryHandle(0x2A);
  EXPECT_EQ(loose.GetBoundary(&conv), line);
  // The handle stays set, so each call searches the space again.
  EXPECT_EQ(loose.GetBoundaryHandle(), 0x2Au);
  EXPECT_EQ(loose.GetBoundary(nullptr), nullptr);

  // With an owner block the boundary is stored once found.
  TsgDXFBlock block;
  auto* own = new TsgDXFLine();
  own->SetHandle(0x2B);
  ASSERT_TRUE(block.AddEntity(own));
  TsgDXFViewport owned;
  owned.SetOwnerBlock(&block);
  owned.SetBoundaryHandle(0x2B);
  EXPECT_EQ(owned.GetBoundary(&conv), own);
  // Once found through the owner block, the handle is cleared and the pointer is kept, so even a
  // null converter returns it.
  EXPECT_EQ(owned.GetBoundaryHandle(), 0u);
  EXPECT_EQ(owned.GetBoundary(nullptr), own);

  TsgDXFViewport missing;
  missing.SetOwnerBlock(&block);
  missing.SetBoundaryHandle(0x99);
  // A handle that is not in the owner block yields no boundary.
  EXPECT_EQ(missing.GetBoundary(&conv), nullptr);

  TsgDXFViewport none;
  none.SetBoundary(nullptr);  // no boundary: still rectangular
  EXPECT_EQ(none.GetStatusFlags(), 0u);
  TsgDXFViewport set;
  set.SetBoundary(line);
  // Setting a boundary turns on kNonRectClipping.
  EXPECT_EQ(set.GetStatusFlags() & TsgDXFViewport::kNonRectClipping, TsgDXFViewport::kNonRectClipping);
}

TEST(Viewport, AssignCopiesTheViewAndFrozenLayers) {
  TsgDXFViewport a;
  a.SetPSpaceCenter({1, 2, 0});
  a.SetPSpaceHeight(3);
  a.SetViewHeight(6);
  a.SetViewportNumber(4);
  a.FrozenLayers() = {5, 6};
  a.SetViewTwistAngle(30);
  // After the offset, the copy's model centre is (1, 2, 0); the Z part of the offset does not
  // reach it.
  a.Offset({1.0, 2.0, 9.0});
  TsgDXFViewport b;
  b.AssignEntity(&a);
  EXPECT_EQ(b.GetPSpaceCenter(), a.GetPSpaceCenter());
  // The scale follows from the copied heights: 3 / 6 = 0.5.
  EXPECT_DOUBLE_EQ(b.GetScale(), 0.5);
  EXPECT_EQ(b.GetViewportNumber(), 4);
  EXPECT_EQ(b.FrozenLayers(), (std::vector<std::uint64_t>{5, 6}));
  EXPECT_EQ(b.GetMSpaceCenter(), (TFPoint{1.0, 2.0, 0.0}));
  EXPECT_FLOAT_EQ(b.GetViewTwistAngle(), 30.0f);
}

TEST(Viewport, ShowsTheModelOnceAndRestoresTheConverter) {
  TsgDXFConverter conv;
  auto* line = new TsgDXFLine();
  ASSERT_TRUE(conv.FEntities()->AddEntity(line));
  // A viewport inside the model layout: met again while it draws, it is not drawn again.
  auto* inner = new TsgDXFViewport();
  inner->SetKindWord(0);
  inner->SetPSpaceWidth(10.0);
  inner->SetPSpaceHeight(10.0);
  ASSERT_TRUE(conv.FEntities()->AddEntity(inner));
  EXPECT_EQ(inner->GetOwnerBlock(), conv.FEntities());
  inner->SetViewportNumber(2);  // number 1 would be the paper's own viewport
  inner->Loaded(&conv);
  auto* layer = conv.LayerByName("HIDDEN");
  ASSERT_NE(layer, nullptr);
  // Freezing HIDDEN in this viewport must mark that layer while the model is drawn.
  inner->FrozenLayers().push_back(layer->GetHandle());

  TsgCADIterate rec;
  // An iterate record is set so the test can check afterwards that its matrix was restored.
  conv.SetIterateRecord(&rec);
  std::vector<TsgDXFEntity*> seen;
  bool frozen_marked = false;
  bool clipped = false;
  TsgInvokeProcs procs;
  procs.entity = [&](TsgDXFEntity* e) {
    seen.push_back(e);
    if (e == line) {
      frozen_marked = layer->GetState1() != 0;
      clipped = conv.GetClipFlag() != 0;
    }
    return 1;
  };
  int finished = 0;
  procs.finish = [&](TsgDXFEntity*) { ++finished; };
  inner->Invoke(&conv, procs);

  // The viewport itself, then the model: the line and the viewport (handed on, not drawn again).
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], inner);
  EXPECT_NE(std::find(seen.begin(), seen.end(), line), seen.end());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), inner), 1);
  // finish is called once, for the viewport itself.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(frozen_marked);
  EXPECT_TRUE(clipped);
  // Everything is put back.
  EXPECT_EQ(layer->GetState1(), 0);
  EXPECT_EQ(conv.GetClipFlag(), 0);
  EXPECT_EQ(conv.GetClipRect(), BadRect);
  EXPECT_EQ(rec.Matrix, TFMatrix{});
  EXPECT_FALSE(inner->IsDrawing());
  conv.SetIterateRecord(nullptr);
}

TEST(ViewRecord, ZeroDirectionIsStoredAsZ) {
  TsgDXFVport v;
  v.SetViewDirection({0.0, 0.0, 0.0});
  EXPECT_EQ(v.GetViewDirection(), cnstExtrusion);
  v.SetViewDirection({1.0, 0.0, 0.0});
  EXPECT_EQ(v.GetViewDirection(), (TFPoint{1.0, 0.0, 0.0}));
  TsgDXFConverter conv;
  // Loaded gives the view record a handle from the drawing.
  v.Loaded(&conv);
  EXPECT_NE(v.GetHandle(), 0u);
}

}  // namespace
}  // namespace quorvi

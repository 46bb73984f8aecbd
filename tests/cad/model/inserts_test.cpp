/*
 * Tests block inserts and multi-inserts. The Drawing fixture builds a converter with a block "B"
 * holding one point, and it adds inserts that are announced with Loads. Tests check the insert
 * matrix, box, layer and attributes. They also walk the drawing with Iterate through nested,
 * cyclic, pending and layered inserts, check copying, and check MInsert limits and cell placement.
 */
#include "cad/model/inserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/tables.h"

namespace quorvi {
namespace {

// Compares coordinate by coordinate within eps, since matrix products carry rounding.
void ExpectNear(const TFPoint& a, const TFPoint& b, double eps = 1e-9) {
  EXPECT_NEAR(a.X, b.X, eps);
  EXPECT_NEAR(a.Y, b.Y, eps);
  EXPECT_NEAR(a.Z, b.Z, eps);
}

// A drawing with a block "B" holding one point at `at`.
struct Drawing {
  TsgDXFConverter conv;
  TsgDXFBlock* block = nullptr;

  explicit Drawing(const TFPoint& at = {0, 0, 0}) {
    conv.InitializeSections();
    block = new TsgDXFBlock();
    block->SetName("B");
    auto* p = new TsgDXFPoint();
    p->SetPoint(at);
    block->AddEntity(p);
    conv.GetSection(csBlocks)->AddEntity(block);
    conv.Loads(p);
  }
  // An insert of the block added to model space and announced.
  TsgDXFInsert* AddInsert(TsgDXFInsert* ins) {
    ins->SetBlock(block);
    conv.FEntities()->AddEntity(ins);
    conv.Loads(ins);
    return ins;
  }
};

// Worked: block point (2,0,0) less offset (1,0,0) is (1,0,0). Scale 2 makes it (2,0,0), turning
// 90° makes it (0,2,0), and moving to the insert point gives (10,2,0).
TEST(Insert, MatrixExample) {
  TsgDXFBlock block;
  block.SetOffset({1, 0, 0});
  TsgDXFInsert ins;
  ins.SetBlock(&block);
  ins.SetScaleField({2, 2, 1});
  ins.SetAngleField(90.0f);
  ins.SetPoint({10, 0, 0});
  ins.CalculateMatrix();
  ExpectNear(PtXMat({2, 0, 0}, ins.GetMatrix()), {10, 2, 0});
}

// With extrusion (0,0,-1) the insert point is in object coordinates, so block point (1,0,0) lands
// at (6,0,0) there, which is (-6,0,0) in world.
TEST(Insert, ExtrusionMirrorsTheBlock) {
  TsgDXFBlock block;
  TsgDXFInsert ins;
  ins.SetBlock(&block);
  ins.SetExtrusion({0, 0, -1});
  ins.SetPoint({5, 0, 0});  // in object coordinates: world X is mirrored
  ins.CalculateMatrix();
  ExpectNear(PtXMat({1, 0, 0}, ins.GetMatrix()), {-6, 0, 0});
}

TEST(Insert, LoadedComputesBoxAndLayer) {
  Drawing d({1, 1, 0});
  auto* ins = d.AddInsert(new TsgDXFInsert());
  ins->SetPoint({10, 20, 0});
  // Announced again so the box follows the new point: block point (1,1,0) plus (10,20,0) gives
  // corner (11,21,0).
  d.conv.Loads(ins);
  // Announcing gave the insert a handle and the layer "0".
  EXPECT_NE(ins->GetHandle(), 0u);
  ASSERT_NE(ins->GetLayer(), nullptr);
  EXPECT_EQ(ins->GetLayer()->GetName(), "0");
  ExpectNear(ins->GetBox().TopLeft, {11, 21, 0});
  // EntName appends the block's name once a block is set.
  EXPECT_EQ(ins->EntName(), "INSERT B");
  TsgDXFInsert bare;
  EXPECT_EQ(bare.EntName(), "INSERT");
}

TEST(Insert, EmptyBlockWithoutAttributesIsNotShown) {
  TsgDXFConverter conv;
  TsgDXFBlock block;
  TsgDXFInsert ins;
  ins.SetBlock(&block);
  // An empty block with no attributes fails CheckBlock, and after Loaded the box is still bad.
  EXPECT_FALSE(ins.CheckBlock(&conv));
  ins.Loaded(&conv);
  EXPECT_TRUE(IsBadRect(ins.GetBox()));
}

TEST(Insert, ZeroExtrusionIsStoredAsDefault) {
  TsgDXFInsert ins;
  // A zero extrusion is stored as (0,0,1); any other vector is kept as given.
  ins.SetExtrusion({0, 0, 0});
  EXPECT_EQ(ins.GetExtrusion(), (TFPoint{0, 0, 1}));
  ins.SetExtrusion({0, 1, 0});
  EXPECT_EQ(ins.GetExtrusion(), (TFPoint{0, 1, 0}));
}

TEST(Insert, AcceptsOnlyAttributes) {
  TsgDXFInsert ins;
  TsgDXFPoint p;
  // A point is refused, so the stack object is never taken; an attribute becomes entity 0.
  EXPECT_FALSE(ins.AddEntity(&p));
  auto* a = new TsgDXFAttrib();
  EXPECT_TRUE(ins.AddEntity(a));
  EXPECT_EQ(ins.GetCount(), 1);
  EXPECT_EQ(ins.GetEntity(0), a);
}

TEST(Insert, AttributesFollowPointAngleAndScale) {
  TsgDXFInsert ins;
  auto* a = new TsgDXFAttrib();
  a->SetPoint({11, 0, 0});
  a->SetHeight(2.0);
  ins.AddEntity(a);
  ins.SetPoint({10, 0, 0});  // from the origin: the attribute moves by (10, 0, 0)
  ExpectNear(a->GetPoint(), {21, 0, 0});
  ins.SetPoint({0, 0, 0});
  ins.SetAngle(90.0f);
  // Turning 90° about the origin carries (11,0,0) to (0,11,0) and gives the attribute the same
  // rotation.
  ExpectNear(a->GetPoint(), {0, 11, 0}, 1e-6);
  EXPECT_FLOAT_EQ(a->GetRotation(), 90.0f);
  ins.SetScale({2, 3, 1});
  // From scale (1,1,1) to (2,3,1): height 2 × 3 = 6, and Y 11 × 3 = 33.
  EXPECT_DOUBLE_EQ(a->GetHeight(), 6.0);
  ExpectNear(a->GetPoint(), {0, 33, 0}, 1e-5);
  // An old factor of 0 gives no ratio: the attribute stays as it is.
  ins.SetScaleField({0, 3, 1});
  ins.SetScale({4, 3, 1});
  EXPECT_DOUBLE_EQ(a->GetHeight(), 6.0);
  EXPECT_EQ(ins.GetScale(), (TFPoint{4, 3, 1}));
}

TEST(Insert, InvokeHandsOverBlockEntitiesUnderTheMatrix) {
  Drawing d({1, 0, 0});
  auto* ins = d.AddInsert(new TsgDXFInsert());
  ins->SetPoint({10, 0, 0});
  d.conv.Loads(ins);
  TsgCADIterate record;
  std::vector<TFPoint> seen;
  // record.Matrix holds the matrix of the insert being walked, so block point (1,0,0) is seen at
  // (11,0,0).
  d.conv.Iterate(&record, TsgInvokeProcs{[&](TsgDXFEntity* e) {
                                           if (auto* p = As<TsgDXFPoint>(e))
                                             seen.push_back(PtXMat(p->GetPoint(), record.Matrix));
                                           return 1;  // enter inserts
                                         },
                                         {}});
  ASSERT_EQ(seen.size(), 1u);
  ExpectNear(seen[0], {11, 0, 0});
  // The iteration context is restored afterwards.
  EXPECT_EQ(record.Insert, nullptr);
  EXPECT_EQ(ins->GetOwnerInsert(), nullptr);
}

TEST(Insert, BlockThatReachesItselfIsNotFollowedAgain) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  auto* a = new TsgDXFBlock();
  a->SetName("A");
  auto* b = new TsgDXFBlock();
  b->SetName("B");
  conv.GetSection(csBlocks)->AddEntity(a);
  conv.GetSection(csBlocks)->AddEntity(b);
  auto* pa = new TsgDXFPoint();
  a->AddEntity(pa);
  auto* aToB = new TsgDXFInsert();
  aToB->SetBlock(b);
  a->AddEntity(aToB);
  auto* bToA = new TsgDXFInsert();
  bToA->SetBlock(a);
  b->AddEntity(bToA);
  auto* top = new TsgDXFInsert();
  top->SetBlock(a);
  conv.FEntities()->AddEntity(top);
  for (TsgDXFEntity* e : {static_cast<TsgDXFEntity*>(pa), static_cast<TsgDXFEntity*>(aToB),
                          static_cast<TsgDXFEntity*>(bToA), static_cast<TsgDXFEntity*>(top)})
    conv.Loads(e);
  // A→B→A: A's point counts once; B→A is met as an entity but not entered.
  int points = 0, inserts = 0;
  TsgCADIterate record;
  conv.Iterate(&record, TsgInvokeProcs{[&](TsgDXFEntity* e) {
                                         if (IsA<TsgDXFPoint>(e)) ++points;
                                         if (IsA<TsgDXFInsert>(e)) ++inserts;
                                         return 1;
                                       },
                                       {}});
  EXPECT_EQ(points, 1);   // A's point, once
  EXPECT_EQ(inserts, 3);  // top, A→B, B→A (not entered)
}

TEST(Insert, InsertReadBeforeItsBlockIsResolvedWhenItsOwnerIsAnnounced) {
  // A block "OUTER" holds an insert of "INNER", which the file gives only later: the insert
  // keeps the name pending with a resolving converter.
  TsgDXFConverter conv;
  conv.InitializeSections();
  auto* outer = new TsgDXFBlock();
  outer->SetName("OUTER");
  conv.GetSection(csBlocks)->AddEntity(outer);
  auto* pending = new TsgDXFInsert();
  pending->SetPoint({100, 0, 0});
  // No INNER exists yet, so FindBlock returns null and the insert keeps the name as pending.
  EXPECT_EQ(pending->FindBlock(&conv, "INNER"), nullptr);
  EXPECT_EQ(pending->GetPendingBlockName(), "INNER");
  pending->SetResolvingConverter(&conv);
  outer->AddEntity(pending);

  // Still missing: the outer block stays unresolved and refuses nothing yet.
  outer->Loaded(&conv);
  EXPECT_EQ(outer->GetUnresolvedIndex(), 0);
  EXPECT_FALSE(outer->GetLoadedFlag());
  EXPECT_TRUE(IsBadRect(outer->GetBox()));

  auto* inner = new TsgDXFBlock();
  // Named in lower case, yet the pending "INNER" still resolves to it, so the lookup ignores case.
  inner->SetName("inner");
  auto* p = new TsgDXFPoint();
  p->SetPoint({1, 2, 0});
  inner->AddEntity(p);
  conv.GetSection(csBlocks)->AddEntity(inner);
  conv.Loads(p);

  outer->Loaded(&conv);
  EXPECT_EQ(pending->GetBlock(), inner);
  EXPECT_TRUE(pending->GetPendingBlockName().empty());
  EXPECT_EQ(pending->GetResolvingConverter(), nullptr);
  // With the pending insert resolved, the index is -1 and the block counts as loaded.
  EXPECT_EQ(outer->GetUnresolvedIndex(), -1);
  EXPECT_TRUE(outer->GetLoadedFlag());
  // The box is the pending insert's point (100,0,0) plus INNER's point (1,2,0).
  ExpectNear(outer->GetBox().TopLeft, {101, 2, 0});
}

TEST(Insert, PendingInsertOfItsOwnBlockEndsResolving) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  auto* self = new TsgDXFBlock();
  self->SetName("SELF");
  conv.GetSection(csBlocks)->AddEntity(self);
  auto* p = new TsgDXFPoint();
  self->AddEntity(p);
  conv.Loads(p);
  auto* loop = new TsgDXFInsert();
  loop->SetPendingBlockName("SELF");
  loop->SetResolvingConverter(&conv);
  self->AddEntity(loop);
  self->Loaded(&conv);  // must end
  EXPECT_EQ(loop->GetBlock(), self);
  EXPECT_EQ(loop->GetResolvingConverter(), nullptr);
  EXPECT_TRUE(self->GetLoadedFlag());
  int points = 0;
  TsgCADIterate record;
  auto* top = new TsgDXFInsert();
  top->SetBlock(self);
  conv.FEntities()->AddEntity(top);
  conv.Loads(top);
  // A block that reaches itself is not entered again, so its point counts once.
  conv.Iterate(&record, TsgInvokeProcs{[&](TsgDXFEntity* e) { return IsA<TsgDXFPoint>(e) ? ++points, 1 : 1; }, {}});
  EXPECT_EQ(points, 1);
}

TEST(Insert, RealLayerFollowsTheEnclosingInsertsOnlyDuringTheWalk) {
  // WALLS: top insert of OUTER; OUTER holds an insert of INNER on layer "0"; INNER a point.
  TsgDXFConverter conv;
  conv.InitializeSections();
  TsgDXFLayer* zero = conv.LayerByName("0");
  TsgDXFLayer* walls = conv.LayerByName("WALLS");
  TsgDXFLayer* doors = conv.LayerByName("DOORS");
  auto* inner = new TsgDXFBlock();
  inner->SetName("INNER");
  auto* p = new TsgDXFPoint();
  inner->AddEntity(p);
  auto* outer = new TsgDXFBlock();
  outer->SetName("OUTER");
  auto* nested = new TsgDXFInsert();
  nested->SetBlock(inner);
  nested->SetLayer(zero);
  outer->AddEntity(nested);
  auto* own = new TsgDXFInsert();  // on a layer of its own: its own layer wins
  own->SetBlock(inner);
  own->SetLayer(doors);
  outer->AddEntity(own);
  conv.GetSection(csBlocks)->AddEntity(inner);
  conv.GetSection(csBlocks)->AddEntity(outer);
  auto* top = new TsgDXFInsert();
  top->SetBlock(outer);
  top->SetLayer(walls);
  conv.FEntities()->AddEntity(top);
  for (TsgDXFEntity* e : std::initializer_list<TsgDXFEntity*>{p, nested, own, top}) conv.Loads(e);

  std::vector<std::string> seen;
  TsgCADIterate record;
  conv.Iterate(&record, TsgInvokeProcs{[&](TsgDXFEntity* e) {
                                         // record.Insert is the insert the walk is inside;
                                         // RealLayer gives an insert on "0" the layer of the
                                         // insert that encloses it.
                                         if (IsA<TsgDXFPoint>(e) && record.Insert != nullptr)
                                           seen.push_back(record.Insert->RealLayer()->GetName());
                                         return 1;
                                       },
                                       {}});
  // nested, on "0", takes WALLS from top; own keeps DOORS.
  EXPECT_EQ(seen, (std::vector<std::string>{"WALLS", "DOORS"}));
  // Outside the walk an insert on layer "0" has no enclosing insert to take a layer from.
  EXPECT_EQ(nested->GetOwnerInsert(), nullptr);
  EXPECT_EQ(nested->RealLayer(), zero);
  // Freeing the top insert leaves nothing that points at it.
  ASSERT_TRUE(conv.DeleteEntity(top, true));
  EXPECT_EQ(nested->RealLayer(), zero);
  TsgDXFInsert bare;
  EXPECT_EQ(bare.RealLayer(), nullptr);
}

TEST(Insert, AssignRecreatesAttributes) {
  TsgDXFBlock block;
  TsgDXFInsert src;
  src.SetBlock(&block);
  src.SetAngleField(30.0f);
  src.SetColor(IntToColor(1));
  auto* a = new TsgDXFAttrib();
  a->SetTag("TAG");
  src.AddEntity(a);
  TsgDXFInsert copy;
  copy.AssignEntity(&src);
  ASSERT_EQ(copy.GetCount(), 1);
  // The attribute is a new object of exactly TsgDXFAttrib with the same tag; block, angle and
  // color carry over.
  EXPECT_NE(copy.GetEntity(0), a);
  EXPECT_TRUE(IsExactly<TsgDXFAttrib>(copy.GetEntity(0)));
  EXPECT_EQ(As<TsgDXFAttrib>(copy.GetEntity(0))->GetTag(), "TAG");
  EXPECT_EQ(copy.GetBlock(), &block);
  EXPECT_FLOAT_EQ(copy.GetAngle(), 30.0f);
  EXPECT_EQ(copy.GetColor(), IntToColor(1));
}

TEST(MInsert, ColumnAndRowLimits) {
  TsgCADMInsert m;
  // 0, -1 and 70000 are refused for both counts and the default 1 stays; 65535 is taken.
  for (int bad : {0, -1, 70000}) {
    m.SetNumCols(bad);
    m.SetNumRows(bad);
  }
  EXPECT_EQ(m.GetNumCols(), 1);
  EXPECT_EQ(m.GetNumRows(), 1);
  m.SetNumCols(65535);
  EXPECT_EQ(m.GetNumCols(), 65535);
}

// Collects the world position of every point the walk reaches, through the matrices of the inserts
// around it.
std::vector<TFPoint> ShownPoints(TsgDXFConverter& conv) {
  std::vector<TFPoint> seen;
  TsgCADIterate record;
  conv.Iterate(&record, TsgInvokeProcs{[&](TsgDXFEntity* e) {
                                         if (auto* p = As<TsgDXFPoint>(e))
                                           seen.push_back(PtXMat(p->GetPoint(), record.Matrix));
                                         return 1;
                                       },
                                       {}});
  return seen;
}

TEST(MInsert, ShowsEveryCellAndRestoresThePoint) {
  Drawing d;
  auto* m = new TsgCADMInsert();
  m->SetNumCols(2);
  m->SetColSpacing(5.0);
  // AddInsert announces the insert before its point is set, so it is announced again after
  // SetPoint.
  d.AddInsert(m);
  m->SetPoint({3, 0, 0});
  d.conv.Loads(m);
  const auto seen = ShownPoints(d.conv);
  // Two columns 5 apart from (3,0,0) show the block point at 3 and 8.
  ASSERT_EQ(seen.size(), 2u);
  ExpectNear(seen[0], {3, 0, 0});
  ExpectNear(seen[1], {8, 0, 0});
  // After the walk the insert's point and matrix are back on the first cell, while the box reaches
  // the last.
  EXPECT_EQ(m->GetPoint(), (TFPoint{3, 0, 0}));
  ExpectNear(PtXMat({0, 0, 0}, m->GetMatrix()), {3, 0, 0});
  EXPECT_EQ(m->GetBox().Right(), 8.0);
}

TEST(MInsert, SpacingsRunAlongTheInsertsAngle) {
  Drawing d;
  auto* m = new TsgCADMInsert();
  m->SetNumCols(2);
  m->SetNumRows(2);
  m->SetColSpacing(5.0);
  m->SetRowSpacing(2.0);
  m->SetAngleField(90.0f);
  d.AddInsert(m);
  const auto seen = ShownPoints(d.conv);
  ASSERT_EQ(seen.size(), 4u);
  ExpectNear(seen[0], {0, 0, 0}, 1e-9);
  ExpectNear(seen[1], {0, 5, 0}, 1e-9);   // next column: along the turned X axis
  ExpectNear(seen[2], {-2, 0, 0}, 1e-9);  // next row: along the turned Y axis
  ExpectNear(seen[3], {-2, 5, 0}, 1e-9);
  // The box covers all four cells: left -2 from the second row, top 5 from the second column.
  const TFRect box = m->GetBox();
  EXPECT_NEAR(box.Left(), -2.0, 1e-9);
  EXPECT_NEAR(box.Top(), 5.0, 1e-9);
}

}  // namespace
}  // namespace quorvi

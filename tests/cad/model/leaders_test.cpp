/*
 * Checks how leaders turn their vertices into a drawn path and an arrow once announced to a
 * converter. The arrow angle comes from the first vertex and the next distinct one. The arrow is
 * an insert of a shared standard block, sized by the dimension style, and hidden when it does not
 * fit the first segment. A spline path gets its knots built once, copies take the arrow settings
 * but get a new arrow insert, and Invoke hands over the curve and then each entity of the arrow
 * block.
 */
#include "cad/model/leaders.h"

#include <gtest/gtest.h>

#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"

namespace quorvi {
namespace {

// Adds a leader with the given vertices to the model space block, which then owns it; the leader
// is not yet announced.
TsgDXFLeader* AddLeader(TsgDXFConverter& conv, std::initializer_list<TFPoint> vertices) {
  auto* l = new TsgDXFLeader();
  for (const TFPoint& p : vertices) l->AddControlPoint(p);
  EXPECT_TRUE(conv.FEntities()->AddEntity(l));
  return l;
}

TEST(Leader, SingleVertexIsAPlainSpline) {
  TsgDXFConverter conv;
  TsgDXFLeader* l = AddLeader(conv, {{1, 2, 0}});
  // Path type 1 is the spline path; with a single vertex it gets no knots and no arrow block, and
  // no arrow block is added to the drawing.
  l->SetPathType(1);
  l->Loaded(&conv);
  EXPECT_EQ(l->GetEntType(), ceLeader);
  EXPECT_EQ(l->KnotCount(), 0);
  EXPECT_EQ(l->GetArrowInsert()->GetBlock(), nullptr);
  EXPECT_EQ(conv.BlockByName("_CLOSEDFILLED"), nullptr);
  EXPECT_NE(l->GetDimStyle(), nullptr);  // STANDARD
  EXPECT_NE(l->GetHandle(), 0u);
}

TEST(Leader, ArrowFromTheFirstVertexFarEnoughAway) {
  TsgDXFConverter conv;
  // The first two vertices coincide: the direction comes from the third, straight up from it.
  TsgDXFLeader* l = AddLeader(conv, {{10, 10, 0}, {10, 10, 0}, {10, 0, 0}, {20, 0, 0}});
  l->Loaded(&conv);
  // The direction runs from (10, 0) up to (10, 10), which is 90 degrees.
  EXPECT_NEAR(l->GetArrowAngle(), 90.0, 1e-5);
  EXPECT_EQ(l->GetFirstPoint(), (TFPoint{10, 10, 0}));
  EXPECT_EQ(l->GetLastPoint(), (TFPoint{20, 0, 0}));

  // The style's size (0.18) and scale (1) were taken; the arrow is the standard block.
  EXPECT_FLOAT_EQ(l->GetArrowSize(), 0.18f);
  EXPECT_FLOAT_EQ(l->GetDimScaleOverall(), 1.0f);
  TsgDXFInsert* arrow = l->GetArrowInsert();
  ASSERT_NE(arrow->GetBlock(), nullptr);
  EXPECT_EQ(arrow->GetBlock(), conv.BlockByName("_CLOSEDFILLED"));
  EXPECT_GT(arrow->GetBlock()->GetCount(), 0);
  EXPECT_TRUE(arrow->GetVisibility());
  EXPECT_EQ(arrow->GetPoint(), (TFPoint{10, 10, 0}));
  EXPECT_NEAR(arrow->GetAngle(), 90.0, 1e-5);
  // The insert's X scale is the arrow size 0.18 times the overall scale 1.
  EXPECT_NEAR(arrow->GetScale().X, 0.18, 1e-6);

  // Pointing down at (10, 10), the arrow's body lies below the tip, inside the leader's box.
  const TFRect box = l->GetBox();
  EXPECT_NEAR(box.Top(), 10.0, 1e-6);
  // The box reaches at least 0.18 / 6 = 0.03 to the left of the tip's X.
  EXPECT_LE(box.Left(), 10.0 - 0.18 / 6 + 1e-6);

  // A second leader reuses the block made by the first.
  TsgDXFLeader* other = AddLeader(conv, {{0, 0, 0}, {-5, 0, 0}});
  other->Loaded(&conv);
  EXPECT_EQ(other->GetArrowInsert()->GetBlock(), arrow->GetBlock());
  // From (−5, 0) to the tip at (0, 0) points along +X, which is 0 degrees.
  EXPECT_NEAR(other->GetArrowAngle(), 0.0, 1e-6);
  // Pointing from below: the angle is negative.
  TsgDXFLeader* up = AddLeader(conv, {{0, 0, 0}, {0, 5, 0}});
  up->Loaded(&conv);
  EXPECT_NEAR(up->GetArrowAngle(), -90.0, 1e-5);
}

TEST(Leader, ArrowTooLargeForTheFirstSegmentIsHidden) {
  TsgDXFConverter conv;
  struct Case {
    double size;
    double length;
    bool visible;
  };
  // The arrow shows only when the first segment is at least twice the arrow size: a length of 2
  // fits size 1, while 1.99 does not.
  for (const Case& c : {Case{1.0, 2.0, true}, Case{1.0, 1.99, false}, Case{0.5, 10.0, true}}) {
    TsgDXFLeader* l = AddLeader(conv, {{0, 0, 0}, {c.length, 0, 0}});
    l->SetArrowSize(c.size);
    l->Loaded(&conv);
    EXPECT_EQ(l->GetArrowInsert()->GetVisibility(), c.visible) << c.size << " " << c.length;
  }
}

TEST(Leader, ArrowKindsAndCopies) {
  TsgDXFLeader l;
  l.SetArrowType(25);
  // 25 is out of range and reads back as 0.
  EXPECT_EQ(l.GetArrowType(), 0);
  l.SetArrowType(3);
  EXPECT_EQ(l.GetArrowType(), 3);
  l.SetDimScaleOverall(0.0);
  l.SetArrowSize(2.5);
  // An overall scale of 0 is kept as 1.
  EXPECT_FLOAT_EQ(l.GetDimScaleOverall(), 1.0f);
  l.SetPathType(1);
  l.SetColor(0x0000FF);
  // Color and visibility are passed on to the arrow insert.
  EXPECT_EQ(l.GetArrowInsert()->GetColor(), 0x0000FFu);
  l.SetVisibility(false);
  EXPECT_FALSE(l.GetArrowInsert()->GetVisibility());

  TsgDXFLeader copy;
  copy.AssignEntity(&l);
  EXPECT_EQ(copy.GetArrowType(), 3);
  EXPECT_FLOAT_EQ(copy.GetArrowSize(), 2.5f);
  EXPECT_EQ(copy.GetPathType(), 1);
  // The copy gets its own arrow insert rather than sharing l's.
  EXPECT_NE(copy.GetArrowInsert(), l.GetArrowInsert());
}

TEST(Leader, SplinePathKnotsAreMadeOnceWhateverTheAnnouncements) {
  TsgDXFConverter conv;
  TsgDXFLeader* l = AddLeader(conv, {{0, 0, 0}, {3, 4, 0}, {6, 0, 0}, {6, 2, 0}});
  l->SetPathType(1);
  l->Loaded(&conv);
  // Chord lengths of 5, 5 and 2 give running parameters 0, 5, 10 and 12; with four vertices there
  // are eight knots.
  ASSERT_EQ(l->KnotCount(), 8);  // 0, 0, 5, 10, 12, then 12 three more times
  EXPECT_EQ(l->GetKnot(2), 5.0);
  EXPECT_EQ(l->GetKnot(4), 12.0);
  EXPECT_EQ(l->GetKnot(7), 12.0);
  const int points = l->PointCount();
  EXPECT_GT(points, 4);
  // A second announcement leaves the knots and the point count unchanged.
  l->Loaded(&conv);
  EXPECT_EQ(l->KnotCount(), 8);
  EXPECT_EQ(l->PointCount(), points);

  // Straight segments: the vertices themselves.
  TsgDXFLeader* straight = AddLeader(conv, {{0, 0, 0}, {3, 4, 0}, {6, 0, 0}});
  straight->Loaded(&conv);
  // Without a spline, the path is the three vertices themselves and there are no knots.
  EXPECT_EQ(straight->KnotCount(), 0);
  EXPECT_EQ(straight->PointCount(), 3);
}

TEST(Leader, InvokeHandsOverTheCurveThenTheArrowBlockEntities) {
  TsgDXFConverter conv;
  TsgDXFLeader* l = AddLeader(conv, {{0, 0, 0}, {10, 0, 0}});
  l->Loaded(&conv);
  std::vector<TsgDXFEntity*> seen;
  TsgInvokeProcs procs;
  procs.entity = [&](TsgDXFEntity* e) {
    seen.push_back(e);
    return 0;
  };
  l->Invoke(&conv, procs);
  const auto& arrowParts = l->GetArrowInsert()->GetBlock()->Children();
  // The leader comes first, followed by each entity of the arrow block in order.
  ASSERT_EQ(seen.size(), 1 + arrowParts.size());
  EXPECT_EQ(seen[0], l);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], arrowParts[i - 1]);
  // Entering the arrow insert is undone afterwards, so the nesting count returns to 0.
  EXPECT_EQ(conv.GetEnterInserts(), 0);

  // Without an arrow only the curve is handed over.
  seen.clear();
  // Arrow flag 0 takes the arrow out of Invoke.
  l->SetArrowFlag(0);
  l->Invoke(&conv, procs);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace quorvi

/*
 * Tests the multiline entity. The fixture builds a style with three elements and a line of three
 * vertices on layer ROADS. Loaded, given the converter, turns each style element into a polyline
 * inside the line's own block, with a fill polygon first when the style asks for one. Each vertex
 * carries one parameter list per element, and an element broken at a vertex yields an extra
 * polyline. The last test checks how style entries are accepted, how vertex lists are padded and
 * bounded, and that copies are deep.
 */
#include "cad/model/multilines.h"

#include <gtest/gtest.h>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/polygons.h"
#include "cad/model/polylines.h"

namespace quorvi {
namespace {

// Builds a vertex at (x, 0, 0) with direction along X and miter along Y. Each inner list becomes
// one parameter list. NewList is called only between lists, so the first list needs none, and
// Complete finishes the last one. The raw pointer is handed straight to AddEntity by the tests.
TsgMVertex* Vertex(double x, std::initializer_list<std::initializer_list<double>> lists) {
  auto* v = new TsgMVertex();
  v->SetPoint({x, 0, 0});
  v->SetDirection({1, 0, 0});
  v->SetMiter({0, 1, 0});
  bool first = true;
  for (const auto& list : lists) {
    if (!first) v->NewList();
    first = false;
    for (double p : list) v->Add(p);
  }
  v->Complete();
  return v;
}

// The entries sit at offsets 0.5, 0 and -0.5, each with its own colour, and each vertex's lists
// start with the matching offset.
struct MLineFixture {
  TsgDXFConverter conv;
  TsgMLineStyle style;
  TsgCADMLine mline;
  MLineFixture() {
    style.NewEntry(0.5, 0x0000FF, nullptr);
    style.NewEntry(0.0, 0x00FF00, nullptr);
    style.NewEntry(-0.5, 0xFF0000, nullptr);
    mline.SetLayer(conv.LayerByName("ROADS"));
    for (double x : {0.0, 4.0, 8.0}) mline.AddEntity(Vertex(x, {{0.5, 0}, {0.0, 0}, {-0.5, 0}}));
  }
};

// Keeps only the polyline children, so a fill polygon in the same block is not counted.
std::vector<TsgDXFPolyline*> Polylines(TsgDXFBlock* block) {
  std::vector<TsgDXFPolyline*> out;
  for (TsgDXFEntity* e : block->Children())
    if (auto* p = As<TsgDXFPolyline>(e)) out.push_back(p);
  return out;
}

// With no style set, Loaded draws nothing and leaves the handle at zero, yet the entity type is
// still reported.
TEST(MLine, WithoutAStyleNothingIsDrawnOrAnnounced) {
  MLineFixture f;
  f.mline.Loaded(&f.conv);
  EXPECT_EQ(f.mline.GetHandle(), 0u);
  EXPECT_EQ(f.mline.OwnBlock()->GetCount(), 0);
  EXPECT_EQ(f.mline.GetEntType(), ceMLine);
}

TEST(MLine, OnePolylinePerElementAlongTheVertices) {
  MLineFixture f;
  f.mline.SetStyle(&f.style);
  f.mline.SetLineTypeScale(2.5);
  f.mline.Loaded(&f.conv);
  // With a style, Loaded gives the line a handle.
  EXPECT_NE(f.mline.GetHandle(), 0u);
  auto lines = Polylines(f.mline.OwnBlock());
  ASSERT_EQ(lines.size(), 3u);
  // Each new polyline goes first: the last element's comes first.
  EXPECT_EQ(lines[0]->GetColor(), 0xFF0000u);
  EXPECT_EQ(lines[2]->GetColor(), 0x0000FFu);
  for (TsgDXFPolyline* p : lines) {
    EXPECT_EQ(p->VertexCount(), 3);
    EXPECT_EQ(p->GetLayer(), f.conv.LayerByName("ROADS"));
    EXPECT_EQ(p->GetLineTypeScale(), 2.5);
  }
  // The vertex at x = 4 with miter (0, 1, 0) and first parameter 0.5 gives (4, 0.5, 0) on the top
  // element's polyline.
  EXPECT_EQ(lines[2]->GetVertex(1)->GetPoint(), (TFPoint{4, 0.5, 0}));
  EXPECT_EQ(lines[0]->GetVertex(2)->GetPoint(), (TFPoint{8, -0.5, 0}));
  // The top comes from the 0.5 element and the right edge from the last vertex at x = 8.
  EXPECT_NEAR(f.mline.GetBox().Top(), 0.5, 1e-9);
  EXPECT_NEAR(f.mline.GetBox().Right(), 8.0, 1e-9);

  // Announcing again draws the same, not twice as much.
  f.mline.Loaded(&f.conv);
  EXPECT_EQ(Polylines(f.mline.OwnBlock()).size(), 3u);
}

TEST(MLine, FillComesFirstAndBreaksStartNewPolylines) {
  MLineFixture f;
  f.style.SetStyleFlags(TsgMLineStyle::kFillOn);
  f.style.SetColor(0x808080);
  // The middle element of the middle vertex is broken: drawn from 0 to 1, then from 2 to 3.
  TsgCADMLine other;
  other.SetStyle(&f.style);
  other.AddEntity(Vertex(0, {{0.5, 0}, {0.0, 0}, {-0.5, 0}}));
  other.AddEntity(Vertex(4, {{0.5, 0}, {0.0, 0, 1, 2, 3}, {-0.5, 0}}));
  other.AddEntity(Vertex(8, {{0.5, 0}, {0.0, 0}, {-0.5, 0}}));
  other.Loaded(&f.conv);
  TsgDXFBlock* block = other.OwnBlock();
  // The fill is the block's first child and takes the style colour. Its single border runs along
  // the top element from (0, 0.5) to (8, 0.5), then back along the bottom from (8, -0.5) to (0,
  // -0.5).
  auto* fill = As<TsgCADPolyPolygon>(block->GetEntity(0));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->GetColor(), 0x808080u);
  ASSERT_EQ(fill->Boundaries().size(), 1u);
  const TsgBorderPolyline& border = fill->Boundaries()[0];
  ASSERT_GE(border.size(), 6u);
  EXPECT_EQ(border[0], (TF2DPoint{0, 0.5}));
  EXPECT_EQ(border[2], (TF2DPoint{8, 0.5}));
  EXPECT_EQ(border[3], (TF2DPoint{8, -0.5}));
  EXPECT_EQ(border[5], (TF2DPoint{0, -0.5}));
  // Four polylines: the broken element gives two.
  EXPECT_EQ(Polylines(block).size(), 4u);
}

TEST(MLine, StyleAndVertexListsAndCopies) {
  TsgMLineStyle style;
  TsgMVertex notAnEntry;
  // A style takes only line entries: a vertex or a plain line is refused.
  EXPECT_FALSE(style.AddEntity(&notAnEntry));
  TsgDXFLine line;
  EXPECT_FALSE(style.AddEntity(&line));
  EXPECT_TRUE(style.AddEntity(new TsgMLineEntry()));
  style.NewEntry(1.5, 0x0000FF, nullptr);
  // After Invert the entry added second, with offset 1.5, comes first. An index past the two
  // entries yields null.
  style.Invert();
  EXPECT_EQ(style.GetEntry(0)->GetOffset(), 1.5);
  EXPECT_EQ(style.GetEntry(2), nullptr);
  TsgMLineStyle copy;
  copy.AssignEntity(&style);
  ASSERT_EQ(copy.GetCount(), 2);
  // The copy owns new entries rather than sharing the source's.
  EXPECT_NE(copy.GetEntry(0), style.GetEntry(0));
  EXPECT_EQ(copy.GetEntry(0)->GetColor(), 0x0000FFu);

  TsgMVertex v;
  v.Add(1.0);
  v.NewList();  // completes the first list to two values
  v.Add(2.0);
  v.Add(3.0);
  v.Add(4.0);
  EXPECT_EQ(v.GetCount(), 2);
  EXPECT_EQ(v.GetPCount(0), 2);
  // The padded slot reads as 0.
  EXPECT_EQ(v.GetParam(0, 1), 0.0f);
  EXPECT_EQ(v.GetPCount(1), 3);
  EXPECT_EQ(v.GetParam(1, 2), 4.0f);
  // Reading a list index that does not exist gives 0 rather than failing.
  EXPECT_EQ(v.GetParam(5, 0), 0.0f);
  v.SetParam(7, 0, 1.0);  // outside: nothing
  TsgCADMLine m;
  m.SetScaleFactor(2);
  m.SetJustify(1);
  m.AddEntity(Vertex(1, {{0, 0}}));
  EXPECT_FALSE(m.AddEntity(&line));
  m.SetPoint({5, 5, 5});
  // SetPoint has no effect on a multiline: its point stays at the origin.
  EXPECT_EQ(m.GetPoint(), (TFPoint{0, 0, 0}));
  TsgCADMLine mc;
  mc.AssignEntity(&m);
  ASSERT_EQ(mc.GetItemsCount(), 1);
  EXPECT_NE(mc.GetItem(0), m.GetItem(0));
  EXPECT_EQ(mc.GetItem(0)->GetPoint(), (TFPoint{1, 0, 0}));
  EXPECT_EQ(mc.GetScaleFactor(), 2);
  // A copied multiline's block is its own block.
  EXPECT_EQ(mc.GetBlock(), mc.OwnBlock());
}

}  // namespace
}  // namespace quorvi

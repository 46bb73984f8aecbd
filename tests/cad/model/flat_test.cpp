/*
 * Checks the packed flat entities. TsgFlatPoly gathers the points of many polylines that share
 * colour, line weight and layer into one point list with a part list of point counts. TsgFlatHatch
 * does the same for filled boundaries of one colour. Accepts is asked before Add: it allows
 * anything while the entity is empty, and after that only a matching style and only while the
 * point or part limit is not reached. The Polyline helper builds a loaded polyline on layer WALLS
 * whose vertices zig-zag between y 0 and 1.
 */
#include "cad/model/flat.h"

#include <gtest/gtest.h>

#include "cad/model/converter.h"
#include "cad/model/polygons.h"
#include "cad/model/polylines.h"

namespace quorvi {
namespace {

TsgDXFPolyline* Polyline(TsgDXFConverter& conv, int points, bool closed, TColor color = 0x0000FF,
                         double weight = 0.25) {
  auto* p = new TsgDXFPolyline();
  for (int i = 0; i < points; ++i) {
    auto* v = new TsgDXFVertex();
    v->SetPoint({static_cast<double>(i), static_cast<double>(i % 2), 0});
    p->AddEntity(v);
  }
  p->SetClosed(closed);
  p->SetColor(color);
  p->SetLineWeight(weight);
  p->SetLayer(conv.LayerByName("WALLS"));
  p->Loaded(&conv);
  return p;
}

// The open polyline adds 3 points, and the closed one adds 5 because it repeats its first point,
// so the parts are {3, 5} and the list holds 8 points. The closed polyline's points sit at indexes
// 3..7: index 4 is its second vertex (1,1), and index 7 is the repeated (0,0).
TEST(FlatPoly, PacksPolylinesOfOneColourAndWeight) {
  TsgDXFConverter conv;
  TsgFlatPoly flat;
  std::unique_ptr<TsgDXFPolyline> open(Polyline(conv, 3, false));
  std::unique_ptr<TsgDXFPolyline> closed(Polyline(conv, 4, true));
  std::unique_ptr<TsgDXFPolyline> red(Polyline(conv, 2, false, 0xFF0000));
  std::unique_ptr<TsgDXFPolyline> thick(Polyline(conv, 2, false, 0x0000FF, 0.5));
  EXPECT_TRUE(flat.Accepts(red.get()));  // anything goes while empty
  ASSERT_TRUE(flat.Accepts(open.get()));
  flat.Add(open.get());
  EXPECT_EQ(flat.GetColor(), 0x0000FFu);
  EXPECT_EQ(flat.GetLineWeight(), 0.25);
  EXPECT_EQ(flat.GetThickness(), 0.25);
  EXPECT_EQ(flat.GetLayer(), conv.LayerByName("WALLS"));
  EXPECT_FALSE(flat.Accepts(red.get()));
  EXPECT_FALSE(flat.Accepts(thick.get()));
  ASSERT_TRUE(flat.Accepts(closed.get()));
  flat.Add(closed.get());
  EXPECT_EQ(flat.PCount(), 3 + 5);  // the closed one repeats its first point
  EXPECT_EQ(flat.Parts(), (std::vector<std::int32_t>{3, 5}));
  EXPECT_EQ(flat.GetXY(7), (TFPoint{0, 0, 0}));
  EXPECT_EQ(flat.GetXY(4), (TFPoint{1, 1, 0}));
  EXPECT_EQ(flat.GetXY(8), (TFPoint{0, 0, 0}));  // outside
  // SetXY keeps X in single precision and drops Z, so 1.1 comes back as the float nearest to 1.1.
  flat.SetXY(4, {1.1, 2.5, 9});
  EXPECT_EQ(flat.GetXY(4), (TFPoint{static_cast<double>(1.1f), 2.5, 0}));
  // Right is 3, the largest X among the packed points.
  EXPECT_EQ(flat.GetBox().Right(), 3.0);
  EXPECT_EQ(flat.GetEntType(), ceFlatPoly);

  // Like the base entity, the flat entity keeps no handle, even after loading.
  flat.SetHandle(42);
  flat.Loaded(&conv);
  EXPECT_EQ(flat.GetHandle(), 0u);

  TsgFlatPoly copy;
  copy.AssignEntity(&flat);
  EXPECT_EQ(copy.PCount(), flat.PCount());
  EXPECT_EQ(copy.Parts(), flat.Parts());
  EXPECT_EQ(copy.GetLineWeight(), 0.25);
  EXPECT_EQ(copy.GetBox(), flat.GetBox());
}

// With kMaxPoints - 10 points packed, nine more are accepted, but ten are refused, and so is a
// closed nine that adds ten. The total must stay below kMaxPoints.
TEST(FlatPoly, RefusesWhatWouldReachTheCountLimit) {
  TsgDXFConverter conv;
  TsgFlatPoly flat;
  std::unique_ptr<TsgDXFPolyline> big(Polyline(conv, TsgFlatPoly::kMaxPoints - 10, false));
  flat.Add(big.get());
  std::unique_ptr<TsgDXFPolyline> nine(Polyline(conv, 9, false));
  std::unique_ptr<TsgDXFPolyline> ten(Polyline(conv, 10, false));
  std::unique_ptr<TsgDXFPolyline> closedNine(Polyline(conv, 9, true));  // appends 10
  EXPECT_TRUE(flat.Accepts(nine.get()));
  EXPECT_FALSE(flat.Accepts(ten.get()));
  EXPECT_FALSE(flat.Accepts(closedNine.get()));
}

// Each added area writes its count of non-empty boundaries, then each boundary's point count, then
// a closing entry: 2, 3, 2, 5 here, with the empty boundary skipped. The closing entry is 5, the
// area's point total.
TEST(FlatHatch, PartListCountsBoundariesAndPoints) {
  TsgFlatHatch flat;
  const std::vector<std::vector<TFPoint>> area = {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {}, {{1, 1, 0}, {2, 1, 0}}};
  ASSERT_TRUE(flat.Accepts(0x00FF00, area.size()));
  flat.Add(0x00FF00, area, {{0, 4, 0}, {4, 0, 0}});
  EXPECT_EQ(flat.Parts(), (std::vector<std::int32_t>{2, 3, 2, 5}));
  EXPECT_EQ(flat.PCount(), 5);
  EXPECT_EQ(flat.GetColor(), 0x00FF00u);
  EXPECT_EQ(flat.GetBox().Right(), 4.0);
  // A different colour is refused once the entity has a colour.
  EXPECT_FALSE(flat.Accepts(0xFF0000, 1));
  EXPECT_TRUE(flat.Accepts(0x00FF00, TsgFlatHatch::kMaxParts - 5));
  EXPECT_FALSE(flat.Accepts(0x00FF00, TsgFlatHatch::kMaxParts - 4));
  EXPECT_EQ(flat.GetEntType(), ceFlatHatch);

  TsgCADPolyPolygon polygons;
  polygons.SetColor(0x00FF00);
  polygons.AddBoundary() = {{0, 0}, {1, 0}, {1, 1}};
  // The poly-polygon of the same colour is appended as parts 1, 3, 3, and its three points take
  // indexes 5..7, so index 7 is (1,1).
  ASSERT_TRUE(flat.Accepts(&polygons));
  flat.Add(&polygons);
  EXPECT_EQ(flat.Parts().size(), 7u);
  EXPECT_EQ(flat.Parts()[4], 1);
  EXPECT_EQ(flat.Parts()[6], 3);
  EXPECT_EQ(flat.GetXY(7), (TFPoint{1, 1, 0}));
  polygons.SetColor(0xFF0000);
  EXPECT_FALSE(flat.Accepts(&polygons));
}

}  // namespace
}  // namespace quorvi

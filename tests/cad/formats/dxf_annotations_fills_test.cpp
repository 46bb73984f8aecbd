// Records of dimensions, leaders, tolerances, hatches, flat entities and modeler geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/formats/dxf_test_util.h"
#include "cad/model/acis.h"
#include "cad/model/blocks.h"
#include "cad/model/boundary_curves.h"
#include "cad/model/converter.h"
#include "cad/model/dimensions.h"
#include "cad/model/flat.h"
#include "cad/model/hatches.h"
#include "cad/model/leaders.h"
#include "cad/model/lines_points.h"
#include "cad/model/polygons.h"
#include "cad/model/text_style.h"
#include "cad/model/tolerances.h"

namespace quorvi {
namespace {

using dxftest::Pair;
using dxftest::Pairs;
using dxftest::Values;
using Strings = std::vector<std::string>;

// Members are built in declaration order, so the converter exists before the picture data that is
// given its address, and the picture data exists before the writer. The sink is attached in the
// constructor, so every emit in the tests lands in it.
struct Writer {
  TsgDXFConverter conv;
  TsgDXFPictureData picture{&conv};
  TsgCADtoDXF writer{&picture};
  TsgDXFVectorSink sink;
  Writer() { writer.SetOutput(&sink); }
  // Clearing first means each call returns only this export's groups. The tests depend on that
  // when they export the same entity again after changing it.
  Pairs Export(TsgDXFEntity* e) {
    sink.Clear();
    writer.DoExport(e);
    return dxftest::PairsOf(sink);
  }
};

// The groups between the 1002 "{" and "}" of a record.
Pairs Braced(const Pairs& rec) {
  // Returns what lies strictly between the first 1002 "{" and the next 1002 "}". With no opening
  // brace the result is empty; with no closing brace it runs to the end of the record.
  Pairs inside;
  bool in = false;
  // The checks run in this order so that neither brace is copied: a "}" stops the loop before
  // anything is pushed, and the "{" only switches copying on after its own push test has already
  // failed.
  for (const Pair& p : rec) {
    if (p == Pair{1002, "}"}) break;
    if (in) inside.push_back(p);
    if (p == Pair{1002, "{"}) in = true;
  }
  return inside;
}

TEST(DxfAnnotations, DimensionsKeepTheirKindAndDefinitionPoints) {
  Writer w;
  TsgDXFDimension dim;
  EXPECT_TRUE(w.Export(&dim).empty()) << "no block, nothing written";
  TsgDXFBlock block;
  // The stored name is not what gets written: group 2 below expects "sgDim03" for this block.
  block.SetName("*D12sgDim3");
  dim.SetBlock(&block);
  dim.SetDefPoint({1.0, 2.0, 0.0});
  dim.SetLinDefPoint1({3.0, 4.0, 0.0});
  dim.SetLinDefPoint2({5.0, 6.0, 0.0});
  dim.SetRadDefPoint({7.0, 8.0, 0.0});
  dim.SetArcDefPoint({9.0, 10.0, 0.0});
  struct Case {
    std::uint8_t type;
    const char* written;  // group 70
    Strings subclasses;
    Strings xs;  // X of 13, 14, 15, 16 in order
  };
  // The written group 70 is the stored type with 32 added: 4|128 = 132 becomes 164, 6|64 = 70
  // becomes 102, and 129 becomes 161. For 2|32 the 32 is already there, so the result stays 34.
  const Case cases[] = {
      {0, "32", {"AcDbAlignedDimension", "AcDbRotatedDimension"}, {"3", "5"}},
      {1, "33", {"AcDbAlignedDimension"}, {"3", "5"}},
      {2 | 32, "34", {"AcDb2LineAngularDimension"}, {"3", "5", "7", "9"}},
      {3, "35", {"AcDbDiametricDimension"}, {"7"}},
      {4 | 128, "164", {"AcDbRadialDimension"}, {"7"}},
      {5, "37", {"AcDb3PointAngularDimension"}, {"3", "5", "7"}},
      {6 | 64, "102", {"AcDbOrdinateDimension"}, {"3", "5"}},
      {129, "161", {"AcDbAlignedDimension"}, {"3", "5"}},
  };
  for (const Case& c : cases) {
    dim.SetDimType(c.type);
    const Pairs p = w.Export(&dim);
    SCOPED_TRACE(c.written);
    EXPECT_EQ(p[0], (Pair{0, "DIMENSION"}));
    EXPECT_EQ(Values(p, 2), Strings{"sgDim03"});
    EXPECT_EQ(Values(p, 70), Strings{c.written});
    // The two common subclass markers come first, then the kind's own. Type 0 is the only case
    // that adds both an aligned and a rotated marker.
    Strings subclasses{"AcDbEntity", "AcDbDimension"};
    subclasses.insert(subclasses.end(), c.subclasses.begin(), c.subclasses.end());
    EXPECT_EQ(Values(p, 100), subclasses);
    // The definition points were set so that their X values tell them apart. 3 and 5 are the two
    // linear points, 7 is the radial point and 9 is the arc point. So this list shows which points
    // each kind writes, and in what order.
    Strings xs;
    for (const Pair& g : p)
      if (g.first >= 13 && g.first <= 16) xs.push_back(g.second);
    EXPECT_EQ(xs, c.xs);
    // Every kind writes the main definition point (X = 1) exactly once.
    EXPECT_EQ(Values(p, 10), Strings{"1"});
  }
  // After the loop the type is still 129, the last case.
  EXPECT_FALSE(dxftest::Has(w.Export(&dim), 1001)) << "no overrides, no extended data";
  EXPECT_FALSE(dxftest::Has(w.Export(&dim), 53));

  // A rotated dimension's rotation is that of its dimension line, square to the second extension
  // line, whichever side the line lies on.
  struct Rotation {
    // def is the definition point and second is the second linear point. angle is the expected
    // group 50.
    TFPoint def, second;
    const char* angle;
  };
  // Worked example for the last row: (1,1) minus (0,0) points along 45°, and a line square to that
  // lies at 135°. The first two rows put the definition point above and below the same extension
  // line, and both expect 0.
  const Rotation rotations[] = {{{10, 5, 0}, {10, 0, 0}, "0"},
                                {{10, -5, 0}, {10, 0, 0}, "0"},
                                {{-5, 10, 0}, {0, 10, 0}, "90"},
                                {{5, 10, 0}, {0, 10, 0}, "90"},
                                {{1, 1, 0}, {0, 0, 0}, "135"}};
  // Type 0 is the rotated kind, the one written with the AcDbRotatedDimension marker that carries
  // group 50.
  dim.SetDimType(0);
  for (const Rotation& r : rotations) {
    dim.SetDefPoint(r.def);
    dim.SetLinDefPoint2(r.second);
    EXPECT_EQ(Values(w.Export(&dim), 50), Strings{r.angle}) << r.angle;
  }

  // The vertical text position alone is overridden: its pair comes once.
  dim.SetTextPosVert(pvAbove);
  Pairs p = w.Export(&dim);
  // Each override takes two groups inside the braces: a 1070 that names it, then its value.
  EXPECT_EQ(Braced(p), (Pairs{{1070, "77"}, {1070, "1"}, {1070, "173"}, {1070, "1"}}));

  dim.SetDIMCLRD(arrDXFtoRGBColors[1]);
  dim.SetArrowSize(0.25);
  dim.SetDIMLWD(0.35);
  p = w.Export(&dim);
  const Pairs inside = Braced(p);
  // Ten groups are the earlier four plus three new pairs. The colour pair lands at positions 2 and
  // 3, behind the first earlier pair, so the new overrides are interleaved rather than appended.
  ASSERT_EQ(inside.size(), 10u);
  EXPECT_EQ(Pairs(inside.begin() + 2, inside.begin() + 4), (Pairs{{1070, "176"}, {1070, "1"}}));
  EXPECT_EQ(Pairs(inside.begin() + 4, inside.begin() + 6), (Pairs{{1070, "41"}, {1040, "0.25"}}));
  // A line weight of 0.35 mm is written as 35, in hundredths of a millimetre.
  EXPECT_EQ(Pairs(inside.end() - 2, inside.end()), (Pairs{{1070, "371"}, {1070, "35"}}));

  // An overridden text style without a handle cannot be referenced.
  TsgDXFStyle style;
  // This style never received a handle, so the reference to it makes the export throw
  // EsgDXFWriteError. This is the same error GetHandleByEntity raises in the emitter tests.
  dim.SetTextStyle(&style);
  EXPECT_THROW(w.Export(&dim), EsgDXFWriteError);
}

TEST(DxfAnnotations, LeadersAndTolerancesCarryTheirStyleData) {
  Writer w;
  TsgDXFLeader leader;
  // Three control points give a vertex count (76) of 3 and one 10 group per point, in the order
  // they were added.
  for (double x : {0.0, 5.0, 8.0}) leader.AddControlPoint({x, 1.0, 0.0});
  leader.SetArrowSize(0.5);
  Pairs p = w.Export(&leader);
  EXPECT_EQ(p[0], (Pair{0, "LEADER"}));
  EXPECT_EQ(Values(p, 76), Strings{"3"});
  EXPECT_EQ(Values(p, 10), (Strings{"0", "5", "8"}));
  // With no style referenced, the 340 group is still written, with the value 0.
  EXPECT_EQ(Values(p, 340), Strings{"0"});
  // Without an arrow insert there is no arrow block to name.
  EXPECT_EQ(Braced(p), (Pairs{{1070, "40"}, {1040, "1"}, {1070, "41"}, {1040, "0.5"}}));

  TsgDXFTolerance tol;
  // The frame text is written verbatim: its font switch and %% control codes pass through
  // unchanged.
  tol.SetTextValue("{\\Fgdt;j}%%v0.1");
  tol.SetHeight(2.0);
  tol.SetDimlineColor(arrDXFtoRGBColors[3]);
  p = w.Export(&tol);
  EXPECT_EQ(p[0], (Pair{0, "TOLERANCE"}));
  // Index 5 is the first subclass marker after the common groups (0, 5, 330, the AcDbEntity marker
  // and 8), as in the LINE record.
  EXPECT_EQ(p[5], (Pair{100, "AcDbFcf"}));
  EXPECT_EQ(Values(p, 1), Strings{"{\\Fgdt;j}%%v0.1"});
  EXPECT_FALSE(dxftest::Has(p, 11));
  // The dimension line colour appears as palette index 3, and the height 2 follows its 140 code.
  EXPECT_EQ(Braced(p), (Pairs{{1070, "176"}, {1070, "3"}, {1070, "40"}, {1040, "1"}, {1070, "140"}, {1040, "2"}}));
}

TEST(DxfFills, SolidFillsPatternsAndBoundaryPaths) {
  Writer w;
  TsgCADPolyPolygon fill;
  // Three points and no pattern make a solid fill. Group 93 counts three edges because the ring is
  // closed by an extra edge.
  fill.AddBoundary() = {{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}};
  Pairs p = w.Export(&fill);
  EXPECT_EQ(p[0], (Pair{0, "HATCH"}));
  EXPECT_EQ(Values(p, 2), Strings{"SOLID"});
  EXPECT_EQ(Values(p, 70), Strings{"1"});
  EXPECT_EQ(Values(p, 76), Strings{"1"});
  EXPECT_EQ(Values(p, 93), Strings{"3"});
  // The ring is closed by an edge from the last point back to the first.
  EXPECT_EQ(Values(p, 11), (Strings{"4", "4", "0"}));
  EXPECT_EQ(Values(p, 21), (Strings{"0", "3", "0"}));
  // The hatch record writes its normal even at (0,0,1). This differs from AddExtrusion in the
  // emitter tests, which leaves that default out.
  EXPECT_EQ(Values(p, 210), Strings{"0"});
  EXPECT_EQ(Values(p, 230), Strings{"1"});
  // Group 47 appears only for the patterned hatch below.
  EXPECT_FALSE(dxftest::Has(p, 47));

  TsgCADHatch hatch;
  hatch.SetHatchName("user");
  TsgHatchPatternLine line;
  line.Angle = 45.0;
  line.Offset = {0.0, 1.0, 0.0};
  line.Dashes = {0.5, -0.25};
  line.HasDashes = 1;
  hatch.AddPatternLine(line);
  // The path flags are expected back in group 92: 3 for this external polyline path and 1 for the
  // plain external edge path added next.
  Tsg2DBoundaryList* path = hatch.AddBoundaryList(Tsg2DBoundaryList::kExternal | Tsg2DBoundaryList::kPolyline);
  auto poly = std::make_unique<Tsg2DPolyline>();
  poly->AddVertex({0.0, 0.0});
  poly->AddBulge(0.0);
  poly->AddVertex({2.0, 0.0});
  poly->AddBulge(1.0);
  poly->SetHasBulge(true);
  poly->SetClosed(true);
  TsgCADCurvePolygon::AddEdge(path, std::move(poly));
  Tsg2DBoundaryList* edges = hatch.AddBoundaryList(Tsg2DBoundaryList::kExternal);
  auto seg = std::make_unique<Tsg2DLine>();
  seg->SetEndPoint({1.0, 1.0});
  TsgCADCurvePolygon::AddEdge(edges, std::move(seg));
  auto arc = std::make_unique<Tsg2DArc>();
  arc->SetRadius(2.0);
  arc->SetEndParam(90.0);
  arc->SetCounterClockWise(true);
  TsgCADCurvePolygon::AddEdge(edges, std::move(arc));
  p = w.Export(&hatch);
  EXPECT_EQ(Values(p, 2), Strings{"user"});
  EXPECT_EQ(Values(p, 70), Strings{"0"});
  EXPECT_EQ(Values(p, 91), Strings{"2"});
  EXPECT_EQ(Values(p, 92), (Strings{"3", "1"}));
  // The polyline path counts its 2 vertices, and the edge path counts its line and arc.
  EXPECT_EQ(Values(p, 93), (Strings{"2", "2"}));
  // The bulges are written per vertex, including the zero one.
  EXPECT_EQ(Values(p, 42), (Strings{"0", "1"}));
  EXPECT_EQ(Values(p, 72), (Strings{"1", "1", "2"})) << "has bulges, then a line and an arc edge";
  EXPECT_EQ(Values(p, 76), Strings{"0"}) << "a user pattern";
  // One pattern line, written with its angle (53), its dash count (79) and each dash length (49).
  EXPECT_EQ(Values(p, 78), Strings{"1"});
  EXPECT_EQ(Values(p, 53), Strings{"45"});
  EXPECT_EQ(Values(p, 79), Strings{"2"});
  EXPECT_EQ(Values(p, 49), (Strings{"0.5", "-0.25"}));
  EXPECT_EQ(Values(p, 47), Strings{"1E-6"});
  // The record ends with a 98 group of 0.
  EXPECT_EQ(p.back(), (Pair{98, "0"}));
  // At the default angle 0 and scale 1 the hatch still writes both groups.
  EXPECT_EQ(Values(p, 52), Strings{"0"});
  EXPECT_EQ(Values(p, 41), Strings{"1"});

  // The pattern's angle and scale are written as the hatch has them; its lines already carry them.
  hatch.SetPatternScale(2.0);
  // Worked example: the line's 45° becomes 45 + 30 = 75 on output. Its dashes are scaled by 2, so
  // 0.5 becomes 1 and -0.25 becomes -0.5.
  hatch.SetPatternAngle(30.0);
  p = w.Export(&hatch);
  EXPECT_EQ(Values(p, 52), Strings{"30"});
  EXPECT_EQ(Values(p, 41), Strings{"2"});
  EXPECT_EQ(Values(p, 53), Strings{"75"});
  EXPECT_EQ(Values(p, 49), (Strings{"1", "-0.5"}));

  // A hatch with no pattern lines and no pattern name (a gradient) fills its area.
  TsgCADHatch gradient;
  // SetGradintName is the model's spelling. A named gradient with an empty boundary list is still
  // written, as a SOLID hatch with no pattern lines.
  gradient.SetGradintName("LINEAR");
  gradient.AddBoundaryList(Tsg2DBoundaryList::kExternal);
  p = w.Export(&gradient);
  EXPECT_EQ(Values(p, 2), Strings{"SOLID"});
  EXPECT_EQ(Values(p, 70), Strings{"1"});
  EXPECT_FALSE(dxftest::Has(p, 78));
}

// Flat entities fill their lists themselves; the test sets them directly.
struct FlatPolyLists : TsgFlatPoly {
  using TsgFlatEntity::parts_;
  using TsgFlatEntity::points_;
};
// The using-declarations let the test reach the parts_ and points_ lists of TsgFlatEntity
// directly, just as they do for FlatPolyLists.
struct FlatHatchLists : TsgFlatHatch {
  using TsgFlatEntity::parts_;
  using TsgFlatEntity::points_;
};

TEST(DxfFills, FlatEntitiesUnpackIntoPlainRecords) {
  Writer w;
  FlatPolyLists flat;
  // points_ holds x,y pairs, so the six points lie at x = 1..6. The parts take 3, then 2, then 1
  // point.
  flat.parts_ = {3, 2, 1};
  for (int i = 1; i <= 6; ++i) {
    flat.points_.push_back(static_cast<float>(i));
    flat.points_.push_back(0.0f);
  }
  Pairs p = w.Export(&flat);
  const auto lw = dxftest::Records(p, "LWPOLYLINE");
  ASSERT_EQ(lw.size(), 1u);
  // The three-point part becomes one lightweight polyline, and the two-point part becomes a LINE
  // from x 4 to x 5. The one-point part produces neither a LWPOLYLINE nor a LINE record.
  EXPECT_EQ(Values(lw[0], 90), Strings{"3"});
  EXPECT_EQ(Values(lw[0], 10), (Strings{"1", "2", "3"}));
  const auto lines = dxftest::Records(p, "LINE");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Values(lines[0], 100), (Strings{"AcDbEntity", "AcDbLine"}));
  EXPECT_EQ(Values(lines[0], 10), Strings{"4"});
  EXPECT_EQ(Values(lines[0], 11), Strings{"5"});
  EXPECT_NE(Values(lw[0], 5), Values(lines[0], 5)) << "each record has a handle of its own";

  FlatHatchLists areas;
  // The ten points run from (0,1) to (9,1). The expected records show the first hatch using points
  // 0 to 5 as two rings of three, and the second hatch using points 6 to 9 as one ring.
  areas.parts_ = {2, 3, 3, 6, 1, 4, 4, 0};
  for (int i = 0; i < 10; ++i) {
    areas.points_.push_back(static_cast<float>(i));
    areas.points_.push_back(1.0f);
  }
  p = w.Export(&areas);
  const auto hatches = dxftest::Records(p, "HATCH");
  ASSERT_EQ(hatches.size(), 2u);
  EXPECT_EQ(Values(hatches[0], 91), Strings{"2"});
  EXPECT_EQ(Values(hatches[0], 93), (Strings{"3", "3"}));
  // Each ring is closed back to its first point, so the ring 0,1,2 ends its edges at 1, 2, 0 and
  // the ring 3,4,5 ends its edges at 4, 5, 3.
  EXPECT_EQ(Values(hatches[0], 11), (Strings{"1", "2", "0", "4", "5", "3"}));
  EXPECT_EQ(Values(hatches[1], 10), (Strings{"0", "6", "7", "8", "9"})) << "elevation, then the points";

  // A part list that promises more boundaries than it holds ends there.
  areas.parts_ = {5, 3};
  // Nothing at all is written, not even a partial HATCH.
  EXPECT_TRUE(w.Export(&areas).empty());
}

TEST(DxfFills, ModelerGeometryIsWrittenAsItsChildren) {
  Writer w;
  TsgDXFRegion region;
  // The region deletes this line along with its other children, so the test never frees it.
  auto* edge = new TsgDXFLine();
  edge->SetPoint1({1.0, 0.0, 0.0});
  region.Children().push_back(edge);  // the region owns its children
  // Only the children are exported: the first record is the LINE, and no REGION record appears.
  const Pairs p = w.Export(&region);
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p[0], (Pair{0, "LINE"}));
  EXPECT_TRUE(dxftest::Records(p, "REGION").empty());
}

}  // namespace
}  // namespace quorvi

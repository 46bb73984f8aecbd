// The HATCH reader: boundary paths and their edges, pattern lines, solid fills that become curve
// polygons, gradient settings of 2004 and the field order of 2007.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_image.h"
#include "cad/formats/dwg/dwg_read_hatches.h"
#include "cad/model/boundary_curves.h"
#include "cad/model/blocks.h"
#include "cad/model/hatches.h"
#include "cad/model/layouts.h"
#include "cad/model/polygons.h"
#include "dwg_annotation_bits.h"
#include "dwg_model_walk.h"
#include "tools/dwg_small_drawing.h"

namespace quorvi {
namespace {

using dwgannot::Bits;
using dwgannot::Source;
constexpr double kPi = std::numbers::pi;

TEST(DwgHatch, PatternHatchPathsEdgesAndPatternLines) {
  Bits bits;
  bits.bd(5.0).bd3(0, 0, 1).tv("ANSI31").b(0).b(0);
  bits.bl(3);
  // Path 1: edges of every kind and one of an unknown type.
  bits.bl(1).bl(5);
  bits.rc(1).rd2(0, 0).rd2(10, 0);
  bits.rc(2).rd2(5, 5).bd(2.0).bd(kPi / 2).bd(kPi).b(1);
  bits.rc(3).rd2(1, 1).rd2(3, 0).bd(0.5).bd(0.0).bd(kPi).b(0);
  bits.rc(4).bl(3).b(1).b(0).bl(2).bl(2).bd(0.0).bd(1.0).rd2(0, 0).bd(1.0).rd2(4, 4).bd(0.5);
  bits.rc(9);
  bits.bl(0);
  // Path 2: a derived polyline path with bulges.
  bits.bl(2 | 4).b(1).b(1).bl(2).rd2(0, 0).bd(0.25).rd2(1, 0).bd(0.0).bl(0);
  // Path 3: an open path keeps no edges.
  bits.bl(32 | 1).bl(1).rc(1).rd2(0, 0).rd2(1, 1).bl(0);
  bits.bs(1).bs(1);
  bits.bd(kPi / 4).bd(2.0).b(0).bs(2);
  bits.bd(kPi / 4).bd2(0, 0).bd2(-0.5, 0.5).bs(0);
  bits.bd(0.0).bd2(1, 1).bd2(0, 3).bs(2).bd(2.0).bd(-1.0);
  bits.bd(0.1);                      // pixel size (a derived path)
  bits.bl(1).rd2(7, 7);              // seed point
  bits.marker();

  Source src(bits);
  TdwgHatch reader(acR2000);
  TsgCADHatch hatch;
  reader.Entity = &hatch;
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  ASSERT_EQ(reader.Entity, &hatch);

  EXPECT_EQ(hatch.GetPatternName(), "ANSI31");
  EXPECT_EQ(hatch.GetElevation().Z, 5.0);
  ASSERT_EQ(hatch.GetBoundaryPathsCount(), 3);
  Tsg2DBoundaryList* p1 = hatch.GetBoundaryPath(0);
  ASSERT_EQ(p1->Count(), 4) << "the edge of unknown type adds nothing";
  EXPECT_EQ(p1->Items(0)->GetEdgeType(), cnst2DEdgeLine);
  auto* arc = dynamic_cast<Tsg2DArc*>(p1->Items(1));
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->GetStartParam(), 90.0, 1e-12);
  EXPECT_NEAR(arc->GetEndParam(), 180.0, 1e-12);
  EXPECT_TRUE(arc->GetCounterClockWise());
  auto* ellipse = dynamic_cast<Tsg2DEllipse*>(p1->Items(2));
  ASSERT_NE(ellipse, nullptr);
  EXPECT_FALSE(ellipse->GetIsAngleInParam());
  EXPECT_EQ(ellipse->GetRatio(), 0.5);
  EXPECT_EQ(ellipse->GetMajorPoint().X, 3.0);
  auto* spline = dynamic_cast<Tsg2DSpline*>(p1->Items(3));
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->GetKnotsCount(), 2);
  EXPECT_EQ(spline->GetControlsCount(), 2);
  EXPECT_EQ(spline->GetControl(1).X, 4.0);

  Tsg2DBoundaryList* p2 = hatch.GetBoundaryPath(1);
  EXPECT_EQ(p2->GetFlags(), 6u);
  ASSERT_EQ(p2->Count(), 1);
  auto* poly = dynamic_cast<Tsg2DPolyline*>(p2->Items(0));
  ASSERT_NE(poly, nullptr);
  EXPECT_TRUE(poly->GetClosed());
  EXPECT_EQ(poly->GetVertexesCount(), 2);
  EXPECT_FLOAT_EQ(static_cast<float>(poly->GetBulge(0)), 0.25f);
  EXPECT_EQ(hatch.GetBoundaryPath(2)->Count(), 0);

  ASSERT_EQ(hatch.PatternLines().size(), 2u);
  const TsgHatchPatternLine& a = hatch.PatternLines()[0];
  EXPECT_NEAR(a.Angle, 45.0, 1e-12);
  EXPECT_EQ(a.Offset.Y, 0.5);
  EXPECT_EQ(a.HasDashes, 0);
  EXPECT_TRUE(a.Dashes.empty());
  const TsgHatchPatternLine& b = hatch.PatternLines()[1];
  EXPECT_EQ(b.HasDashes, 1);
  ASSERT_EQ(b.Dashes.size(), 2u);
  EXPECT_EQ(b.Dashes[1], -1.0);
  EXPECT_EQ(hatch.GetPatternScale(), 2.0);
}

TEST(DwgHatch, SolidFillBecomesACurvePolygonWithTheHatchData) {
  Bits bits;
  bits.bd(2.0).bd3(0, 0, -1).tv("SOLID").b(1).b(0);
  bits.bl(1).bl(3).b(0).b(1).bl(3).rd2(0, 0).rd2(4, 0).rd2(4, 4).bl(0);
  bits.bs(0).bs(1);
  bits.bl(0).marker();

  Source src(bits);
  TdwgHatch reader(acR2000);
  auto* hatch = new TsgCADHatch();
  hatch->SetHandle(0x55);
  hatch->SetColor(TsgDXFConverter::IntToColor(3));
  reader.Entity = hatch;
  reader.ReadEntityData(src.cursor);
  std::unique_ptr<TsgDXFEntity> result(reader.Entity);
  EXPECT_TRUE(src.AtMarker()) << "a solid fill has no pattern data";
  ASSERT_TRUE(IsExactly<TsgCADCurvePolygon>(result.get()));
  auto* polygon = static_cast<TsgCADCurvePolygon*>(result.get());
  EXPECT_EQ(polygon->GetHandle(), 0x55u);
  EXPECT_EQ(polygon->GetColor(), TsgDXFConverter::IntToColor(3));
  EXPECT_EQ(polygon->GetElevation().Z, 2.0);
  EXPECT_EQ(polygon->GetExtrusion().Z, -1.0);
  ASSERT_EQ(polygon->GetBoundaryPathsCount(), 1);
  EXPECT_EQ(polygon->GetBoundaryPath(0)->Count(), 1);
}

// The gradient block of 2004 and later with two colours.
Bits& Gradient(Bits& bits, int isGradient, double angle, double shift, const std::string& name) {
  bits.bl(isGradient).bl(0).bd(angle).bd(shift).bl(0).bd(0.0);
  bits.bl(2);
  bits.bd(0.0).bs(0).bl(0xC3000005).rc(0);  // colour index 5
  bits.bd(1.0).bs(0).bl(0xC3000002).rc(0);  // colour index 2
  return bits.tv(name);
}

TEST(DwgHatch, GradientsOf2004) {
  struct Case {
    int isGradient;
    double angle;
    double shift;
    const char* name;
    double degrees;
    bool centred;
    std::uint8_t kind;
  };
  const Case cases[] = {{1, 1.5707963, 0.0000005, "LINEAR", 90.0, true, gkLinear},
                        {1, 0.0, 0.25, "SPHERICAL", 0.0, false, gkSpherical},
                        {0, 0.0, 0.0, "LINEAR", 0.0, true, gkNone}};
  for (const Case& c : cases) {
    Bits bits;
    Gradient(bits, c.isGradient, c.angle, c.shift, c.name);
    bits.bd(0.0).bd3(0, 0, 1).tv("SOLID").b(1).b(0).bl(0).bs(0).bs(1).bl(0).marker();
    Source src(bits);
    TdwgHatch reader(acR2004);
    reader.ColorNumber = 7;
    reader.Entity = new TsgCADHatch();
    reader.ReadEntityData(src.cursor);
    std::unique_ptr<TsgDXFEntity> result(reader.Entity);
    EXPECT_TRUE(src.AtMarker()) << c.name;
    auto* polygon = As<TsgCADCurvePolygon>(result.get());
    ASSERT_NE(polygon, nullptr);
    EXPECT_NEAR(polygon->GetGradientAngle(), c.degrees, 1e-5) << c.name;
    EXPECT_EQ(polygon->GetCentred(), c.centred) << c.name;
    EXPECT_EQ(polygon->GetGradientKind(), c.kind) << c.name;
    EXPECT_EQ(polygon->GetColor(), TsgDXFConverter::IntToColor(5)) << "the first gradient colour";
    EXPECT_EQ(polygon->GetSecondColor(), TsgDXFConverter::IntToColor(2));
    EXPECT_EQ(reader.ColorNumber, c.isGradient != 0 ? kDwgColorNotSet : 7) << c.name;
  }
}

TEST(DwgHatch, PatternNameComesFromTheStringStreamBeforeTheElevationIn2007) {
  Bits strings;
  strings.tu(u"").tu(u"ANSI37");
  Source str(strings);
  Bits bits;
  bits.bl(0).bl(0).bd(0.0).bd(0.0).bl(0).bd(0.0).bl(0);  // no gradient, no colours
  bits.bd(3.0).bd3(0, 0, 1).b(0).b(0).bl(0).bs(1).bs(1).bd(0.0).bd(1.0).b(0).bs(0).bl(0).marker();
  Source src(bits);
  TdwgHatch reader(acR2007);
  reader.StrCursor = str.cursor;
  TsgCADHatch hatch;
  reader.Entity = &hatch;
  reader.ReadEntityData(src.cursor);
  EXPECT_TRUE(src.AtMarker());
  EXPECT_EQ(hatch.GetPatternName(), "ANSI37");
  EXPECT_EQ(hatch.GetElevation().Z, 3.0);
}

TEST(DwgHatch, CountsTheDataCannotHoldAreRefused) {
  const auto paths = [] { return Bits().bd(0.0).bd3(0, 0, 1).tv("X").b(0).b(0); };
  Bits manyPaths = paths();
  manyPaths.bl(5000000);
  Bits manyEdges = paths();
  manyEdges.bl(1).bl(1).bl(3000000);
  Bits manyVertices = paths();
  manyVertices.bl(1).bl(2).b(0).b(0).bl(3000000);
  for (const Bits& bits : {manyPaths, manyEdges, manyVertices}) {
    Source src(bits);
    TdwgHatch reader(acR2000);
    TsgCADHatch hatch;
    reader.Entity = &hatch;
    EXPECT_THROW(reader.ReadEntityData(src.cursor), EdwgError);
  }
}

// A drawing of many small hatches, each with a pattern that costs about a tenth of what one load
// may spend on pattern lines: the load spends that once, not once per hatch. The first hatches are
// drawn, every later one is shown without its pattern lines, and the load says how many.
TEST(DwgHatch, ManyHostileHatchesShareOneBudgetPerLoad) {
  constexpr int kHatches = 60;
  // Each: 200 lines across a unit square, every line 50 repeats of a pattern of 200 dashes.
  const std::string file = dwgsample::HatchesDrawing(kHatches, 1.0, 0.005, std::vector<double>(200, 1e-4));
  TsgDWGImage image;
  std::istringstream in(file);
  image.LoadFromStream(in);
  std::vector<TsgCADHatch*> hatches;
  for (TsgDXFEntity* e : image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->Children())
    if (auto* h = As<TsgCADHatch>(e)) hatches.push_back(h);
  ASSERT_EQ(hatches.size(), static_cast<std::size_t>(kHatches));
  int drawn = 0;
  std::size_t points = 0;
  for (std::size_t i = 0; i < hatches.size(); ++i) {
    if (hatches[i]->Segments().empty()) continue;
    EXPECT_EQ(static_cast<std::size_t>(drawn), i) << "a hatch after one left out was drawn";
    ++drawn;
    points += hatches[i]->Segments().size();
  }
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, kHatches / 2);
  EXPECT_LE(points, kHatchPointsPerLoad);
  EXPECT_EQ(image.SkippedObjects(), kHatches - drawn);
}

// The hatches of a drawing loaded from `file`, in the order drawn.
std::vector<TsgCADHatch*> LoadedHatches(TsgDWGImage& image, const std::string& file) {
  std::istringstream in(file);
  image.LoadFromStream(in);
  std::vector<TsgCADHatch*> hatches;
  for (TsgDXFEntity* e : image.Converter()->GetLayout(0)->GetPaperSpaceBlock()->Children())
    if (auto* h = As<TsgCADHatch>(e)) hatches.push_back(h);
  return hatches;
}

// Damaged drawings of a few hundred bytes whose hatches ask for a million pattern lines each
// (their spacing damaged to a millionth of their side), as the fuzzer made them: 618 bytes with two
// hatches, 735 with three. Each hatch asks for more than a file that small has, so every one is
// shown without its pattern and counted, no segment is made, and the load pays at most about the
// floor for lines it never makes, where with the whole budget the first one made a million lines
// (a second of work and 67 MB).
TEST(DwgHatch, ASmallFileCannotBuyMuchHatchWork) {
  for (const int count : {2, 3}) {
    const std::string file = dwgsample::HatchesDrawing(count, 1.0, 1.0 / 999000.0);
    SCOPED_TRACE(testing::Message() << file.size() << " bytes");
    ASSERT_LT(file.size(), 1024u);
    TsgDWGImage image;
    const std::vector<TsgCADHatch*> hatches = LoadedHatches(image, file);
    ASSERT_EQ(hatches.size(), static_cast<std::size_t>(count));
    for (const TsgCADHatch* h : hatches) EXPECT_TRUE(h->Segments().empty());
    EXPECT_LE(image.Converter()->HatchBudget().StepsTaken, 2.2e6);
    EXPECT_EQ(image.SkippedObjects(), count);
  }
}

// Small drawings whose hatches ask what hatches of their kind ask, nothing damaged: five hatches of
// 10,000 lines in under a kilobyte, and 200 dashed hatches of 4,096 dashes each in 27 KB (1.6
// million points, 39 MB; the dashes and spacings are binary fractions, so that every hatch has the
// same whole dashes). Every hatch draws whole and nothing is counted as left out, where with only a
// share in proportion to the file's size the first lost four of its five hatches and the second 99
// of its 200.
TEST(DwgHatch, ASmallDrawingDrawsEveryHatchWhole) {
  const struct {
    const char* what;
    int count;
    double spacing;
    std::vector<double> dashes;
    std::size_t points;  // of each hatch: two a line, or two a dash
  } cases[] = {{"five hatches of 10,000 lines", 5, 1.0 / 10000.0, {}, 2 * 10000},
               {"200 dashed hatches of 32 lines of 128 dashes", 200, 1.0 / 32.0, {1.0 / 256.0, -1.0 / 256.0},
                2 * 32 * 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dwgsample::HatchesDrawing(c.count, 1.0, c.spacing, c.dashes);
    ASSERT_LT(file.size(), 28u * 1024u);
    TsgDWGImage image;
    const std::vector<TsgCADHatch*> hatches = LoadedHatches(image, file);
    ASSERT_EQ(hatches.size(), static_cast<std::size_t>(c.count));
    int whole = 0;
    for (const TsgCADHatch* h : hatches) whole += h->Segments().size() == c.points ? 1 : 0;
    EXPECT_EQ(whole, c.count);
    EXPECT_EQ(image.Converter()->HatchBudget().LeftOut, 0);
    EXPECT_EQ(image.SkippedObjects(), 0);
  }
}

// The same hatches as the damaged ones with the spacing a drawing of their size would have draw
// whole: the budget a small file has is ample for the hatches it can hold.
TEST(DwgHatch, ASmallFileDrawsHatchesOfItsSize) {
  const std::string file = dwgsample::HatchesDrawing(2, 1.0, 1.0 / 50.0);
  TsgDWGImage image;
  std::size_t points = 0;
  for (const TsgCADHatch* h : LoadedHatches(image, file)) points += h->Segments().size();
  EXPECT_EQ(points, 2u * 2u * 50u);
  EXPECT_EQ(image.SkippedObjects(), 0);
}

// The hatches of the example drawings draw as they always have: the segment points of all their
// pattern lines, and nothing left out (R13 has no hatches).
TEST(DwgHatch, TheExampleDrawingsDrawTheirHatchesWhole) {
  const std::filesystem::path dir = std::filesystem::path(QUORVI_SHARED_DIR) / "fixtures" / "dwg";
  const struct {
    const char* file;
    int hatches;
    std::size_t points;
  } cases[] = {{"example_r13.dwg", 0, 0},     {"example_r14.dwg", 1, 2594},  {"example_2000.dwg", 1, 2594},
               {"example_2004.dwg", 1, 2594}, {"example_2007.dwg", 1, 2594}, {"example_2010.dwg", 1, 2594}};
  for (const auto& c : cases) {
    const std::filesystem::path path = dir / c.file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "fixtures absent: " << path;
    SCOPED_TRACE(c.file);
    TsgDWGImage image;
    image.LoadFromFile(path.string());
    std::size_t points = 0;
    int hatches = 0;
    dwgtest::WalkModel(*image.Converter(), [&](TsgDXFEntity* e) {
      if (auto* h = As<TsgCADHatch>(e)) {
        ++hatches;
        points += h->Segments().size();
      }
    });
    EXPECT_EQ(hatches, c.hatches);
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(image.SkippedObjects(), 0);
    EXPECT_EQ(image.Converter()->HatchBudget().LeftOut, 0);
  }
}

}  // namespace
}  // namespace quorvi

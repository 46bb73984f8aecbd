#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/dimensions.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"

namespace quorvi {
namespace {

void ExpectNear(const TFPoint& a, const TFPoint& b, double eps = 1e-9) {
  EXPECT_NEAR(a.X, b.X, eps) << "(" << a.X << ", " << a.Y << ") vs (" << b.X << ", " << b.Y << ")";
  EXPECT_NEAR(a.Y, b.Y, eps) << "(" << a.X << ", " << a.Y << ") vs (" << b.X << ", " << b.Y << ")";
}

// What a generated block holds, by kind and in order.
struct Content {
  std::vector<TsgDXFPoint*> points;
  std::vector<TsgDXFLine*> lines;
  std::vector<TsgDXFText*> texts;
  std::vector<TsgDXFInsert*> inserts;
  explicit Content(TsgDXFBlock* block) {
    for (TsgDXFEntity* e : block->Children()) {
      if (auto* p = As<TsgDXFPoint>(e)) points.push_back(p);
      else if (auto* t = As<TsgDXFText>(e)) texts.push_back(t);
      else if (auto* i = As<TsgDXFInsert>(e)) inserts.push_back(i);
      else if (auto* l = As<TsgDXFLine>(e)) lines.push_back(l);
    }
  }
  // The four lines the block always ends its lines with: L0, L1, L2, L3.
  TsgDXFLine* L(int i) const { return lines[lines.size() - 4 + static_cast<std::size_t>(i)]; }
};

struct DimDrawing {
  TsgDXFConverter conv;
  DimDrawing() { conv.InitializeSections(); }
  TsgDXFDimension* Make(std::uint8_t type, const TFPoint& d1, const TFPoint& d2, const TFPoint& d,
                        const TFPoint& t) {
    auto* dim = new TsgDXFDimension();
    dim->SetDimType(type);
    dim->SetLinDefPoint1(d1);
    dim->SetLinDefPoint2(d2);
    dim->SetDefPoint(d);
    dim->SetTextMidPoint(t);
    conv.FEntities()->AddEntity(dim);
    return dim;
  }
  TsgDXFDimension* Add(std::uint8_t type, const TFPoint& d1, const TFPoint& d2, const TFPoint& d,
                       const TFPoint& t) {
    TsgDXFDimension* dim = Make(type, d1, d2, d, t);
    conv.Loads(dim);
    return dim;
  }
};

TEST(DimensionValueText, FixedWithTheStylesSeparatorAndSevenDigits) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {12.34567, 2, "12.35"},
      {4.0, 4, "4.0000"},
      {0.0, 0, "0"},
      {0.0, 2, "0.00"},
      {1234.56789, 4, "1234.5680"},  // seven significant digits before the places are padded
      {0.000123456789, 6, "0.000123"},
      {99.995, 2, "100.00"},
      {9999999.4, 0, "9999999"},
      {12345678.0, 2, "1.234568E7"},
      {-1.25, 1, "-1.3"},
      {-0.001, 2, "0.00"},
      {2.5, -3, "3"},  // places below 0 count as 0
      {1.0, 40, "1.000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(DimensionValueText(c.value, c.decimals), c.text) << c.value;
  // A style that asks for a decimal comma (DIMDSEP ",") gets it, also in the exponent form.
  EXPECT_EQ(DimensionValueText(12.34567, 2, ','), "12,35");
  EXPECT_EQ(DimensionValueText(12345678.0, 2, ','), "1,234568E7");
  EXPECT_EQ(DimensionValueText(7.0, 0, ','), "7");
}

TEST(DimensionBlock, NamesCountUpAndSkipTakenNames) {
  DimDrawing d;
  d.conv.DimensionBlockCounter() = 5;
  auto* taken = new TsgDXFBlock();
  taken->SetName("sgDim6");
  d.conv.GetSection(csBlocks)->AddEntity(taken);
  TsgDXFDimension* a = d.Add(0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0});
  TsgDXFDimension* b = d.Add(0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0});
  ASSERT_NE(a->GetBlock(), nullptr);
  ASSERT_NE(b->GetBlock(), nullptr);
  EXPECT_EQ(a->GetBlock()->GetName(), "sgDim5");
  EXPECT_EQ(b->GetBlock()->GetName(), "sgDim7");
  EXPECT_EQ(taken->GetCount(), 0);
  EXPECT_EQ(d.conv.DimensionBlockCounter(), 8);
  EXPECT_NE(d.conv.BlockByName("sgCLOSEDFILEDLINE"), nullptr);
  EXPECT_NE(d.conv.BlockByName("_CLOSEDFILLED"), nullptr);
}

TEST(DimensionBlock, PendingNameIsUsed) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Make(0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0});
  dim->SetPendingBlockName("sgDimMine");
  d.conv.Loads(dim);
  ASSERT_NE(dim->GetBlock(), nullptr);
  EXPECT_EQ(dim->GetBlock()->GetName(), "sgDimMine");
  EXPECT_EQ(d.conv.DimensionBlockCounter(), 0);
}

TEST(DimensionBlock, TextAtTheDefinitionPointMakesNothing) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Add(0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 5, 0});
  EXPECT_EQ(dim->GetBlock(), nullptr);
  EXPECT_EQ(d.conv.DimensionBlockCounter(), 0);
}

TEST(DimensionBlock, HorizontalLinearLayout) {
  DimDrawing d;
  std::vector<TsgDXFEntity*> created;
  d.conv.OnCreate = [&](TsgDXFEntity* e) { created.push_back(e); };
  TsgDXFDimension* dim = d.Add(0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0});
  ASSERT_NE(dim->GetBlock(), nullptr);
  const double exo = 0.0625, exe = 0.18, a = 0.18;
  Content c(dim->GetBlock());
  ASSERT_EQ(c.points.size(), 2u);
  ASSERT_EQ(c.lines.size(), 4u);
  ASSERT_EQ(c.texts.size(), 1u);
  ASSERT_EQ(c.inserts.size(), 4u);
  for (TsgDXFEntity* e : dim->GetBlock()->Children())
    EXPECT_NE(std::find(created.begin(), created.end(), e), created.end());
  ExpectNear(c.points[0]->GetPoint(), {10, 0, 0});
  ExpectNear(c.points[1]->GetPoint(), {0, 0, 0});
  EXPECT_EQ(c.points[0]->GetLayer()->GetName(), "DEFPOINTS");
  EXPECT_FALSE(c.points[0]->GetLayer()->GetIsPlotting());

  // Extension lines from just off the object to DIMEXE beyond the dimension line.
  ExpectNear(c.L(0)->GetPoint(), {10, exo, 0});
  ExpectNear(c.L(0)->GetPoint1(), {10, 5 + exe, 0});
  ExpectNear(c.L(1)->GetPoint(), {0, exo, 0});
  ExpectNear(c.L(1)->GetPoint1(), {0, 5 + exe, 0});
  // The dimension line runs through the definition point; its halves run from the extension
  // lines towards the text and stop at its box.
  const double y = 5;
  ExpectNear(c.L(2)->GetPoint(), {10, y, 0});
  ExpectNear(c.L(3)->GetPoint(), {0, y, 0});
  TsgDXFText* text = c.texts[0];
  EXPECT_EQ(text->GetText(), "10.0000");
  const TFRect box = text->GetBox();
  EXPECT_NEAR((box.Left() + box.Right()) / 2, 5.0, 1e-6);
  EXPECT_NEAR(text->GetPoint().Y, y - 0.09, 1e-9);
  // Measured texts keep a gap on either side.
  const double margin = text->GetIsSHXBox() ? 0.0625 : 0.0;
  EXPECT_NEAR(c.L(2)->GetPoint1().X, box.Right() + margin, 1e-6);
  EXPECT_NEAR(c.L(3)->GetPoint1().X, box.Left() - margin, 1e-6);
  EXPECT_FLOAT_EQ(text->GetRotation(), 0.0f);

  // Arrows point outwards at the extension lines: the first at the end nearer the first point.
  TsgDXFInsert* arrow1 = c.inserts[0];
  TsgDXFInsert* arrow2 = c.inserts[1];
  EXPECT_EQ(arrow1->GetBlock()->GetName(), "_CLOSEDFILLED");
  ExpectNear(arrow1->GetPoint(), {0, y, 0});
  EXPECT_NEAR(arrow1->GetAngle(), 180.0, 1e-4);
  ExpectNear(arrow2->GetPoint(), {10, y, 0});
  EXPECT_NEAR(arrow2->GetAngle(), 360.0, 1e-4);
  EXPECT_DOUBLE_EQ(arrow1->GetScale().X, a);
  // A unit arrow tip lands on the extension line, its tail inside.
  ExpectNear(PtXMat({0, 0, 0}, arrow1->GetMatrix()), {0, y, 0}, 1e-6);
  EXPECT_GT(PtXMat({-1, 0, 0}, arrow1->GetMatrix()).X, 0.0);
  EXPECT_LT(PtXMat({-1, 0, 0}, arrow2->GetMatrix()).X, 10.0);
  // Extension-end ticks.
  EXPECT_EQ(c.inserts[2]->GetBlock()->GetName(), "sgCLOSEDFILEDLINE");
  EXPECT_DOUBLE_EQ(c.inserts[2]->GetScale().X, exe);
  ExpectNear(c.inserts[3]->GetPoint(), {10, y, 0});
  // The dimension shows its block in place.
  ExpectNear(dim->GetPoint(), {0, 0, 0});
  ExpectNear(PtXMat({3, 4, 0}, dim->GetMatrix()), {3, 4, 0});
}

TEST(DimensionBlock, RotatedDimensionMeasuresAlongItsLine) {
  DimDrawing d;
  // Points at different heights: the horizontal dimension shows the horizontal distance.
  TsgDXFDimension* horizontal = d.Add(0, {0, 0, 0}, {10, 3, 0}, {10, 5, 0}, {5, 5, 0});
  EXPECT_EQ(Content(horizontal->GetBlock()).texts[0]->GetText(), "10.0000");
  TsgDXFDimension* vertical = d.Add(0, {0, 0, 0}, {10, 3, 0}, {12, 3, 0}, {12, 1.5, 0});
  EXPECT_EQ(Content(vertical->GetBlock()).texts[0]->GetText(), "3.0000");
  // An aligned dimension keeps the distance between its points.
  TsgDXFDimension* aligned = d.Add(1, {0, 0, 0}, {3, 4, 0}, {1.4, 5.2, 0}, {0, 0, 0});
  EXPECT_EQ(Content(aligned->GetBlock()).texts[0]->GetText(), "5.0000");
}

TEST(DimensionBlock, TextOverrideShownAsIs) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Make(0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0});
  dim->SetTextOverride("%%c20");
  d.conv.Loads(dim);
  Content c(dim->GetBlock());
  ASSERT_EQ(c.texts.size(), 1u);
  EXPECT_NE(c.texts[0]->GetText().find("20"), std::string::npos);
  EXPECT_EQ(c.texts[0]->GetText().find("10."), std::string::npos);
}

TEST(DimensionBlock, MeasurementUsesScaleAndPrecision) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Make(0, {0, 0, 0}, {12.34567, 0, 0}, {12.34567, 5, 0}, {6, 5, 0});
  dim->SetPrecision(2);
  d.conv.Loads(dim);
  EXPECT_EQ(Content(dim->GetBlock()).texts[0]->GetText(), "12.35");
  // The decimal comma when the style asks for it.
  dim->GetStyle()->DimProps().DSep = ',';
  d.conv.Loads(dim);
  EXPECT_EQ(Content(dim->GetBlock()).texts[0]->GetText(), "12,35");
  dim->GetStyle()->DimProps().DSep = '.';
  dim->SetMeasurementsScale(100.0);
  dim->SetPrecision(0);
  d.conv.Loads(dim);
  EXPECT_EQ(Content(dim->GetBlock()).texts[0]->GetText(), "1235");
}

TEST(DimensionBlock, AlignedDimensionTurnsItsText) {
  DimDrawing d;
  // Measured from (0,0) to (3,4); the dimension line 2 units off to the upper left.
  TsgDXFDimension* dim = d.Make(1, {0, 0, 0}, {3, 4, 0}, {1.4, 5.2, 0}, {0, 0, 0});
  dim->SetDIMTIH(false);
  dim->SetDIMTOH(false);
  d.conv.Loads(dim);
  Content c(dim->GetBlock());
  ASSERT_EQ(c.texts.size(), 1u);
  EXPECT_EQ(c.texts[0]->GetText(), "5.0000");
  // The extension line reaches DIMEXE (0.18) beyond the dimension line, along (-0.8, 0.6).
  ExpectNear(c.L(1)->GetPoint1(), {-1.6 - 0.144, 1.2 + 0.108, 0}, 1e-9);
  const double angle = std::atan2(4.0, 3.0) * 180.0 / 3.14159265358979323846;
  EXPECT_NEAR(c.texts[0]->GetRotation(), angle, 1e-4);
  // The text's middle lies on the dimension line, midway.
  const TFPoint s2 = c.L(2)->GetPoint(), s3 = c.L(3)->GetPoint();
  const TFRect box = c.texts[0]->GetBox();
  const TFPoint mid{(box.Left() + box.Right()) / 2, (box.Top() + box.Bottom()) / 2, 0};
  ExpectNear(mid, {(s2.X + s3.X) / 2, (s2.Y + s3.Y) / 2, 0}, 1e-3);
  // Readable: a line pointing into the left half turns the text by 180°.
  TsgDXFDimension* back = d.Make(1, {3, 4, 0}, {0, 0, 0}, {-1.6, 1.2, 0}, {0, 0, 0});
  back->SetDIMTIH(false);
  back->SetDIMTOH(false);
  d.conv.Loads(back);
  EXPECT_NEAR(Content(back->GetBlock()).texts[0]->GetRotation(), angle, 1e-4);
}

TEST(DimensionBlock, OwnTextRotationTurnsAboutTheTextMiddle) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Make(0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0});
  dim->SetTextRotation(30.0);
  d.conv.Loads(dim);
  Content c(dim->GetBlock());
  TsgDXFText* text = c.texts[0];
  EXPECT_NEAR(text->GetRotation(), 30.0, 1e-5);
  const TFRect box = text->GetBox();
  EXPECT_NEAR((box.Left() + box.Right()) / 2, 5.0, 1e-3);
  EXPECT_NEAR((box.Top() + box.Bottom()) / 2, 5.0, 1e-3);
}

TEST(DimensionBlock, CoincidingRotatedDimensionMeasuresAlongTheTextLine) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Add(0, {4, 3, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0});
  ExpectNear(dim->GetLinDefPoint2(), {4, 0, 0});
  Content c(dim->GetBlock());
  EXPECT_EQ(c.texts[0]->GetText(), "4.0000");
  // The extension line from the first point runs down to the measured line and a little beyond.
  EXPECT_NEAR(c.L(1)->GetPoint().X, 4.0, 1e-9);
  EXPECT_LT(c.L(1)->GetPoint1().Y, 0.0);
}

TEST(DimensionBlock, CoincidingRotatedDimensionOnAVerticalTextLine) {
  // The text straight above the definition point: the measured line is vertical, so the height
  // difference is measured, not the slant distance.
  DimDrawing d;
  TsgDXFDimension* dim = d.Add(0, {4, 3, 0}, {0, 0, 0}, {0, 0, 0}, {0, 10, 0});
  ExpectNear(dim->GetLinDefPoint2(), {0, 3, 0});
  EXPECT_EQ(Content(dim->GetBlock()).texts[0]->GetText(), "3.0000");
}

TEST(DimensionBlock, CoincidingOtherTypesDrawBetweenTheDefinitionPoints) {
  // Aligned, angular, diameter, radius and ordinate kinds take the plain layout.
  for (std::uint8_t type : {1, 2, 3, 4, 5, 6}) {
    DimDrawing d;
    TsgDXFDimension* dim = d.Add(type, {4, 3, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0});
    SCOPED_TRACE(static_cast<int>(type));
    ExpectNear(dim->GetLinDefPoint2(), {0, 0, 0});
    Content c(dim->GetBlock());
    ASSERT_GE(c.lines.size(), 4u);
    EXPECT_DOUBLE_EQ(c.L(0)->GetLength(), 0.0);
    EXPECT_DOUBLE_EQ(c.L(1)->GetLength(), 0.0);
    const TFPoint s2 = c.L(2)->GetPoint(), s3 = c.L(3)->GetPoint();
    // The halves start at the two points (exchanged when the arrows had to go outside).
    const bool plain = std::hypot(s2.X, s2.Y) < 1e-9;
    ExpectNear(plain ? s2 : s3, {0, 0, 0});
    ExpectNear(plain ? s3 : s2, {4, 3, 0});
    EXPECT_EQ(c.texts[0]->GetText(), "5.0000");
    EXPECT_EQ(c.inserts.size(), 4u);  // arrows and ticks below type 128
  }
}

TEST(DimensionBlock, RadiusDimensionUsualLayout) {
  DimDrawing d;
  // Centre (0,0), point on the circle (5,0), dimension line through (5,2).
  TsgDXFDimension* dim = d.Add(4, {0, 0, 0}, {5, 0, 0}, {5, 2, 0}, {2.5, 2, 0});
  Content c(dim->GetBlock());
  EXPECT_EQ(c.texts[0]->GetText(), "5.0000");
  ExpectNear(c.L(0)->GetPoint1(), {5, 2.18, 0});
  ExpectNear(c.L(1)->GetPoint1(), {0, 2.18, 0});
}

TEST(DimensionBlock, ShortDimensionTurnsArrowsOutAndLeadsTheText) {
  DimDrawing d;
  // 0.3 long: no room for two arrows and the text.
  TsgDXFDimension* dim = d.Add(0, {0, 0, 0}, {0.3, 0, 0}, {0.3, 1, 0}, {0.15, 1, 0});
  Content c(dim->GetBlock());
  const double y = 1;
  // Halves exchanged and collapsed.
  ExpectNear(c.L(2)->GetPoint(), {0, y, 0});
  ExpectNear(c.L(2)->GetPoint1(), {0, y, 0});
  ExpectNear(c.L(3)->GetPoint(), {0.3, y, 0});
  // Arrows outside: the first arrow's tail lies left of its tip.
  TsgDXFInsert* arrow1 = c.inserts[0];
  ExpectNear(arrow1->GetPoint(), {0, y, 0});
  EXPECT_LT(PtXMat({-1, 0, 0}, arrow1->GetMatrix()).X, 0.0);
  // A leader of two arrow sizes carries the text away from the line.
  ASSERT_EQ(c.lines.size(), 5u);
  TsgDXFLine* leader = c.lines[0];
  EXPECT_NEAR(leader->GetLength(), 2 * 0.18, 1e-9);
  EXPECT_FLOAT_EQ(c.texts[0]->GetRotation(), 0.0f);
  const TFRect box = c.texts[0]->GetBox();
  EXPECT_TRUE(box.Left() > 0.3 || box.Right() < 0.0);
}

TEST(DimensionBlock, DegenerateDefinitionsStillMakeABlock) {
  struct Case {
    std::uint8_t type;
    TFPoint d1, d2, d, t;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}},     // every point alike but the text
      {129, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}},   // own text position, nothing measured
      {129, {0, 0, 0}, {0, 5, 0}, {0, 5, 0}, {3, 9, 0}},   // vertical, text outside the line
      {129, {0, 0, 0}, {4, 3, 0}, {4, 3, 0}, {-9, 9, 0}},  // sloped, text far outside
      {128, {0, 0, 0}, {0, 0, 0}, {0, 5, 0}, {0, 5.5, 0}},
      {1, {0, 0, 0}, {5, 0, 0}, {5, 0, 3}, {2, 2, 0}},     // apart only in Z
  };
  for (const Case& c : cases) {
    DimDrawing d;
    TsgDXFDimension* dim = d.Add(c.type, c.d1, c.d2, c.d, c.t);
    SCOPED_TRACE(static_cast<int>(c.type));
    ASSERT_NE(dim->GetBlock(), nullptr);
    Content content(dim->GetBlock());
    EXPECT_GE(content.lines.size(), 4u);
    EXPECT_EQ(content.texts.size(), 1u);
    for (TsgDXFLine* l : content.lines) {
      EXPECT_TRUE(std::isfinite(l->GetPoint().X) && std::isfinite(l->GetPoint().Y));
      EXPECT_TRUE(std::isfinite(l->GetPoint1().X) && std::isfinite(l->GetPoint1().Y));
    }
  }
}

TEST(DimensionBlock, SlopedShortDimensionLandsItsLeader) {
  DimDrawing d;
  const double k = std::sqrt(0.5);
  const double a = 0.18;
  // Aligned at 45°, 0.28 long: the text goes out on a leader of two arrow sizes and a landing.
  TsgDXFDimension* dim = d.Add(1, {0, 0, 0}, {0.2, 0.2, 0}, {0.2 - k, 0.2 + k, 0}, {0, 0, 0});
  Content c(dim->GetBlock());
  ASSERT_EQ(c.lines.size(), 6u);
  TsgDXFLine* landing = c.lines[0];
  TsgDXFLine* leader = c.lines[1];
  EXPECT_NEAR(leader->GetLength(), 2 * a, 1e-9);
  ExpectNear(leader->GetPoint1(), landing->GetPoint());
  EXPECT_NEAR(landing->GetPoint().Y, landing->GetPoint1().Y, 1e-12);
  EXPECT_NEAR(std::fabs(landing->GetPoint1().X - landing->GetPoint().X), a, 1e-9);
  // The leader leaves the dimension line's end nearer the definition point, away from the other.
  const TFPoint n = leader->GetPoint();
  EXPECT_TRUE(IsEqualFPoints(n, c.L(2)->GetPoint(), 1e-9) || IsEqualFPoints(n, c.L(3)->GetPoint(), 1e-9));
  // The text stands beyond the landing, centred on it.
  const TFRect box = c.texts[0]->GetBox();
  const double lx = landing->GetPoint1().X;
  EXPECT_TRUE(box.Left() >= lx - 1e-9 || box.Right() <= lx + 1e-9);
  EXPECT_NEAR(c.texts[0]->GetPoint().Y, landing->GetPoint().Y - 0.09, 1e-9);

  // Above the landing: lifted by the gap, and the landing runs under the whole text.
  TsgDXFDimension* above = d.Make(1, {0, 0, 0}, {0.2, 0.2, 0}, {0.2 - k, 0.2 + k, 0}, {0, 0, 0});
  above->SetTextPosVert(pvAbove);
  d.conv.Loads(above);
  Content u(above->GetBlock());
  TsgDXFLine* land = u.lines[0];
  const TFRect ubox = u.texts[0]->GetBox();
  EXPECT_NEAR(u.texts[0]->GetPoint().Y, land->GetPoint().Y + 0.0625, 1e-9);
  const double far = std::fabs(land->GetPoint1().X - ubox.Left()) < 1e-9 ? ubox.Left() : ubox.Right();
  EXPECT_NEAR(land->GetPoint1().X, far, 1e-9);
  EXPECT_GT(land->GetLength(), ubox.Right() - ubox.Left() - 1e-9);
}

TEST(DimensionBlock, OwnTextPositionOutsideLeadsFromTheNearEnd) {
  DimDrawing d;
  const double a = 0.18;
  // Aligned with its own text position far right of a 2-long dimension line at height 1.
  TsgDXFDimension* dim = d.Add(129, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {5, 1, 0});
  Content c(dim->GetBlock());
  // Extension lines stretched: off the object at the start, beyond the line at the end.
  ExpectNear(c.L(0)->GetPoint(), {2, 0.0625, 0});
  ExpectNear(c.L(0)->GetPoint1(), {2, 1.18, 0});
  ASSERT_EQ(c.lines.size(), 6u);  // collapsed landing, leader, four lines
  TsgDXFLine* landing = c.lines[0];
  TsgDXFLine* leader = c.lines[1];
  EXPECT_DOUBLE_EQ(landing->GetLength(), 0.0);
  ExpectNear(leader->GetPoint(), {2, 1, 0});
  const TFRect box = c.texts[0]->GetBox();
  EXPECT_NEAR(leader->GetPoint1().Y, 1.0, 1e-9);
  // The leader stops short of the text by one arrow size.
  const double w = box.Right() - box.Left();
  EXPECT_NEAR(leader->GetPoint1().X, 5 - w / 2, 1e-6);
  EXPECT_NEAR(c.texts[0]->GetPoint().X, leader->GetPoint1().X + a, 1e-9);
  // The whole dimension line is drawn; no extension-end ticks above type 128.
  ExpectNear(c.L(2)->GetPoint1(), c.L(3)->GetPoint());
  EXPECT_EQ(c.inserts.size(), 2u);
}

TEST(DimensionBlock, StyleOverridesColourAndHideParts) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Make(0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0});
  const TColor red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00;
  dim->SetDIMCLRD(red);
  dim->SetDIMCLRE(blue);
  dim->SetDIMCLRT(green);
  dim->SetDIMLWD(0.35);
  dim->SetDIMSE1(true);
  dim->SetDIMSD2(true);
  dim->SetArrowType1(3);  // dot
  dim->SetTextHeight(0.5);
  d.conv.Loads(dim);
  Content c(dim->GetBlock());
  EXPECT_EQ(c.L(0)->GetColor(), blue);
  EXPECT_FALSE(c.L(0)->GetVisibility());
  EXPECT_TRUE(c.L(1)->GetVisibility());
  EXPECT_EQ(c.L(2)->GetColor(), red);
  EXPECT_DOUBLE_EQ(c.L(2)->GetLineWeight(), 0.35);
  EXPECT_TRUE(c.L(2)->GetVisibility());
  EXPECT_FALSE(c.L(3)->GetVisibility());
  EXPECT_EQ(c.texts[0]->GetColor(), green);
  EXPECT_DOUBLE_EQ(c.texts[0]->GetHeight(), 0.5);
  // The first arrow sits at the end of the hidden second half (nearer the first point).
  EXPECT_EQ(c.inserts[0]->GetBlock()->GetName(), "_DOT");
  EXPECT_FALSE(c.inserts[0]->GetVisibility());
  EXPECT_EQ(c.inserts[0]->GetColor(), red);
  EXPECT_EQ(c.inserts[1]->GetBlock()->GetName(), "_CLOSEDFILLED");
  EXPECT_TRUE(c.inserts[1]->GetVisibility());
  // The style itself is untouched.
  EXPECT_EQ(dim->GetStyle()->GetCLRD(), clByBlock);
}

TEST(DimensionBlock, TextAboveTheLineJoinsTheHalves) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Make(0, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0});
  dim->SetTextPosVert(pvAbove);
  d.conv.Loads(dim);
  Content c(dim->GetBlock());
  const double y = 5;
  // The text is lifted clear of the line, and the line runs whole under it.
  const TFRect box = c.texts[0]->GetBox();
  EXPECT_GE(box.Bottom(), y - 1e-6);
  EXPECT_NEAR(c.texts[0]->GetPoint().Y, y, 1e-6);
  ExpectNear(c.L(2)->GetPoint1(), c.L(3)->GetPoint());
  EXPECT_DOUBLE_EQ(c.L(3)->GetLength(), 0.0);
  // Dimension lines below the object lift the text away from the object too.
  TsgDXFDimension* below = d.Make(0, {0, 0, 0}, {10, 0, 0}, {10, -5, 0}, {5, -5, 0});
  below->SetTextPosVert(pvOutSide);
  d.conv.Loads(below);
  Content b(below->GetBlock());
  EXPECT_LE(b.texts[0]->GetBox().Top(), -5 + 1e-6);
}

TEST(DimensionBlock, OwnTextPositionMovesTheLine) {
  DimDrawing d;
  TsgDXFDimension* dim = d.Add(128, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {4, 7, 0});
  Content c(dim->GetBlock());
  ExpectNear(c.L(0)->GetPoint1(), {10, 7.18, 0});
  ExpectNear(c.L(1)->GetPoint1(), {0, 7.18, 0});
  EXPECT_EQ(c.texts[0]->GetText(), "10.0000");
  EXPECT_EQ(c.inserts.size(), 2u);  // no extension-end ticks from type 128 on
  // The text sits on its own point, lifted by the gap.
  EXPECT_NEAR(c.texts[0]->GetPoint().Y, 7 - 0.09 + 0.0625 * (c.texts[0]->GetIsSHXBox() ? 1.4 : 1.0), 1e-9);
}

}  // namespace
}  // namespace quorvi

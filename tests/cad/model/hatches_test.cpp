/*
 * Tests how a hatch turns its boundary paths and pattern-line families into drawn segments.
 * Helpers build rectangular paths and families. Each test calls Loaded, with no converter or with
 * one that is loading, and reads the flat segment list back in start/end pairs. Cases cover
 * clipping to the outline and to islands, dash phase measured from a family's base point, families
 * that give no lines, one budget shared by all hatches of a load, the family marker, pattern scale
 * and angle, copying, and HatchLine dashing a single span. Paths and families are added before
 * Loaded, and segments are read after it.
 */
#include "cad/model/hatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "cad/model/converter.h"
#include "cad/model/hatch_patterns.h"

namespace quorvi {
namespace {

// Adds one closed path of four line edges through (x0,y0), (x1,y0), (x1,y1), (x0,y1); the (i + 1)
// % 4 index makes the last edge run back to the first corner. A second call adds another path to
// the same hatch, which the island tests place inside the first.
void AddRectPath(TsgCADCurvePolygon& h, double x0, double y0, double x1, double y1) {
  Tsg2DBoundaryList* path = h.AddBoundaryList();
  const TF2DPoint c[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 4; ++i) {
    auto line = std::make_unique<Tsg2DLine>();
    line->SetStartPoint(c[i]);
    line->SetEndPoint(c[(i + 1) % 4]);
    h.AddEdge(path, std::move(line));
  }
}

// DashCount is read before the vector is moved into Dashes, because the move leaves the parameter
// with unspecified contents. An empty list gives HasDashes 0, which the tests expect to draw
// unbroken lines from outline to outline.
TsgHatchPatternLine Family(double angle, TFPoint base, TFPoint offset, std::vector<double> dashes = {}) {
  TsgHatchPatternLine l;
  l.Angle = angle;
  l.BasePoint = base;
  l.Offset = offset;
  l.DashCount = static_cast<std::int32_t>(dashes.size());
  l.HasDashes = dashes.empty() ? 0 : 1;
  l.Dashes = std::move(dashes);
  return l;
}

struct Seg {
  TFPoint a, b;
};
// The hatch keeps its segments as one point list with start and end alternating. The i + 1 < size
// test pairs them and drops a trailing unpaired point instead of reading past the end.
std::vector<Seg> Segments(const TsgCADHatch& h) {
  std::vector<Seg> out;
  const TFPointList& s = h.Segments();
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) out.push_back({s[i], s[i + 1]});
  return out;
}

TEST(Hatch, NamesAndDefaults) {
  TsgCADHatch h;
  EXPECT_EQ(h.GetEntType(), ceHatch);
  EXPECT_EQ(h.EntName(), "HATCH");
  EXPECT_EQ(h.GetHatchName(), "SOLID");
  // Setting a gradient name makes the hatch name GRADIENT, and a later pattern name replaces it
  // again.
  h.SetGradintName("SPHERICAL");
  EXPECT_EQ(h.GetHatchName(), "GRADIENT");
  h.SetHatchName("ANSI31");
  EXPECT_EQ(h.GetHatchName(), "ANSI31");
  EXPECT_EQ(h.GetLineType(), nullptr);
  EXPECT_TRUE(h.GetLines()->IsSolid());
  // The line weight set here is what GetThickness reports.
  h.SetLineWeight(0.35);
  EXPECT_EQ(h.GetThickness(), 0.35);
}

TEST(Hatch, DiagonalLinesStayInsideTheRectangleOneSpacingApart) {
  TsgCADHatch h;
  AddRectPath(h, 0, 0, 10, 6);
  // Offset (-r, r) has length one and lies at right angles to 45° lines, so neighbouring lines are
  // one unit apart.
  const double r = std::sqrt(0.5);
  h.AddPatternLine(Family(45, {0, 0, 0}, {-r, r, 0}));  // one unit across the lines
  h.Loaded(nullptr);
  const std::vector<Seg> segs = Segments(h);
  // The lines across the rectangle: every whole line number from -7 to 4.
  ASSERT_EQ(segs.size(), 12u);
  std::set<long> lineNumbers;
  for (const Seg& s : segs) {
    for (const TFPoint& p : {s.a, s.b}) {
      EXPECT_GE(p.X, -1e-9);
      EXPECT_LE(p.X, 10 + 1e-9);
      EXPECT_GE(p.Y, -1e-9);
      EXPECT_LE(p.Y, 6 + 1e-9);
      // Each end lies on the rectangle's outline.
      const double edge = std::min({std::fabs(p.X), std::fabs(p.X - 10), std::fabs(p.Y), std::fabs(p.Y - 6)});
      EXPECT_LT(edge, 1e-9);
    }
    EXPECT_NEAR(s.b.X - s.a.X, s.b.Y - s.a.Y, 1e-9);  // along 45°
    EXPECT_GT(s.b.X, s.a.X);
    // (y - x)·r is the signed distance from the base line y = x. Over the rectangle y - x runs
    // from -10 to 6, that is -7.07 to 4.24 units, so the whole numbers -7 to 4 give the 12 lines.
    const double across = (-s.a.X + s.a.Y) * r;  // distance from the base line
    EXPECT_NEAR(across, std::round(across), 1e-9);
    lineNumbers.insert(std::lround(across));
  }
  EXPECT_EQ(lineNumbers.size(), 12u);
  EXPECT_EQ(*lineNumbers.begin(), -7);
  EXPECT_EQ(*lineNumbers.rbegin(), 4);
  // A single 45° family is marked as rising.
  EXPECT_EQ(h.GetFamilyMarker(), cnstHatchRising);
}

TEST(Hatch, DiagonalLinesThroughTheCornersOfASquareDrawNoEmptySegment) {
  // Lines y - x = k for whole k (offset (-0.5, 0.5) across 45° lines): over the square
  // (20,0)-(30,10) the lines -30 and -10 meet it only at its corners (30,0) and (20,10), where
  // rounding puts a crossing on each edge a hair apart.
  struct Case {
    double x0, size;
    std::size_t lines;
  };
  for (const Case& c : {Case{20, 10, 19}, Case{-5, 1, 1}, Case{0, 10, 19}}) {
    TsgCADHatch h;
    AddRectPath(h, c.x0, 0, c.x0 + c.size, c.size);
    h.AddPatternLine(Family(45, {0, 0, 0}, {-0.5, 0.5, 0}));
    h.Loaded(nullptr);
    const std::vector<Seg> segs = Segments(h);
    SCOPED_TRACE(c.x0);
    // Every segment must be longer than 1e-6, so a line touching only a corner must not leave a
    // near-zero piece.
    for (const Seg& s : segs) EXPECT_GT(std::hypot(s.b.X - s.a.X, s.b.Y - s.a.Y), 1e-6);
    EXPECT_EQ(segs.size(), c.lines);
  }
}

TEST(Hatch, HorizontalLinesOverASquareWithAnIslandLeaveTheIslandEmpty) {
  TsgCADHatch h;
  AddRectPath(h, 0, 0, 10, 10);
  AddRectPath(h, 3, 3, 7, 7);
  h.AddPatternLine(Family(0, {0, 0, 0}, {0, 1, 0}));
  h.Loaded(nullptr);
  const std::vector<Seg> segs = Segments(h);
  ASSERT_FALSE(segs.empty());
  int atFive = 0;
  for (const Seg& s : segs) {
    EXPECT_EQ(s.a.Y, s.b.Y);
    // With the base point at the origin and offset (0, 1), lines lie on whole values of y.
    EXPECT_NEAR(s.a.Y, std::round(s.a.Y), 1e-12);
    const double mx = (s.a.X + s.b.X) / 2, my = s.a.Y;
    // The midpoint check catches a segment drawn straight across the hole, which its end points
    // alone would not show.
    EXPECT_FALSE(mx > 3 && mx < 7 && my > 3 && my < 7) << "segment inside the island at y " << my;
    EXPECT_GE(std::min(s.a.X, s.b.X), 0);
    EXPECT_LE(std::max(s.a.X, s.b.X), 10);
    // The line y = 5 crosses both the outer square and the island, so it must split into exactly
    // 0..3 and 7..10.
    if (my == 5) {
      ++atFive;
      EXPECT_TRUE((s.a.X == 0 && s.b.X == 3) || (s.a.X == 7 && s.b.X == 10));
    }
  }
  EXPECT_EQ(atFive, 2);
  EXPECT_EQ(h.GetFamilyMarker(), cnstHatchHorizontal);
}

TEST(Hatch, DashPhaseRunsOnAcrossAnIsland) {
  TsgCADHatch h;
  AddRectPath(h, 0, 0, 10, 10);
  AddRectPath(h, 3, 3, 7, 7);
  // Base y 0.5 and spacing 1 put lines at y = k + 0.5; the dashes are 1 drawn and 1 empty,
  // measured from x = 0.
  h.AddPatternLine(Family(0, {0, 0.5, 0}, {0, 1, 0}, {1, -1}));
  h.Loaded(nullptr);
  std::vector<std::pair<double, double>> atFive;
  for (const Seg& s : Segments(h))
    if (s.a.Y == 4.5) atFive.push_back({s.a.X, s.b.X});
  // Along y = 4.5 the pattern from x = 0 gives 0..1, 2..3, 4..5, 6..7 and 8..9, and the two middle
  // dashes fall in the island 3..7. Seeing 8..9 shows the phase runs on past the island, since
  // restarting at its edge x = 7 would draw 7..8.
  const std::vector<std::pair<double, double>> expected = {{0, 1}, {2, 3}, {8, 9}};
  ASSERT_EQ(atFive.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(atFive[i].first, expected[i].first, 1e-12);
    EXPECT_NEAR(atFive[i].second, expected[i].second, 1e-12);
  }
}

TEST(Hatch, DashesRunAlongTheLineDirectionFromTheBasePoint) {
  // Lines at 180° run towards -X: from the base point at x = 10 the pattern draws 10..9, leaves
  // 9..7 empty, draws 7..6, and so on.
  TsgCADHatch h;
  // A 10 by 1 rectangle holds a single line, y = 0.5.
  AddRectPath(h, 0, 0, 10, 1);
  h.AddPatternLine(Family(180, {10, 0.5, 0}, {0, 1, 0}, {1, -2}));
  h.Loaded(nullptr);
  std::vector<std::pair<double, double>> pieces;
  for (const Seg& s : Segments(h)) {
    EXPECT_NEAR(s.a.Y, 0.5, 1e-12);
    // A 180° line may give its ends in either order, so each piece is kept as low and high X and
    // the list is sorted before comparing.
    pieces.push_back({std::min(s.a.X, s.b.X), std::max(s.a.X, s.b.X)});
  }
  std::sort(pieces.begin(), pieces.end());
  // Continuing the period of 3 below x = 6: 4..3 is drawn, then 1..0, which ends on the outline.
  const std::vector<std::pair<double, double>> expected = {{0, 1}, {3, 4}, {6, 7}, {9, 10}};
  ASSERT_EQ(pieces.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(pieces[i].first, expected[i].first, 1e-9);
    EXPECT_NEAR(pieces[i].second, expected[i].second, 1e-9);
  }
}

TEST(Hatch, FamiliesThatMakeNoLines) {
  struct Case {
    const char* what;
    TsgHatchPatternLine line;
  };
  // In the four "offset along" cases the offset lies on the line direction, so the distance
  // between lines is zero. The others give zero offset, spacing 1e-9 on a 10-unit square, a NaN
  // spacing and an infinite angle.
  const Case cases[] = {
      {"zero offset", Family(0, {0, 0, 0}, {0, 0, 0})},
      {"offset along horizontal lines", Family(0, {0, 0, 0}, {2, 0, 0})},
      {"offset along vertical lines", Family(90, {0, 0, 0}, {0, 3, 0})},
      {"offset along diagonal lines", Family(45, {0, 0, 0}, {1, 1, 0})},
      {"offset along lines at 270", Family(270, {0, 0, 0}, {0, 1, 0})},
      {"spacing far too dense", Family(0, {0, 0, 0}, {0, 1e-9, 0})},
      {"spacing NaN", Family(0, {0, 0, 0}, {0, std::nan(""), 0})},
      {"angle infinite", Family(HUGE_VAL, {0, 0, 0}, {0, 1, 0})},
  };
  for (const Case& c : cases) {
    TsgCADHatch h;
    AddRectPath(h, 0, 0, 10, 10);
    h.AddPatternLine(c.line);
    h.Loaded(nullptr);
    EXPECT_TRUE(h.Segments().empty()) << c.what;
    // With no line drawn the marker stays 0.
    EXPECT_EQ(h.GetFamilyMarker(), 0) << c.what;
  }
}

// A pattern that would take more work or more points than a whole drawing load may spend: the
// hatch is left without pattern lines (not cut off somewhere), and a hatch of a drawing is counted.
TEST(HatchBudget, APatternBeyondTheBudgetIsLeftOutWhole) {
  // 2,000 lengths of 0.001 drawn and 0.001 empty make a period of 0.002. That is 50,000 periods on
  // each 100-unit line, across the 10,000 lines that spacing 0.01 gives.
  std::vector<double> tiny;
  for (int i = 0; i < 1000; ++i) {
    tiny.push_back(1e-3);
    tiny.push_back(-1e-3);
  }
  struct Case {
    const char* what;
    TsgHatchPatternLine line;
    // Filled as steps, points and left-out count, in that order; {} is the default budget.
    TsgHatchBudget budget;  // what the load has left
  };
  const Case cases[] = {
      {"dashes far too small", Family(0, {0, 0, 0}, {0, 0.01, 0}, tiny), {}},
      {"lines far too many", Family(0, {0, 0, 0}, {0, 1e-6, 0}), {}},
      {"crossings beyond what is left", Family(0, {0, 0, 0}, {0, 1, 0}), {300, kHatchPointsPerLoad, 0}},
      {"points beyond what is left", Family(0, {0, 0, 0}, {0, 1, 0}), {kHatchStepsPerLoad, 100, 0}},
  };
  for (const Case& c : cases) {
    TsgDXFConverter conv;
    conv.InitializeSections();
    conv.SetLoading(true, nullptr);
    // Set after SetLoading(true), which resets the budget to a full one (the second load in the
    // next test shows this), so a value set earlier would be lost.
    conv.HatchBudget() = c.budget;
    TsgCADHatch h;
    AddRectPath(h, 0, 0, 100, 100);
    // Vertical lines ten units apart fit on their own; that their segments are gone too shows the
    // whole hatch is left out, not only the costly family.
    h.AddPatternLine(Family(90, {0, 0, 0}, {-10, 0, 0}));  // a family that fits
    h.AddPatternLine(c.line);
    h.Loaded(&conv);
    EXPECT_TRUE(h.Segments().empty()) << c.what;
    EXPECT_EQ(h.GetFamilyMarker(), 0) << c.what;
    EXPECT_EQ(conv.HatchBudget().LeftOut, 1) << c.what;
    // Its points went back; the work spent on it did not.
    EXPECT_EQ(conv.HatchBudget().Points, c.budget.Points) << c.what;
    EXPECT_LT(conv.HatchBudget().Steps, c.budget.Steps) << c.what;
    conv.SetLoading(false, nullptr);
  }
}

// A drawing of many small hatches, each with a pattern that costs a tenth of what the load has
// left: the first ones are drawn whole, every later one is left out and counted, and the work of
// the whole load stays within its one budget. The next load starts with a full budget.
TEST(HatchBudget, ManySmallHostileHatchesShareOneBudgetPerLoad) {
  TsgDXFConverter conv;
  conv.InitializeSections();
  conv.SetLoading(true, nullptr);
  // Each hatch: a 1 x 1 square of 2,000 horizontal lines, 2,000 lines and 4,000 crossings.
  const double perHatch = 2000 + 4000 * kHatchStepsPerCrossing;
  // Ten and a half hatches' worth of steps: ten are paid in full, and the eleventh would need a
  // whole share with only half left, as would every later one.
  conv.HatchBudget().Steps = 10 * perHatch + perHatch / 2;
  std::vector<std::unique_ptr<TsgCADHatch>> hatches;
  for (int i = 0; i < 200; ++i) {
    auto h = std::make_unique<TsgCADHatch>();
    AddRectPath(*h, i, 0, i + 1, 1);
    // Base y 0.00025 is half a spacing, so lines sit at 0.00025, 0.00075, ..., 0.99975: exactly
    // 2,000, none on the square's top or bottom edge.
    h->AddPatternLine(Family(0, {0, 0.00025, 0}, {0, 0.0005, 0}));
    h->Loaded(&conv);
    hatches.push_back(std::move(h));
  }
  for (int i = 0; i < 200; ++i) {
    // 4,000 points are 2,000 segments of two ends each.
    EXPECT_EQ(hatches[static_cast<std::size_t>(i)]->Segments().size(), i < 10 ? 4000u : 0u) << i;
  }
  EXPECT_EQ(conv.HatchBudget().LeftOut, 190);
  EXPECT_GE(conv.HatchBudget().Steps, 0.0);
  // Only the ten drawn hatches keep their points spent; the 190 left out took none away.
  EXPECT_EQ(conv.HatchBudget().Points, kHatchPointsPerLoad - 10 * 4000);
  conv.SetLoading(false, nullptr);

  // A hatch made again after the load (the drawing edited) is not bound by what the load left,
  // nor counted with it.
  hatches[100]->Loaded(&conv);
  EXPECT_EQ(hatches[100]->Segments().size(), 4000u);
  EXPECT_EQ(conv.HatchBudget().LeftOut, 190);

  // A new load starts over, with LeftOut back at 0 and Steps at kHatchStepsPerLoad.
  conv.SetLoading(true, nullptr);
  EXPECT_EQ(conv.HatchBudget().LeftOut, 0);
  EXPECT_EQ(conv.HatchBudget().Steps, kHatchStepsPerLoad);
  hatches[150]->Loaded(&conv);
  EXPECT_EQ(hatches[150]->Segments().size(), 4000u);
  conv.SetLoading(false, nullptr);
}

TEST(Hatch, FamilyMarkerRecordsCrossings) {
  struct Case {
    std::vector<double> angles;
    std::uint8_t marker;
  };
  // 180° pairs with 90° as a cross just as 0° does, and 225° is marked rising like 45°.
  const Case cases[] = {
      {{0, 90}, cnstHatchCross},
      {{90, 180}, cnstHatchCross},
      {{90}, cnstHatchVertical},
      {{45, 135}, cnstHatchDiagonalCross},
      {{135}, cnstHatchFalling},
      {{225}, cnstHatchRising},
  };
  for (const Case& c : cases) {
    TsgCADHatch h;
    AddRectPath(h, 0, 0, 10, 10);
    for (double a : c.angles) {
      // Turning (0, 1) by the family angle keeps the offset across the lines at a spacing of one.
      const TFPoint off = RotateFPoint(TFPoint{0, 1, 0}, a);
      h.AddPatternLine(Family(a, {0, 0, 0}, off));
    }
    h.Loaded(nullptr);
    EXPECT_EQ(h.GetFamilyMarker(), c.marker) << c.angles.size() << " " << c.angles[0];
  }
}

TEST(Hatch, ScaleAndAngleChangeEveryPatternLine) {
  TsgCADHatch h;
  h.AddPatternLine(Family(0, {1, 2, 0}, {0, 3, 0}, {0.5, -0.25}));
  h.AddPatternLine(Family(30, {0, 1, 0}, {1, 0, 0}));
  h.SetPatternScale(2);
  EXPECT_EQ(h.GetPatternScale(), 2);
  // p refers to the hatch's own list, so the checks after later calls see what those calls
  // changed.
  const auto& p = h.PatternLines();
  // Scale 2 doubles base point (1,2) to (2,4), and also the offset and both dash lengths.
  EXPECT_EQ(p[0].BasePoint, (TFPoint{2, 4, 0}));
  EXPECT_EQ(p[0].Offset, (TFPoint{0, 6, 0}));
  EXPECT_EQ(p[0].Dashes, (std::vector<double>{1.0, -0.5}));
  EXPECT_EQ(p[1].Offset, (TFPoint{2, 0, 0}));
  // Scales 0 and 1e-7 are refused: the scale stays 2 and the lines are not rescaled.
  h.SetPatternScale(0);
  h.SetPatternScale(1e-7);
  EXPECT_EQ(h.GetPatternScale(), 2);
  EXPECT_EQ(p[0].Offset, (TFPoint{0, 6, 0}));

  // Angle 90 is added to each family's angle (0 to 90, 30 to 120). It also turns base point (2,4)
  // to (-4,2) and offset (0,6) to (-6,0).
  h.SetPatternAngle(90);
  EXPECT_EQ(h.GetPatternAngle(), 90);
  EXPECT_NEAR(p[0].Angle, 90, 1e-12);
  EXPECT_NEAR(p[1].Angle, 120, 1e-12);
  EXPECT_NEAR(p[0].BasePoint.X, -4, 1e-12);
  EXPECT_NEAR(p[0].BasePoint.Y, 2, 1e-12);
  EXPECT_NEAR(p[0].Offset.X, -6, 1e-12);
  EXPECT_NEAR(p[0].Offset.Y, 0, 1e-12);
}

TEST(Hatch, CopyTakesThePatternAndRebuildsSegments) {
  TsgCADHatch src;
  AddRectPath(src, 0, 0, 4, 4);
  src.SetHatchName("LINES");
  src.AddPatternLine(Family(0, {0, 0, 0}, {0, 1, 0}, {0.5, -0.5}));
  src.StorePatternScale(3);
  src.Loaded(nullptr);
  ASSERT_FALSE(src.Segments().empty());
  TsgCADHatch copy;
  // The copy takes name, scale and pattern lines but no segments; its own Loaded rebuilds the same
  // number.
  copy.AssignEntity(&src);
  EXPECT_TRUE(copy.Segments().empty());
  EXPECT_EQ(copy.GetHatchName(), "LINES");
  EXPECT_EQ(copy.GetPatternScale(), 3);
  ASSERT_EQ(copy.PatternLines().size(), 1u);
  copy.Loaded(nullptr);
  EXPECT_EQ(copy.Segments().size(), src.Segments().size());
}

// --- dashing of one span

std::vector<std::pair<double, double>> Pieces(const TFPointList& pts) {
  // The spans in these tests lie on the X axis from the origin, so each point's X alone gives its
  // place along the span.
  std::vector<std::pair<double, double>> out;
  for (std::size_t i = 0; i + 1 < pts.size(); i += 2) out.push_back({pts[i].X, pts[i + 1].X});
  return out;
}

TEST(HatchLine, DashesFollowThePhaseOfTheAnchor) {
  struct Case {
    double anchor;  // along the line, the span being 0..2
    std::vector<std::pair<double, double>> pieces;
  };
  const Case cases[] = {
      {0.0, {{0, 0.5}, {0.75, 1.25}, {1.5, 2}}},
      {-0.1, {{0, 0.4}, {0.65, 1.15}, {1.4, 1.9}}},
      {10.0, {{0.25, 0.75}, {1.0, 1.5}, {1.75, 2}}},  // 10 = 13 × 0.75 + 0.25
  };
  // With 0.5 drawn and 0.25 empty the period is 0.75. Anchor -0.1 starts dashes at -0.1, 0.65 and
  // 1.4; the first is cut at 0, and the next, at 2.15, lies past the span's end.
  for (const Case& c : cases) {
    TFPointList out;
    HatchLine({0.5, -0.25}, TFPoint{0, 0, 0}, out, TFPoint{c.anchor, 0, 0}, TFPoint{2, 0, 0});
    const auto got = Pieces(out);
    ASSERT_EQ(got.size(), c.pieces.size()) << c.anchor;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.pieces[i].first, 1e-12) << c.anchor;
      EXPECT_NEAR(got[i].second, c.pieces[i].second, 1e-12) << c.anchor;
    }
  }
}

TEST(HatchLine, DotsDrawnDashesMergedAndDegenerateSpansWhole) {
  // Dots become pairs of equal points; a dash, a dot and a dash in a row are one piece.
  TFPointList dots;
  HatchLine({0, -0.5}, TFPoint{0, 0, 0}, dots, TFPoint{0, 0, 0}, TFPoint{1, 0, 0});
  EXPECT_EQ(Pieces(dots), (std::vector<std::pair<double, double>>{{0, 0}, {0.5, 0.5}, {1, 1}}));
  TFPointList merged;
  // A 0.25 dash, a dot and a 0.25 dash touch end to end, so they come out as the single piece
  // 0..0.5 before the 0.5 gap.
  HatchLine({0.25, 0, 0.25, -0.5}, TFPoint{0, 0, 0}, merged, TFPoint{0, 0, 0}, TFPoint{1, 0, 0});
  EXPECT_EQ(Pieces(merged), (std::vector<std::pair<double, double>>{{0, 0.5}}));
  // A pattern whose last length runs into its first merges across the end of the list.
  TFPointList wrapped;
  // The period is 1: 0..0.25 is drawn, and the dash at 0.75..1 runs straight into the first dash
  // of the next period, giving 0.75..1.25.
  HatchLine({0.25, -0.5, 0.25}, TFPoint{0, 0, 0}, wrapped, TFPoint{0, 0, 0}, TFPoint{2, 0, 0});
  EXPECT_EQ(Pieces(wrapped), (std::vector<std::pair<double, double>>{{0, 0.25}, {0.75, 1.25}, {1.75, 2}}));

  struct Whole {
    const char* what;
    std::vector<double> dashes;
    double length;
  };
  // Each case must come out as the whole span in one piece. The cases are a span of 0.00005, 1500
  // / 0.75 = 2,000 periods, a period of zero length, and NaN lengths.
  const Whole cases[] = {
      {"tiny span", {0.5, -0.25}, 0.00005},
      {"span of 2000 patterns", {0.5, -0.25}, 1500},
      {"pattern without length", {0, 0}, 2},
      {"pattern of non-numbers", {std::nan(""), std::nan("")}, 2},
  };
  for (const Whole& w : cases) {
    TFPointList out;
    HatchLine(w.dashes, TFPoint{0, 0, 0}, out, TFPoint{0, 0, 0}, TFPoint{w.length, 0, 0});
    ASSERT_EQ(out.size(), 2u) << w.what;
    EXPECT_EQ(out[1].X, w.length) << w.what;
  }
}

TEST(HatchLine, ASpanTheBudgetCannotPayForIsNotWalked) {
  // 3 steps cannot pay for 0..5 at period 0.2, which holds 25 dashes; HatchLine then returns
  // false, writes no point and spends no step.
  TsgHatchBudget budget{3, kHatchPointsPerLoad, 0};
  TFPointList out;
  EXPECT_FALSE(HatchLine({0.1, -0.1}, TFPoint{0, 0, 0}, out, TFPoint{0, 0, 0}, TFPoint{5, 0, 0}, &budget));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(budget.Steps, 3);
  budget = TsgHatchBudget{};
  // With the default budget the same span succeeds: 25 dashes give at least 50 points, and Points
  // falls by exactly the number written.
  EXPECT_TRUE(HatchLine({0.1, -0.1}, TFPoint{0, 0, 0}, out, TFPoint{0, 0, 0}, TFPoint{5, 0, 0}, &budget));
  EXPECT_GE(out.size(), 50u);
  EXPECT_EQ(budget.Points, kHatchPointsPerLoad - out.size());
}

}  // namespace
}  // namespace quorvi

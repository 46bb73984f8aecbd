/*
 * Checks points, lines, solids, vertices and entity handles as they behave once announced to a
 * converter. A point's figure follows the converter's display mode and size: groups of points for
 * crosses, ticks, circles and squares, plus copies raised by the point thickness. The figure also
 * decides the point's box and box points. Other tests cover numbering of new handles, line display
 * lists with dashes scaled by the global, pattern and own scales, line weight and thickness,
 * extrusions that mirror solid corners only once, copies that leave handles, figures and face
 * flags behind, and single registration of sort tables.
 */
#include "cad/model/lines_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/geom/lines.h"
#include "cad/model/converter.h"
#include "cad/model/inserts.h"
#include "cad/model/table_items.h"

namespace quorvi {
namespace {

// Counts the points across all groups of a figure.
std::size_t PointCount(const TsgPointFigure& f) {
  std::size_t n = 0;
  for (const auto& g : f.Groups) n += g.size();
  return n;
}

TEST(PointFigure, DisplayModesSizesAndThickness) {
  struct Case {
    int mode;
    double size;
    double thickness;
    bool figure;                        // a figure list exists
    std::vector<std::size_t> groups;    // point count of each group
    TFRect box;                         // around the point (10, 20, 0)
    double tol = 1e-9;
  };
  // a = 2 × 0.7071 ≈ 1.414 is how far the mode 3 cross reaches on each axis at size 2.
  const double a = 2 * 0.7071067811865476;
  // Modes 0 and 1 build no figure, so the box is the point itself, raised to Z 3 by the thickness
  // in mode 1; mode 34 adds a circle group to mode 2's two strokes, and mode 5 has a figure with
  // an empty box.
  const Case cases[] = {
      {0, 2, 0, false, {}, {{10, 20, 0}, {10, 20, 0}}},
      {1, 2, 3, false, {}, {{10, 20, 0}, {10, 20, 3}}},
      {3, 2, 0, true, {2, 2}, {{10 - a, 20 + a, 0}, {10 + a, 20 - a, 0}}},
      {2, 0, 0, true, {2, 2}, {{9, 21, 0}, {11, 19, 0}}},  // size 0 draws as 1
      {34, 2, 0, true, {2, 2, 48}, {{8, 22, 0}, {12, 18, 0}}},
      {32, 2, 0, true, {1, 48}, {{9, 21, 0}, {11, 19, 0}}, 3e-3},  // a 47-gon inside the unit circle
      {5, 2, 0, true, {}, BadRect},
      {64, 2, 5, true, {1, 5, 1, 5}, {{9, 21, 0}, {11, 19, 5}}},  // point, square, both raised
      {4 + 256, 2, 0, true, {2}, {{10, 21, 0}, {10, 20, 0}}},  // only the low byte counts
  };
  for (const Case& c : cases) {
    TsgDXFConverter conv;
    conv.SetPointDisplayMode(c.mode);
    conv.HeadVar().PointDisplaySize = c.size;
    TsgDXFPoint p;
    p.SetPoint({10, 20, 0});
    p.SetPointThickness(c.thickness);
    // Loaded reads the mode and size from the converter and builds the figure.
    p.Loaded(&conv);
    ASSERT_EQ(p.GetFigure() != nullptr, c.figure) << c.mode;
    if (c.figure) {
      ASSERT_EQ(p.GetFigure()->Groups.size(), c.groups.size()) << c.mode;
      for (std::size_t i = 0; i < c.groups.size(); ++i) EXPECT_EQ(p.GetFigure()->Groups[i].size(), c.groups[i]) << c.mode;
    }
    const TFRect box = p.GetBox();
    // Only mode 5 expects a bad rectangle; that case skips the corner comparison.
    if (IsBadRect(c.box)) {
      EXPECT_TRUE(IsBadRect(box)) << c.mode;
      continue;
    }
    // Each axis of both corners is compared within the case's tolerance.
    for (int k = 0; k < 3; ++k) {
      const double* got[] = {&box.TopLeft.X, &box.TopLeft.Y, &box.TopLeft.Z};
      const double* want[] = {&c.box.TopLeft.X, &c.box.TopLeft.Y, &c.box.TopLeft.Z};
      EXPECT_NEAR(*got[k], *want[k], c.tol) << c.mode << " corner 1 axis " << k;
      const double* got2[] = {&box.BottomRight.X, &box.BottomRight.Y, &box.BottomRight.Z};
      const double* want2[] = {&c.box.BottomRight.X, &c.box.BottomRight.Y, &c.box.BottomRight.Z};
      EXPECT_NEAR(*got2[k], *want2[k], c.tol) << c.mode << " corner 2 axis " << k;
    }
  }
}

TEST(PointFigure, CrossOfModeThreeAndRaisedCopies) {
  TsgDXFConverter conv;
  // 3 + 64 gives the cross, a square around it, and a copy of each group raised by the thickness.
  conv.SetPointDisplayMode(3 + 64);
  conv.HeadVar().PointDisplaySize = 2;
  TsgDXFPoint p;
  p.SetPointThickness(5);
  p.Loaded(&conv);
  const TsgPointFigure* f = p.GetFigure();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Groups.size(), 6u);  // X (2), square, then each raised by 5
  // The first stroke reaches X = 1.414 and Y = −1.414, the same reach as a in the table above.
  EXPECT_NEAR(f->Groups[0][0].X, 1.41421356, 1e-8);
  EXPECT_NEAR(f->Groups[0][1].Y, -1.41421356, 1e-8);
  for (std::size_t g = 0; g < 3; ++g) {
    ASSERT_EQ(f->Groups[g].size(), f->Groups[g + 3].size());
    for (std::size_t i = 0; i < f->Groups[g].size(); ++i) {
      EXPECT_EQ(f->Groups[g + 3][i].X, f->Groups[g][i].X);
      EXPECT_EQ(f->Groups[g + 3][i].Z, f->Groups[g][i].Z + 5);
    }
  }
  // Two strokes of 2 points and a closed square of 5 points, doubled by the raised copies, give 18
  // points.
  EXPECT_EQ(PointCount(*f), 2 * (2 + 2 + 5));
  // The box points are the figure's box, not the point.
  std::vector<TFPoint> pts;
  p.GetBoxPoints([&](const TFPoint& q) { pts.push_back(q); }, true);
  ASSERT_EQ(pts.size(), 2u);
  // These are the two corners of the figure's box, the second raised to Z 5.
  EXPECT_EQ(pts[1].Z, 5.0);
}

TEST(PointFigure, BoxPointsOfAFigureWithNothingToDrawAreNone) {
  // Mode 5 keeps a figure whose box is empty: a caller collecting extents must get no corners.
  TsgDXFConverter conv;
  conv.SetPointDisplayMode(5);
  TsgDXFPoint p;
  p.SetPoint({3, 4, 0});
  p.Loaded(&conv);
  ASSERT_NE(p.GetFigure(), nullptr);
  int calls = 0;
  p.GetBoxPoints([&](const TFPoint&) { ++calls; }, true);
  EXPECT_EQ(calls, 0);
  p.GetBoxPoints({}, true);  // no procedure: nothing happens
  TsgDXFSolid s;
  // A solid with no procedure also does nothing.
  s.GetBoxPoints({}, true);
}

TEST(PointFigure, AssignDropsTheFigureAndCopiesTheFields) {
  TsgDXFConverter conv;
  conv.SetPointDisplayMode(2);
  TsgDXFPoint src;
  src.SetPoint({1, 2, 3});
  src.SetColor(5);
  src.SetPointThickness(2);
  src.Loaded(&conv);
  TsgDXFPoint copy;
  copy.Loaded(&conv);
  ASSERT_NE(copy.GetFigure(), nullptr);
  // AssignEntity drops copy's own figure instead of copying src's, and copies point, color and
  // thickness but not the handle.
  copy.AssignEntity(&src);
  EXPECT_EQ(copy.GetFigure(), nullptr);
  EXPECT_EQ(copy.GetPoint(), (TFPoint{1, 2, 3}));
  EXPECT_EQ(copy.GetColor(), 5);
  EXPECT_EQ(copy.GetPointThickness(), 2.0f);
  EXPECT_NE(copy.GetHandle(), src.GetHandle());
}

// An insert that reports itself as a dimension, standing for the dimension's block reference.
class DimensionLike : public TsgDXFInsert {
 public:
  // Reporting ceDimension lets the test place a point inside what counts as a dimension's insert.
  TsgCADEnities GetEntType() override { return ceDimension; }
};

TEST(PointFigure, InsideADimensionThePointIsDrawnBare) {
  TsgDXFConverter conv;
  conv.SetPointDisplayMode(3);
  TsgDXFPoint p;
  p.Loaded(&conv);
  ASSERT_NE(p.GetFigure(), nullptr);

  DimensionLike dim;
  TsgCADIterate record;
  record.Insert = &dim;
  // The iterate record tells the point which insert encloses it during Invoke.
  conv.SetIterateRecord(&record);
  int handed = 0;
  int modeSeen = -1;
  TsgInvokeProcs procs;
  procs.entity = [&](TsgDXFEntity* e) {
    EXPECT_EQ(e, &p);
    modeSeen = conv.GetPointDisplayMode();
    ++handed;
    return 0;
  };
  // Inside a dimension, Invoke hands the point over with mode 1, drops the figure, and puts mode 3
  // back afterwards.
  p.Invoke(&conv, procs);
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(modeSeen, 1);
  EXPECT_EQ(p.GetFigure(), nullptr);
  EXPECT_EQ(conv.GetPointDisplayMode(), 3);  // restored

  // Outside a dimension the figure stays.
  TsgDXFInsert plain;
  record.Insert = &plain;
  // Loaded rebuilds the figure before the next Invoke.
  p.Loaded(&conv);
  p.Invoke(&conv, procs);
  EXPECT_EQ(modeSeen, 3);
  EXPECT_NE(p.GetFigure(), nullptr);
  conv.SetIterateRecord(nullptr);
}

TEST(Handles, NewEntitiesNumberAboveTheHighestHandle) {
  TsgDXFConverter conv;
  TsgDXFPoint read;
  read.SetHandle(0x2A0);
  conv.Loads(&read);
  TsgDXFPoint p;
  EXPECT_EQ(p.GetHandle(), 0u);
  conv.Loads(&p);
  // The new handle is one above the highest handle seen: 0x2A0 + 1.
  EXPECT_EQ(p.GetHandle(), 0x2A1u);
  conv.Loads(&p);  // announcing again keeps the handle
  EXPECT_EQ(p.GetHandle(), 0x2A1u);
  EXPECT_EQ(read.GetHandle(), 0x2A0u);
}

TEST(Line, SolidLineDisplayListAndDefaultLayer) {
  TsgDXFConverter conv;
  TsgDXFLine line;
  line.SetPoint({0, 0, 0});
  line.SetPoint1({3, 4, 0});
  // Loads gives the line layer 0 and a display list of its two ends; the line is 5 long, as in a
  // 3-4-5 triangle.
  conv.Loads(&line);
  ASSERT_NE(line.GetLayer(), nullptr);
  EXPECT_EQ(line.GetLayer()->GetName(), "0");
  ASSERT_EQ(line.DisplayList().size(), 2u);
  EXPECT_EQ(line.DisplayList()[1], (TFPoint{3, 4, 0}));
  EXPECT_EQ(line.GetLength(), 5.0);
}

TEST(Line, DashesFollowTheGlobalAndOwnScaleAndLeaveThePatternAlone) {
  TsgDXFConverter conv;
  conv.SetLScale(2.0);
  TsgDXFLineType dashed;
  dashed.GetLines()->AddTick(1.0);
  dashed.GetLines()->AddTick(-1.0);
  dashed.GetLines()->SetScale(0.1);  // a scale that a float would not keep exactly
  TsgDXFLine line;
  line.SetLineType(&dashed);
  line.SetLineTypeScale(5.0);  // 2 × 0.1 × 5 = 1: dashes of 1, gaps of 1
  line.SetPoint({0, 0, 0});
  line.SetPoint1({4, 0, 0});
  conv.Loads(&line);
  const auto& d = line.DisplayList();
  // A 4-long line with dashes of 1 and gaps of 1 draws [0, 1] and [2, 3], which is four points.
  ASSERT_EQ(d.size(), 4u);
  EXPECT_NEAR(d[0].X, 0, 1e-9);
  EXPECT_NEAR(d[1].X, 1, 1e-9);
  EXPECT_NEAR(d[2].X, 2, 1e-9);
  EXPECT_NEAR(d[3].X, 3, 1e-9);
  // The pattern keeps its own scale of exactly 0.1.
  EXPECT_EQ(dashed.GetLines()->GetScale(), 0.1);
}

TEST(Line, LineWeightFromTheFrameOnlyWhileByLayer) {
  TsgDXFLine fresh;
  // Without its own weight, the line reads the frame weight 35 as 0.35, both as weight and as
  // thickness.
  fresh.SetLWeight(35);
  EXPECT_DOUBLE_EQ(fresh.GetLineWeight(), 0.35);
  EXPECT_DOUBLE_EQ(fresh.GetThickness(), 0.35);
  TsgDXFLine set;
  set.SetLineWeight(0.25);
  // Once SetLineWeight has been called, SetLWeight no longer changes the weight.
  set.SetLWeight(35);
  EXPECT_DOUBLE_EQ(set.GetLineWeight(), 0.25);
}

TEST(Line, ThicknessWidensTheBoxAndTheBoxPoints) {
  TsgDXFLine line;
  line.SetPoint({0, 0, 0});
  line.SetPoint1({2, 1, 0});
  std::vector<TFPoint> pts;
  line.GetBoxPoints([&](const TFPoint& q) { pts.push_back(q); }, true);
  // A flat line gives two box points.
  EXPECT_EQ(pts.size(), 2u);
  line.SetZThick(3);
  // Thickness 3 raises the box's far Z to 3.
  EXPECT_EQ(line.GetBox().BottomRight.Z, 3.0);
  pts.clear();
  line.GetBoxPoints([&](const TFPoint& q) { pts.push_back(q); }, true);
  EXPECT_EQ(pts.size(), 8u);  // the corners of the 3D box
}

TEST(PenLine, DefaultExtrusionFreesTheOwnedRecord) {
  TsgDXFLine line;
  line.SetExtrusion({0, 0, -1});
  EXPECT_TRUE(line.HasOwnExtrusion());
  // A value within a small tolerance of the default (0, 0, 1) frees the record and reads back as
  // exactly (0, 0, 1).
  line.SetExtrusion({0, 0, 1 + 1e-12});
  EXPECT_FALSE(line.HasOwnExtrusion());
  EXPECT_EQ(line.GetExtrusion(), (TFPoint{0, 0, 1}));
}

TEST(Solid, CornersAndDisplayListAreWorldCoordinatesOnce) {
  TsgDXFConverter conv;
  TsgDXFSolid s;
  s.SetPoint({1, 1, 0});
  s.SetPoint1({2, 1, 0});
  s.SetPoint2({1, 2, 0});
  s.SetPoint3({2, 2, 0});
  s.SetExtrusion({0, 0, -1});  // mirrors X
  // Loads converts the corners to world coordinates, so each X changes sign, and the display list
  // holds the first two corners.
  conv.Loads(&s);
  EXPECT_EQ(s.GetPoint().X, -1.0);
  EXPECT_EQ(s.GetPoint1().X, -2.0);
  EXPECT_EQ(s.GetPoint2().X, -1.0);
  EXPECT_EQ(s.GetPoint3().X, -2.0);
  ASSERT_EQ(s.DisplayList().size(), 2u);
  EXPECT_EQ(s.DisplayList()[0], s.GetPoint());
  EXPECT_EQ(s.DisplayList()[1], s.GetPoint1());
  conv.Loads(&s);  // a second announcement does not mirror them back
  EXPECT_EQ(s.GetPoint().X, -1.0);
  EXPECT_EQ(s.GetPoint3().X, -2.0);
  // The box spans X from −2 to −1.
  const TFRect box = s.GetBox();
  EXPECT_EQ(box.Left(), -2.0);
  EXPECT_EQ(box.Right(), -1.0);
}

TEST(Solid, AssignCopiesCornersButNotFaceFlags) {
  TsgDXF3dFace src;
  src.SetPoint({1, 0, 0});
  src.SetPoint1({2, 0, 0});
  src.SetPoint2({3, 0, 0});
  src.SetPoint3({4, 0, 0});
  src.SetFlags(15);
  src.SetZThick(2);
  src.SetExtrusion({1, 0, 0});
  TsgDXF3dFace copy;
  // The copy receives corners, thickness and extrusion, while its flags stay 0 even though src has
  // flags 15.
  copy.AssignEntity(&src);
  EXPECT_EQ(copy.GetPoint3().X, 4.0);
  EXPECT_EQ(copy.GetPoint2().X, 3.0);
  EXPECT_EQ(copy.GetZThick(), 2.0f);
  EXPECT_EQ(copy.GetExtrusion(), (TFPoint{1, 0, 0}));
  EXPECT_EQ(copy.GetFlags(), 0);
  EXPECT_EQ(copy.GetEntType(), ce3dFace);
  TsgDXFTrace trace;
  EXPECT_EQ(trace.GetEntType(), ceTrace);
  EXPECT_EQ(trace.EntName(), "TRACE");
}

TEST(Vertex, FaceIndexesFlagsAndCopy) {
  TsgDXFVertex v;
  EXPECT_EQ(v.GetPolyFaceIndex3(), 0);
  v.SetPolyFaceIndex1(7);
  EXPECT_EQ(v.GetPolyFaceIndex1(), 7);
  EXPECT_EQ(v.GetPolyFaceIndex2(), 0);
  v.SetFlags(192);
  // With 64 added to 128 the vertex is not a polyface mesh vertex; 128 alone makes it one.
  EXPECT_FALSE(v.IsPolyfaceMeshVertex());
  v.SetFlags(128);
  EXPECT_TRUE(v.IsPolyfaceMeshVertex());
  v.SetFlags(16);
  EXPECT_TRUE(v.IsSplineFrameControlPoint());
  v.SetBulge(0.5);
  v.SetHandle(99);

  TsgDXFVertex copy;
  copy.SetPolyFaceIndex4(3);
  // All face indexes are taken from v, so copy's index 4 goes from 3 to 0; the handle is not
  // copied.
  copy.AssignEntity(&v);
  EXPECT_EQ(copy.GetPolyFaceIndex1(), 7);
  EXPECT_EQ(copy.GetPolyFaceIndex4(), 0);
  EXPECT_EQ(copy.GetBulge(), 0.5);
  EXPECT_EQ(copy.GetHandle(), 0u);
  TsgDXFVertex plain;
  // Copying a vertex without face indexes leaves copy without them.
  copy.AssignEntity(&plain);
  EXPECT_FALSE(copy.HasFaceIndexes());
}

TEST(SortEntsTable, AnnouncedTwiceIsRegisteredOnce) {
  TsgDXFConverter conv;
  auto* t = new TsgDXFSortEntsTable();  // the drawing frees the tables it applies
  // Announcing the table twice registers it only once and gives it a handle.
  t->Loaded(&conv);
  t->Loaded(&conv);
  EXPECT_EQ(conv.GetSortEntsCount(), 1);
  EXPECT_NE(t->GetHandle(), 0u);
}

}  // namespace
}  // namespace quorvi

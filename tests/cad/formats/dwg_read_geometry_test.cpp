// The DWG readers of lines, points, circles, arcs, ellipses, solids, 3D faces, construction lines
// and splines, on
// hand-built entity data of R14 and 2000.
#include <gtest/gtest.h>

#include <numbers>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_read_geometry.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/construction_lines.h"
#include "cad/model/ellipses.h"
#include "cad/model/lines_points.h"
#include "cad/model/splines.h"
#include "dwg_entity_bits.h"

namespace quorvi {
namespace {

using dwgtest::BitSource;
using dwgtest::EntityBits;
using dwgtest::ExpectPoint;
using dwgtest::ReadEntity;

// The z-is-zero bit is 1, so no z pair is read and both z values come out as 0. Each dd call pairs
// a value with the default it is written against: the end x is given as 5.0 against the start x of
// 5.0, and the end y as 9.0 against the start y of 1.0. The expectations show the reader takes
// every default from the matching start coordinate.
TEST(DwgReadGeometry, LineOf2000WithZeroZFlagAndDefaultedEndX) {
  EntityBits bits;
  bits.b(1).rd(5.0).dd(5.0, 5.0).rd(1.0).dd(9.0, 1.0).bt(0.0).be(0, 0, 1).marker();
  TsgDXFLine line;
  ReadEntity<TdwgLine>(acR2000, bits, line);
  ExpectPoint(line.GetPoint(), 5.0, 1.0, 0.0);
  ExpectPoint(line.GetPoint1(), 5.0, 9.0, 0.0);
}

TEST(DwgReadGeometry, RayAndXlineTakeTheirBasePointAndDirection) {
  EntityBits bits;
  // The direction is stored as (0, 2, 0) and read back as (0, 1, 0), so the reader normalises it.
  // The same bits are then read for an xline under R14, which shows the layout does not change
  // with the version.
  bits.bd3(1, 2, 3).bd3(0, 2, 0).marker();
  TsgDXFRay ray;
  ReadEntity<TdwgRay>(acR2000, bits, ray);
  ExpectPoint(ray.GetPoint(), 1, 2, 3);
  ExpectPoint(ray.GetDirection(), 0, 1, 0);
  TsgDXFXline xline;
  ReadEntity<TdwgRay>(acR14, bits, xline);
  ExpectPoint(xline.GetPoint(), 1, 2, 3);
  ExpectPoint(xline.GetDirection(), 0, 1, 0);
}

TEST(DwgReadGeometry, LineOf2000WithZAndThickness) {
  EntityBits bits;
  // With the z-is-zero bit 0, the pairs come in x, y, z order, each a raw start value and then a
  // dd end value against it. For example, the end x is 4.0 against a start of 1.0. The start is
  // then (1, 2, 3) and the end is (4, 2, 3).
  bits.b(0).rd(1.0).dd(4.0, 1.0).rd(2.0).dd(2.0, 2.0).rd(3.0).dd(3.0, 3.0).bt(2.5).be(0, 0, 1).marker();
  TsgDXFLine line;
  ReadEntity<TdwgLine>(acR2000, bits, line);
  ExpectPoint(line.GetPoint(), 1.0, 2.0, 3.0);
  ExpectPoint(line.GetPoint1(), 4.0, 2.0, 3.0);
  EXPECT_FLOAT_EQ(line.GetZThick(), 2.5f);
}

TEST(DwgReadGeometry, LineOfR14IsTwo3BDPoints) {
  EntityBits bits;
  // Before 2000 a line has no z flag and no defaults: there are two full 3BD points, then the
  // thickness as a plain bd and the extrusion as a bd3, instead of the bt/be forms of 2000.
  bits.bd3(1, 2, 3).bd3(4, 5, 6).bd(0.0).bd3(0, 0, 1).marker();
  TsgDXFLine line;
  ReadEntity<TdwgLine>(acR14, bits, line);
  ExpectPoint(line.GetPoint(), 1, 2, 3);
  ExpectPoint(line.GetPoint1(), 4, 5, 6);
}

TEST(DwgReadGeometry, PointCircleArcAndEllipse) {
  {
    EntityBits bits;
    // The point is followed by thickness, extrusion and one more bd. That last value is consumed,
    // which the marker check in ReadEntity relies on, but it is not examined here.
    bits.bd3(1, 2, 3).bt(0.5).be(0, 0, 1).bd(0.7).marker();
    TsgDXFPoint point;
    ReadEntity<TdwgPoint>(acR2000, bits, point);
    ExpectPoint(point.GetPoint(), 1, 2, 3);
    EXPECT_FLOAT_EQ(point.GetPointThickness(), 0.5f);
  }
  {
    EntityBits bits;
    // Angles are stored in radians and come back in degrees: pi/2 becomes 90 and pi becomes 180.
    // The extrusion (0, 0, -1) is kept as given.
    bits.bd3(10, 20, 0).bd(2.5).bt(0.0).be(0, 0, -1).bd(std::numbers::pi / 2).bd(std::numbers::pi).marker();
    TsgDXFArc arc;
    ReadEntity<TdwgArc>(acR2000, bits, arc);
    ExpectPoint(arc.GetPoint(), 10, 20, 0);
    EXPECT_DOUBLE_EQ(arc.GetRadius(), 2.5);
    EXPECT_NEAR(arc.GetStartAngle(), 90.0, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), 180.0, 1e-12);
    ExpectPoint(arc.GetExtrusion(), 0, 0, -1);
  }
  {
    EntityBits bits;
    // The second point is the major-axis end point; it is kept as stored, (4, 0, 0), and is not
    // added to the centre (1, 1, 0). The ratio 0.5 follows the extrusion, then the start and end
    // parameters, with pi read as 180.
    bits.bd3(1, 1, 0).bd3(4, 0, 0).bd3(0, 0, 1).bd(0.5).bd(0.0).bd(std::numbers::pi).marker();
    TsgDXFEllipse ellipse;
    ReadEntity<TdwgEllipse>(acR2000, bits, ellipse);
    ExpectPoint(ellipse.GetPoint(), 1, 1, 0);
    ExpectPoint(ellipse.GetRadPt(), 4, 0, 0);
    EXPECT_DOUBLE_EQ(ellipse.GetRatio(), 0.5);
    EXPECT_NEAR(ellipse.GetEndAngle(), 180.0, 1e-12);
  }
}

TEST(DwgReadGeometry, SolidCornersLieInThePlaneOfTheElevation) {
  // acR2010 takes the 2000 branch of each condition below, so it shares the layout of 2000.
  for (const TsgDWGVersion v : {acR14, acR2000, acR2010}) {
    EntityBits bits;
    if (v >= acR2000) {
      bits.bt(0.0);
    } else {
      bits.bd(0.0);
    }
    // The elevation 7.0 comes before the corners. The four corners are 2D and all take the
    // elevation as their z.
    bits.bd(7.0).rd2(0, 0).rd2(1, 0).rd2(0, 1).rd2(1, 1);
    if (v >= acR2000) {
      bits.be(0, 0, 1);
    } else {
      bits.bd3(0, 0, 1);
    }
    bits.marker();
    TsgDXFTrace trace;
    ReadEntity<TdwgTrace>(v, bits, trace);
    ExpectPoint(trace.GetPoint(), 0, 0, 7);
    ExpectPoint(trace.GetPoint1(), 1, 0, 7);
    ExpectPoint(trace.GetPoint2(), 0, 1, 7);
    ExpectPoint(trace.GetPoint3(), 1, 1, 7);
  }
}

TEST(DwgReadGeometry, FaceOf2000WithDefaultedCornersCollapsesOntoTheFirst) {
  EntityBits bits;
  // The first bit set to 1 means no flags field follows, so the flags come out as 0; the second
  // bit 0 means the first corner carries a z. Each of the nine bb(0) stands for one coordinate of
  // corners two to four that is defaulted to the corner before it, so every corner collapses onto
  // (3, 4, 5).
  bits.b(1).b(0).rd2(3, 4).rd(5).bb(0).bb(0).bb(0).bb(0).bb(0).bb(0).bb(0).bb(0).bb(0).marker();
  TsgDXF3dFace face;
  ReadEntity<Tdwg3DFace>(acR2000, bits, face);
  for (const TFPoint& p : {face.GetPoint(), face.GetPoint1(), face.GetPoint2(), face.GetPoint3()}) {
    ExpectPoint(p, 3, 4, 5);
  }
  EXPECT_EQ(face.GetFlags(), 0);
}

TEST(DwgReadGeometry, FaceOf2000CornersDefaultToTheCornerBeforeAndFlagsFollow) {
  EntityBits bits;
  // Here the first bit is 0, so a flags bs (5) ends the record, and the second bit 1 drops the
  // first corner's z. Each later corner is written coordinate by coordinate against the corner
  // before it. For example, corner three has x 2 against 2, y 3 against 0 and z 0 against 0, which
  // gives (2, 3, 0).
  bits.b(0).b(1).rd2(0, 0);
  bits.dd(2, 0).dd(0, 0).dd(0, 0);  // (2, 0, 0)
  bits.dd(2, 2).dd(3, 0).dd(0, 0);  // (2, 3, 0)
  bits.dd(2, 2).dd(3, 3).dd(1, 0);  // (2, 3, 1)
  bits.bs(5).marker();
  TsgDXF3dFace face;
  ReadEntity<Tdwg3DFace>(acR2000, bits, face);
  ExpectPoint(face.GetPoint1(), 2, 0, 0);
  ExpectPoint(face.GetPoint2(), 2, 3, 0);
  ExpectPoint(face.GetPoint3(), 2, 3, 1);
  EXPECT_EQ(face.GetFlags(), 5);
}

TEST(DwgReadGeometry, FaceOfR14IsFour3BDCornersAndFlags) {
  EntityBits bits;
  bits.bd3(0, 0, 1).bd3(1, 0, 1).bd3(1, 1, 1).bd3(0, 1, 1).bs(15).marker();
  TsgDXF3dFace face;
  ReadEntity<Tdwg3DFace>(acR14, bits, face);
  ExpectPoint(face.GetPoint3(), 0, 1, 1);
  EXPECT_EQ(face.GetFlags(), 15);
}

TEST(DwgReadGeometry, PeriodicRationalSplineWithWeightsIsClosed) {
  EntityBits bits;
  // This is control-point data of degree 3. The three bits, two tolerances, knot count 3, control
  // count 2 and a weight bit of 1 follow. The spline reads back as closed, and with flag bit 4
  // set, although the second of the three bits is 0.
  bits.bs(1).bs(3);
  bits.b(1).b(0).b(1).bd(1e-10).bd(1e-10).bl(3).bl(2).b(1);
  bits.bd(0.0).bd(0.5).bd(1.0);
  // Because the weight bit is set, each control point is followed by its weight.
  bits.bd3(0, 0, 0).bd(1.0).bd3(1, 1, 0).bd(0.25);
  bits.marker();
  TsgDXFSpline spline;
  ReadEntity<TdwgSpline>(acR2000, bits, spline);
  EXPECT_EQ(spline.GetDegree(), 3);
  EXPECT_TRUE(spline.GetClosed());
  EXPECT_EQ(spline.GetFlags() & 4u, 4u);
  EXPECT_EQ(spline.KnotCount(), 3);
  EXPECT_DOUBLE_EQ(spline.GetKnot(1), 0.5);
  EXPECT_EQ(spline.ControlCount(), 2);
  ExpectPoint(spline.GetControlPoint(1), 1, 1, 0);
  EXPECT_EQ(spline.WeightCount(), 2);
  EXPECT_DOUBLE_EQ(spline.GetWeight(1), 0.25);
  EXPECT_EQ(spline.FitCount(), 0);
}

TEST(DwgReadGeometry, FitDataSplineKeepsFitPointsAndTangentsOnly) {
  EntityBits bits;
  // Fit data has degree 3, a fit tolerance, begin and end tangents, and three fit points. No knot,
  // control or weight data is produced for it.
  bits.bs(2).bs(3).bd(0.0).bd3(1, 0, 0).bd3(0, 1, 0).bl(3);
  bits.bd3(0, 0, 0).bd3(5, 5, 0).bd3(10, 0, 0).marker();
  TsgDXFSpline spline;
  ReadEntity<TdwgSpline>(acR2000, bits, spline);
  EXPECT_EQ(spline.FitCount(), 3);
  ExpectPoint(spline.GetFitPoint(1), 5, 5, 0);
  ExpectPoint(spline.GetBeginningTangent(), 1, 0, 0);
  ExpectPoint(spline.GetEndingTangent(), 0, 1, 0);
  EXPECT_EQ(spline.KnotCount(), 0);
  EXPECT_EQ(spline.ControlCount(), 0);
  EXPECT_EQ(spline.WeightCount(), 0);
  EXPECT_FALSE(spline.GetClosed());
}

TEST(DwgReadGeometry, SplineCountsBeyondTheDataAreRefused) {
  struct Case {
    const char* name;
    std::int64_t knots, controls, fits;
  } const cases[] = {
      {"knots", 100000000, 0, 0},
      {"controls", 0, 0x7FFFFFFF, 0},
      {"negative", -5, 0, 0},
      {"fits", 0, 0, 50000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EntityBits bits;
    // The value 3 is followed by both the fit fields and the control fields. Only two doubles come
    // after them, so every count in the cases, including the negative one, asks for more data than
    // is left. The reader must throw instead of allocating.
    bits.bs(3).bs(3).bd(0.0).bd3(0, 0, 0).bd3(0, 0, 0).bl(c.fits);
    bits.b(0).b(0).b(0).bd(0).bd(0).bl(c.knots).bl(c.controls).b(0);
    bits.bd(1.0).bd(2.0);
    TsgDXFSpline spline;
    // The reader is driven directly rather than through ReadEntity, because no marker follows and
    // the read is expected to fail.
    TdwgSpline reader(acR2000);
    reader.Entity = &spline;
    BitSource src(bits);
    EXPECT_THROW(reader.ReadEntityData(src.cursor), EdwgError);
  }
}

}  // namespace
}  // namespace quorvi

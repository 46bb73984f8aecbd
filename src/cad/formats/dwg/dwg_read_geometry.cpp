/*
 * Reads the simple DWG geometry entities (lines, points, circles, arcs, ellipses, solids, traces,
 * 3D faces, rays, construction lines and splines) into their model types, and registers the
 * readers by kind number. Each reader consumes its entity's fields in stored order and writes them
 * straight into the model entity, so the cursor ends where the next part of the object begins.
 * Several readers branch on the file version, because R2000 and later store points in shorter
 * forms with defaults taken from earlier values. The arc reader extends the circle reader, and one
 * ray reader serves two kinds.
 */
#include "cad/formats/dwg/dwg_read_geometry.h"

#include <cstdint>

#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_read_helpers.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/construction_lines.h"
#include "cad/model/ellipses.h"
#include "cad/model/lines_points.h"
#include "cad/model/splines.h"

namespace quorvi {

void TdwgLine::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFLine& line = DwgTarget<TsgDXFLine>(Entity);
  TFPoint start, end;
  // Before R2000 both ends are full 3BD points; from R2000 on, each end coordinate is read with
  // the matching start coordinate as its default.
  if (Version < acR2000) {
    start = Read3BitDouble(cursor);
    end = Read3BitDouble(cursor);
  } else {
    const bool zero_z = ReadBit(cursor) != 0;
    start.X = ReadRawDouble(cursor);
    end.X = ReadDefaultDouble(cursor, start.X);
    start.Y = ReadRawDouble(cursor);
    end.Y = ReadDefaultDouble(cursor, start.Y);
    // Z coordinates are read only when the zero-Z bit is clear.
    if (!zero_z) {
      start.Z = ReadRawDouble(cursor);
      end.Z = ReadDefaultDouble(cursor, start.Z);
    }
  }
  line.SetPoint(start);
  line.SetPoint1(end);
  // Thickness and extrusion go through the version-aware helpers shared by the other readers here.
  line.SetZThick(ReadBitThickness(Version, cursor));
  line.SetExtrusion(ReadBitExtrusion(Version, cursor));
}

void TdwgPoint::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFPoint& point = DwgTarget<TsgDXFPoint>(Entity);
  point.SetPoint(Read3BitDouble(cursor));
  point.SetPointThickness(ReadBitThickness(Version, cursor));
  point.SetExtrusion(ReadBitExtrusion(Version, cursor));
  // The X-axis angle is read only to step past it.
  ReadBitDouble(cursor);  // X-axis angle
}

void TdwgCircle::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFCircle& circle = DwgTarget<TsgDXFCircle>(Entity);
  circle.SetPoint(Read3BitDouble(cursor));
  circle.SetRadius(ReadBitDouble(cursor));
  circle.SetZThick(ReadBitThickness(Version, cursor));
  circle.SetExtrusion(ReadBitExtrusion(Version, cursor));
}

void TdwgArc::ReadEntityData(TdwgBitCursor& cursor) {
  // The arc is stored as a circle followed by two angles, so the circle read comes first and
  // leaves the cursor at the start angle.
  TdwgCircle::ReadEntityData(cursor);
  TsgDXFArc& arc = DwgTarget<TsgDXFArc>(Entity);
  arc.SetStartAngle(DwgDegrees(ReadBitDouble(cursor)));
  arc.SetEndAngle(DwgDegrees(ReadBitDouble(cursor)));
}

void TdwgEllipse::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFEllipse& ellipse = DwgTarget<TsgDXFEllipse>(Entity);
  ellipse.SetPoint(Read3BitDouble(cursor));
  ellipse.SetRadPt(Read3BitDouble(cursor));  // major-axis end, relative to the centre
  ellipse.SetExtrusion(Read3BitDouble(cursor));
  // The ratio is set as read, with no range check here.
  ellipse.SetRatio(ReadBitDouble(cursor));
  ellipse.SetStartAngle(DwgDegrees(ReadBitDouble(cursor)));
  ellipse.SetEndAngle(DwgDegrees(ReadBitDouble(cursor)));
}

void TdwgSolid::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFSolid& solid = DwgTarget<TsgDXFSolid>(Entity);
  // Thickness comes before elevation and the corners in the stored order, unlike the line and
  // circle readers, where it follows the points.
  solid.SetZThick(ReadBitThickness(Version, cursor));
  // The corners lie in the plane of the elevation.
  const double elevation = ReadBitDouble(cursor);
  auto corner = [&] {
    TFPoint p = Read2RawDouble(cursor);
    p.Z = elevation;
    return p;
  };
  // The four corners are read in order, each one call of the lambda, so the point setters receive
  // them in stream order.
  solid.SetPoint(corner());
  solid.SetPoint1(corner());
  solid.SetPoint2(corner());
  solid.SetPoint3(corner());
  solid.SetExtrusion(ReadBitExtrusion(Version, cursor));
}

void Tdwg3DFace::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXF3dFace& face = DwgTarget<TsgDXF3dFace>(Entity);
  // Before R2000 all four corners are full 3BD points and the flags are always present.
  if (Version < acR2000) {
    face.SetPoint(Read3BitDouble(cursor));
    face.SetPoint1(Read3BitDouble(cursor));
    face.SetPoint2(Read3BitDouble(cursor));
    face.SetPoint3(Read3BitDouble(cursor));
    face.SetFlags(ReadBitShort(cursor));
    return;
  }
  // The first bit clear means flags follow the corners, and the second bit set means the first
  // corner's Z is zero and not stored.
  const bool no_flags = ReadBit(cursor) != 0;
  const bool zero_z = ReadBit(cursor) != 0;
  TFPoint corners[4];
  corners[0] = Read2RawDouble(cursor);
  corners[0].Z = zero_z ? 0.0 : ReadRawDouble(cursor);
  // Each later corner is stored as its difference from the corner before.
  for (int i = 1; i < 4; ++i) {
    // Each coordinate is read with the same coordinate of the corner before as its default, so a
    // corner matching its neighbour costs few bits.
    corners[i].X = ReadDefaultDouble(cursor, corners[i - 1].X);
    corners[i].Y = ReadDefaultDouble(cursor, corners[i - 1].Y);
    corners[i].Z = ReadDefaultDouble(cursor, corners[i - 1].Z);
  }
  face.SetPoint(corners[0]);
  face.SetPoint1(corners[1]);
  face.SetPoint2(corners[2]);
  face.SetPoint3(corners[3]);
  // When no flags are stored, the face keeps whatever flags it already had.
  if (!no_flags) face.SetFlags(ReadBitShort(cursor));
}

void TdwgRay::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFRay& ray = DwgTarget<TsgDXFRay>(Entity);
  ray.SetPoint(Read3BitDouble(cursor));
  // The same reader serves construction lines, since both store a base point and a direction.
  ray.SetDirection(Read3BitDouble(cursor));
}

void TdwgSpline::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFSpline& spline = DwgTarget<TsgDXFSpline>(Entity);
  // Bit 2 of the scenario means fit data follows and bit 1 means knot and control data follows; a
  // section that is absent leaves its count at 0, so its loop reads nothing.
  const int scenario = ReadBitShort(cursor);
  spline.SetDegree(static_cast<std::uint8_t>(ReadBitShort(cursor)));
  std::int64_t fit_count = 0, knot_count = 0, control_count = 0;
  bool weighted = false;
  if ((scenario & 2) != 0) {
    ReadBitDouble(cursor);  // fit tolerance
    spline.SetBeginningTangent(Read3BitDouble(cursor));
    spline.SetEndingTangent(Read3BitDouble(cursor));
    fit_count = ReadBitLong(cursor);
  }
  if ((scenario & 1) != 0) {
    // The rational bit ORs 4 into the flags and the periodic bit ORs 1, while the closed bit goes
    // to SetClosed.
    if (ReadBit(cursor) != 0) spline.SetFlags(spline.GetFlags() | 4);  // rational
    spline.SetClosed(ReadBit(cursor) != 0);
    if (ReadBit(cursor) != 0) spline.SetFlags(spline.GetFlags() | 1);  // periodic: closed as well
    ReadBitDouble(cursor);  // knot tolerance
    ReadBitDouble(cursor);  // control tolerance
    knot_count = ReadBitLong(cursor);
    control_count = ReadBitLong(cursor);
    weighted = ReadBit(cursor) != 0;
  }
  // Every value takes at least two bits (a BD of 0 or 1), a point at least six.
  DwgCheckedCount(cursor, knot_count, 2);
  // Knots come first, then control points with their weights interleaved, then fit points,
  // whatever order the counts were read in.
  for (std::int64_t i = 0; i < knot_count; ++i) spline.AddKnot(ReadBitDouble(cursor));
  DwgCheckedCount(cursor, control_count, weighted ? 8 : 6);
  for (std::int64_t i = 0; i < control_count; ++i) {
    spline.AddControlPoint(Read3BitDouble(cursor));
    if (weighted) spline.AddWeight(ReadBitDouble(cursor));
  }
  DwgCheckedCount(cursor, fit_count, 6);
  for (std::int64_t i = 0; i < fit_count; ++i) spline.AddFitPoint(Read3BitDouble(cursor));
}

void RegisterDwgGeometryReaders(TdwgKindTable& table) {
  // Each kind number maps to a reader and a model type; TdwgRay appears twice, once for rays and
  // once for construction lines.
  table.Register<TdwgArc, TsgDXFArc>(17);
  table.Register<TdwgCircle, TsgDXFCircle>(18);
  table.Register<TdwgLine, TsgDXFLine>(19);
  table.Register<TdwgPoint, TsgDXFPoint>(27);
  table.Register<Tdwg3DFace, TsgDXF3dFace>(28);
  table.Register<TdwgSolid, TsgDXFSolid>(31);
  table.Register<TdwgTrace, TsgDXFTrace>(32);
  table.Register<TdwgEllipse, TsgDXFEllipse>(35);
  table.Register<TdwgSpline, TsgDXFSpline>(36);
  table.Register<TdwgRay, TsgDXFRay>(40);
  table.Register<TdwgRay, TsgDXFXline>(41);
}

}  // namespace quorvi

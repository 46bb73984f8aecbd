/*
 * Reads a HATCH object's entity data into the model: gradient settings from 2004 on, the hatch
 * name, elevation and extrusion, the boundary paths, and the pattern lines of a fill that is not
 * solid, and then skips the seed points. A boundary path is either one polyline built by
 * ReadPolylinePath or a list of edges that ReadEdge turns into 2D lines, arcs, ellipses or
 * splines. Each loop count read from the file first passes CheckedCount, so a count the remaining
 * bits cannot hold raises EdwgError. A solid fill replaces the hatch model object with a plain
 * curve polygon, and the hatch is kept alive in replaced_. Every angle is converted from radians
 * to degrees.
 */
#include "cad/formats/dwg/dwg_read_hatches.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/model/boundary_curves.h"
#include "cad/model/hatches.h"
#include "cad/model/polygons.h"

namespace quorvi {

namespace {

// Multiplies radians from the file into the model's degrees; for example, pi/2 becomes 90.
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// A count from the file that drives a loop: each item takes at least `min_bits`, so a count the
// remaining data cannot hold is corrupt.
std::uint64_t CheckedCount(std::int64_t n, std::uint64_t min_bits, const TdwgBitCursor& cursor) {
  // Dividing the bits left by min_bits avoids the overflow that n * min_bits could cause. For
  // example, with 1000 bits left and min_bits 128, 1000 / 128 = 7, so a count of 8 throws. A
  // negative count also throws.
  if (n < 0 || static_cast<std::uint64_t>(n) > cursor.BitsLeft() / min_bits) throw EdwgError(kDwgHeaderCorrupted);
  return static_cast<std::uint64_t>(n);
}

// Reads two raw doubles. The model's 2D point has no Z.
TF2DPoint Read2D(TdwgBitCursor& cursor) {
  const TFPoint p = Read2RawDouble(cursor);
  return TF2DPoint{p.X, p.Y};
}

std::unique_ptr<Tsg2DCurve> ReadPolylinePath(TdwgBitCursor& cursor) {
  auto poly = std::make_unique<Tsg2DPolyline>();
  // The bulge flag comes before the closed flag, so the order of these two reads must stay as it
  // is.
  const bool bulges = ReadBit(cursor) != 0;
  poly->SetClosed(ReadBit(cursor) != 0);
  // Each vertex is two raw 64-bit doubles, so it takes at least 128 bits.
  const std::uint64_t n = CheckedCount(ReadBitLong(cursor), 128, cursor);
  for (std::uint64_t i = 0; i < n; ++i) {
    poly->AddVertex(Read2D(cursor));
    // A bulge follows each vertex only when the path has bulges. It is narrowed to float.
    if (bulges) poly->AddBulge(static_cast<float>(ReadBitDouble(cursor)));
  }
  return poly;
}

std::unique_ptr<Tsg2DCurve> ReadEdge(TsgDWGVersion version, TdwgBitCursor& cursor) {
  // A type byte selects the edge: 1 is a line, 2 a circular arc, 3 an elliptic arc and 4 a spline.
  switch (ReadRawChar(cursor)) {
    case 1: {
      auto line = std::make_unique<Tsg2DLine>();
      line->SetStartPoint(Read2D(cursor));
      line->SetEndPoint(Read2D(cursor));
      return line;
    }
    case 2: {
      auto arc = std::make_unique<Tsg2DArc>();
      arc->SetCenterPoint(Read2D(cursor));
      arc->SetRadius(ReadBitDouble(cursor));
      arc->SetStartParam(ReadBitDouble(cursor) * kRadToDeg);
      arc->SetEndParam(ReadBitDouble(cursor) * kRadToDeg);
      arc->SetCounterClockWise(ReadBit(cursor) != 0);
      return arc;
    }
    case 3: {
      auto ellipse = std::make_unique<Tsg2DEllipse>();
      ellipse->SetCenterPoint(Read2D(cursor));
      ellipse->SetMajorPoint(Read2D(cursor));
      ellipse->SetIsAngleInParam(false);
      ellipse->SetRatio(ReadBitDouble(cursor));
      ellipse->SetStartParam(ReadBitDouble(cursor) * kRadToDeg);
      ellipse->SetEndParam(ReadBitDouble(cursor) * kRadToDeg);
      ellipse->SetCounterClockWise(ReadBit(cursor) != 0);
      return ellipse;
    }
    case 4: {
      auto spline = std::make_unique<Tsg2DSpline>();
      // The degree and the periodic flag are read only to move the cursor past them.
      ReadBitLong(cursor);  // degree
      const bool rational = ReadBit(cursor) != 0;
      ReadBit(cursor);  // periodic
      const std::int32_t knots = ReadBitLong(cursor);
      const std::int32_t controls = ReadBitLong(cursor);
      // Each knot is one bit double, which takes at least 2 bits.
      const std::uint64_t nk = CheckedCount(knots, 2, cursor);
      for (std::uint64_t i = 0; i < nk; ++i) spline->AddKnot(static_cast<float>(ReadBitDouble(cursor)));
      const std::uint64_t nc = CheckedCount(controls, 128, cursor);
      for (std::uint64_t i = 0; i < nc; ++i) {
        spline->AddControl(Read2D(cursor));
        // The weight of a rational spline is read and dropped; the model spline keeps only the
        // control positions.
        if (rational) ReadBitDouble(cursor);  // weight
      }
      // Fit points exist only from 2010 on. The two tangents follow only when there is at least
      // one fit point.
      if (version >= acR2010) {
        const std::int32_t fits = ReadBitLong(cursor);
        if (fits > 0) {
          const std::uint64_t nf = CheckedCount(fits, 128, cursor);
          for (std::uint64_t i = 0; i < nf; ++i) Read2RawDouble(cursor);
          Read2RawDouble(cursor);  // start tangent
          Read2RawDouble(cursor);  // end tangent
        }
      }
      return spline;
    }
    // The caller skips a null edge, but the path's edge count still goes on.
    default:
      // Nothing is read for an edge of an unknown type.
      return nullptr;
  }
}

}  // namespace

void TdwgHatch::ReadEntityData(TdwgBitCursor& cursor) {
  auto* polygon = As<TsgCADCurvePolygon>(Entity);
  TsgCADHatch* hatch = As<TsgCADHatch>(Entity);
  // Without a model object the data is still read through, so the handles that follow are found.
  std::unique_ptr<TsgCADCurvePolygon> scratch;
  // A scratch polygon takes the values when Entity is not a curve polygon. It is freed when the
  // method returns.
  if (polygon == nullptr) {
    scratch = std::make_unique<TsgCADCurvePolygon>();
    polygon = scratch.get();
  }

  if (Version >= acR2004) {
    const bool gradient = ReadBitLong(cursor) != 0;
    ReadBitLong(cursor);  // reserved
    polygon->SetGradientAngle(ReadBitDouble(cursor) * kRadToDeg);
    // The gradient counts as centred when the shift read here is within 1e-6 of zero.
    polygon->SetCentred(std::fabs(ReadBitDouble(cursor)) < 1e-6);
    ReadBitLong(cursor);    // single colour
    ReadBitDouble(cursor);  // tint
    // Each colour entry is a shift value followed by a colour, so it takes at least 3 bits. Only
    // the first two colours are stored.
    const std::uint64_t colors = CheckedCount(ReadBitLong(cursor), 3, cursor);
    for (std::uint64_t i = 0; i < colors; ++i) {
      ReadBitDouble(cursor);  // shift value
      const TColor color = ReadColor(*this, cursor);
      if (i == 0)
        polygon->SetColor(color);
      else if (i == 1)
        polygon->SetSecondColor(color);
    }
    // The gradient name is always read, so the cursor moves past it. It is cleared again when
    // there is no gradient.
    polygon->SetGradintName(ReadVariableText(this, cursor));
    if (gradient)
      // The gradient's first colour stays: the common references must not replace it.
      ColorNumber = kDwgColorNotSet;
    else
      polygon->SetGradintName(std::string());
  }
  // The hatch name comes before the elevation from 2007 on, and after the extrusion before 2007.
  if (Version >= acR2007) polygon->SetHatchName(ReadVariableText(this, cursor));
  polygon->SetElevation(TFPoint{0.0, 0.0, ReadBitDouble(cursor)});
  polygon->SetExtrusion(Read3BitDouble(cursor));
  if (Version < acR2007) polygon->SetHatchName(ReadVariableText(this, cursor));

  const bool solidFill = ReadBit(cursor) != 0;
  // Clone copies the hatch's data into the new polygon. Entity then owns the polygon, and setting
  // hatch to null makes every later pattern store skip.
  if (solidFill && hatch != nullptr) {
    // A solid fill is a plain curve polygon in the model.
    auto solid = std::make_unique<TsgCADCurvePolygon>();
    solid->Clone(hatch);
    replaced_.reset(hatch);
    hatch = nullptr;
    polygon = solid.get();
    Entity = solid.release();
  }
  ReadBit(cursor);  // associative

  bool derived = false;
  // Each path takes at least 6 bits.
  const std::uint64_t paths = CheckedCount(ReadBitLong(cursor), 6, cursor);
  for (std::uint64_t p = 0; p < paths; ++p) {
    const std::uint32_t flags = static_cast<std::uint32_t>(ReadBitLong(cursor));
    // Flag 4 on any path makes a pixel size follow the seed count.
    if ((flags & 4) != 0) derived = true;
    Tsg2DBoundaryList* path = polygon->AddBoundaryList(flags & 0xFF);
    // An open path keeps its place in the list but none of its edges.
    const bool keep = (flags & 32) == 0;
    // Flag 2 means the path is one polyline. Otherwise a counted list of typed edges follows.
    if ((flags & 2) != 0) {
      std::unique_ptr<Tsg2DCurve> edge = ReadPolylinePath(cursor);
      if (keep) TsgCADCurvePolygon::AddEdge(path, std::move(edge));
    } else {
      // Each edge takes at least the 8 bits of its type byte.
      const std::uint64_t edges = CheckedCount(ReadBitLong(cursor), 8, cursor);
      for (std::uint64_t e = 0; e < edges; ++e) {
        std::unique_ptr<Tsg2DCurve> edge = ReadEdge(Version, cursor);
        if (edge != nullptr && keep) TsgCADCurvePolygon::AddEdge(path, std::move(edge));
      }
    }
    // Only the count of source boundary objects is read here.
    ReadBitLong(cursor);  // source boundary objects: their handles are not read
  }

  ReadBitShort(cursor);  // hatch style
  ReadBitShort(cursor);  // pattern type
  // Pattern data is present only for a fill that is not solid.
  if (!solidFill) {
    // Kept in degrees like every angle of the model; the pattern lines carry their own angles.
    const double angle = ReadBitDouble(cursor) * kRadToDeg;
    const double scale = ReadBitDouble(cursor);
    if (hatch != nullptr) {
      hatch->StorePatternAngle(angle);
      hatch->StorePatternScale(scale);
    }
    ReadBit(cursor);  // double hatch
    // The line count is read as an unsigned 16-bit value, and each line takes at least 10 bits.
    const std::uint64_t lines = CheckedCount(static_cast<std::uint16_t>(ReadBitShort(cursor)), 10, cursor);
    for (std::uint64_t i = 0; i < lines; ++i) {
      TsgHatchPatternLine line;
      line.Angle = ReadBitDouble(cursor) * kRadToDeg;
      const TFPoint base = Read2BitDouble(cursor);
      line.BasePoint = TFPoint{base.X, base.Y, 0.0};
      const TFPoint offset = Read2BitDouble(cursor);
      line.Offset = TFPoint{offset.X, offset.Y, 0.0};
      line.DashCount = static_cast<std::uint16_t>(ReadBitShort(cursor));
      // A line with no dashes is a continuous line, and HasDashes stays unset.
      if (line.DashCount != 0) {
        const std::uint64_t dashes = CheckedCount(line.DashCount, 2, cursor);
        line.HasDashes = 1;
        for (std::uint64_t d = 0; d < dashes; ++d) line.Dashes.push_back(ReadBitDouble(cursor));
      }
      if (hatch != nullptr) hatch->AddPatternLine(line);
    }
  }
  // The pixel size is read only when some path had flag 4.
  if (derived) ReadBitDouble(cursor);  // pixel size
  const std::uint64_t seeds = CheckedCount(ReadBitLong(cursor), 128, cursor);
  // Each seed point is two raw doubles, 128 bits, and is skipped without being read.
  SkipBits(cursor, seeds * 128);
}

// Pairs kind 78 with this reader and with TsgCADHatch as its model class.
void RegisterDwgHatchReaders(TdwgKindTable& table) { table.Register<TdwgHatch, TsgCADHatch>(78); }

}  // namespace quorvi

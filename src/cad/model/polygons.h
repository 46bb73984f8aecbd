// Filled areas below the hatch: a set of closed polygons with one fill colour, the same with
// gradient settings, and the curve polygon whose polygons are built from boundary paths of
// two-dimensional edges lying in a plane given by elevation and extrusion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/boundary_curves.h"
#include "cad/model/entity.h"

namespace quorvi {

// One closed polygon of a filled area.
using TsgBorderPolyline = std::vector<TF2DPoint>;

// ---------------------------------------------------------------------------------------------

class TsgCADPolyPolygon : public TsgDXFObjectEntity {
  SG_CLASS(TsgCADPolyPolygon, TsgDXFObjectEntity)
 public:
  TsgCADPolyPolygon() = default;
  ~TsgCADPolyPolygon() override = default;

  TColor GetColor() override { return color_; }
  void SetColor(TColor value) override { color_ = value; }
  TsgCADEnities GetEntType() override { return cePolyPolygon; }
  // The stored box through BoxTransformation.
  TFRect GetBox() override;
  // The two stored corners and, when asked, the six other corners; nothing for an empty box.
  void GetBoxPoints(const TsgPointProc& proc, bool allCorners) override;
  // Remembers the converter, layer "0" when it has none, handle; then the border polylines are
  // built and closed, the box computed and, when there is an area, the pattern lines made.
  void Loaded(TsgDXFConverter* converter) override;
  // The object-entity copy and, from another polygon set, its colour and its border polylines.
  void AssignEntity(TsgDXFEntity* source) override;

  virtual void CalcFMatrix() {}
  virtual void ClearBoundaryData() {}
  // Appends the first point to every border polyline whose ends differ.
  virtual void CloseBoundary();
  virtual TFRect BoxTransformation(TsgDXFConverter* converter, const TFRect& box);
  virtual std::string GetHatchName();
  virtual void MakeBorderPolylines(TsgDXFConverter*) {}
  virtual void ParseLines() {}
  virtual void SetHatchName(const std::string&) {}

  std::vector<TsgBorderPolyline>& Boundaries() { return borders_; }
  const std::vector<TsgBorderPolyline>& Boundaries() const { return borders_; }
  // A new empty border polyline, appended.
  TsgBorderPolyline& AddBoundary();
  // The stored box (object coordinates of the area).
  const TFRect& StoredBox() const { return box_; }

 protected:
  TFRect box_ = BadRect;
  std::vector<TsgBorderPolyline> borders_;
  TColor color_ = clByLayer;
};

// ---------------------------------------------------------------------------------------------

// Gradient kinds and their names.
enum TsgGradientKind : std::uint8_t {
  gkNone = 0,
  gkCurved = 1,
  gkCylinder = 2,
  gkHemispherical = 3,
  gkLinear = 4,
  gkSpherical = 5,
  gkInvCurved = 6,
  gkInvCylinder = 7,
  gkInvHemispherical = 8,
  gkInvSpherical = 9,
  gkUnknown = 10,
};

class TsgCADGradientPolygon : public TsgCADPolyPolygon {
  SG_CLASS(TsgCADGradientPolygon, TsgCADPolyPolygon)
 public:
  TsgCADEnities GetEntType() override { return ceGradientPolygon; }
  // "GRADIENT" with a gradient kind, else "SOLID".
  std::string GetHatchName() override;
  void AssignEntity(TsgDXFEntity* source) override;

  // Trailing NULs are cut; empty: no gradient; one of the nine names (any ASCII case): its kind;
  // anything else: the unknown kind.
  void SetGradintName(const std::string& name);
  // The name of kinds 1..9, "UNKNOWN" for the unknown kind, empty without a gradient.
  std::string GetGradintName() const;

  TColor GetSecondColor() const { return secondColor_; }
  void SetSecondColor(TColor value) { secondColor_ = value; }
  double GetGradientAngle() const { return gradientAngle_; }
  void SetGradientAngle(double degrees) { gradientAngle_ = degrees; }
  bool GetCentred() const { return centred_ != 0; }
  void SetCentred(bool value) { centred_ = value ? 1 : 0; }
  std::uint8_t GetGradientKind() const { return kind_; }
  void SetGradientKind(std::uint8_t value) { kind_ = value; }

 protected:
  TColor secondColor_ = clByLayer;
  double gradientAngle_ = 0.0;  // degrees
  std::uint8_t centred_ = 1;
  std::uint8_t kind_ = gkNone;
};

// ---------------------------------------------------------------------------------------------

class TsgCADCurvePolygon : public TsgCADGradientPolygon {
  SG_CLASS(TsgCADCurvePolygon, TsgCADGradientPolygon)
 public:
  TsgCADCurvePolygon();
  ~TsgCADCurvePolygon() override;

  TsgCADEnities GetEntType() override { return ceCurvePolygon; }
  TFPoint GetExtrusion() override { return extrusion_; }
  void SetExtrusion(const TFPoint& value) override { extrusion_ = value; }
  // With an elevation or a tilted plane the current drawing transform takes the polygon's plane
  // for the duration of the call.
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  // The gradient-polygon copy, then deep copies of the boundary paths, elevation, extrusion and
  // matrix from another curve polygon.
  void AssignEntity(TsgDXFEntity* source) override;

  // Translation by the elevation, then the plane of the extrusion; only for a polygon that is
  // elevated or tilted (the matrix stays as it was otherwise, and is not used then).
  void CalcFMatrix() override;
  // Frees every edge and every path, and the path list itself.
  void ClearBoundaryData() override;
  // The box with its corners through the matrix when the polygon is elevated or tilted.
  TFRect BoxTransformation(TsgDXFConverter* converter, const TFRect& box) override;
  // The boundary paths chained into closed border polylines.
  void MakeBorderPolylines(TsgDXFConverter* converter) override;

  TFPoint GetElevation() const { return elevation_; }
  // Only Z is kept.
  void SetElevation(const TFPoint& value) { elevation_ = TFPoint{0.0, 0.0, value.Z}; }
  const TFMatrix& GetMatrix() const { return matrix_; }
  // Elevated, or an extrusion other than (0, 0, 1).
  bool IsTransformed() const;

  // --- boundary paths. A path and the edges put into it belong to the polygon.
  bool HasBoundaryList() const { return paths_ != nullptr; }
  int GetBoundaryPathsCount() const;
  // The path at index (none outside the list).
  Tsg2DBoundaryList* GetBoundaryPath(int index) const;
  // True for a path that is a plain list of edges (no path flags of its own).
  bool IsPlainPath(int index) const;
  // A new empty path with these flags, appended (the path list is made when missing).
  Tsg2DBoundaryList* AddBoundaryList(std::uint32_t flags = Tsg2DBoundaryList::kExternal);
  // A new plain list of edges, appended.
  Tsg2DBoundaryList* AddPlainPath();
  // Takes over a path filled elsewhere, with its edges.
  void AddBoundaryPath(std::unique_ptr<Tsg2DBoundaryList> path, bool plain = false);
  // Puts an edge into a path of this polygon, which then owns it.
  static void AddEdge(Tsg2DBoundaryList* path, std::unique_ptr<Tsg2DCurve> edge);

 protected:
  struct Path {
    std::unique_ptr<Tsg2DBoundaryList> list;
    bool plain = false;
  };
  static void FreeEdges(Tsg2DBoundaryList& list);
  // Chains the edges of path `index` and adds its border polyline; edges that do not join the
  // chain become a new path right after it. `budget` counts down the edge-end comparisons; once
  // it is used up a path is taken as it stands.
  void ChainPath(std::size_t index, double& budget);

  std::unique_ptr<std::vector<Path>> paths_;
  TFPoint elevation_{0.0, 0.0, 0.0};
  TFPoint extrusion_{0.0, 0.0, 1.0};
  TFMatrix matrix_{};
};

// Makes a new edge of the same class as `edge`, assigned from it; none for none.
std::unique_ptr<Tsg2DCurve> CloneEdge(const Tsg2DCurve* edge);

}  // namespace quorvi

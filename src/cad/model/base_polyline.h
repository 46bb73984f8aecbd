// TsgCADBasePolyline: the point-list base of every curve of the model. Announcing the entity
// rebuilds its display data: the points list (the curve as a sequence of points), the dotted list
// (dash segments as point pairs, or the points list itself for a solid line), the thickness copy
// and the box.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/entity.h"
#include "cad/model/lines_points.h"

namespace quorvi {

class TsgCADBasePolyline : public TsgDXFPenLine {
  SG_CLASS(TsgCADBasePolyline, TsgDXFPenLine)
 public:
  // Bits of the polyline flags (the drawing format's polyline flags).
  static constexpr std::uint32_t kClosed = 1;         // also: mesh closed in the M direction
  static constexpr std::uint32_t kRational = 4;       // splines
  static constexpr std::uint32_t kMeshNClosed = 32;   // mesh closed in the N direction

  TsgCADBasePolyline() = default;
  ~TsgCADBasePolyline() override = default;

  TFRect GetBox() override { return box_; }
  // Handle, layer "0" when it has none, then ReloadPolyPoints, CreateDottedList, DoZThick and
  // ApplyBox with the dash pattern scaled by $LTSCALE × the line type scale for the duration.
  void Loaded(TsgDXFConverter* converter) override;
  // The pen-line copy, then the flags from another point-list entity.
  void AssignEntity(TsgDXFEntity* source) override;
  // With all corners asked for and a dotted list of at most 8 points, the dotted points.
  void GetBoxPoints(const TsgPointProc& proc, bool allCorners) override;
  // True when the dotted points were handed over (GetBoxPoints above), false for the box corners.
  bool BoxPointsFromDotted(const TsgPointProc& proc, bool allCorners);

  virtual bool GetIsPolygonMesh() { return false; }
  // The box of the points list.
  virtual void ApplyBox();
  // A solid pattern (or a mesh) draws the points list itself.
  virtual void CreateDottedList();
  // Empties the points list and drops the dotted list.
  virtual void ReloadPolyPoints();

  std::uint32_t GetFlags() const { return flags_; }
  void SetFlags(std::uint32_t value) { flags_ = value; }
  bool GetClosed() const { return (flags_ & kClosed) != 0; }
  void SetClosed(bool value);
  bool GetIsMeshMClosed() const { return GetClosed(); }
  bool GetIsMeshNClosed() const { return (flags_ & kMeshNClosed) != 0; }
  bool IsRational() const { return (flags_ & kRational) != 0; }
  bool GetIsPolyZThickness() const { return zThick_ != 0.0f; }

  // A closed entity with thickness is drawn as a closed band of side faces (the mesh N-closed
  // form); its stored flags stay as they are, so that it is saved closed. The renderer asks here.
  bool GetIsThickClosed() const { return thickClosed_; }
  // The flags the renderer draws by: 32 for a closed entity with thickness, else the stored flags.
  std::uint32_t GetDrawFlags() const { return thickClosed_ ? kMeshNClosed : flags_; }

  using TsgDXFPenLine::GetPoint;
  int PointCount() const { return static_cast<int>(points_.size()); }
  // Point i of the points list ((0, 0, 0) outside it).
  TFPoint GetPoint(int index) const;
  int DottedCount() const;
  TFPoint GetDottedPoint(int index) const;
  const std::vector<TFPoint>& Points() const { return points_; }
  // The dotted list: none, the points list itself, or a list of dash pairs of its own.
  const std::vector<TFPoint>* DottedList() const;
  bool IsDottedShared() const { return dotted_ == Dotted::Shared; }
  bool HasSeparateDotted() const { return dotted_ == Dotted::Separate; }

 protected:
  enum class Dotted : std::uint8_t { None, Shared, Separate };

  // Every point of the points list from object to world coordinates (with an owned extrusion).
  void DoExtrusions();
  // A copy of the dotted list (and of the points list when it is another list) raised by the
  // thickness along the extrusion.
  void DoZThick();
  // The thickness vector (0, 0, thickness) turned by the owned extrusion.
  TFPoint ThicknessVector() const;
  // Makes the dotted list a list of its own, emptied.
  std::vector<TFPoint>& SeparateDotted();
  void DropDotted();
  // The converter's parts of a circle, 47 without one (or with a setting below 1).
  int CircleParts() const;
  int SplineParts() const;

  std::vector<TFPoint> points_;
  Dotted dotted_ = Dotted::None;
  std::vector<TFPoint> dottedPoints_;  // used while dotted_ is Separate
  std::uint32_t flags_ = 0;
  TFRect box_ = BadRect;
  bool thickClosed_ = false;
};

}  // namespace quorvi

// The simple drawable entities and the records polylines are built from: the pen-line base (a
// first point, an extrusion, a line type, a line weight and a Z thickness), lines, the four-cornered
// solids with traces and 3D faces, the point-carrying base, points, polyline vertices, the end
// marker of vertex runs and the sort-ents table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/entity.h"
#include "cad/model/table_items.h"

namespace quorvi {

// ---------------------------------------------------------------------------------------------

class TsgDXFPenLine : public TsgDXFPenEntity {
  SG_CLASS(TsgDXFPenLine, TsgDXFPenEntity)
 public:
  TsgDXFPenLine() = default;
  ~TsgDXFPenLine() override = default;

  // Both corners at the point.
  TFRect GetBox() override;
  // The owned extrusion, or (0, 0, 1).
  TFPoint GetExtrusion() override;
  // (0, 0, 1) (within 1e-9) frees the owned extrusion; anything else is kept in an owned record.
  void SetExtrusion(const TFPoint& value) override;
  TsgDXFLineType* GetLineType() override { return lineType_; }
  void SetLineType(TsgDXFLineType* value) override { lineType_ = value; }
  double GetLineWeight() override { return lineWeight_; }
  void SetLineWeight(double value) override { lineWeight_ = value; }
  // The line weight: pens take their width from it.
  double GetThickness() override { return lineWeight_; }
  // A weight in hundredths of a millimetre, taken only while the weight is still by layer.
  void SetLWeight(std::int32_t hundredthsOfMm) override;
  // The own line type's pattern, else the layer's, else the shared solid pattern.
  TsgLines* GetLines() override;
  void AssignEntity(TsgDXFEntity* source) override;
  // Handle; with an owned extrusion the point goes from object to world coordinates (once).
  void Loaded(TsgDXFConverter* converter) override;

  const TFPoint& GetPoint() const { return point_; }
  void SetPoint(const TFPoint& p);
  float GetZThick() const { return zThick_; }
  void SetZThick(double value);
  bool HasOwnExtrusion() const { return extrusion_ != nullptr; }

 protected:
  // Object → world coordinates with the owned extrusion (identity without one).
  TFPoint ToWorld(const TFPoint& p) const;

  std::unique_ptr<TFPoint> extrusion_;  // none: the default extrusion
  TsgDXFLineType* lineType_ = nullptr;  // not owned (the LTYPE table owns line types)
  TFPoint point_;
  double lineWeight_ = fLineWeightByLayer;
  float zThick_ = 0.0f;
  // The stored points are world coordinates already: a second announcement must not convert
  // them again. Setting a point or the extrusion makes them object coordinates again.
  bool inWorld_ = false;
};

// ---------------------------------------------------------------------------------------------

class TsgDXFLine : public TsgDXFPenLine {
  SG_CLASS(TsgDXFLine, TsgDXFPenLine)
 public:
  TFRect GetBox() override;
  TsgCADEnities GetEntType() override { return ceLine; }
  // Handle, layer "0" when it has none, and the display list (two points, or the dashes of its
  // pattern scaled by $LTSCALE × the line type scale). Line points are world coordinates.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // The box corners when the line has a thickness, else its two points.
  void GetBoxPoints(const TsgPointProc& proc, bool allCorners) override;

  const TFPoint& GetPoint1() const { return point1_; }
  void SetPoint1(const TFPoint& p);
  // 3D distance between the two points.
  double GetLength() const;
  // What the renderer draws: the two points, or dash segments as pairs of points.
  const std::vector<TFPoint>& DisplayList() const { return displayList_; }

 protected:
  // Builds the display list from the first two points as they are stored.
  void BuildDisplayList(TsgDXFConverter* converter);
  // Builds the display list of the segment from `from` to `to`.
  void BuildDisplayList(TsgDXFConverter* converter, const TFPoint& from, const TFPoint& to);

  std::vector<TFPoint> displayList_;
  TFPoint point1_;
};

// ---------------------------------------------------------------------------------------------

class TsgDXFSolid : public TsgDXFLine {
  SG_CLASS(TsgDXFSolid, TsgDXFLine)
 public:
  TFRect GetBox() override;
  TsgCADEnities GetEntType() override { return ceSolid; }
  // With an owned extrusion the four corners go to world coordinates first (once), so that the
  // display list is made from the same corners the entity keeps.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  void GetBoxPoints(const TsgPointProc& proc, bool allCorners) override;

  const TFPoint& GetPoint2() const { return point2_; }
  void SetPoint2(const TFPoint& p);
  const TFPoint& GetPoint3() const { return point3_; }
  void SetPoint3(const TFPoint& p);

 protected:
  TFPoint point2_;
  TFPoint point3_;
};

class TsgDXFTrace : public TsgDXFSolid {
  SG_CLASS(TsgDXFTrace, TsgDXFSolid)
 public:
  TsgCADEnities GetEntType() override { return ceTrace; }
};

class TsgDXF3dFace : public TsgDXFSolid {
  SG_CLASS(TsgDXF3dFace, TsgDXFSolid)
 public:
  TsgCADEnities GetEntType() override { return ce3dFace; }
  // Invisible-edge flags (DXF group 70); not copied by AssignEntity.
  std::int32_t GetFlags() const { return flags_; }
  void SetFlags(std::int32_t value) { flags_ = value; }

 private:
  std::int32_t flags_ = 0;
};

// ---------------------------------------------------------------------------------------------

class TsgDXFCustomVertex : public TsgDXFObjectEntity {
  SG_CLASS(TsgDXFCustomVertex, TsgDXFObjectEntity)
 public:
  TFRect GetBox() override;
  void AssignEntity(TsgDXFEntity* source) override;
  virtual TFPoint GetPoint() { return point_; }
  virtual void SetPoint(const TFPoint& p) { point_ = p; }

 protected:
  TFPoint point_;
};

// The figure a point is drawn with under the drawing's point display mode: its box and open
// polylines, in drawing coordinates.
struct TsgPointFigure {
  TFPoint Corner1;  // box, first corner
  TFPoint Corner2;  // box, second corner
  std::vector<std::vector<TFPoint>> Groups;
};

class TsgDXFPoint : public TsgDXFCustomVertex {
  SG_CLASS(TsgDXFPoint, TsgDXFCustomVertex)
 public:
  TsgDXFPoint() = default;
  ~TsgDXFPoint() override = default;

  // The figure's box, or the point raised by its thickness.
  TFRect GetBox() override;
  TColor GetColor() override { return color_; }
  void SetColor(TColor value) override { color_ = value; }
  TsgCADEnities GetEntType() override { return cePoint; }
  TFPoint GetExtrusion() override { return extrusion_; }
  void SetExtrusion(const TFPoint& value) override { extrusion_ = value; }
  // Inside a dimension's block the point is drawn bare (its figure dropped), then handed on.
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  // Handle, then the figure of the drawing's point display mode.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  void GetBoxPoints(const TsgPointProc& proc, bool allCorners) override;

  float GetPointThickness() const { return thickness_; }
  void SetPointThickness(double value);
  // None while the point is drawn bare (display modes 0 and 1, or not announced yet).
  const TsgPointFigure* GetFigure() const { return figure_.get(); }

 private:
  // (0, 0, thickness), turned by the extrusion unless it is exactly (0, 0, 1).
  TFPoint ThicknessVector() const;

  TColor color_ = clByLayer;
  TFPoint extrusion_ = cnstExtrusion;
  float thickness_ = 0.0f;
  std::unique_ptr<TsgPointFigure> figure_;
};

// ---------------------------------------------------------------------------------------------

// A polyline vertex: no converter or layer of its own.
class TsgDXFVertex : public TsgDXFEntity {
  SG_CLASS(TsgDXFVertex, TsgDXFEntity)
 public:
  // Vertex flag bits.
  static constexpr std::uint8_t kSplineFrameControlPoint = 16;
  static constexpr std::uint8_t kPolyfaceFace = 128;

  TsgDXFVertex() = default;
  ~TsgDXFVertex() override = default;

  TFRect GetBox() override { return {point_, point_}; }
  std::uint64_t GetHandle() override { return handle_; }
  void SetHandle(std::uint64_t value) override { handle_ = value; }
  // Point, face indexes, bulge, widths and flags; never the handle.
  void AssignEntity(TsgDXFEntity* source) override;

  const TFPoint& GetPoint() const { return point_; }
  void SetPoint(const TFPoint& p) { point_ = p; }
  double GetBulge() const { return bulge_; }
  void SetBulge(double value) { bulge_ = value; }
  float GetStartWidth() const { return startWidth_; }
  void SetStartWidth(double value);
  float GetEndWidth() const { return endWidth_; }
  void SetEndWidth(double value);
  std::uint8_t GetFlags() const { return flags_; }
  void SetFlags(std::uint8_t value) { flags_ = value; }
  bool IsSplineFrameControlPoint() const { return (flags_ & kSplineFrameControlPoint) != 0; }
  bool IsPolyfaceMeshVertex() const { return flags_ == kPolyfaceFace; }

  // Vertex numbers of a polyface face; 0 while the vertex has none.
  std::int32_t GetPolyFaceIndex1() const { return FaceIndex(0); }
  std::int32_t GetPolyFaceIndex2() const { return FaceIndex(1); }
  std::int32_t GetPolyFaceIndex3() const { return FaceIndex(2); }
  std::int32_t GetPolyFaceIndex4() const { return FaceIndex(3); }
  void SetPolyFaceIndex1(std::int32_t v) { SetFaceIndex(0, v); }
  void SetPolyFaceIndex2(std::int32_t v) { SetFaceIndex(1, v); }
  void SetPolyFaceIndex3(std::int32_t v) { SetFaceIndex(2, v); }
  void SetPolyFaceIndex4(std::int32_t v) { SetFaceIndex(3, v); }
  bool HasFaceIndexes() const { return faces_ != nullptr; }

 private:
  std::int32_t FaceIndex(int i) const { return faces_ ? (*faces_)[static_cast<std::size_t>(i)] : 0; }
  void SetFaceIndex(int i, std::int32_t v);

  std::uint64_t handle_ = 0;
  TFPoint point_;
  double bulge_ = 0.0;
  float endWidth_ = 0.0f;
  std::uint8_t flags_ = 0;
  std::unique_ptr<std::array<std::int32_t, 4>> faces_;
  float startWidth_ = 0.0f;
};

// ---------------------------------------------------------------------------------------------

// Marks the end of a vertex or attribute run in a drawing file; never kept in a drawing.
class TsgDXFSeqend : public TsgDXFObjectEntity {
  SG_CLASS(TsgDXFSeqend, TsgDXFObjectEntity)
};

// ---------------------------------------------------------------------------------------------

// The draw order of one block: pair i moves the entity with handle EntityHandles[i] to the place
// of SortHandles[i].
class TsgDXFSortEntsTable : public TsgDXFObjectEntity {
  SG_CLASS(TsgDXFSortEntsTable, TsgDXFObjectEntity)
 public:
  // Registers the table with the drawing (once), then the handle.
  void Loaded(TsgDXFConverter* converter) override;

  std::vector<std::uint64_t>& SortHandles() { return sortHandles_; }
  std::vector<std::uint64_t>& EntityHandles() { return entityHandles_; }
  std::uint64_t GetOwnerHandle() const { return ownerHandle_; }
  void SetOwnerHandle(std::uint64_t h) { ownerHandle_ = h; }

 private:
  std::vector<std::uint64_t> sortHandles_;
  std::vector<std::uint64_t> entityHandles_;
  std::uint64_t ownerHandle_ = 0;
};

}  // namespace quorvi

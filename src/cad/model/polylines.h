// The vertex-based polylines: 2D and 3D polylines, polygon meshes and polyface meshes with bulges
// and widths (TsgDXFPolyline), the lightweight polyline and the form the DWG reader fills.
// Announcing one flattens its vertices into the points list (arcs for bulges), its dash pairs into
// the dotted list, its widths into quadrilaterals of the outline list, and collects the face
// indexes of a polyface mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cad/model/base_polyline.h"
#include "cad/model/lines_points.h"

namespace quorvi {

class TsgDXFPolyline : public TsgCADBasePolyline {
  SG_CLASS(TsgDXFPolyline, TsgCADBasePolyline)
 public:
  static constexpr std::uint32_t kPolyfaceMesh = 64;

  TsgDXFPolyline() = default;
  ~TsgDXFPolyline() override = default;

  // The vertices while the drawing's vertex-children flag is set (or without a drawing), else the
  // segment entities.
  std::int32_t GetCount() override;
  TsgDXFEntity* GetEntity(std::int32_t index) override;
  TsgCADEnities GetEntType() override { return cePolyline; }
  // The point-list announcement, then that of the segment entities made by it (segment mode).
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // Takes over a vertex (exactly a TsgDXFVertex); refuses anything else.
  bool AddEntity(TsgDXFEntity* entity) override;
  bool GetIsPolygonMesh() override;
  void ApplyBox() override;
  void ReloadPolyPoints() override;
  // Hands the segment entities to the procedures (nothing while vertices are the children).
  virtual void Iterate(TsgDXFConverter* converter, const TsgInvokeProcs& procs);

  bool GetIsPolyFaceMesh() const;
  TsgDXFVertex* GetVertex(int index) const;
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  std::int32_t GetMeshM() const { return meshM_; }
  void SetMeshM(std::int32_t value) { meshM_ = value; }
  std::int32_t GetMeshN() const { return meshN_; }
  void SetMeshN(std::int32_t value) { meshN_ = value; }
  float GetStartWidth() const { return startWidth_; }
  void SetStartWidth(double value);
  float GetEndWidth() const { return endWidth_; }
  void SetEndWidth(double value);
  float GetGlobalWidth() const { return globalWidth_; }
  void SetGlobalWidth(double value);

  // Quadrilaterals of the segments with width, four corners each (none when no segment is wide).
  const std::vector<TFPoint>& Outline() const { return outline_; }
  // Four vertex numbers per polyface face record; none without face records.
  const std::vector<std::int32_t>* FaceIndexes() const { return faceIndexes_ ? &*faceIndexes_ : nullptr; }

 protected:
  void DoVertexes();
  void DoArrows();

  std::vector<TFPoint> outline_;
  std::vector<std::unique_ptr<TsgDXFVertex>> vertices_;
  std::int32_t meshM_ = 0;
  std::int32_t meshN_ = 0;
  std::optional<std::vector<std::int32_t>> faceIndexes_;
  std::vector<std::unique_ptr<TsgDXFEntity>> subEntities_;
  float startWidth_ = 0.0f;
  float endWidth_ = 0.0f;
  float globalWidth_ = 0.0f;

 private:
  // The vertices that are drawn: spline frame control points and polyface face records are not.
  std::vector<const TsgDXFVertex*> DrawnVertices() const;
  void AddFaceIndexes(const TsgDXFVertex& v);
  // In the drawing's segment mode each segment also becomes an entity of its own: a line between
  // two world points, or the arc of a bulge from P to Q (object coordinates). They are announced
  // by Loaded once the polyline's own announcement is over.
  void AddSegmentLine(const TFPoint& worldP, const TFPoint& worldQ);
  void AddSegmentArc(const TFPoint& p, const TFPoint& q, double bulge);
};

class TsgDXFLWPolyline : public TsgDXFPolyline {
  SG_CLASS(TsgDXFLWPolyline, TsgDXFPolyline)
 public:
  TsgCADEnities GetEntType() override { return ceLWPolyline; }
};

class TsgDWGPolyline : public TsgDXFPolyline {
  SG_CLASS(TsgDWGPolyline, TsgDXFPolyline)
 public:
  // A vertex added at Z 0 takes the polyline's elevation.
  bool AddEntity(TsgDXFEntity* entity) override;
};

}  // namespace quorvi

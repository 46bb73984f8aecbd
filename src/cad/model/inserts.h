// Inserts: a block placed with insertion point, scale, rotation and extrusion, carrying attributes;
// the multiple insert (a grid of copies) and the clipped insert.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/model/entity.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/lines_points.h"

namespace quorvi {

class TsgDXFInsert : public TsgDXFCustomVertex {
  SG_CLASS(TsgDXFInsert, TsgDXFCustomVertex)
 public:
  TsgDXFInsert();
  ~TsgDXFInsert() override;

  // The box; an insert with a resolving converter resolves its block first.
  TFRect GetBox() override;
  TColor GetColor() override { return color_; }
  void SetColor(TColor value) override { color_ = value; }
  std::int32_t GetCount() override { return static_cast<std::int32_t>(attribs_.size()); }
  TsgDXFEntity* GetEntity(std::int32_t index) override;
  TsgCADEnities GetEntType() override { return ceInsert; }
  TFPoint GetExtrusion() override { return extrusion_; }
  // A zero vector is stored as (0, 0, 1).
  void SetExtrusion(const TFPoint& value) override;
  TsgDXFLineType* GetLineType() override { return lineType_; }
  void SetLineType(TsgDXFLineType* value) override { lineType_ = value; }
  double GetLineWeight() override { return lineWeight_; }
  void SetLineWeight(double value) override { lineWeight_ = value; }
  TsgDXFConverter* GetConverter() override { return converter_; }
  void SetConverter(TsgDXFConverter* converter) override { converter_ = converter; }
  // Hands over the insert or its block's entities under the insert's transform, then its attributes.
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // Only attributes are accepted.
  bool AddEntity(TsgDXFEntity* entity) override;
  // "INSERT", a blank and the block's name when there is a block.
  std::string EntName() override;
  // Moves the attributes with the insertion point.
  void SetPoint(const TFPoint& p) override;

  virtual void AssignAttrib(TsgDXFEntity* target, TsgDXFEntity* source);
  virtual float GetAngle() { return angle_; }
  virtual TFPoint GetBlockOffset();
  virtual void InitializeMatrix() { matrix_ = IdentityMat(); }
  // Turns the attributes about the insertion point by the change of angle.
  virtual void SetAngle(float degrees);
  // Scales the attributes about the insertion point by the change of scale.
  virtual void SetScale(const TFPoint& scale);

  // Block -> drawing: minus the base point, scale, rotation with extrusion, insertion point.
  void CalculateMatrix();
  bool CheckBlock(TsgDXFConverter* converter);
  TsgDXFBlock* FindBlock(TsgDXFConverter* converter, const std::string& name);
  void Resolve(TsgDXFConverter* converter);
  TsgDXFLayer* RealLayer();
  TFPoint GetScale() const { return scale_; }
  bool ExtractParamsFromMatrix2D(TFPoint& point, TFPoint& scale, double& angle);
  void OffsetAttribs(const TFPoint& delta);

  TsgDXFBlock* GetBlock() const { return block_; }
  void SetBlock(TsgDXFBlock* block) { block_ = block; }
  const TFMatrix& GetMatrix() const { return matrix_; }
  const std::string& GetPendingBlockName() const { return pendingName_; }
  void SetPendingBlockName(const std::string& name) { pendingName_ = name; }
  TsgDXFConverter* GetResolvingConverter() const { return resolving_; }
  void SetResolvingConverter(TsgDXFConverter* c) { resolving_ = c; }
  TsgDXFInsert* GetOwnerInsert() const { return ownerInsert_; }
  void SetOwnerInsert(TsgDXFInsert* insert) { ownerInsert_ = insert; }
  const TsgCADIterate* GetIterateMatrixRef() const { return iterMatrix_; }
  const std::vector<TsgDXFAttrib*>& Attribs() const { return attribs_; }
  // Sets the angle and scale fields without touching attributes (for readers); the angle is
  // stored as a single, clamped to the single range.
  void SetAngleField(double degrees);
  void SetScaleField(const TFPoint& scale) { scale_ = scale; }

 protected:
  void FreeAttribs();

  std::vector<TsgDXFAttrib*> attribs_;  // owned
  TsgDXFBlock* block_ = nullptr;        // not owned (BLOCKS owns blocks)
  TColor color_ = clByLayer;
  TFPoint extrusion_{0.0, 0.0, 1.0};
  TsgDXFLineType* lineType_ = nullptr;
  double lineWeight_ = fLineWeightByLayer;
  TsgDXFInsert* ownerInsert_ = nullptr;
  TsgCADIterate* iterMatrix_ = nullptr;
  float angle_ = 0.0f;
  TFRect box_ = BadRect;
  std::string pendingName_;
  TFMatrix matrix_{};
  TsgDXFConverter* resolving_ = nullptr;
  TFPoint scale_{1.0, 1.0, 1.0};
};

class TsgCADMInsert : public TsgDXFInsert {
  SG_CLASS(TsgCADMInsert, TsgDXFInsert)
 public:
  // The insert's box widened by the grid.
  TFRect GetBox() override;
  // Shows the block at every cell of the grid.
  int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) override;
  void AssignEntity(TsgDXFEntity* source) override;

  std::uint16_t GetNumCols() const { return cols_; }
  std::uint16_t GetNumRows() const { return rows_; }
  double GetColSpacing() const { return colSpacing_; }
  double GetRowSpacing() const { return rowSpacing_; }
  // Kept unless 1 <= n <= 65535.
  void SetNumCols(std::int32_t n);
  void SetNumRows(std::int32_t n);
  void SetColSpacing(double v) { colSpacing_ = v; }
  void SetRowSpacing(double v) { rowSpacing_ = v; }
  // The offset of grid cell (column c, row r) from the insertion point: the spacings run along
  // the insert's own axes, turned by its angle.
  TFPoint CellOffset(int c, int r) const;

 private:
  std::uint16_t cols_ = 1;
  std::uint16_t rows_ = 1;
  double colSpacing_ = 0.0;
  double rowSpacing_ = 0.0;
};

class TsgCADClipInsert : public TsgDXFInsert {
  SG_CLASS(TsgCADClipInsert, TsgDXFInsert)
 public:
  const TFRect& GetClipRect() const { return clip_; }
  void SetClipRect(const TFRect& r) { clip_ = r; }

 private:
  TFRect clip_ = BadRect;
};

}  // namespace quorvi

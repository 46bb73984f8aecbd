// Layouts: the sheets of a drawing. Each refers to its space block (owned by BLOCKS) and keeps the
// extents of what is drawn on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cad/model/entity.h"

namespace quorvi {

// Plot settings of a layout, copied whole by the reader.
struct TsgPlotSettings {
  std::int32_t PlotLayoutFlags = 688;
  std::int32_t PaperUnits = 0;
  std::uint8_t StdScaleType = 16;  // 1:1
  double CustomScaleNumerator = 1.0;
  double CustomScaleDenominator = 1.0;
};

class TsgDXFLayout : public TsgDXFObjectEntity {
  SG_CLASS(TsgDXFLayout, TsgDXFObjectEntity)
 public:
  TsgDXFLayout();
  ~TsgDXFLayout() override;

  TFRect GetBox() override { return box_; }
  // Those of the space block; 0 and none while there is none (never made here).
  std::int32_t GetCount() override;
  TsgDXFEntity* GetEntity(std::int32_t index) override;
  // Keeps the converter, computes the extents, then takes a handle.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // Into the foreign drawing's current space, else into the space block (made when missing).
  bool AddEntity(TsgDXFEntity* entity) override;

  // The space block, made on first use when the layout belongs to a converter.
  TsgDXFBlock* GetPaperSpaceBlock();
  TsgDXFBlock* SpaceBlockIfAny() const { return spaceBlock_; }
  void SetPaperSpaceBlock(TsgDXFBlock* block);
  // Takes over another layout's space block (or none) without changing any block's layout mark:
  // a block set before stays marked and only names the layout.
  void TakeSpaceBlock(TsgDXFBlock* block) { spaceBlock_ = block; }
  void Clear();
  bool GetEmpty();
  bool GetIsModel();
  void DoExtents(TsgDXFConverter* converter);
  void Iterate(TsgDXFConverter* converter, const TsgInvokeProcs& procs);

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  std::uint8_t GetKind() const { return kind_; }
  void SetKind(std::uint8_t k) { kind_ = k; }
  TsgPlotSettings& PlotSettings() { return plot_; }
  const TFMatrix& RotMatrix() const { return rotMatrix_; }
  void SetRotMatrix(const TFMatrix& m) { rotMatrix_ = m; }
  // A drawing of another kind shown as this layout's content (owned); none for CAD layouts.
  TsgDXFConverter* GetForeignDrawing() const { return foreign_.get(); }
  void SetForeignDrawing(std::unique_ptr<TsgDXFConverter> drawing);

 private:
  TFRect box_ = BadRect;
  std::unique_ptr<TsgDXFConverter> foreign_;
  std::uint8_t kind_ = 1;
  std::string name_ = "Model";
  TsgDXFBlock* spaceBlock_ = nullptr;  // owned by BLOCKS
  TsgPlotSettings plot_;
  TFMatrix rotMatrix_{};
};

}  // namespace quorvi

// Geometric tolerances: a multiline text laid out with the settings of a dimension style.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cad/model/mtext.h"

namespace quorvi {

class TsgDXFTolerance : public TsgDXFMText {
  SG_CLASS(TsgDXFTolerance, TsgDXFMText)
 public:
  TsgCADEnities GetEntType() override { return ceTolerance; }
  // Laid out at the overall scale with the dimension style's text settings; the stored height and
  // insertion point stay as they were.
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;
  // Into the caller's list as a multiline text does; without a list into a list of its own, in
  // the dimension line colour, whose entities then go into the tolerance's block.
  bool Parsing(TsgDXFConverter* converter, std::vector<TsgDXFEntity*>* list, TColor color,
               std::int32_t number) override;

  // The own gap, else the dimension style's text gap, else 0.
  double GetGap() const;
  // A gap of at most 1e-6 (either sign) leaves the gap to the dimension style.
  void SetGap(double value);
  bool HasOwnGap() const { return gap_.has_value(); }
  TColor GetDimlineColor() const { return dimlineColor_; }
  void SetDimlineColor(TColor v) { dimlineColor_ = v; }
  float GetDimScaleOverall() const { return scaleOverall_; }
  void SetDimScaleOverall(double v);
  TsgDXFDimensionStyle* GetDimStyle() const { return dimStyle_; }
  void SetDimStyle(TsgDXFDimensionStyle* style) { dimStyle_ = style; }

 private:
  // The value laid out into `out`: cells separated by "%%v" in frames `frame` high, rows
  // separated by "^J"; a value without cells as a plain multiline text.
  bool LayoutFrames(TsgDXFConverter* converter, std::vector<TsgDXFEntity*>& out, double frame,
                    std::int32_t number);

  TColor dimlineColor_ = clByLayer;
  float scaleOverall_ = 1.0f;
  TsgDXFDimensionStyle* dimStyle_ = nullptr;  // not owned
  std::optional<double> gap_;
};

}  // namespace quorvi

// The patterned hatch: a curve polygon with a pattern of line families that, once announced,
// holds the dash segments filling its border polylines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/geom/lines.h"
#include "cad/geom/lists.h"
#include "cad/model/hatch_patterns.h"
#include "cad/model/polygons.h"

namespace quorvi {

class TsgCADHatch : public TsgCADCurvePolygon {
  SG_CLASS(TsgCADHatch, TsgCADCurvePolygon)
 public:
  TsgCADEnities GetEntType() override { return ceHatch; }
  // The pattern name; the gradient polygon's name ("GRADIENT" or "SOLID") when it is empty.
  std::string GetHatchName() override;
  void SetHatchName(const std::string& name) override { patternName_ = name; }
  // The segments of every pattern line across the border polylines.
  void ParseLines() override;
  // The curve-polygon copy; from another hatch its line type, pattern lines, name, family marker,
  // pattern angle and scale. The segments are made again when the copy is announced.
  void AssignEntity(TsgDXFEntity* source) override;

  TsgDXFLineType* GetLineType() override { return lineType_; }
  void SetLineType(TsgDXFLineType* value) override { lineType_ = value; }
  double GetLineWeight() override { return lineWeight_; }
  void SetLineWeight(double value) override { lineWeight_ = value; }
  // The hatch has no thickness of its own: pens take the line weight.
  double GetThickness() override { return lineWeight_; }
  // The own line type's dash pattern, or the shared solid pattern.
  TsgLines* GetLines();

  const std::string& GetPatternName() const { return patternName_; }
  double GetPatternAngle() const { return patternAngle_; }
  double GetPatternScale() const { return patternScale_; }
  // Turns every pattern line by the change of angle (degrees), then stores the angle.
  void SetPatternAngle(double angle);
  // Scales every pattern line by the ratio to the current scale, then stores the scale; a scale
  // below 1e-6 is ignored.
  void SetPatternScale(double scale);
  // Store the value only, for readers whose pattern lines already carry angle and scale.
  void StorePatternAngle(double angle) { patternAngle_ = angle; }
  void StorePatternScale(double scale) { patternScale_ = scale; }

  std::vector<TsgHatchPatternLine>& PatternLines() { return patterns_; }
  const std::vector<TsgHatchPatternLine>& PatternLines() const { return patterns_; }
  TsgHatchPatternLine& AddPatternLine(const TsgHatchPatternLine& line = {});
  std::uint8_t GetFamilyMarker() const { return familyMarker_; }
  // Consecutive pairs are the drawn segments (a dot is a pair of equal points).
  const TFPointList& Segments() const { return segments_; }

 private:
  std::string patternName_;
  std::vector<TsgHatchPatternLine> patterns_;
  std::uint8_t familyMarker_ = 0;
  TsgDXFLineType* lineType_ = nullptr;  // not owned (the LTYPE table owns line types)
  TFPointList segments_;
  double lineWeight_ = fLineWeightByLayer;
  double patternAngle_ = 0.0;
  double patternScale_ = 1.0;
};

}  // namespace quorvi

// Construction lines: the ray (RAY), which starts at a point and runs on along a direction, and the
// infinite line (XLINE) through a point in both directions. Neither has an end: its box holds its
// base point and the part of it that crosses the drawing's extents (its display list), so that it
// never widens them. The view draws the line itself, from the base point along the direction,
// across whatever part of the drawing it paints.
#pragma once

#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/lines_points.h"

namespace quorvi {

class TsgDXFRay : public TsgDXFLine {
  SG_CLASS(TsgDXFRay, TsgDXFLine)
 public:
  TsgCADEnities GetEntType() override { return ceRay; }
  // The base point and the part drawn: the line itself has no end.
  TFRect GetBox() override;
  void GetBoxPoints(const TsgPointProc& proc, bool allCorners) override;
  // Handle, layer "0" when it has none, and the display list of the part within the drawing's
  // extents ($EXTMIN, $EXTMAX); without extents, one unit of the line from the base point on (both
  // ways for an infinite line).
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;

  // The unit direction; a zero vector is kept as (1, 0, 0). The second point of the line is the
  // base point moved by it.
  const TFPoint& GetDirection() const { return direction_; }
  void SetDirection(const TFPoint& value);
  // The part of the line whose X and Y lie within the box; false when it misses the box.
  bool ClipTo(const TFRect& box, TFPoint& from, TFPoint& to) const;

 protected:
  // Whether the line goes on before its base point (an infinite line) or starts there (a ray).
  virtual bool Infinite() const { return false; }

  TFPoint direction_{1.0, 0.0, 0.0};
};

class TsgDXFXline : public TsgDXFRay {
  SG_CLASS(TsgDXFXline, TsgDXFRay)
 public:
  TsgCADEnities GetEntType() override { return ceXLine; }

 protected:
  bool Infinite() const override { return true; }
};

}  // namespace quorvi

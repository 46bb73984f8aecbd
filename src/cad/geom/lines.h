// TsgLines: the dash pattern of a line type and the dashing of lines and polylines by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/geom/lists.h"
#include "cad/geom/point.h"

namespace quorvi {

class TsgDXFStyle;  // the drawing model's text style (a text element's style)

// One element of a dash pattern. Length > 0 is a drawn dash, < 0 a gap, 0 a dot. Flags bit 1
// (value 2) marks a text element, bit 2 (value 4) a shape element; their text or shape is drawn
// by the renderer at the element's position and does not change the dashing.
struct TsgLineTypeElement {
  std::int16_t Flags = 0;
  double Length = 0.0;
  double Scale = 0.0;
  double Rotation = 0.0;  // degrees
  double XOffset = 0.0;
  double YOffset = 0.0;
  std::string Text;
  std::int16_t ShapeNumber = 0;
  std::uint64_t StyleHandle = 0;  // as read from a file, until the reader resolves it
  TsgDXFStyle* Style = nullptr;   // not owned
};

class TsgLines {
 public:
  // Past this many pattern elements in one call a run is drawn solid: at that density the dashes
  // cannot be told apart, and a scale from a damaged file must not exhaust memory.
  static constexpr double kMaxPieces = 200000.0;

  std::size_t Count() const { return elements_.size(); }
  TsgLineTypeElement& Element(std::size_t i) { return elements_.at(i); }
  const TsgLineTypeElement& Element(std::size_t i) const { return elements_.at(i); }
  const std::vector<TsgLineTypeElement>& Elements() const { return elements_; }
  TsgLineTypeElement& Add(const TsgLineTypeElement& e = {});
  // Appends a plain element of that length.
  void AddTick(double length);
  // Removes every element: a solid line.
  void Clear() { elements_.clear(); }
  // Copies the elements and the scale of another pattern.
  void Assign(const TsgLines& other);

  // The scale the pattern is drawn with. Any value is kept as given (so that a caller can save
  // and restore it); a scale that is not a positive finite number draws as 1.
  double GetScale() const { return scale_; }
  void SetScale(double scale) { scale_ = scale; }
  double EffectiveScale() const;

  // Sum of the absolute element lengths (unscaled).
  double PatternLength() const;
  // Sum of the absolute element lengths, each times the effective scale.
  double ScaledPatternLength() const;
  // True when the pattern draws a continuous line: no elements, or no length at all.
  bool IsSolid() const;
  // Prepares the pattern for drawing once its elements are complete: non-finite lengths from a
  // damaged file become 0 (dots).
  void Loaded();

  // Appends the drawn pieces of the segment p1–p2 to `out` as consecutive point pairs (a dot is
  // a pair of equal points). The pattern starts at p1. A solid pattern appends p1, p2.
  void Line(const TFPoint& p1, const TFPoint& p2, TFPointList& out) const;
  // The same along a polyline, the pattern running on across its vertices; `closed` adds the
  // segment from the last point back to the first.
  void Curve(const TFPointList& points, TFPointList& out, bool closed) const;

 private:
  bool TooDense(double length, double pattern) const;

  std::vector<TsgLineTypeElement> elements_;
  double scale_ = 1.0;
};

// The shared solid pattern (no elements) that entities without a line type draw with.
TsgLines* sgSolidLines();

}  // namespace quorvi

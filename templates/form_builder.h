// Building a form drawing in millimetres: layers by name, lines, heavy strokes (polylines with
// width), texts placed by their alignment point, and the table helpers the record forms share.
// Labels are written in the source as UTF-8 and stored as CP949; a label CP949 cannot hold stops
// the build with its text named.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "r12_writer.h"

namespace quorvi::templates {

// Horizontal (DXF 72) and vertical (DXF 73) justification of the form texts.
inline constexpr int kLeft = 0;
inline constexpr int kCenter = 1;
inline constexpr int kRight = 2;
inline constexpr int kMiddle = 2;

// Heights in millimetres.
inline constexpr double kLabelHeight = 3.0;
inline constexpr double kValueHeight = 2.5;
// Widths of the heavy strokes.
inline constexpr double kHeavyWidth = 0.5;

// The fixed line work and the fixed labels.
inline constexpr const char* kFormLayer = "FORM";
inline constexpr const char* kLabelLayer = "LABEL";

// A label that CP949 cannot hold.
class ELabelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The label's CP949 bytes; raises ELabelError (naming the label) when the bytes do not read back
// as the same text.
std::string Label(std::string_view utf8);

class FormBuilder {
 public:
  explicit FormBuilder(std::string fileName);

  // The layer's index, made on first use (colour index, stored switched off).
  int Layer(std::string_view name, int color = 7, bool off = false);
  void Line(std::string_view layer, double x1, double y1, double x2, double y2);
  // Four lines.
  void Rect(std::string_view layer, double x1, double y1, double x2, double y2);
  // A two-vertex polyline with width.
  void Heavy(std::string_view layer, double x1, double y1, double x2, double y2, double width = kHeavyWidth);
  // Four heavy strokes.
  void HeavyRect(std::string_view layer, double x1, double y1, double x2, double y2, double width = kHeavyWidth);
  // A text (UTF-8 source) aligned at (x, y).
  void Text(std::string_view layer, std::string_view utf8, double x, double y, double height, int hJust, int vJust);
  // A text centred in the cell (x1, y1)-(x2, y2).
  void CellText(std::string_view layer, std::string_view utf8, double x1, double y1, double x2, double y2,
                double height);

  const std::string& FileName() const { return fileName_; }
  const R12Drawing& Drawing() const { return drawing_; }

 private:
  std::string fileName_;
  R12Drawing drawing_;
};

// "A" / "B" / "T" + a three-digit number: A000, B013.
std::string FieldLayer(char prefix, int number);

}  // namespace quorvi::templates

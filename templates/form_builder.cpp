/*
 * Turns UTF-8 drawing calls into one R12Drawing held by FormBuilder. Each shape call resolves its
 * layer through Layer, which converts the name with Label and appends the layer on first use, then
 * pushes one entity per stroke. Labels that CP949 cannot hold stop the build with ELabelError
 * before anything is added.
 */
#include "form_builder.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi::templates {

std::string Label(std::string_view utf8) {
  const std::string bytes = from_utf8(utf8, CodePage::Cp949);
  // Characters outside CP949 do not survive the conversion, so the text read back differs from the
  // source text.
  if (to_utf8(bytes, CodePage::Cp949) != utf8) throw ELabelError("label not representable in CP949: " + std::string(utf8));
  return bytes;
}

std::string FieldLayer(char prefix, int number) {
  // Left-pads to three digits: 13 gives "13", then "013". Numbers with more digits are kept whole.
  std::string digits = format_int(number);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return std::string(1, prefix) + digits;
}

FormBuilder::FormBuilder(std::string fileName) : fileName_(std::move(fileName)) {
  // Registered first so that "0" has index 0, which WriteR12 requires of the first layer.
  Layer("0");
}

int FormBuilder::Layer(std::string_view name, int color, bool off) {
  const std::string bytes = Label(name);
  // A repeated name returns the existing index, and the colour and off arguments of that later
  // call are ignored.
  for (std::size_t i = 0; i < drawing_.Layers.size(); ++i)
    if (drawing_.Layers[i].Name == bytes) return static_cast<int>(i);
  drawing_.Layers.push_back(R12Layer{bytes, color, off});
  return static_cast<int>(drawing_.Layers.size()) - 1;
}

void FormBuilder::Line(std::string_view layer, double x1, double y1, double x2, double y2) {
  drawing_.Entities.push_back(R12Entity::Of(R12Line{Layer(layer), {x1, y1}, {x2, y2}}));
}

void FormBuilder::Rect(std::string_view layer, double x1, double y1, double x2, double y2) {
  Line(layer, x1, y1, x2, y1);
  Line(layer, x2, y1, x2, y2);
  Line(layer, x2, y2, x1, y2);
  Line(layer, x1, y2, x1, y1);
}

void FormBuilder::Heavy(std::string_view layer, double x1, double y1, double x2, double y2, double width) {
  drawing_.Entities.push_back(R12Entity::Of(R12Polyline{Layer(layer), {{x1, y1}, {x2, y2}}, width, false}));
}

void FormBuilder::HeavyRect(std::string_view layer, double x1, double y1, double x2, double y2, double width) {
  // The horizontal strokes reach half a width past the corners, so that the corners are closed.
  const double h = width / 2.0;
  const double left = std::min(x1, x2), right = std::max(x1, x2);
  // With width 0.5 from x 15 to 195, the stroke runs from 14.75 to 195.25 and covers the vertical
  // strokes' half widths.
  Heavy(layer, left - h, y1, right + h, y1, width);
  Heavy(layer, x2, y1, x2, y2, width);
  Heavy(layer, right + h, y2, left - h, y2, width);
  Heavy(layer, x1, y2, x1, y1, width);
}

void FormBuilder::Text(std::string_view layer, std::string_view utf8, double x, double y, double height, int hJust,
                       int vJust) {
  drawing_.Entities.push_back(R12Entity::Of(R12Text{Layer(layer), {x, y}, height, Label(utf8), hJust, vJust}));
}

void FormBuilder::CellText(std::string_view layer, std::string_view utf8, double x1, double y1, double x2, double y2,
                           double height) {
  // The alignment point is the cell's midpoint, so the text is centred both ways.
  Text(layer, utf8, (x1 + x2) / 2.0, (y1 + y2) / 2.0, height, kCenter, kMiddle);
}

}  // namespace quorvi::templates

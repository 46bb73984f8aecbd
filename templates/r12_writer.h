// A small writer of R12 DWG drawings ("AC1009"): layers, lines, single-line texts and polylines
// with widths in the entity section of the model space, one CONTINUOUS line type, one STANDARD
// text style and the "*ACTIVE" view record looking down the Z axis. Texts are bytes in the
// drawing's code page (CP949 here). The file is laid out as the CAD program lays out its own R12
// files, with every CRC and sentinel in its place (cad/formats/dwg/dwg12_checks.h), so that other
// readers of the format take it as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvi::templates {

struct R12Point {
  double X = 0.0;
  double Y = 0.0;
};

struct R12Layer {
  std::string Name;  // CP949
  int Color = 7;     // colour index
  bool Off = false;  // stored switched off (the colour is written negated)
};

struct R12Line {
  int Layer = 0;  // index in the layer list
  R12Point From, To;
};

// A text with its alignment: with any justification the second alignment point is written as
// well (and the insertion point is the same point).
struct R12Text {
  int Layer = 0;
  R12Point At;
  double Height = 2.5;
  std::string Value;  // CP949
  int HJust = 0;      // DXF group 72
  int VJust = 0;      // DXF group 73
};

// A 2D polyline whose segments all have the same width.
struct R12Polyline {
  int Layer = 0;
  std::vector<R12Point> Points;
  double Width = 0.0;
  bool Closed = false;
};

// One entity of the drawing: the member its kind names.
struct R12Entity {
  enum class Kind { Line, Text, Polyline };
  Kind Type = Kind::Line;
  R12Line Line;
  R12Text Text;
  R12Polyline Polyline;

  static R12Entity Of(R12Line v) {
    R12Entity e;
    e.Type = Kind::Line;
    e.Line = std::move(v);
    return e;
  }
  static R12Entity Of(R12Text v) {
    R12Entity e;
    e.Type = Kind::Text;
    e.Text = std::move(v);
    return e;
  }
  static R12Entity Of(R12Polyline v) {
    R12Entity e;
    e.Type = Kind::Polyline;
    e.Polyline = std::move(v);
    return e;
  }
  int Layer() const {
    switch (Type) {
      case Kind::Line: return Line.Layer;
      case Kind::Text: return Text.Layer;
      case Kind::Polyline: return Polyline.Layer;
    }
    return 0;
  }
};

// Texts are CP949 bytes: the reader takes R12 drawings in the system's own code page.
struct R12Drawing {
  std::vector<R12Layer> Layers;  // the first must be "0"
  std::vector<R12Entity> Entities;
};

// The file's bytes.
std::vector<std::uint8_t> WriteR12(const R12Drawing& drawing);

// Where the writer puts the view in the file header (the reader's offsets).
inline constexpr std::size_t kR12ViewDirectionOffset = 569;
inline constexpr std::size_t kR12ViewTwistOffset = 1123;

}  // namespace quorvi::templates

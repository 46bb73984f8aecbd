// The shape-font (SHX) list of a drawing. Shape fonts are switched off in this program: texts are
// always drawn with TrueType glyphs. The list still keeps what every text style registers, so the
// styles can be written back unchanged, but it has no shape files: every shape or stroke look-up
// fails and callers keep their empty box.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/geom/rect.h"

namespace quorvi {

// What a text style registers for shape measuring (CP949 texts).
struct TsgSHXStyle {
  std::string Name;
  std::string PrimaryFont;
  std::string BigFont;
  bool Vertical = false;
  bool UpsideDown = false;
  bool Backward = false;
  double ObliqueAngle = 0.0;  // degrees
  double WidthFactor = 1.0;
};

// One stroke of a shape glyph in font units.
struct TsgSHXStroke {
  double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0;
  double Bulge = 0.0;
};

class TsgSHXFontList {
 public:
  // The search path ("folder;folder;") and the default shape font ("TXT.SHX") are only kept.
  TsgSHXFontList(std::string search_path, std::string default_font);

  const std::string& SearchPath() const { return searchPath_; }
  const std::string& DefaultFont() const { return defaultFont_; }

  // Registers a style's font data and returns the record kept for it (owned by the list, valid as
  // long as the list). A style that registers again with the same name (ASCII case ignored) and
  // the same data gets its earlier record back; changed data makes a new record, so records that
  // others hold never change under them.
  const TsgSHXStyle* AddStyle(const TsgSHXStyle& style);
  std::size_t StyleCount() const { return styles_.size(); }

  // Resolves a shape by number or name within a shape font. No shape files are loaded here, so
  // this always fails and leaves the arguments as they were.
  bool FindShape(std::uint16_t& number, std::string& name, std::string& font_file) const;

  // The strokes and the font measures (left, top to right, bottom, in font units) of a text in a
  // shape font, and the font's height. Always false here: nothing is measured, nothing drawn.
  bool GetTextLines(std::string_view font, std::string_view text, std::vector<TsgSHXStroke>& lines,
                    TFRect& measures, double& font_height) const;

 private:
  std::string searchPath_;
  std::string defaultFont_;
  std::vector<std::unique_ptr<TsgSHXStyle>> styles_;
};

}  // namespace quorvi

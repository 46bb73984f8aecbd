// The display font of a text: the face name the text is drawn in, its style and its colour. Only a
// description: the glyphs come from the glyph container (cad/fonts/glyphs.h) by name and style.
#pragma once

#include <string>

#include "cad/fonts/font_names.h"
#include "cad/geom/colors.h"

namespace quorvi {

struct TmvExtFont {
  std::string Name = "Arial";  // face name, CP949
  TFontStyles Style = 0;       // fsBold, fsItalic, fsUnderline, fsStrikeOut
  TColor Color = 0x2FFFFFFF;   // by layer until the text sets its colour
};

}  // namespace quorvi

/*
 * Keeps the font data that text styles register, one record per distinct style, in records whose
 * addresses stay fixed while the list lives. AddStyle is the only way records are added. Every
 * shape or stroke look-up reports failure.
 */
#include "cad/fonts/shx_font_list.h"

#include <utility>

#include "platform/codepage.h"

namespace quorvi {

namespace {

// Names compare with ASCII case ignored; all other fields must match exactly, the doubles by ==,
// so a width factor differing in any digit makes a second record.
bool SameStyleData(const TsgSHXStyle& a, const TsgSHXStyle& b) {
  return ascii_iequal(a.Name, b.Name) && a.PrimaryFont == b.PrimaryFont && a.BigFont == b.BigFont &&
         a.Vertical == b.Vertical && a.UpsideDown == b.UpsideDown && a.Backward == b.Backward &&
         a.ObliqueAngle == b.ObliqueAngle && a.WidthFactor == b.WidthFactor;
}

}  // namespace

TsgSHXFontList::TsgSHXFontList(std::string search_path, std::string default_font)
    : searchPath_(std::move(search_path)), defaultFont_(std::move(default_font)) {}

// A linear search over every record kept.
const TsgSHXStyle* TsgSHXFontList::AddStyle(const TsgSHXStyle& style) {
  for (const auto& kept : styles_)
    if (SameStyleData(*kept, style)) return kept.get();
  styles_.push_back(std::make_unique<TsgSHXStyle>(style));
  return styles_.back().get();
}

bool TsgSHXFontList::FindShape(std::uint16_t&, std::string&, std::string&) const { return false; }

bool TsgSHXFontList::GetTextLines(std::string_view, std::string_view, std::vector<TsgSHXStroke>& lines,
                                  TFRect& measures, double& font_height) const {
  lines.clear();
  measures = BadRect;
  font_height = 0.0;
  return false;
}

}  // namespace quorvi

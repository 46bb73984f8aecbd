/*
 * Empties a display list and compares two lists member by member.
 */
#include "view/display_list.h"

namespace quorvi {

void TsgDisplayList::Clear() {
  Points.clear();
  Runs.clear();
  Items.clear();
  Texts.clear();
  Placed.clear();
  Images.clear();
  Box = BadRect;
}

bool TsgDisplayList::SameAs(const TsgDisplayList& other) const {
  // Placed is not compared: each text's glyphs follow from its glyph set, characters and matrix,
  // which the Texts comparison already covers.
  return Items == other.Items && Runs == other.Runs && Texts == other.Texts && Images == other.Images &&
         Points == other.Points && Box == other.Box;
}

}  // namespace quorvi

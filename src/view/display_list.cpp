#include "view/display_list.h"

namespace quorvi {

void TsgDisplayList::Clear() {
  Points.clear();
  Runs.clear();
  Items.clear();
  Texts.clear();
  Images.clear();
  Box = BadRect;
}

bool TsgDisplayList::SameAs(const TsgDisplayList& other) const {
  if (Items != other.Items || Runs != other.Runs || Texts != other.Texts || Images != other.Images) return false;
  if (Points.size() != other.Points.size()) return false;
  for (std::size_t i = 0; i < Points.size(); ++i)
    if (!(Points[i] == other.Points[i])) return false;
  return Box == other.Box;
}

}  // namespace quorvi

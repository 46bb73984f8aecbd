// The label height of a point drawing as its height edit shows it: three decimals, as a surveyor
// types a height ("0.543", not the 15 digits of the scale it comes from), and as many more as keep
// three significant digits for a height below 0.1, so that a small drawing's never shows as 0.
// The labels are drawn at the height the text says, so the edit always shows the height in use.
#pragma once

#include <string>

namespace quorvi {

// The text of a height computed for the labels; a height that is not above 0, or not finite, in
// full (no labels can be drawn with it, and the edit shows what it is).
std::string label_height_text(double height);

}  // namespace quorvi

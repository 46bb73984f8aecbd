// The angle texts of the results table (Grid3): degrees, minutes and seconds of a latitude or a
// longitude as the two public kinds store them.
#pragma once

#include <string>

namespace quorvi {

// Mode 0: value packed as D.MMSSsssss (the control points' latitudes and longitudes), shown digit
// for digit: 127.304512346 gives 127°30'45.12346".
// Mode 1: value as D.MMmmmm, degrees and decimal minutes (the status observations' DDMM.mmmm
// divided by 100), rounded once to whole 0.0001 seconds: 37.3075200 gives 37°30'45.1200".
// A negative value has its sign once, in front; a value that is no number is named ("NAN", "INF").
// CP949 ("°" is two bytes).
std::string FormatDms(int mode, double value);

}  // namespace quorvi

// The dispersions the regulation check compares: recomputed from the data set as it stands, so
// sessions and points edited or loaded from a project file are judged as they are now.
#pragma once

#include "survey/data_sets.h"

namespace quorvi {

// Links each session to the first point of its name (a session whose name no point has keeps its
// link and counts for none) and sets every point's variances over the sessions so linked, as the
// control-point reader computes them.
void RecomputeDispersions(TControlPointSet& set);

}  // namespace quorvi

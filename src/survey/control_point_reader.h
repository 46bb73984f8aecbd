// Control-point files (*.CDF) of public control-point surveys: the coordinate-system texts, a
// block of session lines (comma-separated, after ";측번,시작,끝") and a block of point lines
// (blank-separated, after ";측점 데이타: "). A block runs to the next ';' line or the end.
#pragma once

#include <filesystem>
#include <istream>

#include "platform/ui.h"
#include "survey/data_sets.h"
#include "survey/survey_status.h"

namespace quorvi {

// Reads a control-point text into set: points in file order, sessions ordered by point and
// session number and linked to their points, each point's first start, last end and the sample
// variances of its sessions. Points and sessions are erased first; the three texts are emptied
// once reading starts. On a failure the whole set is emptied and the result carries [A0006] and
// the line (0 for a file from which no point was read, which fails too).
ReadResult read_control_points(std::istream& in, TControlPointSet& set);

// Reads the file into set. Shows its failure ([A0005] open, [A0006] read) on ui and returns it.
// When the file cannot be opened the points and sessions are already erased and the three texts
// keep their values. The window reads into a set of its own, which takes the kind's place only
// when the read succeeds.
SurveyStatus ReadControlPointFile(const std::filesystem::path& path, Ui& ui, TControlPointSet& set);
// The same, into ControlPointSet.
SurveyStatus ReadControlPointFile(const std::filesystem::path& path, Ui& ui);

}  // namespace quorvi

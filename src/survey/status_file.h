// The status project file (*.ZQH, first line "QUORVI H 1.1"): the heads and observations of the
// status data set as in the cadastral project file, then the limit and header texts of the VRS
// record page as in the control-point project file.
#pragma once

#include <filesystem>
#include <istream>
#include <string>

#include "platform/ui.h"
#include "survey/data_sets.h"
#include "survey/project_texts.h"
#include "survey/survey_status.h"

namespace quorvi {

// The antenna-height method goes after "END" (see write_vrs_texts); vertical unless named.
std::string status_file_text(const TMeasurementSet& set, const LimitTexts& limits, const VrsHeaderTexts& headers,
                             AntennaHeightMethod method = AntennaHeightMethod::kVertical);

// Replaces set with the file's contents. A missing "CHK" or "H_IN" line ([A0035], [A0036]) keeps
// the heads and observations and hands back neither list; so does a file that ends where a count
// or the limit line is due. Any other failure ([A0033], [A0034], [A0037]) clears the set. The
// antenna-height method comes back with the header texts (vertical when the file does not name it).
ProjectLoadResult load_status(std::istream& in, TMeasurementSet& set);

// Writes StatusSet and the texts; shows [A0013] (cannot create), [A0014] (writing failed; the
// previous file stays) or the saved message, and returns the status.
SurveyStatus SaveStatusFile(const std::filesystem::path& path, Ui& ui, const LimitTexts& limits,
                            const VrsHeaderTexts& headers, AntennaHeightMethod method);
// Reads path into set; shows a failure ([A0032] cannot open, nothing changed) and returns it with
// the lists when they were read. The window reads into a set of its own, which takes the kind's
// place only when something was read.
ProjectLoadResult LoadStatusFile(const std::filesystem::path& path, Ui& ui, TMeasurementSet& set);
// The same, into StatusSet.
ProjectLoadResult LoadStatusFile(const std::filesystem::path& path, Ui& ui);

}  // namespace quorvi

// The control-point project file (*.ZQG): the control-point data set with its checklist answers,
// the seven limit texts and the thirteen header texts of the VRS record page. The writer writes
// version 1.2 ("QUORVI G 1.2"); the reader also takes version 1.1, whose sessions have no HDOP and
// VDOP (read as -1).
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
std::string control_point_file_text(const TControlPointSet& set, const LimitTexts& limits,
                                    const VrsHeaderTexts& headers,
                                    AntennaHeightMethod method = AntennaHeightMethod::kVertical);

// Replaces set with the file's contents. A missing "HEAD", "TAIL", "DATA", "CHK" or "H_IN" line
// ([A0026] to [A0030]) keeps what was read before it; a file that ends where a count or the limit
// line is due lacks the next marker and is treated the same. Any other failure ([A0024], [A0025],
// [A0031]) clears the set. The lists are handed back as far as they were read; the antenna-height
// method comes back with the header texts (vertical when the file does not name it).
ProjectLoadResult load_control_point(std::istream& in, TControlPointSet& set);

// Writes ControlPointSet and the texts; shows [A0011] (cannot create), [A0012] (writing failed;
// the previous file stays) or the saved message, and returns the status.
SurveyStatus SaveControlPointFile(const std::filesystem::path& path, Ui& ui, const LimitTexts& limits,
                                  const VrsHeaderTexts& headers, AntennaHeightMethod method);
// Reads path into set; shows a failure ([A0023] cannot open, nothing changed) and returns it with
// the lists that were read. The window reads into a set of its own, which takes the kind's place
// only when something was read.
ProjectLoadResult LoadControlPointFile(const std::filesystem::path& path, Ui& ui, TControlPointSet& set);
// The same, into ControlPointSet.
ProjectLoadResult LoadControlPointFile(const std::filesystem::path& path, Ui& ui);

}  // namespace quorvi

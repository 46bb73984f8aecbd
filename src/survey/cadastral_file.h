// The cadastral project file (*.ZQJ, first line "QUORVI J 1.1"): the heads and observations of the
// cadastral data set and the four document header records, as CP949 lines ending in CR LF with
// fields joined by '|'. Numbers have four decimals, except latitudes and longitudes (nine) and
// date-times (ten); the reader takes any number of decimals.
#pragma once

#include <filesystem>
#include <istream>
#include <string>

#include "platform/ui.h"
#include "survey/data_sets.h"
#include "survey/header_records.h"
#include "survey/survey_status.h"

namespace quorvi {

// The whole file for set and the header records.
std::string cadastral_file_text(const TMeasurementSet& set, const HeaderRecords& headers);

// Replaces set and the header records with the file's contents. On any failure both are cleared
// and the result carries the code ([A0016] to [A0022]) and the line.
ReadResult load_cadastral(std::istream& in, TMeasurementSet& set, const HeaderRecords& headers);

// Writes CadastralSet and the header records to path, replacing the file only once the new one is
// complete. Shows "[A0009]" (cannot create) or "[A0010]" (writing failed; the previous file stays)
// or the saved message, and returns the status; on Ok the caller marks its data as saved.
SurveyStatus SaveCadastralFile(const std::filesystem::path& path, Ui& ui, const HeaderRecords& headers);
// Reads path into set and the header records. Shows a failure ([A0015] cannot open, nothing
// changed; [A0016] to [A0022], set and records cleared) and returns it; nothing is shown on
// success. The window reads into a set and records of its own, which take the kind's place only
// when the read succeeds.
SurveyStatus LoadCadastralFile(const std::filesystem::path& path, Ui& ui, TMeasurementSet& set,
                               const HeaderRecords& headers);
// The same, into CadastralSet.
SurveyStatus LoadCadastralFile(const std::filesystem::path& path, Ui& ui, const HeaderRecords& headers);

}  // namespace quorvi

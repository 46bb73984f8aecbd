// Measurement files (*.ELT, *.RAW) exported by GNSS receivers and controllers: a CP949 text of
// header lines (";타원체: ", ";투영: ", ";원점: ", ";접속ID:", ";TH "), observations (";LLH " line,
// normally followed by its ";HDOP " line), coordinate lines (N E H [fourth]) and name lines.
//
// Dates and times are read in the forms of parse_date_time (platform/datetime.h): a date of a
// four-digit year, month and day separated by '-', '/' or '.', and a time of hours, minutes and
// seconds with an optional decimal fraction. Any other date or time fails the read.
#pragma once

#include <filesystem>
#include <istream>

#include "platform/ui.h"
#include "survey/data_sets.h"
#include "survey/header_records.h"
#include "survey/survey_status.h"

namespace quorvi {

enum class MeasurementKind {
  Cadastral,  // fails on a 60th second; codes A0003/A0004
  Status,     // turns a 60th second into 59.8 s; codes A0007/A0008
};

// Reads a measurement text into set. The set is cleared first and, when the read fails, cleared
// again (both counts 0); the result then carries the read-failure code of the kind and the line.
// A good read names the first text it cut to its field (a point name of 36 bytes or more, a head
// text of 30 or more).
ReadResult read_measurement(std::istream& in, TMeasurementSet& set, MeasurementKind kind);

// Reads the file into set and clears the four header records. Shows its failure ([A0003] open,
// [A0004] read) on ui and returns it; an open failure changes nothing. A file that holds no
// observation is a failed read, told at its last line. A good read that cut texts says so once
// (text_cut_message). The window reads into a set of its own, which takes the kind's place only
// when the read succeeds.
SurveyStatus ReadMeasurementFile(const std::filesystem::path& path, Ui& ui, TMeasurementSet& set,
                                 const HeaderRecords& headers);
// Reads the file into set; the header records are not touched. [A0007] open, [A0008] read.
SurveyStatus ReadStatusMeasurementFile(const std::filesystem::path& path, Ui& ui, TMeasurementSet& set);
// The same, into CadastralSet and StatusSet.
SurveyStatus ReadMeasurementFile(const std::filesystem::path& path, Ui& ui, const HeaderRecords& headers);
SurveyStatus ReadStatusMeasurementFile(const std::filesystem::path& path, Ui& ui);

}  // namespace quorvi

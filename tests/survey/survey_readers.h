// The six readers of survey files as one table, for the tests that put each of them through the
// same situation: each with a sample of tests/data/survey that it reads, the line of the sample
// that holds a point name and that name, and the message it shows when the file cannot be opened.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui.h"
#include "survey/cadastral_file.h"
#include "survey/control_point_file.h"
#include "survey/control_point_reader.h"
#include "survey/header_records.h"
#include "survey/measurement_reader.h"
#include "survey/status_file.h"
#include "survey/survey_status.h"

namespace quorvi::test {

struct SurveyReader {
  const char* name;
  const char* sample;  // in tests/data/survey
  SurveyStatus open_failed;
  std::function<SurveyStatus(const std::filesystem::path&, Ui&)> read;
  // The sample's first point name, found as before + point_name + after.
  std::string_view before;
  std::string_view point_name;
  std::string_view after;
  int name_line;           // the 1-based line of the point name
  std::size_t name_bytes;  // the size of the field that keeps it, its terminating zero included
};

inline std::vector<SurveyReader> survey_readers() {
  static DiF4 f4;
  static DiF6 f6;
  static DiF7 f7;
  static DiF14 f14;
  static const HeaderRecords headers{f4, f6, f7, f14};
  namespace fs = std::filesystem;
  return {
      {"ReadMeasurementFile", "sample.ELT", SurveyStatus::CadastralMeasurementOpenFailed,
       [](const fs::path& p, Ui& ui) { return ReadMeasurementFile(p, ui, headers); }, "\r\n", "P1", "\r\n453210", 7, 36},
      {"ReadStatusMeasurementFile", "sample.ELT", SurveyStatus::StatusMeasurementOpenFailed,
       [](const fs::path& p, Ui& ui) { return ReadStatusMeasurementFile(p, ui); }, "\r\n", "P1", "\r\n453210", 7, 36},
      {"ReadControlPointFile", "sample.CDF", SurveyStatus::ControlPointOpenFailed,
       [](const fs::path& p, Ui& ui) { return ReadControlPointFile(p, ui); }, "\n", "P1", " 37.123456789 ", 11, 33},
      {"LoadCadastralFile", "legacy.ZQJ", SurveyStatus::CadastralLoadOpenFailed,
       [](const fs::path& p, Ui& ui) { return LoadCadastralFile(p, ui, headers); }, "\r\n0|", "P1", "\r\n453210", 7, 36},
      {"LoadControlPointFile", "sample_v11.ZQG", SurveyStatus::ControlPointLoadOpenFailed,
       [](const fs::path& p, Ui& ui) { return LoadControlPointFile(p, ui).status; }, "\r\n", "P1",
       "|2023-05-01 10:00:00|", 7, 33},
      {"LoadStatusFile", "legacy.ZQH", SurveyStatus::StatusLoadOpenFailed,
       [](const fs::path& p, Ui& ui) { return LoadStatusFile(p, ui).status; }, "\r\n0|", "S1", "\r\n453210", 7, 36},
  };
}

}  // namespace quorvi::test

// The values of the satellite survey book dialog (TFi4) and its rules, without the widgets.
#pragma once

#include <array>
#include <string>

#include "dialogs/header_dialog_seams.h"
#include "platform/datetime.h"
#include "survey/header_records.h"

namespace quorvi {

// One value per control: dates as whole day numbers, the radio choices as numbers, the inputs as
// CP949 text.
struct SurveyBookValues {
  TDateTime CreatedDate = 0;     // adate1
  TDateTime SurveyDate = 0;      // adate2
  TDateTime InspectionDate = 0;  // adate3
  int Division = 0;              // rb1 0, rb2 1
  int Method = 0;                // rb101 0, rb102 1, rb103 2
  std::array<std::string, 7> Inputs;  // Edit1 … Edit7

  bool operator==(const SurveyBookValues&) const = default;
};

// The controls as the dialog is created: the three dates are today's day, "지적기준점측량" and
// "네트워크 RTK" are chosen, the inputs are empty.
SurveyBookValues survey_book_created(TDateTime today);

// The values an entered record shows: when record.Count > 0 the dates (their days), the division
// (1, else 0), the method (1 or 2, else 0) and the seven inputs replace the values; otherwise the
// values stay as they are.
void survey_book_show(const DiF4& record, SurveyBookValues& values);

// "적 용": the record's dates, division, method and inputs from the values, its nine document texts
// built from them, count 9; data_modified := 1.
void survey_book_apply(const SurveyBookValues& values, DiF4& record, DataModifiedFlag& data_modified);

// Document text 3: the address line from inputs 0 to 3.
std::string address_text(const std::array<std::string, 7>& inputs);

}  // namespace quorvi

/*
 * Holds the survey book dialog's rules apart from the widgets: fresh values, values from an
 * entered record, and writing values back with the nine document texts.
 */
#include "dialogs/survey_book_values.h"

#include "dialogs/header_texts.h"
#include "platform/codepage.h"

namespace quorvi {

SurveyBookValues survey_book_created(TDateTime today) {
  SurveyBookValues values;
  values.CreatedDate = values.SurveyDate = values.InspectionDate = day_of(today);
  return values;
}

void survey_book_show(const DiF4& record, SurveyBookValues& values) {
  // A count of 0 or less means nothing was entered yet, so the values, including a preset survey
  // date, are left as they are.
  if (record.Count <= 0) return;
  values.CreatedDate = day_of(record.CreatedDate);
  values.SurveyDate = day_of(record.SurveyDate);
  values.InspectionDate = day_of(record.InspectionDate);
  values.Division = record.Division == 1 ? 1 : 0;
  values.Method = record.Method == 1 || record.Method == 2 ? record.Method : 0;
  values.Inputs = record.Inputs;
}

std::string address_text(const std::array<std::string, 7>& inputs) {
  const std::string& city = inputs[0];
  // An empty city gives the bare label "(시.군.구)"; a city X gives "X (시.군.구)".
  std::string out = is_empty_input(city) ? cp949("(시.군.구)") : city + cp949(" (시.군.구)");
  out += blank_if_empty(inputs[1]) + cp949(" (읍.면)");
  out += blank_if_empty(inputs[2]) + cp949(" (동.리)");
  out += blank_if_empty(inputs[3]) + cp949(" 번지");
  return out;
}

void survey_book_apply(const SurveyBookValues& values, DiF4& record, DataModifiedFlag& data_modified) {
  record.CreatedDate = day_of(values.CreatedDate);
  record.SurveyDate = day_of(values.SurveyDate);
  record.InspectionDate = day_of(values.InspectionDate);
  // Division and method are clamped before they index the label arrays below, so values.Method 7
  // is stored as 0 and reads "네트워크 RTK".
  record.Division = values.Division == 1 ? 1 : 0;
  record.Method = values.Method == 1 || values.Method == 2 ? values.Method : 0;
  record.Inputs = values.Inputs;

  // Built once on the first call, in CP949 like the other texts.
  static const std::string divisions[2] = {cp949("지적기준점측량"), cp949("일필지 경계점측량")};
  static const std::string methods[3] = {cp949("네트워크 RTK"), cp949("단일기지국 RTK"), cp949("정지측량")};
  auto& t = record.Texts;
  const auto& in = record.Inputs;
  t[0] = creation_date_text(record.CreatedDate);
  t[1] = divisions[record.Division];
  t[2] = methods[record.Method];
  t[3] = address_text(in);
  t[4] = in[4] + cp949(" 지구");
  t[5] = survey_date_text(record.SurveyDate);
  t[6] = in[5];
  t[7] = survey_date_text(record.InspectionDate);
  t[8] = in[6];
  record.Count = 9;
  data_modified = 1;
}

}  // namespace quorvi

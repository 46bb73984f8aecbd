// The seven template drawings of the program folder.
//
// Every document form is an A4 sheet in millimetres with the origin at its lower-left corner.
// Fields are single-line texts on layers of their own ("A###" header fields, "B###" the prototype
// row of a record table, "P000" the page number), "T###" hold the dashes of an empty first row,
// "L111" one line as long as a table row is high, "C000" the closing block of a record and "L001"
// what is shown on every page but the last.
#pragma once

#include <string>
#include <vector>

#include "form_builder.h"
#include "r12_writer.h"

namespace quorvi::templates {

struct TemplateForm {
  std::string FileName;
  R12Drawing Drawing;
};

// The row pitch of the record tables (the length of the "L111" line).
inline constexpr double kSlotHeight = 6.5;
// Rows of the first page of a record and of its continuation pages.
inline constexpr int kFirstPageSlots = 10;
inline constexpr int kContinuationSlots = 20;
// Rows that fit beside the closing block.
inline constexpr int kFirstPageRowsBesideClosing = 5;
inline constexpr int kContinuationRowsBesideClosing = 15;

TemplateForm InitForm();
TemplateForm SurveyBookCoverForm();          // f4d001
TemplateForm NetworkRtkFirstForm();          // f6d001
TemplateForm NetworkRtkContinuationForm();   // f6d002
TemplateForm SingleBaseRtkFirstForm();       // f7d001
TemplateForm SingleBaseRtkContinuationForm();// f7d002
TemplateForm ElevationBookForm();            // f14d001

// All seven, in the order above.
std::vector<TemplateForm> AllForms();

}  // namespace quorvi::templates

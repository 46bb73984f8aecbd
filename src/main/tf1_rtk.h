// The parts of the main window that the two RTK records differ in: their frame, templates, page
// members, labels and header texts. The record's layout and navigation run on this.
#pragma once

#include <string>

#include "main/tf1.h"

class QLabel;
class QWidget;

namespace quorvi {

struct TF1::RtkRecord {
  TframePaintBox* frame;
  TTemplateCode first_code;  // template of page 1
  TTemplateCode next_code;   // template of the further pages
  int* page_count;
  int* page;  // the page laid out last; -1 for a template untouched since its load
  QLabel* page_label;
  QLabel* count_label;
  QWidget* page_group;
  const std::string* texts;  // the header record's document texts
  int text_count;            // how many of them to write
};

}  // namespace quorvi

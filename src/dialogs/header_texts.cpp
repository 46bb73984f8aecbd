/*
 * Builds the texts the header dialogs write into the document from typed inputs. Empty inputs
 * become one blank, dates come in two spacings, and the land type and the district and block
 * become single lines. The fixed Korean words are converted to CP949 once, in function-local
 * statics, and then joined with the CP949 inputs.
 */
#include "dialogs/header_texts.h"

#include <cmath>

#include "platform/codepage.h"

namespace quorvi {

bool is_empty_input(std::string_view input) {
  // std::string_view compares bytes as unsigned char, so a Hangul lead byte sorts after " ".
  return input < std::string_view(" ");
}

std::string blank_if_empty(std::string_view input) {
  return is_empty_input(input) ? std::string(" ") : std::string(input);
}

TDateTime day_of(TDateTime value) {
  // NaN or infinity becomes day 0; trunc rounds toward zero, so -1.5 gives -1 and 3.75 gives 3.
  if (!std::isfinite(value)) return 0;
  return std::trunc(value);
}

std::string creation_date_text(TDateTime day) {
  static const std::string format = cp949("YYYY년 mm월  dd일");
  return format_date_time(format, day);
}

std::string survey_date_text(TDateTime day) {
  static const std::string format = cp949("YYYY년  mm월  dd일");
  return format_date_time(format, day);
}

std::string land_type_text(int land_type) {
  static const std::string checked = cp949("▣ ");
  static const std::string unchecked = cp949("□ ");
  static const std::string items[3] = {cp949("택지"), cp949("농경지"), cp949("임야")};
  std::string out;
  // For land_type 1 the result is "□ 택지, ▣ 농경지, □ 임야"; for 3 all three boxes are empty.
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out += ", ";
    out += i == land_type ? checked : unchecked;
    out += items[i];
  }
  return out;
}

std::string district_block_text(std::string_view district, std::string_view block) {
  static const std::string district_word = cp949(" 지구 ");
  static const std::string block_word = cp949(" 블럭");
  // With district "" and block "3" the result is " " + " 지구 " + "3" + " 블럭".
  return blank_if_empty(district) + district_word + blank_if_empty(block) + block_word;
}

}  // namespace quorvi

// The empty drawing and the cover of the satellite survey book (A4 portrait), laid out after the
// cover sheet of the survey book workbook.
#include "forms.h"

namespace quorvi::templates {

TemplateForm InitForm() {
  FormBuilder f("Init.dll");
  return {f.FileName(), f.Drawing()};
}

TemplateForm SurveyBookCoverForm() {
  FormBuilder f("f4d001.dll");
  f.Layer(kFormLayer);
  f.Layer(kLabelLayer);
  for (int i = 0; i <= 8; ++i) f.Layer(FieldLayer('A', i));

  // The double frame of the cover.
  f.HeavyRect(kFormLayer, 15, 15, 195, 282, 0.7);
  f.Rect(kFormLayer, 17, 17, 193, 280);

  // Creation date, top left.
  f.Text(FieldLayer('A', 0), " ", 25, 268, kValueHeight, kLeft, kMiddle);
  f.Text(kLabelLayer, "위성측량부", 105, 240, 12.0, kCenter, kMiddle);

  // The two-row box: kind of survey and survey method.
  constexpr double x1 = 45, x2 = 75, x3 = 165, y1 = 193, y2 = 204, y3 = 215;
  f.HeavyRect(kFormLayer, x1, y1, x3, y3);
  f.Line(kFormLayer, x1, y2, x3, y2);
  f.Line(kFormLayer, x2, y1, x2, y3);
  f.CellText(kLabelLayer, "측량구분", x1, y2, x2, y3, kLabelHeight);
  f.CellText(kLabelLayer, "측량기법", x1, y1, x2, y2, kLabelHeight);
  f.CellText(FieldLayer('A', 1), " ", x2, y2, x3, y3, kValueHeight);
  f.CellText(FieldLayer('A', 2), " ", x2, y1, x3, y2, kValueHeight);

  // Address and district.
  f.Text(FieldLayer('A', 3), " ", 105, 165, kValueHeight, kCenter, kMiddle);
  f.Text(FieldLayer('A', 4), " ", 105, 150, kValueHeight, kCenter, kMiddle);

  // Dates and signatures.
  struct Row {
    const char* label;
    int field;
    double y;
    bool sign;
  };
  for (const Row& r : {Row{"측량일자:", 5, 90, false}, Row{"측 량 자:", 6, 78, true}, Row{"검사일자:", 7, 66, false},
                       Row{"검 사 자:", 8, 54, true}}) {
    f.Text(kLabelLayer, r.label, 60, r.y, kLabelHeight, kLeft, kMiddle);
    f.Text(FieldLayer('A', r.field), " ", 85, r.y, kValueHeight, kLeft, kMiddle);
    if (r.sign) f.Text(kLabelLayer, "(서명 또는 인)", 140, r.y, kLabelHeight, kLeft, kMiddle);
  }
  return {f.FileName(), f.Drawing()};
}

}  // namespace quorvi::templates

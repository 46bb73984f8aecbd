// The workbook exports of the pages: a save dialog, the writer, and its result as a message.
#include <QToolButton>

#include "main/report_view.h"
#include "main/tf1.h"
#include "platform/codepage.h"
#include "reports/reports.h"

namespace quorvi {

void TF1::Export(int (*writer)(const reports::ReportSource&, const std::string&), const char* failure) {
  FileDialogRequest request;
  request.filter = cp949("엑셀 파일(*.XLS)|*.XLS");
  request.filter_index = 1;
  request.default_extension = "XLS";
  request.overwrite_prompt = true;
  const auto path = ui_.save_file_dialog(request);
  if (!path) return;
  const TF1ReportView view(*this);
  const int result = writer(view, path->string());
  if (result > 0) {
    ui_.confirm(from_utf8(path->string()) + cp949("\n\n엑셀 파일 생성 완료!"));
  } else {
    ui_.warn(cp949(failure));
  }
}

void TF1::AdvGlowButton4Click() {
  Protect([&] { Export(reports::WriteGridXls, "엑셀 파일 쓰기 실패 [A0038]"); });
}

void TF1::AdvGlowButton7Click() {
  Protect([&] { Export(reports::WriteSurveyBookXls, "엑셀 파일 쓰기 실패 [A0039]"); });
}

void TF1::AdvGlowButton9Click() {
  Protect([&] { Export(reports::WriteNetworkRtkRecordXls, "엑셀 파일 쓰기 실패 [A0045]"); });
}

void TF1::AdvGlowButton27Click() {
  Protect([&] { Export(reports::WriteSingleBaseRtkRecordXls, "엑셀 파일 쓰기 실패 [A0047]"); });
}

void TF1::AdvGlowButton18Click() {
  Protect([&] { Export(reports::WriteElevationBookXls, "엑셀 파일 쓰기 실패 [A0046]"); });
}

void TF1::AdvGlowButton30Click() {
  Protect([&] {
    if (btnSG->isChecked()) {
      Export(reports::WriteControlPointVrsXls, "엑셀 파일 쓰기 실패 [A0050]");
    } else {
      Export(reports::WriteSurveyPointVrsXls, "엑셀 파일 쓰기 실패 [A0051]");
    }
  });
}

}  // namespace quorvi

// The workbook exports of the pages: a save dialog, the writer, and its result as a message.
#include <QToolButton>

#include "main/report_view.h"
#include "main/tf1.h"
#include "platform/codepage.h"
#include "platform/file_save.h"
#include "platform/window_messages.h"
#include "reports/reports.h"

namespace quorvi {

// The writer's int result decides the outcome: greater than 0 is success. On failure, a non-zero
// system error code is reported first. Otherwise 0 and negative results each get their own fixed
// reason text.
void TF1::Export(int (*writer)(const reports::ReportSource&, const std::string&, int*), WindowMessage failure,
                 const char* name, bool with_checklist) {
  FileDialogRequest request;
  request.filter = cp949("엑셀 파일(*.XLS)|*.XLS");
  request.filter_index = 1;
  request.default_extension = "XLS";
  request.initial_name = std::string(name) + "." + request.default_extension;
  const auto path = SaveFileDialog(FileKind::Workbook, request);
  if (!path) return;
  // The checklist is asked about only after a path was chosen, so cancelling the dialog asks
  // nothing. If it is cancelled, nothing is written.
  const ChecklistAtSave checklist = with_checklist ? ChecklistBeforeSave() : ChecklistAtSave::kWhole;
  if (checklist == ChecklistAtSave::kCancelled) return;
  // The view is built after any apply, so the workbook holds the answers just applied.
  const TF1ReportView view(*this);
  int system_error = 0;
  const int result = writer(view, path->string(), &system_error);
  if (result > 0) {
    RememberFolder(FileKind::Workbook, *path);
    Tell(WindowMessage::WorkbookSaved, from_utf8(path->string()));
    // Answers left out are reported only after a successful write.
    if (checklist == ChecklistAtSave::kLeftOut) TellChecklistLeftOut();
    return;
  }
  // The system's reason of a failed write; else the book itself could not be made.
  std::string reason;
  if (system_error != 0) {
    reason = save_error_text(system_error);
  } else if (result == 0) {
    reason = cp949("문서의 내용이 엑셀 파일에 담을 수 있는 한도를 넘습니다.");
  } else {
    reason = cp949("엑셀 파일을 만드는 중 예기치 않은 오류가 났습니다.");
  }
  Tell(failure, from_utf8(path->string()), reason);
}

void TF1::AdvGlowButton4Click() {
  Protect([&] { Export(reports::WriteGridXls, WindowMessage::GridXlsFailed, "측량자료"); });
}

void TF1::AdvGlowButton7Click() {
  Protect([&] { Export(reports::WriteSurveyBookXls, WindowMessage::SurveyBookXlsFailed, "위성측량부"); });
}

void TF1::AdvGlowButton9Click() {
  Protect([&] { Export(reports::WriteNetworkRtkRecordXls, WindowMessage::NetworkRtkXlsFailed, "VRS 위성측량 관측기록부"); });
}

void TF1::AdvGlowButton27Click() {
  Protect([&] { Export(reports::WriteSingleBaseRtkRecordXls, WindowMessage::SingleBaseRtkXlsFailed, "RTK 위성측량 관측기록부"); });
}

void TF1::AdvGlowButton18Click() {
  Protect([&] { Export(reports::WriteElevationBookXls, WindowMessage::ElevationBookXlsFailed, "표고계산부"); });
}

void TF1::AdvGlowButton30Click() {
  Protect([&] {
    // Only the control-point record passes with_checklist, since only that kind has a checklist
    // page.
    if (btnSG->isChecked()) {
      Export(reports::WriteControlPointVrsXls, WindowMessage::ControlPointVrsXlsFailed,
             "공공 기준점 성과 네트워크 RTK(VRS) 관측기록부", true);
    } else {
      Export(reports::WriteSurveyPointVrsXls, WindowMessage::StatusVrsXlsFailed,
             "공공 현황 성과 네트워크 RTK(VRS) 관측기록부");
    }
  });
}

}  // namespace quorvi
